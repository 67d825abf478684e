/*
 * Builds the one-line status description of a part and shows it. BuildPartDescription picks the
 * display name from the catalog row of the part's type and choice, or else the type name. It then
 * writes a not-in-use line, a shorted line, the class's own Describe, or the table in
 * DescribeByTable, and appends the status flags. DescribePart shows that line, or with
 * StatusDetail on shows the terminal dump from DebugDescribePart instead. Families whose code
 * lives elsewhere plug in through the single shared DescribeHooks, and all text goes through Line,
 * which appends within the caller's buffer.
 */
#include "core/workspace_describe.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/catalog.h"
#include "core/dispatch.h"
#include "core/window_hooks.h"
#include "core/wire.h"
#include "core/workspace.h"
#include "core/workspace_status.h"
#include "parts/logic/function_table.h"
#include "support/numeric_helpers.h"
#include "support/part_symbols.h"
#include "toolkit/xvt.h"

namespace {

// Appends to a fixed buffer, cutting at its end.
struct Line {
  // Must already hold a nul-terminated string, since Add appends after its current end.
  char* buf;
  // Whole capacity of buf, terminator included.
  int size;
  void Add(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    // Each call appends after the text already there, so successive Add calls and earlier writes
    // into buf chain into one line.
    const int len = static_cast<int>(std::strlen(buf));
    // A full buffer takes nothing more: with size 10 and 9 characters written, only the
    // terminator's byte is left.
    if (len >= size - 1) return;
    va_list ap;
    va_start(ap, fmt);
    // vsnprintf gets only the remaining space, so overlong text is cut and the buffer stays
    // terminated.
    std::vsnprintf(buf + len, static_cast<size_t>(size - len), fmt, ap);
    va_end(ap);
  }
};

// Exactly 2.0 reads as unknown, above it as true, below it as false; for example 0.0 gives FALSE
// and 5.0 gives TRUE.
const char* LogicWord(double v) {
  if (v == 2.0) return "UNKNOWN";
  return v > 2.0 ? "TRUE" : "FALSE";
}

// Types listed here skip both the not-in-use and the shorted lines in BuildPartDescription and
// always go on to a real description.
bool NeverUnused(int type) {
  switch (type) {
    case 50: case 60: case 62: case 64: case 66: case 78: case 79: return true;
    default: return false;
  }
}

// Falls back to the generic word when FunctionName has no name for the choice.
const char* FunctionNameOr(int choice) {
  const char* n = FunctionName(choice);
  return n ? n : "Function";
}

// Falls back when the hook is not filled or returns null for this choice.
const char* DateTimeNameOr(int choice) {
  if (auto f = DescribeHooksGet().dateTimeModeName)
    if (const char* n = f(choice)) return n;
  return "Date Time";
}

// Used when the part has no value yet. Some types get a fixed family word instead of N, and the
// two choice-based types use their choice's name.
void NotInUse(Line& l, const Part& p, int i, const char* N) {
  switch (p.type) {
    case 321: l.Add("%d) Socket Client not in use.", i); break;
    case 322: l.Add("%d) Socket Connect not in use.", i); break;
    case 344: l.Add("%d) Serial Communication not in use.", i); break;
    case 297: l.Add("%d) Array Data Gather not in use.", i); break;
    case 33: l.Add("%d) %s not in use.", i, FunctionNameOr(p.choice)); break;
    case 34: l.Add("%d) %s not in use.", i, DateTimeNameOr(p.choice)); break;
    case 47: l.Add("%d) Integrated Circuit not in use.", i); break;
    case 51: case 124: l.Add("%d) Message not in use.", i); break;
    case 69: l.Add("%d) Data Logger not in use.", i); break;
    case 97: l.Add("%d) Reader not in use.", i); break;
    case 98: l.Add("%d) Writer not in use.", i); break;
    case 116: l.Add("%d) Data Fetch not in use.", i); break;
    case 149: l.Add("%d) Array Data Store not in use.", i); break;
    case 170: l.Add("%d) Ftp File Transfer not in use.", i); break;
    case 252: l.Add("%d) Data to Array not in use.", i); break;
    default: l.Add("%d) %s not in use.", i, N); break;
  }
}

// *v is cleared first, so a missing hook or a failed lookup leaves 0.0. The array is found through
// the id held in the part's first array slot.
bool ArrayItem(const Part& p, int parameter, int k, double* v) {
  *v = 0.0;
  auto f = DescribeHooksGet().arrayElement;
  return f && f(p.arraySlots[0], parameter, k, v);
}

// The table of descriptions; false when the type shows nothing.
bool DescribeByTable(WINDOW win, Workspace& ws, PNT point, int i, const char* N, Line& l) {
  Part& p = ws.parts[i];
  // A terminalCount of 0 still gives index 0. v and h clamp every index the same way, so a bad
  // index reads an edge terminal rather than past the array.
  const int last = std::clamp(p.terminalCount - 1, 0, MAX_TERMINALS - 1);
  auto v = [&](int k) { return p.term[std::clamp(k, 0, MAX_TERMINALS - 1)].value; };
  auto h = [&](int k) { return p.held[std::clamp(k, 0, MAX_TERMINALS - 1)]; };
  // The part's first three state slots, named for the table rows below.
  const double S1 = p.state[0], S2 = p.state[1], S3 = p.state[2];
  // Point (0,0) stands for no pointer position; some types then show nothing.
  const bool noPoint = point.v == 0 && point.h == 0;
  const DescribeHooks& hooks = DescribeHooksGet();
  // Caps the loops over terminals at MAX_TERMINALS.
  const int terms = std::clamp(p.terminalCount, 0, MAX_TERMINALS);
  switch (p.type) {
    case 9: case 35: case 36: case 38: case 39: case 40: case 41: case 234:
      // These types report their last terminal as the output.
      l.Add("%d) %s output = %.1f (%s)", i, N, v(last), LogicWord(v(last)));
      return true;
    case 55: case 67: case 313: case 314:
      l.Add("%d) %s input = %.1f (%s)", i, N, v(0), LogicWord(v(0)));
      return true;
    case 33: l.Add("%d) %s value = %g", i, FunctionNameOr(p.choice), v(last)); return true;
    case 34: l.Add("%d) %s value = %g", i, DateTimeNameOr(p.choice), v(0)); return true;
    case 74: l.Add("%d) %s value = %g", i, N, v(last)); return true;
    case 30: l.Add("%d) %s value = %g", i, N, v(2)); return true;
    case 53:
      // The hold flag comes from terminal 2 and the value shown from terminal 1.
      l.Add(v(2) > 2.0 ? "%d) %s HOLDING value = %g" : "%d) %s SAMPLING value = %g", i, N, v(1));
      return true;
    case 32: l.Add("%d) %s limit = %g to %g, value = %g", i, N, p.setting, p.setting2, v(1)); return true;
    case 229: l.Add("%d) %s range = %g to %g, value = %g", i, N, p.setting, p.setting2, v(1)); return true;
    case 131: l.Add("%d) %s input = %g, output = %s", i, N, v(0), v(1) > 2.0 ? "TRUE" : "FALSE"); return true;
    case 76: case 138: l.Add("%d) %s  terminal = %g", i, N, v(0)); return true;
    case 80: {
      static const char* const kUnits[] = {"Seconds", "Minutes", "Hours"};
      // Resetting is checked before holding, so a true terminal 1 wins. An out-of-range choice
      // prints an empty unit.
      if (v(1) > 2.0)
        l.Add("%d) %s RESETTING", i, N);
      else if (v(0) <= 2.0)
        l.Add("%d) %s HOLDING", i, N);
      else
        l.Add("%d) %s  %s = %g", i, N, p.choice >= 0 && p.choice <= 2 ? kUnits[p.choice] : "", S1);
      return true;
    }
    case 44: {
      static const char* const kWaves[] = {"Narrow Pulse", "Square wave", "Triangle wave", "Sawtooth wave",
                                           "Sine wave"};
      l.Add("%d) %s  %s rate = %g, value = %.1f", i, N, p.choice >= 0 && p.choice <= 4 ? kWaves[p.choice] : "",
            v(0), v(1));
      return true;
    }
    case 54: {
      double percent = 0.0;
      // Computed only when terminal 1 is nonzero, the choice is nonzero and setting is nonzero, so
      // there is no division by zero. Example: setting 10, S1 2, S2 7 gives q 0.5 and 50%. Any q
      // above 1 shows 0%.
      if (v(1) != 0.0 && p.choice != 0 && p.setting != 0.0) {
        double q = (S2 - S1) / p.setting;
        if (q > 1.0) q = 0.0;
        percent = 100.0 * q;
      }
      char mode[64];
      if (p.choice == 1)
        std::snprintf(mode, sizeof mode, "Square Wave %g", p.setting);
      else if (p.choice == 2)
        std::snprintf(mode, sizeof mode, "Retriggerable Square Wave %g", p.setting);
      else
        std::snprintf(mode, sizeof mode, "Pulse Mode");
      l.Add("%d) %s %.0f%% %s", i, N, percent, mode);
      return true;
    }
    case 45: l.Add("%d) Integrated Circuit input pin \"%s\" value = %g", i, N, v(0)); return true;
    case 46: l.Add("%d) Integrated Circuit output pin \"%s\" value = %g", i, N, v(0)); return true;
    case 47:
      l.Add("%d) Integrated Circuit %s values: ", i, N);
      for (int k = 0; k < terms; ++k) l.Add("%g ", v(k));
      return true;
    case 48:
      l.Add("%d) %s values: ", i, N);
      for (int k = 0; k < terms; ++k)
        if (p.term[k].isOutput) l.Add("%s", h(k) > 2.0 ? "TRUE " : "FALSE ");
      return true;
    case 49:
      l.Add("%d) %s output: ", i, N);
      for (int k = 0; k < terms; ++k) l.Add("%s", v(k) > 2.0 ? "TRUE " : "FALSE ");
      return true;
    case 274: l.Add("%d) Sequence Index pin", i); return true;
    case 275: l.Add("%d) Sequence Position pin", i); return true;
    case 163: l.Add("%d) %s", i, N); return true;
    case 181: l.Add("%d) %s ", i, "Keypad"); return true;
    case 12: l.Add("%d) Label %s%g%s", i, p.name, v(0), p.text2); return true;
    case 139: case 171: l.Add("%d) %s File Name: '%s'", i, p.name, p.text2); return true;
    case 287: l.Add("%d) Make Directory %s %s", i, p.name, p.text2); return true;
    case 191: l.Add("%d) Image Reader %s %s%d", i, p.name, p.text2, SaturateToInt32(v(1))); return true;
    case 197: l.Add("%d) File Array Reader %s %s", i, p.name, p.text2); return true;
    case 280: l.Add("%d) File Array Reader %s", i, p.name); return true;
    case 247: l.Add("%d) Array Tabbed Reader %s %s", i, p.name, p.text2); return true;
    case 198: l.Add("%d) Directory Array %s %s", i, p.name, p.text2); return true;
    case 278: l.Add("%d) Array File CRC", i); return true;
    case 309: l.Add("%d) Array File Info", i); return true;
    case 97: l.Add("%d) Reader: %s", i, p.name); return true;
    case 98: l.Add("%d) Writer: %s", i, p.name); return true;
    case 69: l.Add("%d) Data Logger: %s", i, p.name); return true;
    case 116: l.Add("%d) Data Fetch: %s", i, p.name); return true;
    case 252: l.Add("%d) Data to Array: %s", i, p.name); return true;
    case 149: l.Add("%d) Array Data Store: %s", i, p.name); return true;
    case 297: l.Add("%d) Array Data Gather: %s", i, p.name); return true;
    case 170: l.Add("%d) FTP File Transfer: %s", i, p.name); return true;
    case 321: l.Add("%d) Socket Client: %s", i, p.name); return true;
    case 322: l.Add("%d) Socket Connect: %s", i, p.name); return true;
    case 344: l.Add("%d) Serial Communication: %s", i, p.name); return true;
    case 83: case 84: {
      // The channel number comes from setting. The hook is asked only for channels 0 to 31; any
      // other state leaves the word empty.
      const int c = SaturateToInt32(p.setting);
      char word[64] = "";
      if (c >= 0 && c <= 31 && hooks.transmitterChannelState) {
        double value = 0.0;
        switch (hooks.transmitterChannelState(c, &value)) {
          case 1: std::snprintf(word, sizeof word, "value %g ", value); break;
          case 2: std::snprintf(word, sizeof word, "no carrier"); break;
          case 3: std::snprintf(word, sizeof word, "unused"); break;
          default: break;
        }
      }
      l.Add("%d) %s on channel %d, %s ", i, N, c, word);
      return true;
    }
    // This type's line has no index prefix.
    case 79: l.Add("Click for more information about %s.", p.name); return true;
    case 50: {
      char collapsed[PART_TEXT_SIZE];
      CollapseWhitespace(collapsed, N);
      l.Add("%s", collapsed);
      return true;
    }
    case 51: case 124: l.Add("%d) Message.", i); return true;
    case 68: l.Add("%d) %s %.2f", i, N, S1); return true;
    case 81: l.Add("%d) %s position = %g", i, N, S1); return true;
    case 77: l.Add("%d) %s position = %.2f, arm up = %.2f, arm down = %.2f", i, N, S1, v(2), v(3)); return true;
    case 73:
      l.Add("%d) %s coil = %.1f, plate = %.1f  ice = %.0f  water = (%.1f), %.1f", i, N, S2, S3, S1, h(2), v(2));
      return true;
    case 37: case 64: case 59: case 61: case 65: case 85: case 173: l.Add("%d) %s ", i, N); return true;
    case 177:
      // Shows the element under the active control item. Without an active control it falls
      // through to the point hooks and the generic line.
      if (ws.controlActive && ws.controlItem >= 0) {
        double x = 0.0, y = 0.0;
        ArrayItem(p, 1, ws.controlItem, &x);
        ArrayItem(p, 2, ws.controlItem, &y);
        l.Add("%d) %s  Point %d, X = %g, Y = %g", i, N, ws.controlItem, x, y);
        return true;
      }
      break;
    case 202: case 331:
      if (ws.controlActive && ws.controlItem >= 0) {
        double y = 0.0;
        ArrayItem(p, 1, ws.controlItem, &y);
        l.Add("%d) %s  Point %d, Y = %g", i, N, ws.controlItem, y);
        return true;
      }
      break;
    case 72: case 43: case 70: case 115: case 228: case 152: case 132: case 133: case 192:
      // Without a pointer position these types show nothing; with one they reach the point hooks
      // below.
      if (noPoint) return false;
      break;
    // The wire describer is handed the whole buffer.
    case WIRE_TYPE: WireDescribe(win, i, l.buf, l.size); return true;
    case 63:
      // When a family hook is missing, break leads on to the generic handling after the switch.
      if (!hooks.roadDescribe) break;
      hooks.roadDescribe(win, i, l.buf, l.size);
      return true;
    case 60:
      if (!hooks.digitalCarIconDescribe) break;
      hooks.digitalCarIconDescribe(win, i, l.buf, l.size);
      return true;
    case 66:
      if (!hooks.analogCarIconDescribe) break;
      hooks.analogCarIconDescribe(win, i, l.buf, l.size);
      return true;
    // This type never shows a description.
    case 310: return false;
    default: break;
  }
  // The type range check guards the index into pointDescribe.
  if (p.type > 0 && p.type < PART_TYPE_COUNT && hooks.pointDescribe[p.type]) {
    hooks.pointDescribe[p.type](win, i, point, l.buf, l.size);
    return true;
  }
  // Types without a symbol show nothing; every other type gets the bare index and name.
  if (p.type <= 0 || p.type >= PART_TYPE_COUNT || !*PartTypeSymbol(p.type)) return false;
  l.Add("%d) %s ", i, N);
  return true;
}

}  // namespace

