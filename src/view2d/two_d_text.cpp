// The 2D text parts on the shape shell: the 2D Label writes a number
// between a prefix and a suffix, the 2D Text one character or one text of a
// text array on an optional box in a normal or highlighted style, the 2D
// Paragraph a longer text broken into lines.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/shape_engines.h"
#include "core/part_window.h"
#include "parts/display/display_common.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"
#include "view2d/shape_parts.h"
#include "view2d/two_d_text.h"
#include "view2d/two_d_transform.h"

namespace {

constexpr double kNone = NOVALUE;
// Resource ids of the three settings dialogs. Each id is used once by XVT_RES_WINDOW to define a
// layout, and again by its dialog function and its ShapeRow.
constexpr int kLabelResource = 8884, kTextResource = 8994, kParagraphResource = 4398;

// ---------------------------------------------------------------------------
// 2D Label

int LabelRender(void* context, double* v, const double* m) {
  // Called back by ArrayApply3DShape with the ShapeViewContext built in LabelDrawInView. v holds
  // X, Y and Value in that order.
  const auto& c = *static_cast<const ShapeViewContext*>(context);
  Part& p = c.parts[c.index];
  xvt_dwin_set_fore_color(c.target, static_cast<COLOR>(p.colors[0]));
  const double value = v[2];
  // A missing value in any of the three sentinel forms draws nothing. The fore color has already
  // been set, and the return value is the same as on the drawn path.
  if (value == NOVALUE || value == static_cast<double>(ARRAY_SINGLE_NOVALUE) || value == 4294967290.0) return 1;
  const PNT at = ShapeMapPoint(c, m, v[0], v[1]);
  const std::string text = TwoDLabelText(p, value);
  // The size is raised to 6 and stored back into the part, which is why p is not const. Because
  // the dialog allows 5, a size of 5 becomes 6 on the first draw.
  if (p.choice2 < 6) p.choice2 = 6;
  xvt_dwin_set_font_size(c.target, p.choice2);
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(c.target, &leading, &ascent, &descent);
  const int w = xvt_dwin_get_text_width(c.target, text.c_str(), -1);
  // shorts[0] picks the justification, in the dialog's list order Center=0, Left=1, Right=2. With
  // at.h=100 and w=40, the text starts at 100 for left, 60 for right and 80 for center.
  const int start = p.shorts[0] == 1 ? at.h : p.shorts[0] == 2 ? at.h - w : at.h - w / 2;
  // Adding half the ascent to the baseline puts the glyphs' middle near the mapped point.
  xvt_dwin_draw_text(c.target, start, at.v + ascent / 2, text.c_str(), -1);
  // The extent box spans the text width around at.h. It reaches leading+ascent above the point and
  // leading+descent below it.
  ShapeGrowExtentRect(c.extent, RCT{ShapePixel(at.v - leading - ascent), ShapePixel(at.h - w / 2),
                                    ShapePixel(at.v + leading + descent), ShapePixel(at.h + w / 2)});
  return 1;
}

void LabelDrawInView(WINDOW target, int originX, int originY, Part* parts, int i, RCT* extent, double xs,
                     double ys) {
  Part& p = parts[i];
  // Parts whose inputs have no value yet are skipped entirely.
  if (!p.hasValue) return;
  double values[3] = {p.term[0].value, p.term[1].value, p.term[2].value};
  // term[3] is the unnamed fourth pin, which holds the transform id. Zero is replaced by the
  // identity id and written back into the part, so later draws see the identity too.
  if (p.term[3].value == 0.0) p.term[3].value = VIEW2D_IDENTITY_ID;
  ShapeViewContext ctx{target, originX, originY, parts, i, extent, xs, ys, nullptr};
  ArrayApply3DShape(values, 3, p.term[3].value, 3, 0, parts, i, &ctx, LabelRender);
}

// The defaults come from the settings that LabelDialog saves, so a new label repeats the last
// confirmed choices.
void LabelInit(Part& p) {
  p.colors[0] = SettingsGetInt("LABEL_TEXT_COLOR", 0x07000000);
  p.choice = SettingsGetInt("LABEL_DECIMAL_PLACES", 2);
  p.choice2 = SettingsGetInt("LABEL_FONT_SIZE", 10);
  p.shorts[0] = static_cast<int16_t>(SettingsGetInt("LABEL_JUSTIFY", 0));
}

// Each field id is paired with the id of its caption. The handler switches on the field ids.
enum : int {
  kPrefixText = 11, kPrefix = 12, kDigitsText = 16, kDigits = 17, kSuffixText = 21, kSuffix = 22,
  kColorText = 31, kColor = 32, kSizeText = 41, kSize = 42, kJustifyText = 51, kJustify = 52,
  kNumberText = 61, kNumber = 62,
};

// The Delete button is hidden in the layout and made visible in the handler's E_CREATE branch.
XVT_RES_WINDOW(kLabelResource, "2D Label", Text(kPrefixText, "Prefix:"), Edit(kPrefix).W(200),
               Text(kDigitsText, "Maximum Digits:"), ListButton(kDigits).W(60), Text(kSuffixText, "Suffix:"),
               Edit(kSuffix).W(200), Text(kColorText, "Label Color:"), Group(kColor, "").Size(70, 44),
               Text(kSizeText, "Font Size:"), Edit(kSize).W(50), Text(kJustifyText, "Justify:"),
               ListButton(kJustify).W(90), Text(kNumberText, "Window Number:"), ListButton(kNumber).W(60),
               DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
               Button(PART_DIALOG_DELETE, "Delete").Hidden());

// A working copy edited by LabelDialogHandler. It reaches the Part only when the dialog ends with
// OK.
struct LabelDialogInfo {
  char prefix[PART_TEXT_SIZE], suffix[PART_TEXT_SIZE];
  COLOR color;
  int digits, size, justify, number, result;
};

int32_t LabelDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<LabelDialogInfo*>(xvt_vobj_get_data(dlg));
  // DialogRefusesNumbers and PartDialogButtonEvent get the event first. When either returns true,
  // no further handling happens. PartDialogButtonEvent records the pressed button in d->result.
  if (!d || DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kSize, true}}) ||
      PartDialogButtonEvent(dlg, ev, &d->result))
    return 0;
  char text[32];
  if (ev->type == E_CREATE) {
    display::MakeSwatch(dlg, kColor, &d->color);
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), true);
    DialogSetText(dlg, kPrefix, d->prefix);
    DialogSetText(dlg, kSuffix, d->suffix);
    // The arrays are static so the pointers handed to FillList stay valid after the handler
    // returns. They are refilled on every create.
    static char digitTexts[17][12];
    static const char* digitPtrs[17];
    for (int k = 0; k < 17; ++k) {
      std::snprintf(digitTexts[k], sizeof digitTexts[k], "%d", k);
      digitPtrs[k] = digitTexts[k];
    }
    // The clamp keeps a stored value in range. A choice of 20 selects the entry 16, and -3 selects
    // 0.
    display::FillList(dlg, kDigits, digitPtrs, 17, std::clamp(d->digits, 0, 16));
    std::snprintf(text, sizeof text, "%d", d->size);
    DialogSetText(dlg, kSize, text);
    static const char* const kJustifies[] = {"Center", "Left", "Right"};
    display::FillList(dlg, kJustify, kJustifies, 3, std::clamp(d->justify, 0, 2));
    View2DFillNumberList(dlg, kNumber, d->number);
    return 0;
  }
  if (ev->type != E_CONTROL) return 0;
  switch (ev->v.ctl.id) {
    case kPrefix: DialogGetText(dlg, kPrefix, d->prefix, sizeof d->prefix); break;
    case kSuffix: DialogGetText(dlg, kSuffix, d->suffix, sizeof d->suffix); break;
    case kSize: DialogWholeNumberField(dlg, kSize, &d->size); break;
    // A negative selection is stored as 0, here and for justify and number.
    case kDigits: d->digits = std::max(0, display::ListSelection(dlg, kDigits)); break;
    case kJustify: d->justify = std::max(0, display::ListSelection(dlg, kJustify)); break;
    case kNumber: d->number = std::max(0, display::ListSelection(dlg, kNumber)); break;
    default: break;
  }
  return 0;
}

