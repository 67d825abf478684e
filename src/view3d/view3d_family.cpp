// Registration of the 3D View: the services the core calls, and the 3D part
// types with their class records and render entries.
#include <deque>
#include <vector>

#include "view3d/shape_file_parts.h"
#include "view3d/view3d.h"
#include "view3d/view3d_parts.h"

void RegisterView3DParts() {
  InstallView3DServices();
  static std::deque<PartClass> store;
  store.clear();
  std::vector<PartFamilyEntry> rows;
  RegisterSolidParts(&store, &rows);
  RegisterTransformParts(&store, &rows);
  RegisterLightPart(&store, &rows);
  RegisterAxisPart(&store, &rows);
  RegisterPointPart(&store, &rows);
  RegisterShapeFileParts(&store, &rows);
  RegisterArrayShapeParts(&store, &rows);
  RegisterPartFamily(rows);
}
