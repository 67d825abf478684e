// Import (type 109): a DXF drawing of the Shapes folder drawn face by face,
// each face in its own colour and with its own normal, moved by X, Y, Z and
// the offsets and scaled by Sx, Sy, Sz.
#include <GL/gl.h>

#include "view3d/dxf_reader.h"
#include "view3d/shape_file_parts.h"
#include "view3d/view3d_parts.h"

int ThreeDImportDrawElement(void* context, double* v, const double* m) {
  const auto& c = *static_cast<const ShapeFileContext*>(context);
  const Part& p = *c.part;
  const DxfModel* model = GetDxfModel(p.name);
  if (!model) return 1;
  const float fx = static_cast<float>(c.scale * v[3]), fy = static_cast<float>(c.scale * v[4]),
              fz = static_cast<float>(c.scale * v[5]);
  View3DPushMatrix(m);
  glScalef(fx, fy, fz);
  glTranslated(v[0] + p.setting, v[1] + p.setting2, v[2] + p.multiplier);
  // The scale stretches the normals too: lighting needs them unit length.
  const GLboolean normalize = glIsEnabled(GL_NORMALIZE);
  glEnable(GL_NORMALIZE);
  const DxfVertex* vertices = model->vertices.data();
  for (const DxfFace& f : model->faces) {
    glBegin(f.vertexCount == 3 ? GL_TRIANGLES : f.vertexCount == 4 ? GL_QUADS : GL_POLYGON);
    glNormal3fv(f.normal);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, f.color);
    for (uint32_t k = 0; k < f.vertexCount; ++k) glVertex3fv(&vertices[f.firstVertex + k].x);
    glEnd();
  }
  if (!normalize) glDisable(GL_NORMALIZE);
  View3DPopMatrix();
  return 1;
}