// Returns 1 after OK or Delete, and 0 after Cancel or when the window has no such part.
int LabelDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  // The values follow the field order: prefix, suffix, color, digits (choice), size (choice2),
  // justify (shorts[0]), number, result. The prefix and suffix are filled from name and text2 just
  // below.
  LabelDialogInfo d{{}, {}, static_cast<COLOR>(p->colors[0]), p->choice, p->choice2, p->shorts[0],
                    std::max(0, View2DNumberOf(*p)), PART_DIALOG_CANCEL};
  std::snprintf(d.prefix, sizeof d.prefix, "%s", p->name);
  std::snprintf(d.suffix, sizeof d.suffix, "%s", p->text2);
  const int result = PartRunSettingsDialog(win, i, kLabelResource, LabelDialogHandler, &d, &d.result);
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  std::snprintf(p->name, sizeof p->name, "%s", d.prefix);
  std::snprintf(p->text2, sizeof p->text2, "%s", d.suffix);
  p->colors[0] = static_cast<int32_t>(d.color);
  p->choice = d.digits;
  // The size is clamped to 5..500, the same range FontSizeOf uses.
  p->choice2 = std::clamp(d.size, 5, 500);
  p->shorts[0] = static_cast<int16_t>(d.justify);
  // The window number is kept in shorts[14].
  p->shorts[14] = static_cast<int16_t>(d.number);
  // The settings are written only on OK. LabelInit reads them back for the next new label.
  SettingsSetInt("LABEL_TEXT_COLOR", static_cast<int>(d.color));
  SettingsSetInt("LABEL_DECIMAL_PLACES", d.digits);
  SettingsSetInt("LABEL_FONT_SIZE", p->choice2);
  SettingsSetInt("LABEL_JUSTIFY", d.justify);
  SettingsSave();
  return 1;
}

