// The 3D View's bitmap font: one display list per character code of the
// current context, each drawing an 8 x 13 glyph at the raster position and
// moving it 10 pixels on; codes without a glyph have empty lists.
#include <GL/gl.h>

#include <cctype>
#include <cstring>

#include "view3d/view3d.h"

namespace {

struct Glyph {
  int code;
  unsigned char rows[13];
};

constexpr Glyph kGlyphs[] = {
#include "view3d/font3d_glyphs.inc"
};

}  // namespace

const unsigned char* View3DGlyph(int code) {
  for (const Glyph& g : kGlyphs)
    if (g.code == code) return g.rows;
  return nullptr;
}

void InitGLFont() {
  View3DRuntime& rt = View3DRuntimeGet();
  // A new context (or the same one again): the old lists go.
  View3DForgetDrawings();
  if (rt.fontBase) glDeleteLists(rt.fontBase, 128);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  rt.fontBase = glGenLists(128);
  for (const Glyph& g : kGlyphs) {
    glNewList(rt.fontBase + static_cast<GLuint>(g.code), GL_COMPILE);
    glBitmap(8, 13, 0.0f, 2.0f, 10.0f, 0.0f, g.rows);
    glEndList();
  }
}

void GLPrintString(const char* text) {
  const View3DRuntime& rt = View3DRuntimeGet();
  if (!text || rt.fontBase == 0) return;
  unsigned char buffer[512];
  size_t n = 0;
  // Codes beyond the 128 lists draw nothing (list 0 is empty).
  for (; text[n] && n < sizeof buffer - 1; ++n) {
    const auto c = static_cast<unsigned char>(text[n]);
    buffer[n] = c < 128 ? static_cast<unsigned char>(std::toupper(c)) : 0;
  }
  glPushAttrib(GL_LIST_BIT);
  glListBase(rt.fontBase);
  glCallLists(static_cast<GLsizei>(n), GL_UNSIGNED_BYTE, buffer);
  glPopAttrib();
}
