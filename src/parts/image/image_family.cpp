// The image family's registration: one row per part type.
#include "parts/image/image_parts.h"

// Each row ties a part type to its class, and the whole table goes to RegisterPartFamily at once.
// The filter's row uses ImageFilterPartClass, whose Create names the part after its mode.
void RegisterImageParts() {
  const PartFamilyEntry rows[] = {
      {ARRAYMAXMIN_TYPE, &ImageFilterPartClass()},
      {IMAGEINVERT_TYPE, &ImageInvertPartClass()},
      {IMAGEDIFFERENCE_TYPE, &ImageDifferenceClass()},
      {IMAGEOFFSET_TYPE, &ImageOffsetClass()},
      {TWODIMAGEPROJ_TYPE, &ImageTwoDProjectClass()},
      {IMAGEMIXER_TYPE, &ImageMixerClass()},
      {IMAGETHRESHOLD_TYPE, &ImageThresholdClass()},
      {IMAGESILHOUETTE_TYPE, &ImageSilhouetteClass()},
      {IMAGEFADER_TYPE, &ImageFaderClass()},
      {IMAGETRANSITION_TYPE, &ImageTransitionClass()},
      {IMAGEREADER_TYPE, &ImageReaderClass()},
      {IMAGEWRITER_TYPE, &ImageWriterClass()},
      {IMAGEDISPLAY_TYPE, &ImageDisplayClass()},
      {PIXELPICKER_TYPE, &PixelPickerClass()},
      {EXPORTER_TYPE, &WorkspaceExporterClass()},
  };
  RegisterPartFamily(rows);
}
