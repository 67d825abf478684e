// Read Only Memory (type 16): the contents are hexadecimal text in the
// second text; per-type double 0 holds the last byte read and 1 the read
// position in the text.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "core/part_dialog.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "parts/display/display_common.h"
#include "parts/logic/logic_family.h"
#include "parts/logic/memory_parts.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/value_colors.h"

namespace {

// Terminal indices: Get and Open are the two inputs, and 2 to 11 are outputs, with D7 to D0 on 2
// to 9, then Valid on 10 and Open on 11.
constexpr int kGet = 0, kOpenIn = 1, kD7 = 2, kValid = 10, kOpenOut = 11;
constexpr int kLastByte = 0, kPosition = 1;  // state[]
// The control numbers of the dialog; kHex minus kAscii is 1, so a radio's number minus kAscii
// gives the mode, with 0 for ASCII and 1 for HEX.
constexpr int kMemoryEdit = 11, kAscii = 21, kHex = 22;

XVT_RES_WINDOW(READONLYMEMORY_DIALOG, "Read Only Memory Settings", Text(10, "Memory:"), Edit(kMemoryEdit).W(300),
               Text(20, "Interpret as:"), Radio(kAscii, "ASCII").NewGroup(), Radio(kHex, "HEX"),
               DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
               Button(PART_DIALOG_DELETE, "Delete"));

// Dialog state: mode is 0 for ASCII and 1 for HEX, refreshing is true while the code itself writes
// the field, and result receives the button that ended the dialog.
struct RomDialogRecord {
  int mode;
  std::string text;  // the field as typed
  bool existing;
  bool refreshing;
  int result;
};

// The body spans x-45 to x+55; the bounds are wider than that so they take in the pins at x-55 and
// x+65, which Layout places.
void SetRects(Part& p, int x, int y) {
  p.bodyRect = RCT{y - 90, x - 45, y + 90, x + 55};
  p.boundsRect = RCT{y - 91, x - 56, y + 91, x + 66};
}

// The buffer holds the digit count plus one; a negative count from HexStringToBytes gives an empty
// string, and zero bytes stay inside the result.
std::string HexToText(const std::string& hex) {
  std::string bytes(hex.size() + 1, '\0');
  const int n = HexStringToBytes(hex.c_str(), reinterpret_cast<unsigned char*>(bytes.data()));
  bytes.resize(static_cast<size_t>(std::max(n, 0)));
  return bytes;
}

// Each byte takes at most three characters in the spaced form plus one terminator; the final
// resize trims the unused tail of the buffer.
std::string TextToHex(const std::string& text, size_t limit, bool spaced) {
  const size_t n = std::min(text.size(), limit);
  std::string out(n * 3 + 1, '\0');
  BytesToHexString(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(n), out.data(), spaced);
  out.resize(std::strlen(out.c_str()));
  return out;
}

// The stored digits in blank-separated pairs (an odd last digit not shown).
std::string SpacedPairs(const char* hex) {
  std::string out;
  // A trailing odd digit is dropped by the halving: "4142A" gives n = 2 and "41 42".
  const size_t n = std::strlen(hex) / 2;
  for (size_t k = 0; k < n; ++k) {
    if (k) out += ' ';
    out += hex[2 * k];
    out += hex[2 * k + 1];
  }
  return out;
}

void ShowText(WINDOW dlg, RomDialogRecord& r) {
  r.refreshing = true;
  DialogSetText(dlg, kMemoryEdit, r.text.c_str());
  r.refreshing = false;
}

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<RomDialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  switch (ev->type) {
    case E_CREATE:
      // Checks the one radio of the two, starting at kAscii, that matches the current mode.
      display::CheckRadio(dlg, kAscii, 2, r->mode);
      ShowText(dlg, *r);
      xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), r->existing);
      DialogSelectField(dlg, kMemoryEdit);
      return 0;
    case E_CONTROL:
      if (ev->v.ctl.id == kMemoryEdit) {
        if (r->refreshing) return 0;
        // Text longer than the 512-byte buffer is cut short.
        char text[512];
        DialogGetText(dlg, kMemoryEdit, text, sizeof text);
        r->text = text;
        return 0;
      }
      if (ev->v.ctl.id == kAscii || ev->v.ctl.id == kHex) {
        const int mode = ev->v.ctl.id - kAscii;
        if (mode != r->mode) {
          // Switching to HEX encodes at most 170 characters, which is 170 × 3 = 510 spaced
          // characters and so fits the field; switching to ASCII decodes the digits typed.
          r->text = mode == 0 ? HexToText(r->text) : TextToHex(r->text, 170, true);
          r->mode = mode;
          ShowText(dlg, *r);
        }
        // Checked again even when the mode did not change, so the radios always show r->mode.
        display::CheckRadio(dlg, kAscii, 2, r->mode);
        return 0;
      }
      break;
    default: break;
  }
  // Buttons and closing fall through to here, and that call stores the button in r->result.
  PartDialogButtonEvent(dlg, ev, &r->result);
  return 0;
}

