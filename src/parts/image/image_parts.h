// The image part family: reading, writing and showing pictures, the image
// operation parts, the Pixel Picker and the Workspace Exporter; registered
// by RegisterImageParts.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "core/part_dialog.h"
#include "toolkit/xvt.h"

inline constexpr int PIXELPICKER_TYPE = 133;
inline constexpr int EXPORTER_TYPE = 139;
inline constexpr int IMAGEWRITER_TYPE = 190;
inline constexpr int IMAGEREADER_TYPE = 191;
inline constexpr int IMAGEDISPLAY_TYPE = 192;
inline constexpr int IMAGEDIFFERENCE_TYPE = 213;
inline constexpr int IMAGEOFFSET_TYPE = 214;
inline constexpr int TWODIMAGEPROJ_TYPE = 215;
inline constexpr int IMAGEMIXER_TYPE = 218;
inline constexpr int IMAGETHRESHOLD_TYPE = 219;
inline constexpr int IMAGESILHOUETTE_TYPE = 335;
inline constexpr int IMAGEFADER_TYPE = 345;
inline constexpr int IMAGETRANSITION_TYPE = 346;

// Each image operation module's slots under its stem (module_frame.h).
#define VX_IMAGE_DECLARE(stem)                                          \
  void stem##Create(WINDOW win, int variant);                           \
  void stem##Layout(WINDOW win, int i);                                 \
  void stem##Draw(WINDOW win, int i, const RCT* clip);                  \
  void stem##Outline(WINDOW win, int i);                                \
  int stem##HitTest(WINDOW win, int i, PNT p);                          \
  int stem##Dialog(WINDOW win, int i);                                  \
  int32_t stem##DialogHandler(WINDOW dlg, EVENT* ev);                   \
  void stem##Propagate(WINDOW win, Part* parts, int count, int i);      \
  const PartClass& stem##Class();

VX_IMAGE_DECLARE(ImageFilter)
VX_IMAGE_DECLARE(ImageInvert)
VX_IMAGE_DECLARE(ImageDifference)
VX_IMAGE_DECLARE(ImageOffset)
VX_IMAGE_DECLARE(ImageTwoDProject)
VX_IMAGE_DECLARE(ImageMixer)
VX_IMAGE_DECLARE(ImageThreshold)
VX_IMAGE_DECLARE(ImageSilhouette)
VX_IMAGE_DECLARE(ImageFader)
VX_IMAGE_DECLARE(ImageTransition)

// The filter and Image Invert as the palette makes them: mode = variant.
const PartClass& ImageFilterPartClass();
const PartClass& ImageInvertPartClass();

const PartClass& ImageReaderClass();
const PartClass& ImageWriterClass();
const PartClass& ImageDisplayClass();
const PartClass& PixelPickerClass();
const PartClass& WorkspaceExporterClass();

// Writes the picture inside the exporter's frame to its file.
bool WorkspaceExporterExport(WINDOW win, int i);
// The picker's picture after a load, paste, undo or redo.
void PixelPickerRebuildImage(WINDOW win, int i);

void RegisterImageParts();
