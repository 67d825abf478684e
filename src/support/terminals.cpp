/*
 * Places each part's terminal squares around its anchor point and decides whether any terminal is
 * driven by a part's output. It describes a pin's value as text, going through hooks for arrays,
 * and maps a part's type and choice to a catalog row through a lazily built index. It also labels
 * parts with their names in two steps that share gPendingLabel. PreparePartNameLabel measures the
 * name, fits it and widens the part's bounds. DrawPartNameLabel then draws that pending label once
 * and clears it.
 */
#include "support/terminals.h"

#include <cstdio>
#include <cstring>

#include "core/workspace.h"
#include "support/color_settings.h"
#include "support/core_hooks.h"
#include "toolkit/xvt.h"

// One code character per element type, in the same order as kElementTypeNames. The extra byte
// holds the terminator.
const char kElementTypeCodes[ELEMENT_TYPE_COUNT + 1] = "DFLSCcstuvwxyz";
const char* const kElementTypeNames[ELEMENT_TYPE_COUNT] = {
    "Double", "Single", "Long",   "Short",  "Char.",  "U Char.", "Tx 16",
    "Tx 32",  "Tx 64",  "Tx 128", "Tx 256", "Tx 512", "Tx 1K",   "Tx 2K"};

const char* ElementTypeShortName(char code) {
  for (int i = 0; i < ELEMENT_TYPE_COUNT; ++i)
    if (kElementTypeCodes[i] == code) return kElementTypeNames[i];
  // An unknown code falls back to the first name, "Double".
  return kElementTypeNames[0];
}

namespace {
void SquareAt(int left, int top, RCT* r) {
  r->left = left;
  r->top = top;
  r->right = left + TERMINAL_SIZE;
  r->bottom = top + TERMINAL_SIZE;
}
}  // namespace

// With two inputs, the squares sit 20 above and 20 below y - 5. With three, the middle one stays
// put. For example, x 100, y 50, n 3 and i 2 give top 65 and left 60, or left 45 when far.
void SetInputTerminalRect(int i, int n, bool far, int x, int y, RCT* r) {
  int top = y - 5;
  if (n == 2) {
    if (i == 0) top -= 20;
    if (i == 1) top += 20;
  } else if (n == 3) {
    if (i == 0) top -= 20;
    if (i == 2) top += 20;
  }
  SquareAt(far ? x - 55 : x - 40, top, r);
}

int SetOutputTerminalRect(int x, int y, RCT* r) {
  SquareAt(x + 30, y - 5, r);
  return x + 40;
}

void SetTopBottomTerminalRect(bool above, int x, int y, RCT* r) {
  SquareAt(x - 5, above ? y - 25 : y + 15, r);
}

void SetCornerTerminalRect(bool above, int x, int y, RCT* r) {
  SquareAt(x - 42, above ? y - 40 : y + 30, r);
}

// From the offsets: side 0 is above, 1 left, 2 below, 3 right. far pushes the square 16 further
// out. An unknown side keeps left and top but still sets right and bottom from them.
void SetTerminalRectByOrientation(int side, int x, int y, RCT* r, bool far, int offset) {
  const int d = offset + (far ? 16 : 0);
  switch (side) {
    case 0: r->left = x - 5; r->top = y - 40 - d; break;
    case 1: r->left = x - 40 - d; r->top = y - 5; break;
    case 2: r->left = x - 5; r->top = y + 30 + d; break;
    case 3: r->left = x + 30 + d; r->top = y - 5; break;
    default: break;  // keeps left and top
  }
  r->right = r->left + TERMINAL_SIZE;
  r->bottom = r->top + TERMINAL_SIZE;
}

namespace {
OutputConnectedQuery g_outputConnectedQuery = nullptr;
}  // namespace

void SetOutputConnectedQuery(OutputConnectedQuery query) { g_outputConnectedQuery = query; }

