/*
 * Keeps one offscreen OpenGL state for the process. The first GLOffscreenBegin tries once to make
 * an EGL surfaceless context and load the framebuffer-object entry points; a failure and its
 * reason stay for the whole run. Each later Begin makes the context current again, rebuilds the
 * colour and depth renderbuffers when the size changes, and binds the one framebuffer.
 * GLOffscreenReadRgb then copies out the drawn pixels, so it belongs after a successful Begin and
 * the drawing.
 */
#include "view3d/gl_offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>

namespace {

// tried makes the context attempt happen once, and why keeps its first reason. A zero color means
// no renderbuffers match the current size.
struct Offscreen {
  bool tried = false;
  bool ok = false;
  std::string why;
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
  PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
};

Offscreen& State() {
  static Offscreen s;
  return s;
}

// Stores the entry point in *fn, cast to its pointer type; false when EGL has no such function.
template <typename F>
bool Load(F* fn, const char* name) {
  *fn = reinterpret_cast<F>(eglGetProcAddress(name));
  return *fn != nullptr;
}

// Each step depends on the one before; the first that fails records its reason and ends the
// attempt.
bool MakeContext(Offscreen& s) {
#if defined(__SANITIZE_ADDRESS__)
  // LeakSanitizer stops every thread at exit and can crash on the software
  // rasterizer's worker threads: sanitizer builds render on one thread.
  setenv("LP_NUM_THREADS", "0", 0);
#endif
  // Client extensions are asked of EGL_NO_DISPLAY; the test looks for the name as a substring.
  const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!clientExt || !std::strstr(clientExt, "EGL_MESA_platform_surfaceless")) {
    s.why = "EGL has no surfaceless platform";
    return false;
  }
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    s.why = "eglGetPlatformDisplayEXT is missing";
    return false;
  }
  s.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (s.display == EGL_NO_DISPLAY || !eglInitialize(s.display, &major, &minor)) {
    s.why = "cannot initialise the EGL display";
    return false;
  }
  if (!eglBindAPI(EGL_OPENGL_API)) {
    s.why = "EGL offers no desktop OpenGL";
    return false;
  }
  const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                               EGL_NONE};
  // EGL_NO_CONFIG_KHR makes a context with no config, as no surface is ever made. The
  // compatibility profile keeps the fixed-function calls (glBegin, glMaterial) the 3D View uses.
  s.context = eglCreateContext(s.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (s.context == EGL_NO_CONTEXT) {
    s.why = "cannot create an OpenGL context";
    return false;
  }
  // With no surfaces the context has no window buffer; drawing goes to the framebuffer object
  // bound in GLOffscreenBegin.
  if (!eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context)) {
    s.why = "cannot make the OpenGL context current";
    return false;
  }
  // && stops at the first missing function, so the loading ends there.
  const bool loaded = Load(&s.genFramebuffers, "glGenFramebuffers") &&
                      Load(&s.bindFramebuffer, "glBindFramebuffer") &&
                      Load(&s.genRenderbuffers, "glGenRenderbuffers") &&
                      Load(&s.bindRenderbuffer, "glBindRenderbuffer") &&
                      Load(&s.renderbufferStorage, "glRenderbufferStorage") &&
                      Load(&s.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
                      Load(&s.checkFramebufferStatus, "glCheckFramebufferStatus") &&
                      Load(&s.deleteRenderbuffers, "glDeleteRenderbuffers");
  if (!loaded) {
    s.why = "the OpenGL context has no framebuffer objects";
    return false;
  }
  // One framebuffer object serves the whole run; only its renderbuffers change with the size.
  s.genFramebuffers(1, &s.fbo);
  return true;
}

bool Resize(Offscreen& s, int width, int height) {
  // The same size with renderbuffers already made needs nothing.
  if (s.width == width && s.height == height && s.color) return true;
  if (s.color) {
    s.deleteRenderbuffers(1, &s.color);
    s.deleteRenderbuffers(1, &s.depth);
  }
  s.bindFramebuffer(GL_FRAMEBUFFER, s.fbo);
  s.genRenderbuffers(1, &s.color);
  s.bindRenderbuffer(GL_RENDERBUFFER, s.color);
  s.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  s.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.color);
  s.genRenderbuffers(1, &s.depth);
  s.bindRenderbuffer(GL_RENDERBUFFER, s.depth);
  s.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  s.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depth);
  s.width = width;
  s.height = height;
  if (s.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    s.why = "the offscreen framebuffer is incomplete";
    // Zeroing color makes the next call rebuild even at this size, instead of reusing the
    // incomplete buffers.
    s.color = 0;
    return false;
  }
  return true;
}

}  // namespace

// A failed eglMakeCurrent turns ok off for the rest of the run. While the context is fine, every
// refusal, a size outside 1 to 4096 or an incomplete framebuffer alike, is reported as "bad
// framebuffer size".
bool GLOffscreenBegin(int width, int height, std::string* why) {
  Offscreen& s = State();
  if (!s.tried) {
    s.tried = true;
    s.ok = MakeContext(s);
  }
  if (s.ok && !eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context)) s.ok = false;
  const bool ready = s.ok && width > 0 && height > 0 && width <= 4096 && height <= 4096 && Resize(s, width, height);
  if (!ready && why) *why = s.ok ? "bad framebuffer size" : s.why;
  if (ready) s.bindFramebuffer(GL_FRAMEBUFFER, s.fbo);
  return ready;
}

// rgb is always resized to width x height x 3 zero bytes, even when nothing can be read.
void GLOffscreenReadRgb(int width, int height, std::vector<uint8_t>* rgb) {
  rgb->assign(static_cast<size_t>(width) * height * 3, 0);
  if (!State().ok || width <= 0 || height <= 0) return;
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 3);
  // Pack alignment 1 keeps rows unpadded: with width 5 a row is 15 bytes, not 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  const size_t stride = static_cast<size_t>(width) * 3;
  // OpenGL returns the bottom row first, so rows are swapped: with height 2, output row 0 comes
  // from row 1 read back.
  for (int y = 0; y < height; ++y)
    std::memcpy(rgb->data() + stride * y, rows.data() + stride * (height - 1 - y), stride);
}

