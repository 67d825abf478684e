// Palette button pictures, drawn on first use: a part tool shows its part as
// the type draws itself, made small; a type whose family is not built shows a
// plain box with the initials of its name; the run controls and wire tools
// have small drawn symbols. Pictures of tool id + 500 are the highlighted
// forms on a yellow ground; the pressed forms of the on/off tools are sunken.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/catalog.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "core/workspace_commands.h"
#include "core/workspace_draw.h"
#include "core/workspace_palette.h"
#include "core/workspace_window.h"
#include "support/color_settings.h"
#include "toolkit/xvt.h"

namespace {

constexpr int kScratchWidth = 200;
constexpr int kScratchHeight = 160;
constexpr COLOR kPressedGround = 0x00A0A0A0u;
bool g_rendering = false;

enum class Glyph { None, Reset, Stop, Run, Pause, Step, SmallSteps, Wire, RepeatWire };

// Which drawn symbol a picture id shows, and whether it is a pressed form.
Glyph GlyphOf(int id, bool* pressed) {
  *pressed = false;
  switch (id) {
    case 435: return Glyph::Reset;
    case 965: return Glyph::Stop;
    case 932: return Glyph::Run;
    case 933: return Glyph::Pause;
    case 434: return Glyph::Step;
    case 963: return Glyph::SmallSteps;
    case 401: return Glyph::Wire;
    case 958: return Glyph::RepeatWire;
    case 465: *pressed = true; return Glyph::Stop;
    case 432: *pressed = true; return Glyph::Run;
    case 433: *pressed = true; return Glyph::Pause;
    case 463: *pressed = true; return Glyph::SmallSteps;
    case 458: *pressed = true; return Glyph::RepeatWire;
    default: return Glyph::None;
  }
}

void Poly(WINDOW w, std::initializer_list<PNT> pts, COLOR fill) {
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.brush.color = fill;
  xvt_dwin_set_draw_ctools(w, &ct);
  xvt_dwin_draw_polygon(w, pts.begin(), static_cast<int>(pts.size()));
}

void Box(WINDOW w, RCT r, COLOR fill) {
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.brush.color = fill;
  xvt_dwin_set_draw_ctools(w, &ct);
  xvt_dwin_draw_rect(w, &r);
}

void WireStroke(WINDOW w, int x0, int y0, int x1, int y1) {
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.pen.width = 2;
  xvt_dwin_set_draw_ctools(w, &ct);
  const PNT line[3] = {{y0, x0}, {y0, (x0 + x1) / 2}, {y1, x1}};
  xvt_dwin_draw_polyline(w, line, 3);
  ct.pen.width = 1;
  ct.brush.color = TerminalColor;
  xvt_dwin_set_draw_ctools(w, &ct);
  RCT a{y0 - 3, x0 - 3, y0 + 3, x0 + 3}, b{y1 - 3, x1 - 3, y1 + 3, x1 + 3};
  xvt_dwin_draw_oval(w, &a);
  xvt_dwin_draw_oval(w, &b);
}

// Draws a symbol into a size x size area at the origin of w.
void DrawGlyph(WINDOW w, Glyph g, int s) {
  const int m = s / 2;
  const int q = s / 4;
  switch (g) {
    case Glyph::Reset:
      Box(w, RCT{q, q, s - q, q + 3}, COLOR_BLACK);
      Poly(w, {{m, q + 4}, {q, s - q}, {s - q, s - q}, {m, q + 4}}, COLOR_BLACK);
      break;
    case Glyph::Stop: Box(w, RCT{q, q, s - q, s - q}, 0x00C00000u); break;
    case Glyph::Run: Poly(w, {{q, q}, {m, s - q}, {s - q, q}, {q, q}}, 0x0000A000u); break;
    case Glyph::Pause:
      Box(w, RCT{q, q, s - q, m - 1}, COLOR_BLACK);
      Box(w, RCT{q, m + 2, s - q, s - q + 1}, COLOR_BLACK);
      break;
    case Glyph::Step:
      Poly(w, {{q, q}, {m, s - q - 3}, {s - q, q}, {q, q}}, 0x0000A000u);
      Box(w, RCT{q, s - q - 3, s - q, s - q}, COLOR_BLACK);
      break;
    case Glyph::SmallSteps:
      Poly(w, {{q + 2, q}, {m, m}, {s - q - 2, q}, {q + 2, q}}, 0x0000A000u);
      Poly(w, {{q + 2, m}, {m, s - q}, {s - q - 2, m}, {q + 2, m}}, 0x0000A000u);
      break;
    case Glyph::Wire: WireStroke(w, 4, s - 6, s - 5, 5); break;
    case Glyph::RepeatWire:
      WireStroke(w, 4, m, s - 5, 4);
      WireStroke(w, 4, s - 4, s - 5, m);
      break;
    case Glyph::None: break;
  }
}

// Initials of a display name, at most three.
void Initials(const char* name, char out[4]) {
  int n = 0;
  bool start = true;
  for (const char* c = name; *c && n < 3; ++c) {
    if (*c == ' ') {
      start = true;
      continue;
    }
    if (start && std::isalnum(static_cast<unsigned char>(*c))) out[n++] = *c;
    start = false;
  }
  out[n] = '\0';
}

void DrawPlainBox(WINDOW w, int s, const char* name) {
  Box(w, RCT{3, 2, s - 3, s - 2}, COLOR_LTGRAY);
  char text[4];
  Initials(name, text);
  xvt_dwin_set_font_family(w, "helvetica");
  xvt_dwin_set_font_size(w, 7);
  const int tw = xvt_dwin_get_text_width(w, text, -1);
  xvt_dwin_draw_text(w, (s - tw) / 2, s / 2 + 4, text, -1);
}

void ShiftPart(Part& p, int dx, int dy) {
  for (int k = 0; k < std::clamp(p.pointCount, 0, MAX_POINTS); ++k) {
    p.x[k] += dx;
    p.y[k] += dy;
  }
}

// Creates the tool's part on a scratch workspace drawn into pm; false when
// the type cannot be created there.
bool CreateScratchPart(WINDOW pm, Workspace& ws, int tool) {
  const int type = ToolPartType(tool);
  if (type <= 0 || !PartTypeBuilt(type)) return false;
  const PartClass& cls = PartClassOf(type);
  if (!cls.Create) return false;
  const ToolTableRow* row = FindToolRow(tool);
  if (row && row->kind == ToolKind::Dialog) return false;
  cls.Create(pm, row ? row->mode : 0);
  return ws.partCount > 0;
}

// The tool's part drawn into the scratch pixmap; the rectangle it covers.
bool DrawToolPart(WINDOW pm, Workspace& ws, int tool, COLOR ground, RCT* covered) {
  if (!CreateScratchPart(pm, ws, tool)) return false;
  Part& p = ws.parts[0];
  p.selected = 0;
  ws.mouseMode = MOUSE_IDLE;
  ws.heldPart = -1;
  ShiftPart(p, kScratchWidth / 2 - p.x[0], kScratchHeight / 2 - p.y[0]);
  xvt_dwin_clear(pm, ground);
  SetDefaultTools(pm, false);
  DrawPart(pm, 0, nullptr);
  RCT b = p.boundsRect;
  if (b.right <= b.left || b.bottom <= b.top) return false;
  ShiftPart(p, (kScratchWidth - (b.left + b.right)) / 2, (kScratchHeight - (b.top + b.bottom)) / 2);
  xvt_dwin_clear(pm, ground);
  SetDefaultTools(pm, false);
  DrawPart(pm, 0, nullptr);
  b = p.boundsRect;
  const int side = std::max(b.right - b.left, b.bottom - b.top) + 4;
  const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
  *covered = RCT{cy - side / 2, cx - side / 2, cy - side / 2 + side, cx - side / 2 + side};
  return true;
}

// The name a plain box shows: the catalog row of the tool itself (the tools
// of one type differ by their variant), else of its type, else the command.
const char* ToolPictureName(int tool) {
  for (int i = 0; i < CATALOG_ROWS; ++i) {
    if (ComponentCatalog[i].toolId == tool) return ComponentCatalog[i].name;
  }
  const int row = CatalogRowOf(ToolPartType(tool), -1);
  if (row >= 0) return ComponentCatalog[row].name;
  switch (tool) {
    case 413: return "Advanced Functions";
    case 486: return "Open 2D View";
    case 525: return "Open 3D View";
    default: return "?";
  }
}

}  // namespace