// The level of a pin's input: false (and the position rewound) when it has
// no driver with a value.
bool ReadLevel(Part* parts, int i, int pin, bool* oldHigh, bool* newHigh) {
  // The old level comes from the value stored by the previous propagate, before the new one
  // replaces it; a stored 0.0 and a new 5.0 give old false and new true, which is a rising edge.
  Part& p = parts[i];
  double v = 0.0;
  if (!ReadInputValue(parts, i, pin, &v)) return false;
  *oldHigh = p.term[pin].value > 2.0;
  p.term[pin].value = v;
  *newHigh = v > 2.0;
  return true;
}

}  // namespace

// An index i below zero means a new part; an index with no part returns 0. The result is 0 on
// Cancel and 1 otherwise.
int ReadOnlyMemoryDialog(WINDOW win, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  RomDialogRecord r{};
  r.existing = p != nullptr;
  r.result = PART_DIALOG_CANCEL;
  // Any choice or saved setting other than 1 means ASCII.
  r.mode = p ? (p->choice == 1 ? 1 : 0) : (SettingsGetInt("READONLY_MODE", 0) == 1 ? 1 : 0);
  // ASCII mode shows the stored digits decoded into bytes, and HEX mode shows them in spaced
  // pairs.
  if (p) r.text = r.mode == 0 ? HexToText(p->text2) : SpacedPairs(p->text2);
  PartRunDialog(READONLYMEMORY_DIALOG, DialogHandler, &r);
  if (r.result == PART_DIALOG_CANCEL) return 0;
  if (r.result == PART_DIALOG_DELETE) {
    if (p) DeletePart(win, i);
    return 1;
  }
  // The mode is saved only when the dialog ends with OK.
  SettingsSetInt("READONLY_MODE", r.mode);
  SettingsSave();
  // The part's text holds 511 hexadecimal digits, so 255 typed characters:
  // say so rather than cut the memory short in silence. (The field itself
  // takes at most 511 characters, so HEX digits always fit.)
  constexpr size_t kRoom = PART_TEXT_SIZE - 1;
  std::string stored;
  if (r.mode == 0) {
    // ASCII text is stored as two unspaced digits per character; the note is posted after storing,
    // and the extra characters are dropped.
    stored = TextToHex(r.text, kRoom / 2, false);
    if (r.text.size() > kRoom / 2)
      xvt_dm_post_note("A Read Only Memory holds at most %d characters; the rest was left out.",
                       static_cast<int>(kRoom / 2));
  } else {
    // Blanks are removed from the HEX text, and the digits are then cut to kRoom.
    for (char c : r.text)
      if (c != ' ') stored += p ? c : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (stored.size() > kRoom) stored.resize(kRoom);
  }
  if (!p) {
    const int n = PartAppend(win, READONLYMEMORY_TYPE, "Read Only Memory");
    if (n < 0) return 1;
    Part& q = PartWorkspaceOf(win)->parts[n];
    q.version = 0;
    q.choice = r.mode;
    std::snprintf(q.text2, sizeof q.text2, "%s", stored.c_str());
    q.terminalCount = 12;
    q.inputCount = 2;
    q.term[kGet].isInput = q.term[kOpenIn].isInput = 1;
    for (int k = kD7; k <= kOpenOut; ++k) q.term[k].isOutput = 1;
    PartFinishCreate(win);
    xvt_win_set_cursor(win, CURSOR_PLACE);
    return 1;
  }
  // Erased before the change and redrawn after it, so the old picture does not remain.
  PartErase(win, i);
  p->choice = r.mode;
  std::snprintf(p->text2, sizeof p->text2, "%s", stored.c_str());
  PartRedraw(win, i);
  return 1;
}