// ---------------------------------------------------------------------------
// 2D Text and 2D Paragraph: two styles, normal and highlighted.

struct TextStyle {
  // One of the two looks. StyleOf fills it from different Part slots for the normal and the
  // highlighted case.
  COLOR text, fill, border;
  bool fillOn, borderOn;
  int borderWidth;
};

// The Hilight pin must exceed 2.0 to choose the highlighted set: colors 3–5, choice2, shorts[2]
// and shorts[3]. Otherwise the normal set is used: colors 0–2, choice, shorts[0] and shorts[1]. A
// hilight of 2.0 stays normal, and 2.5 switches.
TextStyle StyleOf(const Part& p, double hilight) {
  if (hilight > 2.0)
    return {static_cast<COLOR>(p.colors[3]), static_cast<COLOR>(p.colors[4]), static_cast<COLOR>(p.colors[5]),
            p.choice2 != 0, p.shorts[2] != 0, p.shorts[3]};
  return {static_cast<COLOR>(p.colors[0]), static_cast<COLOR>(p.colors[1]), static_cast<COLOR>(p.colors[2]),
          p.choice != 0, p.shorts[0] != 0, p.shorts[1]};
}

COLOR TextColorOf(const double* v, const TextStyle& s) {
  // The RGB pins default to -1 when unconnected, so all three negative means the style's text
  // color is used unchanged.
  if (v[0] < 0 && v[1] < 0 && v[2] < 0) return s.text;
  return ReplaceColorChannels(v[0], v[1], v[2], s.text);
}

// Saturation comes first, so huge or negative sizes still land in range. Size 100 stays 100, 1e12
// becomes 500, and -7 becomes 5.
int FontSizeOf(double size) { return std::clamp(SaturateToInt32(size), 5, 500); }