XVT_IMAGE RenderToolPicture(int pictureId, int size) {
  XVT_IMAGE img = xvt_image_create(XVT_IMAGE_RGB, size, size, nullptr);
  if (!img) return nullptr;
  bool pressed = false;
  bool highlighted = false;
  int id = pictureId;
  Glyph g = GlyphOf(id, &pressed);
  if (g == Glyph::None && id >= 901) {
    id -= 500;
    highlighted = true;
    g = GlyphOf(id, &pressed);
  }
  const COLOR ground = highlighted ? 0x00FFFF00u : (pressed ? kPressedGround : 0x00F0F0F0u);
  RCT whole{0, 0, size, size};
  xvt_image_fill_rect(img, ground, &whole);
  Workspace ws{};
  InitWorkspaceData(&ws);
  ws.clientWidth = kScratchWidth;
  ws.clientHeight = kScratchHeight;
  ws.canvasWidth = ws.canvasHeight = 10000;
  PIXMAP pm = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, kScratchWidth, kScratchHeight, nullptr);
  if (!pm) return img;
  xvt_vobj_set_data(pm, &ws);
  xvt_dwin_clear(pm, ground);
  RCT source{0, 0, size, size};
  if (g != Glyph::None) {
    DrawGlyph(pm, g, size);
  } else {
    RCT covered;
    bool drawn = false;
    if (!g_rendering) {
      g_rendering = true;
      drawn = DrawToolPart(pm, ws, id, ground, &covered);
      g_rendering = false;
    }
    if (drawn) {
      source = covered;
    } else {
      xvt_dwin_clear(pm, ground);
      DrawPlainBox(pm, size, ToolPictureName(id));
    }
  }
  xvt_image_get_from_pmap(img, pm, &whole, &source);
  for (int i = 0; i < ws.partCount; ++i) FreePartResources(ws.parts, i);
  SetPartsCapacity(&ws.parts, &ws.capacity, 0);
  ws.partCount = 0;
  ForgetRedrawIndex(&ws);
  xvt_pmap_destroy(pm);
  return img;
}

namespace {
void PictureProc(const char* name) {
  if (!name || name[0] != '#') return;
  char* end = nullptr;
  const long id = std::strtol(name + 1, &end, 10);
  if (!end || *end != '\0' || id < 400 || id > 1400) return;
  XVT_IMAGE img = RenderToolPicture(static_cast<int>(id), 24);
  if (!img) return;
  xvt_res_set_picture(name, img);
  xvt_image_destroy(img);
}
}  // namespace

void InstallPalettePictures() { xvt_res_set_picture_proc(PictureProc); }