// Inputs go on the left at y+51 and y+67; outputs sit 16 apart with centres from y-72 (D7) to
// y-72+144 = y+72 (Open).
void ReadOnlyMemoryLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  p->pinRect[kGet] = RCT{y + 51, x - 55, y + 61, x - 45};
  p->pinRect[kOpenIn] = RCT{y + 67, x - 55, y + 77, x - 45};
  for (int k = kD7; k <= kOpenOut; ++k) {
    const int c = y - 72 + 16 * (k - kD7);
    p->pinRect[k] = RCT{c - 5, x + 55, c + 5, x + 65};
  }
}

void ReadOnlyMemoryDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // The rectangles are recomputed from the part's current point on every draw.
  SetRects(*p, x, y);
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  // The fill follows the Valid output, so the body changes colour while a read is valid.
  PartSetTools(win, pen, PartFillColor(*p, ValueToColor(p->term[kValid].value)));
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 10, 10);
  ReadOnlyMemoryLayout(win, i);
  PartDrawTerminals(win, *p, 12, pen);
  PartRestoreTools(win);
  const RCT& b = p->bodyRect;
  xvt_dwin_draw_text(win, b.left + 2, p->pinRect[kGet].bottom, "Get", -1);
  xvt_dwin_draw_text(win, b.left + 2, p->pinRect[kOpenIn].bottom, "Open", -1);
  char text[16];
  for (int k = kD7; k <= kOpenOut; ++k) {
    if (k < kValid)
      PartFormat(text, sizeof text, "D%d", 9 - k);
    else
      PartFormat(text, sizeof text, "%s", k == kValid ? "Valid" : "Open");
    // Output labels are right-aligned 2 pixels inside the body.
    xvt_dwin_draw_text(win, b.right - 2 - xvt_dwin_get_text_width(win, text, -1), p->pinRect[k].bottom, text, -1);
  }
  xvt_dwin_draw_text(win, b.left + 5, b.top + 15, "ROM", -1);
  // The stored byte is clamped to 0 to 255; byte 0 shows only "(0)", while a byte of 65 draws the
  // one-character string with code 65 and then "(65)".
  const int byte = std::clamp(static_cast<int>(p->state[kLastByte]), 0, 255);
  if (byte != 0) {
    const char one[2] = {static_cast<char>(byte), '\0'};
    xvt_dwin_draw_text(win, b.left + 28, b.top + 75, one, -1);
  }
  PartFormat(text, sizeof text, "(%d)", byte);
  xvt_dwin_draw_text(win, b.left + 18, b.top + 95, text, -1);
}

void ReadOnlyMemoryOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetRects(*p, x, y);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 10, 10);
  ReadOnlyMemoryLayout(win, i);
  PartOutlineTerminals(win, *p, 12);
}

int ReadOnlyMemoryHitTest(WINDOW win, int i, PNT pt) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return 0;
  SetRects(*p, x, y);
  return xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