// v follows TEXT_PINS: 0–2 RGB, 3–4 X and Y, 5 Size, 6 ASCII, 7 Hilight. copy selects the array
// cell to show.
int TextRender(void* context, double* v, const double* m, const char*, int copy) {
  const auto& c = *static_cast<const ShapeViewContext*>(context);
  const Part& p = c.parts[c.index];
  const TextStyle style = StyleOf(p, v[7]);
  const COLOR color = TextColorOf(v, style);
  xvt_dwin_set_font_size(c.target, FontSizeOf(v[5]));
  const PNT at = ShapeMapPoint(c, m, v[3], v[4]);
  char text[512] = {};
  // When the ASCII pin names an array, the text is that array's cell, if the array is a text
  // parameter. Otherwise the buffer stays empty.
  if (const int t = ArrayIndexOf(v[6]); t >= 0) {
    if (const char* cell = ArrayIsTextParameter(t, 0) ? ArrayTextCell(t, copy, 0) : nullptr)
      std::snprintf(text, sizeof text, "%s", cell);
  } else {
    // A plain number becomes one character from its low byte, so 65 and 321 both give code 65. The
    // zeroed buffer supplies the terminator.
    text[0] = static_cast<char>(static_cast<uint64_t>(SaturateToInt64(v[6])) & 0xFF);
  }
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(c.target, &leading, &ascent, &descent);
  // The text box runs from ascent above the mapped point to descent below it, and from the point
  // rightward across the text width.
  RCT box{ShapePixel(at.v - ascent), at.h, ShapePixel(at.v + descent),
          ShapePixel(at.h + xvt_dwin_get_text_width(c.target, text, -1))};
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  if (style.fillOn || style.borderOn) {
    // The border width is clamped so it fits the int16 pen width.
    ct.pen.width = static_cast<int16_t>(std::clamp(style.borderWidth, -1000, 1000));
    ct.brush.color = style.fill;
    if (!style.fillOn) ct.brush.pat = PAT_HOLLOW;
    ct.pen.color = style.border;
    // A disabled border or a width of 0 or less hides the pen, while the width still pads the box
    // below.
    if (!style.borderOn || style.borderWidth <= 0) ct.pen.pat = PAT_HOLLOW;
    ct.fore_color = color;
    // The box grows by pen width plus leading on every side. A width of 3 with a leading of 2 pads
    // it by 5 pixels.
    const int grow = ct.pen.width + leading;
    box = RCT{ShapePixel(box.top - grow), ShapePixel(box.left - grow), ShapePixel(box.bottom + grow),
              ShapePixel(box.right + grow)};
    // When this returns, neither the text nor the extent is drawn.
    if (box.top > box.bottom || box.left > box.right) return 1;  // a negative border turns it inside out
    xvt_dwin_set_draw_ctools(c.target, &ct);
    xvt_dwin_draw_rect(c.target, &box);
  } else {
    // Without a box, only the text color changes from the default tools.
    ct.fore_color = color;
    xvt_dwin_set_draw_ctools(c.target, &ct);
  }
  ShapeGrowExtentRect(c.extent, box);
  xvt_dwin_draw_text(c.target, at.h, at.v, text, -1);
  return 1;
}