// A function-local static: one instance is made on first use and shared by every caller.
DescribeHooks& DescribeHooksGet() {
  static DescribeHooks hooks;
  return hooks;
}

bool BuildPartDescription(WINDOW win, PNT point, int i, char* line, int size) {
  Workspace* ws = WorkspaceOfWindow(win);
  // Rejects a missing workspace, a bad index or an unusable buffer. The line is cleared only after
  // that, so Line appends from an empty string.
  if (!ws || i < 0 || i >= ws->partCount || !line || size <= 0) return false;
  line[0] = '\0';
  Line l{line, size};
  const Part& p = ws->parts[i];
  // A type with variants (the image filter's processes) is named by the
  // variant the part is now, not by its first.
  const int row = CatalogRowOf(p.type, p.choice);
  // Types without a catalog row fall back to the type's name.
  const char* N = row >= 0 ? ComponentCatalog[row].name : PartTypeName(p.type);
  const bool never = NeverUnused(p.type);
  // The not-in-use test comes before the shorted test, so a part without a value reports not in
  // use even when its output is shorted.
  if (!never && !p.hasValue) {
    NotInUse(l, p, i, N);
  } else if (!never && p.shorted) {
    l.Add("%d) %s output is shorted.", i, N);
  } else if (p.type > 0 && p.type < PART_TYPE_COUNT && PartClassTable[p.type] &&
             PartClassTable[p.type]->ClassRecord) {
    // The class's Describe writes straight into line. With no Describe, the line stays empty but
    // is still accepted and gets the flags.
    if (PartDescribeFn f = PartClassTable[p.type]->Describe) f(win, i, 0, point, line, size);
  } else if (!DescribeByTable(win, *ws, point, i, N, l)) {
    return false;
  }
  // Flags follow every description that was not refused.
  AppendStatusFlags(ws, line, size);
  return true;
}