bool IsOutputConnected(const Part* parts, int part, int count) {
  // A hook answer of 0 or more is final. A negative answer falls back to scanning the wiring.
  if (g_outputConnectedQuery) {
    const int known = g_outputConnectedQuery(parts, part, count);
    if (known >= 0) return known != 0;
  }
  // On a wire, any driven terminal counts. On other parts, only driven inputs count. The terminal
  // count is capped at MAX_TERMINALS so that term is never overrun.
  for (int i = 0; i < count; ++i) {
    const Part& p = parts[i];
    int pins = p.terminalCount;
    if (pins > MAX_TERMINALS) pins = MAX_TERMINALS;
    const bool wire = p.type == WIRE2_TYPE;
    for (int k = 0; k < pins; ++k) {
      if (!p.term[k].driven) continue;
      if (!wire && !p.term[k].isInput) continue;
      if (p.term[k].driverPart == part) return true;
    }
  }
  return false;
}

void ResetChangeDetection(Part* parts, int part) {
  Part& p = parts[part];
  p.hasValue = 0;
  // Clears the stored value flag and every terminal hash, so the next value counts as a change.
  for (Terminal& t : p.term) t.hash = 0;
}

namespace {
// Appends with bounded formatting; the text stays terminated.
void Append(char* out, int size, const char* fmt, auto... args) {
  const size_t used = std::strlen(out);
  // Does nothing once the buffer is full, so later pieces are dropped rather than overflowing.
  if (static_cast<int>(used) >= size - 1) return;
  std::snprintf(out + used, static_cast<size_t>(size) - used, fmt, args...);
}

// True when fewer than 30 characters of room remain.
bool Crowded(const char* out, int size) { return static_cast<int>(std::strlen(out)) + 30 > size; }

void DescribeArray(const Part& named, int index, double value, uint16_t params, uint16_t dims,
                   const uint32_t* sizes, const char* codes, char* out, int size) {
  // The name may fill its whole array unterminated, hence strnlen and %.*s. When name plus 30
  // exceeds size, out is left untouched.
  const size_t nameLen = strnlen(named.name, sizeof named.name);
  if (static_cast<int>(nameLen) + 30 > size) return;
  out[0] = '\0';
  Append(out, size, "%d) %.*s  Array of %d %s (", index, static_cast<int>(nameLen), named.name,
         static_cast<int>(params), params == 1 ? "parameter" : "parameters");
  // At most 32 types and 32 sizes are listed, which matches the 32-entry buffers filled by the
  // hook.
  const int shownParams = params < 32 ? params : 32;
  for (int i = 0; i < shownParams; ++i) {
    if (Crowded(out, size)) {
      Append(out, size, "...");
      break;
    }
    if (i > 0) Append(out, size, ",");
    Append(out, size, " %s", ElementTypeShortName(codes[i]));
  }
  if (Crowded(out, size)) return;
  Append(out, size, " ) in %d %s (", static_cast<int>(dims), dims == 1 ? "dimension" : "dimensions");
  const int shownDims = dims < 32 ? dims : 32;
  for (int i = 0; i < shownDims; ++i) {
    if (Crowded(out, size)) {
      Append(out, size, "...");
      break;
    }
    if (i > 0) Append(out, size, ",");
    Append(out, size, " %u", static_cast<unsigned>(sizes[i]));
  }
  Append(out, size, " )");
  if (Crowded(out, size)) return;
  uint16_t changes = 0;
  if (HookArrayGetChangeCount(value, &changes)) Append(out, size, " Update: %d ", static_cast<int>(changes));
  Append(out, size, " J: %d ", HookArrayIndexOf(value));
}
}  // namespace

void DescribePinValueOf(const Part* parts, int part, int pin, bool viaDriver, const char* label,
                        char* out, int size, bool withIndex) {
  if (parts == nullptr || out == nullptr || size <= 0 || part < 0 || pin < 0 ||
      pin >= MAX_TERMINALS)
    return;
  if (label == nullptr) label = "";
  char prefix[24] = "";
  if (withIndex) std::snprintf(prefix, sizeof prefix, "%d) ", part);
  int srcPart = part;
  int srcPin = pin;
  // Describes the pin that drives this one instead. A driver part of -1 or a bad driver pin gives
  // "not driven".
  if (viaDriver) {
    srcPart = parts[part].term[pin].driverPart;
    srcPin = parts[part].term[pin].driverPin;
    if (srcPart == -1 || srcPin < 0 || srcPin >= MAX_TERMINALS) {
      std::snprintf(out, static_cast<size_t>(size), "%s%s not driven", prefix, label);
      return;
    }
  }
  const double value = parts[srcPart].term[srcPin].value;
  if (HookIsArray(value)) {
    uint16_t params = 0, dims = 0;
    uint32_t sizes[32] = {};
    char codes[32] = {};
    if (HookArrayGetShapeAndTypes(value, &params, &dims, sizes, 32, codes, 32)) {
      DescribeArray(parts[part], part, value, params, dims, sizes, codes, out, size);
      return;
    }
  }
  // A plain value needs at least 30 bytes. Below that, out is not written.
  if (size >= 30)
    std::snprintf(out, static_cast<size_t>(size), "%s%s value = %-30.15g", prefix, label, value);
}