// label is the text the engine passes for the Paragraph, whose label pin is 6.
int ParagraphRender(void* context, double* v, const double* m, const char* label, int) {
  const auto& c = *static_cast<const ShapeViewContext*>(context);
  const Part& p = c.parts[c.index];
  const TextStyle style = StyleOf(p, v[7]);
  const int size = FontSizeOf(v[5]);
  xvt_dwin_set_font_size(c.target, size);
  const PNT at = ShapeMapPoint(c, m, v[3], v[4]);
  // A character array is the whole text (the engine's label keeps only its start).
  const int t = ArrayIndexOf(p.term[6].value);
  std::string whole;
  // This path is taken only for a character ('C') array with more than one element. strnlen stops
  // at the first NUL or at the element count, so a 40-element array holding 25 characters gives 25
  // characters.
  if (t >= 0 && ArrayTypeCodeAt(t, 0) == 'C' && ArrayElementCount(p.term[6].value) > 1) {
    const auto* data = reinterpret_cast<const char*>(ArrayParameterData(t, 0));
    whole.assign(data, strnlen(data, static_cast<size_t>(ArrayElementCount(p.term[6].value))));
    label = whole.c_str();
  }
  // With neither a label nor a character array, nothing is drawn.
  if (!label) return 1;
  xvt_dwin_set_fore_color(c.target, TextColorOf(v, style));
  // Lines wrap within 1000 pixels, less the 6-pixel margin that DrawWrappedText keeps. At most 25
  // lines are drawn.
  DrawWrappedText(c.target, at.h, at.v, label, 1000, 25, size);
  return 1;
}

// One body serves both parts. kParagraph picks the renderer and passes label pin 6, or -1 for
// Text.
template <bool kParagraph>
void TextDrawInView(WINDOW target, int originX, int originY, Part* parts, int i, RCT* extent, double xs,
                    double ys) {
  Part& p = parts[i];
  if (!p.hasValue) return;
  double values[8];
  for (int k = 0; k < 8; ++k) values[k] = p.term[k].value;
  // term[8] is the ninth, unnamed pin: the transform id. Zero becomes the identity and is stored
  // back, as for the Label.
  if (p.term[8].value == 0.0) p.term[8].value = VIEW2D_IDENTITY_ID;
  ShapeViewContext ctx{target, originX, originY, parts, i, extent, xs, ys, nullptr};
  ArrayApply2DShape(values, 8, p.term[8].value, 3, kParagraph ? 6 : -1, 0, parts, i, &ctx,
                    kParagraph ? ParagraphRender : TextRender);
}

// Field, key suffix and default of the twelve style settings.
struct StyleKey {
  const char* suffix;
  int32_t Part::*scalar;  // choice or choice2
  int colorSlot;          // colors[] entry, or -1
  int shortSlot;          // shorts[] entry, or -1
  int fallback;
};
// Each entry maps to exactly one Part field. Get and SetStyleField check colorSlot first, then
// shortSlot, and only then scalar. An entry with a scalar must therefore have -1 in both slots,
// and an entry with neither must not have a null scalar.
const StyleKey kStyleKeys[] = {
    {"NORM_TEXT_COLOR", nullptr, 0, -1, 0x07000000},   {"NORM_FILL_COLOR", nullptr, 1, -1, 0x0200FF00},
    {"NORM_BORDER_COLOR", nullptr, 2, -1, 0x06FFFF00}, {"HIGH_TEXT_COLOR", nullptr, 3, -1, 0x01FF0000},
    {"HIGH_FILL_COLOR", nullptr, 4, -1, 0x030000FF},   {"HIGH_BORDER_COLOR", nullptr, 5, -1, 0x01FF0000},
    {"NORM_FILL_ENABLE", &Part::choice, -1, -1, 1},    {"NORM_BORDER_ENABLE", nullptr, -1, 0, 1},
    {"NORM_BORDER_WIDTH", nullptr, -1, 1, 1},          {"HIGH_FILL_ENABLE", &Part::choice2, -1, -1, 1},
    {"HIGH_BORDER_ENABLE", nullptr, -1, 2, 1},         {"HIGH_BORDER_WIDTH", nullptr, -1, 3, 3},
};

int GetStyleField(const Part& p, const StyleKey& k) {
  if (k.colorSlot >= 0) return p.colors[k.colorSlot];
  if (k.shortSlot >= 0) return p.shorts[k.shortSlot];
  return p.*k.scalar;
}
// Values bound for shorts are clamped to the int16 range; 40000 is stored as 32767.
void SetStyleField(Part& p, const StyleKey& k, int v) {
  if (k.colorSlot >= 0) p.colors[k.colorSlot] = v;
  else if (k.shortSlot >= 0) p.shorts[k.shortSlot] = static_cast<int16_t>(std::clamp(v, -32768, 32767));
  else p.*k.scalar = v;
}