// When either input has no driver, the position is rewound and Valid is dropped, and no change is
// reported.
void ReadOnlyMemoryPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  bool getOld = false, getNew = false, openOld = false, openNew = false;
  if (!ReadLevel(parts, i, kGet, &getOld, &getNew) || !ReadLevel(parts, i, kOpenIn, &openOld, &openNew)) {
    p.state[kPosition] = 0.0;
    p.term[kValid].value = 0.0;
    return;
  }
  bool before[MAX_TERMINALS] = {};
  for (int k = kD7; k <= kOpenOut; ++k) before[k] = p.term[k].value > 2.0;
  const size_t length = std::strlen(p.text2);
  // A rising Open edge rewinds the position only when there are contents; a falling Open edge
  // closes the output and drops Valid.
  if (openNew && !openOld && length > 0) {
    p.state[kPosition] = 0.0;
    p.term[kValid].value = 0.0;
    p.term[kOpenOut].value = 5.0;
  } else if (!openNew && openOld) {
    p.term[kOpenOut].value = 0.0;
    p.term[kValid].value = 0.0;
  }
  // A rising Get edge while Open is high reads two digits. Digits past the end read as '0' and
  // invalid digits count as 0. With "1A2", the first read gives 16 + 10 = 26 with Valid high; the
  // second reads '2','0', and since 4 > 3 it closes Open, drops Valid and outputs 0.
  if (openNew && getNew && !getOld) {
    const size_t at = static_cast<size_t>(std::max(p.state[kPosition], 0.0));
    const char first = at < length ? p.text2[at] : '0';
    const char second = at + 1 < length ? p.text2[at + 1] : '0';
    p.state[kPosition] = static_cast<double>(at + 2);
    int byte = 16 * std::max(HexDigitValue(first), 0) + std::max(HexDigitValue(second), 0);
    if (at + 2 > length) {
      p.term[kOpenOut].value = 0.0;
      p.term[kValid].value = 0.0;
      byte = 0;
    } else {
      p.term[kValid].value = 5.0;
    }
    p.state[kLastByte] = byte;
    // Most significant bit first: D7 (terminal 2) gets bit 7. Byte 26 = 00011010 sets D4, D3 and
    // D1.
    for (int b = 0; b < 8; ++b) p.term[kD7 + b].value = (byte >> (7 - b)) & 1 ? 5.0 : 0.0;
  } else {
    // Valid is high only for the propagate that made a read; every other pass drops it.
    p.term[kValid].value = 0.0;
  }
  bool differs = false;
  for (int k = kD7; k <= kOpenOut; ++k) differs |= (p.term[k].value > 2.0) != before[k];
  // A change is reported the first time and then only when one of the ten output levels differs.
  if (p.hasValue && !differs) return;
  OutputsChanged(parts, i);
  p.hasValue = 1;
  SettleAfterChange(win, parts, count, i);
}

// New ROM parts come from the dialog with index -1, while new stacks come from MemoryStackCreate.
void RegisterMemoryParts() {
  static const PartClass stack =
      LogicRow(MemoryStackDraw, MemoryStackLayout, MemoryStackDialog, MemoryStackOutline,
               [](WINDOW win, int) { MemoryStackCreate(win); }, MemoryStackHitTest, MemoryStackPropagate);
  static const PartClass rom =
      LogicRow(ReadOnlyMemoryDraw, ReadOnlyMemoryLayout, ReadOnlyMemoryDialog, ReadOnlyMemoryOutline,
               [](WINDOW win, int) { ReadOnlyMemoryDialog(win, -1); }, ReadOnlyMemoryHitTest,
               ReadOnlyMemoryPropagate);
  static const PartFamilyEntry rows[] = {{MEMORYSTACK_TYPE, &stack}, {READONLYMEMORY_TYPE, &rom}};
  RegisterPartFamily(rows);
}