void DescribePinValue(WINDOW win, int part, int pin, bool viaDriver, const char* label, char* out,
                      int size, bool withIndex) {
  const Workspace* ws = HookWorkspaceOfWindow(win);
  if (ws == nullptr || part < 0 || part >= ws->partCount) return;
  if (viaDriver) {
    // The driver index is checked against the workspace before any part is read through it. An
    // out-of-range pin is read as pin 0 for this check only.
    const int driver = ws->parts[part].term[pin >= 0 && pin < MAX_TERMINALS ? pin : 0].driverPart;
    if (driver < -1 || driver >= ws->partCount) return;
  }
  DescribePinValueOf(ws->parts, part, pin, viaDriver, label, out, size, withIndex);
}

// Catalog row index: built once from the component catalog.
namespace {
constexpr int FUNCTION_TYPE = 33;
constexpr int ARRAYMAXMIN_TYPE = 211;
constexpr int IMAGEINVERT_TYPE = 212;
constexpr int FUNCTION_CHOICES = 51;
constexpr int ARRAYMAXMIN_CHOICES = 5;
constexpr int IMAGEINVERT_CHOICES = 7;

struct CatalogRowIndex {
  bool built = false;
  int typeRow[PART_TYPE_COUNT] = {};
  int functionRow[FUNCTION_CHOICES] = {};
  int maxMinRow[ARRAYMAXMIN_CHOICES] = {};
  int invertRow[IMAGEINVERT_CHOICES] = {};
};

CatalogRowIndex& RowIndex() {
  static CatalogRowIndex index;
  return index;
}

int* ChoiceTable(CatalogRowIndex& ix, int type, int* n) {
  switch (type) {
    case FUNCTION_TYPE: *n = FUNCTION_CHOICES; return ix.functionRow;
    case ARRAYMAXMIN_TYPE: *n = ARRAYMAXMIN_CHOICES; return ix.maxMinRow;
    case IMAGEINVERT_TYPE: *n = IMAGEINVERT_CHOICES; return ix.invertRow;
    default: *n = 0; return nullptr;
  }
}
}  // namespace

// Rebuilds from scratch each call. Rows with choice -1 set the type's row. Choice rows fill that
// type's table and set the type row to 0. Rows the hook cannot read, or with a type out of range,
// are skipped.
void BuildCatalogRowIndex() {
  CatalogRowIndex& ix = RowIndex();
  ix = CatalogRowIndex{};
  ix.built = true;
  const int rows = HookCatalogRowCount();
  for (int row = 0; row < rows; ++row) {
    int type = -1, choice = -1;
    const char* name = nullptr;
    if (!HookCatalogRow(row, &type, &choice, &name)) continue;
    if (type < 0 || type >= PART_TYPE_COUNT) continue;
    if (choice == -1) {
      ix.typeRow[type] = row;
      continue;
    }
    int n = 0;
    int* table = ChoiceTable(ix, type, &n);
    if (table != nullptr && choice >= 0 && choice < n) table[choice] = row;
    ix.typeRow[type] = 0;
  }
}

int CatalogRowForPart(int type, int choice) {
  CatalogRowIndex& ix = RowIndex();
  // The index is built on first use. An unknown type, or a choice outside its table, gives row 0.
  if (!ix.built) BuildCatalogRowIndex();
  if (type < 0 || type >= PART_TYPE_COUNT) return 0;
  int n = 0;
  const int* table = ChoiceTable(ix, type, &n);
  if (table != nullptr) return (choice >= 0 && choice < n) ? table[choice] : 0;
  return ix.typeRow[type];
}

namespace {
PendingNameLabel gPendingLabel = {0, 0, 0};
}

PendingNameLabel PendingPartNameLabel() { return gPendingLabel; }