// The setting key is the prefix joined to the suffix. For example, "TEXT_" with
// "NORM_BORDER_WIDTH" falls back to 1 when unset.
void StyleInit(Part& p, const char* prefix) {
  for (const StyleKey& k : kStyleKeys)
    SetStyleField(p, k, SettingsGetInt((std::string(prefix) + k.suffix).c_str(), k.fallback));
}
void TextInit(Part& p) { StyleInit(p, "TEXT_"); }
void ParagraphInit(Part& p) { StyleInit(p, "PARAGRAPH_"); }

// Controls of one style group: text swatch, fill check and swatch, border
// check and swatch, border width.
enum : int { kNormalBase = 20, kHighBase = 40, kStyleNumber = 56 };

// The 2D Text and the 2D Paragraph share one layout under their own titles.
#define VX_TEXT_STYLE_DIALOG(rid, title)                                                                              \
  XVT_RES_WINDOW(rid, title, GroupBegin(10, "Normal Settings"), Text(19, "Text Color:"), Group(20, "").Size(70, 44), \
                 Check(21, "Background Color:"), Group(22, "").Size(70, 44), Check(23, "Border Color:"),            \
                 Group(24, "").Size(70, 44), Text(25, "Border Width:"), Edit(26).W(50), GroupEnd(),                 \
                 GroupBegin(30, "Hilight Settings"), Text(39, "Text Color:"), Group(40, "").Size(70, 44),           \
                 Check(41, "Background Color:"), Group(42, "").Size(70, 44), Check(43, "Border Color:"),            \
                 Group(44, "").Size(70, 44), Text(45, "Border Width:"), Edit(46).W(50), GroupEnd(),                 \
                 Text(55, "Window Number:"), ListButton(kStyleNumber).W(60), DefButton(PART_DIALOG_OK, "OK"),      \
                 Button(PART_DIALOG_CANCEL, "Cancel"), Button(PART_DIALOG_DELETE, "Delete").Hidden())
// Within each group the ids are offsets from the base: +0 text swatch, +1 fill check, +2 fill
// swatch, +3 border check, +4 border swatch, +6 width field. The normal base is 20 and the
// highlighted base is 40.
VX_TEXT_STYLE_DIALOG(kTextResource, "2D Text");
VX_TEXT_STYLE_DIALOG(kParagraphResource, "2D Paragraph");
#undef VX_TEXT_STYLE_DIALOG

// Index 0 of each pair is the normal style and 1 the highlighted style. colors follows
// Part.colors, with 0–2 normal and 3–5 highlighted.
struct TextDialogInfo {
  COLOR colors[6];
  int fillOn[2], borderOn[2], borderWidth[2];
  int number, result;
};