void DescribePart(WINDOW win, PNT point, int i) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || i < 0 || i >= ws->partCount) return;
  // The dump replaces the normal description, it is not added to it.
  if (StatusDetail()) {
    DebugDescribePart(win, point, i);
    return;
  }
  char line[STATUS_DESCRIPTION_SIZE];
  // When nothing is built, the status line keeps its previous text.
  if (BuildPartDescription(win, point, i, line, sizeof line)) SetStatusText(win, line);
}

void DebugDescribePart(WINDOW win, PNT, int i) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || i < 0 || i >= ws->partCount) return;
  const Part& p = ws->parts[i];
  // Fixed 1000-byte buffer; terminals beyond it are cut by Line.
  char line[1000] = "";
  Line l{line, sizeof line};
  l.Add("obj=%d, typ=%d, terms=%d; ", i, p.type, p.terminalCount);
  for (int k = 0; k < std::clamp(p.terminalCount, 0, MAX_TERMINALS); ++k) {
    // A terminal flagged as neither input nor output is reported as a conductor.
    const char* kind = p.term[k].isInput ? (p.term[k].isOutput ? "Both" : "Input") : (p.term[k].isOutput ? "Output" : "Conductor");
    char piece[150];
    // Non-output terminals report their driving part and pin. Outputs report whether the part has
    // a value yet.
    if (!p.term[k].isOutput) {
      if (p.term[k].driven)
        std::snprintf(piece, sizeof piece, "%d) %s Driven by part=%d pin=%d; ", k, kind, p.term[k].driverPart,
                      p.term[k].driverPin);
      else
        std::snprintf(piece, sizeof piece, "%d) %s NotDriven; ", k, kind);
    } else {
      std::snprintf(piece, sizeof piece, "%d) %s %s; ", k, kind, p.hasValue ? "Ready" : "NotReady");
    }
    l.Add("%s", piece);
  }
  SetStatusText(win, line);
}