void PreparePartNameLabelWith(Part* part, TextWidthFn width, void* ctx) {
  int n = static_cast<int>(strnlen(part->name, sizeof part->name));
  // An empty name clears any pending label. One trailing space is ignored for the comparison and
  // the width.
  if (n == 0) {
    gPendingLabel.count = 0;
    return;
  }
  const int row = CatalogRowForPart(part->type, part->choice);
  if (part->name[n - 1] == ' ') --n;
  int rowType = 0, rowChoice = 0;
  const char* catalogName = nullptr;
  if (HookCatalogRow(row, &rowType, &rowChoice, &catalogName) && catalogName != nullptr &&
      static_cast<int>(std::strlen(catalogName)) == n &&
      std::strncmp(part->name, catalogName, static_cast<size_t>(n)) == 0) {
    gPendingLabel.count = 0;  // a part that bears its default name shows no label
    return;
  }
  RCT& b = part->boundsRect;
  const int w = b.right - b.left;
  const int baseline = b.bottom + 16;
  int t = 0;
  // The name is cut one character at a time until it measures under twice the part's width. If
  // nothing fits, no label is pending.
  for (;;) {
    t = width(ctx, part->name, n);
    if (t < 2 * w) break;
    if (--n < 1) {
      gPendingLabel.count = 0;
      return;
    }
  }
  gPendingLabel.x = (b.left + b.right) / 2 - t / 2;
  gPendingLabel.baseline = baseline;
  gPendingLabel.count = n;
  // The bounds grow down to hold the label, and widen evenly when the text is wider than the part.
  // For example, width 40 and text 60 grow each side by 10.
  b.bottom = baseline + 5;
  if (t > w) {
    const int grow = (t - w) / 2;
    b.right += grow;
    b.left -= grow;
  }
}

// Returns the longest prefix of s that fits width, or 0 when not even one character fits.
int FitTextLengthWith(int width, const char* s, TextWidthFn measure, void* ctx) {
  int n = static_cast<int>(std::strlen(s));
  while (n > 0 && measure(ctx, s, n) > width) --n;
  return n;
}

namespace {
void DrawTerminalShapes(WINDOW win, const RCT* pin, const RCT& round, bool lit) {
  // An unlit terminal uses the current tools. A lit one fills the rounded outline green and the
  // pin in TerminalColor, resetting the tools before each.
  if (!lit) {
    xvt_dwin_draw_roundrect(win, &round, 10, 10);
    xvt_dwin_draw_oval(win, pin);
    return;
  }
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.brush.color = COLOR_GREEN;
  xvt_dwin_set_draw_ctools(win, &ct);
  xvt_dwin_draw_roundrect(win, &round, 10, 10);
  xvt_app_get_default_ctools(&ct);
  ct.brush.color = TerminalColor;
  xvt_dwin_set_draw_ctools(win, &ct);
  xvt_dwin_draw_oval(win, pin);
}

int WindowTextWidth(void* ctx, const char* s, int n) {
  return xvt_dwin_get_text_width(static_cast<WINDOW>(ctx), s, n);
}
}  // namespace

void DrawOutputTerminal(WINDOW win, const RCT* pin, bool lit) {
  // The rounded outline is the pin stretched 5 to each side. The vertical form below stretches top
  // and bottom instead.
  RCT round = *pin;
  round.left -= 5;
  round.right += 5;
  DrawTerminalShapes(win, pin, round, lit);
}

void DrawVerticalOutputTerminal(WINDOW win, const RCT* pin, bool lit) {
  RCT round = *pin;
  round.top -= 5;
  round.bottom += 5;
  DrawTerminalShapes(win, pin, round, lit);
}

void PreparePartNameLabel(WINDOW win, Part* part) {
  PreparePartNameLabelWith(part, WindowTextWidth, win);
}

void DrawPartNameLabel(WINDOW win, Part* part) {
  // Draws only a label prepared by PreparePartNameLabel, then clears it, so a second call draws
  // nothing.
  if (gPendingLabel.count <= 0) return;
  xvt_dwin_draw_text(win, gPendingLabel.x, gPendingLabel.baseline, part->name,
                     gPendingLabel.count);
  gPendingLabel.count = 0;
}

int FitTextLength(WINDOW win, int width, const char* s) {
  return FitTextLengthWith(width, s, WindowTextWidth, win);
}