int32_t TextDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<TextDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d || DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kNormalBase + 6, true}, {kHighBase + 6, true}}) ||
      PartDialogButtonEvent(dlg, ev, &d->result))
    return 0;
  char text[32];
  if (ev->type == E_CREATE) {
    for (int s = 0; s < 2; ++s) {
      const int base = s ? kHighBase : kNormalBase;
      // Style s uses colors 3*s to 3*s+2, so the highlighted swatches edit entries 3–5.
      display::MakeSwatch(dlg, base, &d->colors[3 * s]);
      display::MakeSwatch(dlg, base + 2, &d->colors[3 * s + 1]);
      display::MakeSwatch(dlg, base + 4, &d->colors[3 * s + 2]);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, base + 1), d->fillOn[s] != 0);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, base + 3), d->borderOn[s] != 0);
      std::snprintf(text, sizeof text, "%d", d->borderWidth[s]);
      DialogSetText(dlg, base + 6, text);
    }
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), true);
    View2DFillNumberList(dlg, kStyleNumber, d->number);
    return 0;
  }
  if (ev->type != E_CONTROL) return 0;
  const int id = ev->v.ctl.id;
  if (id == kStyleNumber) {
    d->number = std::max(0, display::ListSelection(dlg, kStyleNumber));
    return 0;
  }
  // The style and offset come from the id. Id 43 gives s=1, k=3, the highlighted border check, and
  // id 26 gives s=0, k=6, the normal width. Swatch ids fall through both branches.
  const int s = id >= kHighBase ? 1 : 0, k = id - (s ? kHighBase : kNormalBase);
  if (k == 1 || k == 3) {
    int& flag = k == 1 ? d->fillOn[s] : d->borderOn[s];
    // The flag is flipped in the working copy and the check box is set to match it.
    flag = flag ? 0 : 1;
    xvt_ctl_set_checked(xvt_win_get_ctl(dlg, id), flag != 0);
  } else if (k == 6) {
    DialogWholeNumberField(dlg, id, &d->borderWidth[s]);
  }
  return 0;
}

template <bool kParagraph>
int TextDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  TextDialogInfo d{};
  for (int k = 0; k < 6; ++k) d.colors[k] = static_cast<COLOR>(p->colors[k]);
  // These are the same slots StyleOf reads, copied out so Cancel leaves the part untouched.
  d.fillOn[0] = p->choice, d.fillOn[1] = p->choice2;
  d.borderOn[0] = p->shorts[0], d.borderOn[1] = p->shorts[2];
  d.borderWidth[0] = p->shorts[1], d.borderWidth[1] = p->shorts[3];
  d.number = std::max(0, View2DNumberOf(*p));
  d.result = PART_DIALOG_CANCEL;
  const int resource = kParagraph ? kParagraphResource : kTextResource;
  const int result = PartRunSettingsDialog(win, i, resource, TextDialogHandler, &d, &d.result);
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  for (int k = 0; k < 6; ++k) p->colors[k] = static_cast<int32_t>(d.colors[k]);
  p->choice = d.fillOn[0], p->choice2 = d.fillOn[1];
  p->shorts[0] = static_cast<int16_t>(d.borderOn[0]), p->shorts[2] = static_cast<int16_t>(d.borderOn[1]);
  // Widths are clamped to fit int16 before storing. The check flags are stored as 0 or 1.
  p->shorts[1] = static_cast<int16_t>(std::clamp(d.borderWidth[0], -32768, 32767));
  p->shorts[3] = static_cast<int16_t>(std::clamp(d.borderWidth[1], -32768, 32767));
  p->shorts[14] = static_cast<int16_t>(d.number);
  const std::string prefix = kParagraph ? "PARAGRAPH_" : "TEXT_";
  // All twelve style settings are saved from the part under the part's own prefix, so StyleInit
  // gives new parts of the same kind this style.
  for (const StyleKey& k : kStyleKeys) SettingsSetInt((prefix + k.suffix).c_str(), GetStyleField(*p, k));
  SettingsSave();
  return 1;
}

// These are declared ahead because the kinds name them, the rows name the kinds, and their bodies
// name the rows.
void LabelCreate(WINDOW win, int);
void TextCreate(WINDOW win, int);
void ParagraphCreate(WINDOW win, int);

const ShapeKind kLabelKind{LabelCreate, 30, 1u << 2, false, 0, LabelInit, LabelDialog, LabelDrawInView, 15};
const ShapeKind kTextKind{TextCreate, 30, 0, false, 0, TextInit, TextDialog<false>, TextDrawInView<false>, 14};
const ShapeKind kParagraphKind{ParagraphCreate, 40, 0, false, 0, ParagraphInit, TextDialog<true>,
                               TextDrawInView<true>, 14};

