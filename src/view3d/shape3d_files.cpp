// 3D shape files and the 3D shape list, on the line format and list of the
// 2D shape files with three coordinates per point.
#include "view3d/shape3d_files.h"

#include <climits>
#include <cstdio>

#include "view2d/shape_files.h"
#include "view2d/shape_list.h"

namespace {

// One list for the program, of ".sh3" files, each entry read through Shape3DLoad. It is made on
// first use.
ShapeFileList<Shape3D>& List() {
  static ShapeFileList<Shape3D> list{".sh3", Shape3DLoad};
  return list;
}

}  // namespace

// count is zeroed first, so any failed read leaves an empty shape. The reader takes three values
// per point over the full int32 range, interleaved x, y, z.
bool Shape3DLoad(Shape3D* shape) {
  int32_t values[3 * SHAPE3D_MAX_POINTS];
  int n = 0;
  shape->count = 0;
  if (!ShapePointFileRead(shape->fileName, 3, INT32_MIN, INT32_MAX, values, &n)) return false;
  for (int k = 0; k < n; ++k) {
    shape->x[k] = values[3 * k];
    shape->y[k] = values[3 * k + 1];
    shape->z[k] = values[3 * k + 2];
  }
  shape->count = n;
  return true;
}

int Shape3DSave(const Shape3D& shape) {
  // A count outside 2 to 99 returns 0 before anything is written.
  if (shape.count < SHAPE3D_MIN_POINTS || shape.count > SHAPE3D_MAX_POINTS) return 0;
  int32_t values[3 * SHAPE3D_MAX_POINTS];
  for (int k = 0; k < shape.count; ++k) {
    values[3 * k] = shape.x[k];
    values[3 * k + 1] = shape.y[k];
    values[3 * k + 2] = shape.z[k];
  }
  return ShapePointFileWrite(shape.fileName, 3, values, shape.count) ? 1 : 0;
}

void LoadShape3DList(bool reload) { List().Load(reload); }
const Shape3D* FindShape3DListEntry(const char* fileName) { return List().Find(fileName); }
int GetShape3DListIndex(const char* fileName) { return List().Index(fileName); }
bool GetShape3DListEntry(int n, const char** name) { return List().Entry(n, name); }
int Shape3DListCount() { return List().Count(); }
void FillShape3DListControl(WINDOW list, bool reload) { List().Fill(list, reload); }
const char* LastShape3DName() { return List().defaultName; }
void SetLastShape3DName(const char* name) {
  // A null name stores the empty string. snprintf cuts a long name to the buffer.
  std::snprintf(List().defaultName, sizeof List().defaultName, "%s", name ? name : "");
}
bool ThreeDShapeDeleteFile(const char* fileName) { return DeleteShapeFileAsk(fileName, "3D Shape"); }
void Shape3DListResetForTests() { List().Reset(); }