// Nine pins. The blank last one is the transform id read as term[8].
#define TEXT_PINS {"Red", "Green", "Blue", "X", "Y", "Size", "ASCII", "Hilight", ""}
// Unconnected defaults: RGB -1 keeps the style color, size 100, ASCII 65 draws one character, and
// hilight 0 picks the normal style.
#define TEXT_UNCONNECTED {-1.0, -1.0, -1.0, 0.0, 0.0, 100.0, 65.0, 0.0, kNone}

// Four pins: X, Y, Value, and the blank transform pin read as term[3]. Value defaults to kNone,
// which LabelRender skips.
const ShapeRow kLabelRow{TWODLABEL_TYPE, "2D Label", "Label", 20, "LABEL_", kLabelResource, 4,
                         {"X", "Y", "Value", ""}, {0.0, 0.0, kNone, kNone}, false, nullptr, &kLabelKind};
const ShapeRow kTextRow{TWODTEXT_TYPE, "2D Text", "Text", 20, "TEXT_", kTextResource, 9,
                        TEXT_PINS, TEXT_UNCONNECTED, false, nullptr, &kTextKind};
const ShapeRow kParagraphRow{TWODPARAGRAPH_TYPE, "2D Paragraph", "Paragraph", 30, "PARAGRAPH_",
                             kParagraphResource, 9, TEXT_PINS, TEXT_UNCONNECTED, false, nullptr, &kParagraphKind};

void LabelCreate(WINDOW win, int) { ShapeInit(win, kLabelRow, "", 1); }
void TextCreate(WINDOW win, int) { ShapeInit(win, kTextRow, "2D Text", 1); }
void ParagraphCreate(WINDOW win, int) { ShapeInit(win, kParagraphRow, "2D Paragraph", 1); }

}  // namespace

std::string TwoDLabelText(const Part& p, double value) {
  const int digits = std::clamp(p.choice, 0, 99);
  const int n = std::snprintf(nullptr, 0, "%s%.*g%s", p.name, digits, value, p.text2);
  std::string text(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%s%.*g%s", p.name, digits, value, p.text2);
  // This drops the terminator byte. A negative count from a format error leaves an empty string.
  text.resize(static_cast<size_t>(std::max(n, 0)));
  return text;
}

// Breaks at each '\n' and wherever the next character would push the line wider than maxWidth-6,
// splitting mid-word as needed. Each line is drawn lineHeight below the previous one. Returns the
// number of lines drawn.
int DrawWrappedText(WINDOW target, int x, int y, const char* text, int maxWidth, int maxLines, int fontSize) {
  xvt_dwin_set_font_size(target, fontSize);
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(target, &leading, &ascent, &descent);
  const int lineHeight = leading + ascent + descent;
  int lines = 0;
  const char* start = text;
  size_t length = 0;
  auto write = [&](size_t n) {
    xvt_dwin_draw_text(target, x, y + lines * lineHeight, start, static_cast<int>(n));
    ++lines;
  };
  // The loop stops after maxLines lines, and the rest of the text is not drawn.
  for (const char* at = text; *at && lines < maxLines; ++at) {
    if (*at == '\n') {
      // A '\n' ends the line even when it is empty, so "a\n\nb" takes three lines.
      write(length);
      start = at + 1;
      length = 0;
      continue;
    }
    ++length;
    // The length>1 test keeps at least one character per line, even one wider than the limit. The
    // overflowing character then starts the next line.
    if (length > 1 && xvt_dwin_get_text_width(target, start, static_cast<int>(length)) > maxWidth - 6) {
      write(length - 1);
      start = at;
      length = 1;
    }
  }
  // This writes the tail left after the last break, if lines remain.
  if (length > 0 && lines < maxLines) write(length);
  return lines;
}

// The three rows are registered in Label, Text, Paragraph order.
void RegisterTwoDText(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  RegisterShapeRow(&kLabelRow, store, rows);
  RegisterShapeRow(&kTextRow, store, rows);
  RegisterShapeRow(&kParagraphRow, store, rows);
}
