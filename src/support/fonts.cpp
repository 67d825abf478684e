/*
 * Converts between text font specifications and toolkit font objects, and queries the fonts it
 * made. FontFromText accepts three forms. Texts starting with WIN01/ or NT_01/ pass through as
 * native descriptors, WIN: specs become an NT_01 descriptor via WinSpecToLogicalFont and
 * LogicalFontDescriptor, and "family,size,STYLE..." lists are portable; FontToPortableText and
 * FontText go the other way. A FontHandle owns its font only while its kind is 3, and
 * FontHandleFree runs before the handle is reused. FontText returns a shared static buffer that
 * the next call overwrites.
 */
#include "support/fonts.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "support/error_report.h"

namespace {
// Compares case-insensitively through tolower on unsigned char values; EqualNoCase adds the length
// test on top.
bool StartsNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsNoCase(a, b);
}

// Splits at every comma or slash and keeps empty fields. "a,,b" gives a, empty and b, and "a,"
// gives a and empty; an empty text gives no fields at all.
std::vector<std::string> SplitFields(const char* text) {
  std::vector<std::string> fields;
  std::string cur;
  bool any = false;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == ',' || *p == '/') {
      fields.push_back(cur);
      cur.clear();
      any = true;
    } else {
      cur.push_back(*p);
    }
  }
  if (!cur.empty() || any) fields.push_back(cur);
  return fields;
}

std::string Trim(std::string s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

std::string DropPrefix(const std::string& s, std::string_view prefix) {
  return StartsNoCase(s, prefix) ? s.substr(prefix.size()) : s;
}

// Skips surrounding space, takes one sign and then the leading digits, ignoring whatever follows:
// "12pt" gives 12. Once the value passes 99999999 further digits are dropped, so "123456789012"
// gives 123456789 and never overflows int. A text with no digits gives fallback.
int ParseInt(const std::string& s, int fallback) {
  const std::string t = Trim(s);
  if (t.empty()) return fallback;
  int sign = 1;
  size_t i = 0;
  if (t[0] == '-' || t[0] == '+') {
    sign = t[0] == '-' ? -1 : 1;
    i = 1;
  }
  long v = 0;
  bool digits = false;
  for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i) {
    digits = true;
    if (v < 100000000) v = v * 10 + (t[i] - '0');
  }
  return digits ? static_cast<int>(sign * v) : fallback;
}

const struct {
  const char* word;
  uint32_t flag;
} kStyleWords[] = {{"BOLD", XVT_FS_BOLD},       {"ITALIC", XVT_FS_ITALIC},
                   {"BLINK", XVT_FS_BLINK},     {"INVERSE", XVT_FS_INVERSE},
                   {"OUTLINE", XVT_FS_OUTLINE}, {"SHADOW", XVT_FS_SHADOW},
                   {"STRIKEOUT", XVT_FS_STRIKEOUT}};

// The face name is compared case-insensitively against the list, and a match selects charSet 2.
bool SymbolFace(const char* face) {
  static const char* const kSymbols[] = {"symbol", "wingdings", "Monotype Sorts", "MS LineDraw",
                                         "Marlett"};
  for (const char* s : kSymbols)
    if (EqualNoCase(face, s)) return true;
  return false;
}

// Prefers the toolkit's native descriptor of the created font; when there is none, the spec text
// passed in is kept.
void StoreDesc(FontHandle* fh, const char* fallback) {
  char native[256] = "";
  if (xvt_font_get_native_desc(fh->font, native, sizeof native) && native[0] != '\0')
    fh->desc = native;
  else
    fh->desc = fallback;
}

char gFontTextBuffer[256];
PNT gCursorScreen;
}  // namespace

// Expects a face, a point size and optional style words, split at commas or slashes; fewer than
// two fields fails with *lf already reset. The height is stored as negative pixels: 12 points at
// 96 pixels per inch give -(96*12)/72 = -16.
bool WinSpecToLogicalFont(const char* spec, int pixelsPerInch, LogicalFont* lf) {
  *lf = LogicalFont{};
  const std::vector<std::string> f = SplitFields(spec);
  if (f.size() < 2) return false;
  std::snprintf(lf->faceName, sizeof lf->faceName, "%s", f[0].c_str());
  const int points = ParseInt(f[1], 0);
  lf->height = -(pixelsPerInch * points) / 72;
  lf->weight = 400;
  lf->charSet = SymbolFace(lf->faceName) ? 2 : 0;
  for (size_t i = 2; i < f.size(); ++i) {
    // Style words may carry an FS_ prefix and be in any case. Any word starting with under sets
    // underline, and a later OEM or SYMBOL overrides the charset chosen from the face.
    const std::string w = DropPrefix(Trim(f[i]), "FS_");
    if (EqualNoCase(w, "bold")) lf->weight = 700;
    else if (EqualNoCase(w, "italic")) lf->italic = 1;
    else if (StartsNoCase(w, "under")) lf->underline = 1;
    else if (EqualNoCase(w, "strikeout")) lf->strikeout = 1;
    else if (EqualNoCase(w, "OEM")) lf->charSet = 255;
    else if (EqualNoCase(w, "SYMBOL")) lf->charSet = 2;
  }
  lf->outPrecision = 4;
  lf->clipPrecision = 0;
  lf->quality = 0;
  // Faces not matched here keep pitchAndFamily 0 from the reset.
  if (StartsNoCase(lf->faceName, "times") || StartsNoCase(lf->faceName, "tms"))
    lf->pitchAndFamily = 16;
  else if (StartsNoCase(lf->faceName, "helv") || StartsNoCase(lf->faceName, "arial"))
    lf->pitchAndFamily = 32;
  else if (StartsNoCase(lf->faceName, "cour"))
    lf->pitchAndFamily = 49;
  return true;
}

void LogicalFontDescriptor(const LogicalFont& lf, char* out, int size) {
  // Charset values other than 0 and 2 are written as 255.
  const int charSet = (lf.charSet == 0 || lf.charSet == 2) ? lf.charSet : 255;
  // The descriptor begins with NT_01, which FontFromText accepts as native, so a WIN: spec ends in
  // the same form as a native one. An empty face is written as *.
  std::snprintf(out, static_cast<size_t>(size), "%s/%d/0/0/0/%d/%d/%d/%d/%d/%d/%d/%d/%d/%s",
                "NT_01", lf.height, lf.weight, lf.italic, lf.underline, lf.strikeout, charSet, 3,
                0, lf.quality, lf.pitchAndFamily, lf.faceName[0] != '\0' ? lf.faceName : "*");
}

int FontFromText(WINDOW win, const char* text, FontHandle* fh) {
  // A null or empty text means FIXED,12.
  if (text == nullptr || text[0] == '\0') text = "FIXED,12";
  // The old font is released before parsing, so a failed return leaves the handle empty rather
  // than unchanged.
  FontHandleFree(fh);
  if (StartsNoCase(text, "WIN01/") || StartsNoCase(text, "NT_01/") || StartsNoCase(text, "WIN:")) {
    char native[256];
    if (StartsNoCase(text, "WIN:")) {
      LogicalFont lf;
      // Uses 96 pixels per inch unless the window reports a positive vertical resolution.
      int ppi = 96;
      if (win != nullptr) {
        const intptr_t v = xvt_vobj_get_attr(win, ATTR_SCREEN_VRES);
        if (v > 0) ppi = static_cast<int>(v);
      }
      if (!WinSpecToLogicalFont(text + 4, ppi, &lf)) return 2;
      LogicalFontDescriptor(lf, native, sizeof native);
    } else {
      std::snprintf(native, sizeof native, "%s", text);
    }
    fh->font = xvt_font_create();
    xvt_font_set_family(fh->font, "system");
    xvt_font_set_size(fh->font, 12);
    xvt_font_set_native_desc(fh->font, native);
    if (win != nullptr) xvt_font_map(fh->font, win);
    // Kind 3 marks a font this handle owns, the only kind FontHandleFree destroys.
    fh->kind = 3;
    StoreDesc(fh, native);
    return 0;
  }

  const std::vector<std::string> f = SplitFields(text);
  if (f.empty()) return 1;
  std::string family = DropPrefix(Trim(f[0]), "FF_");
  if (EqualNoCase(family, "FIXED")) family = "fixed";
  else if (EqualNoCase(family, "SYSTEM")) family = "system";
  else if (EqualNoCase(family, "HELVETICA")) family = "helvetica";
  else if (EqualNoCase(family, "TIMES")) family = "times";
  else if (family.empty() || family.find(':') != std::string::npos) return 1;
  if (family.size() > 79) family.resize(79);
  // The size defaults to 12 when its field is missing, and an unreadable size field also gives 12.
  const int size = f.size() > 1 ? ParseInt(f[1], 12) : 12;
  uint32_t style = 0;
  for (size_t i = 2; i < f.size(); ++i) {
    const std::string w = DropPrefix(Trim(f[i]), "FS_");
    // UNDER is matched as a prefix because the style table has no underline entry.
    if (StartsNoCase(w, "UNDER")) style |= XVT_FS_UNDERLINE;
    for (const auto& sw : kStyleWords)
      if (EqualNoCase(w, sw.word)) style |= sw.flag;
  }
  fh->font = xvt_font_create();
  xvt_font_set_family(fh->font, family.c_str());
  xvt_font_set_style(fh->font, style);
  xvt_font_set_size(fh->font, size);
  if (win != nullptr) xvt_font_map(fh->font, win);
  fh->kind = 3;
  StoreDesc(fh, text);
  return 0;
}

void FontHandleFree(FontHandle* fh) {
  // The handle is reset either way, so a second call finds kind 0 and destroys nothing.
  if (fh->kind == 3 && fh->font != nullptr) xvt_font_destroy(fh->font);
  fh->font = nullptr;
  fh->desc.clear();
  fh->kind = 0;
}

const char* FontText(WINDOW win, XVT_FNTID font) {
  if (win != nullptr) xvt_font_map(font, win);
  // ErrorReport ends the process unless a pushed handler takes the report.
  if (!xvt_font_is_mapped(font)) ErrorReport(27041, "Unmapped font");
  char native[256] = "";
  if (xvt_font_get_native_desc(font, native, sizeof native) && native[0] != '\0') {
    std::snprintf(gFontTextBuffer, sizeof gFontTextBuffer, "%s", native);
    return gFontTextBuffer;
  }
  // Without a native descriptor the result falls back to the portable "family,size" form. A style
  // list that does not fit leaves the buffer empty.
  if (FontToPortableText(nullptr, font, gFontTextBuffer, sizeof gFontTextBuffer) == nullptr)
    gFontTextBuffer[0] = '\0';
  return gFontTextBuffer;
}

char* FontToPortableText(WINDOW win, XVT_FNTID font, char* buf, int size) {
  if (win != nullptr) xvt_font_map(font, win);
  if (!xvt_font_is_mapped(font)) ErrorReport(27042, "Unmapped font");
  char family[128] = "";
  xvt_font_get_family_mapped(font, family, sizeof family);
  // Writes the family and mapped size first, e.g. "helvetica,12", then one suffix per set style
  // bit, in table order.
  std::snprintf(buf, static_cast<size_t>(size), "%s,%ld", family,
                static_cast<long>(xvt_font_get_size_mapped(font)));
  static const struct {
    uint32_t flag;
    const char* text;
  } kNames[] = {{XVT_FS_BOLD, ",BOLD"},         {XVT_FS_ITALIC, ",ITALIC"},
                {XVT_FS_BLINK, ",BLINK"},       {XVT_FS_INVERSE, ",INVERSE"},
                {XVT_FS_OUTLINE, ",OUTLINE"},   {XVT_FS_SHADOW, ",SHADOW"},
                {XVT_FS_STRIKEOUT, ",STRIKEOUT"}, {XVT_FS_UNDERLINE, ",UNDERLINE"}};
  const uint32_t style = xvt_font_get_style(font);
  for (const auto& n : kNames) {
    if (!(style & n.flag)) continue;
    const size_t used = std::strlen(buf);
    // Returns nullptr when fewer than 12 bytes remain before a suffix; the longest suffix needs 10
    // characters plus its NUL. buf then still holds the part already written.
    if (static_cast<int>(used) >= size - 12) return nullptr;
    std::snprintf(buf + used, static_cast<size_t>(size) - used, "%s", n.text);
  }
  return buf;
}

const char* FontTextFromFontEvent(WINDOW win, const EVENT* ev) {
  if (ev == nullptr || ev->type != E_FONT) ErrorReport(27040, "Must call this on E_FONT only");
  return FontText(win, ev->v.font.font_id);
}

void FontCharWidths(WINDOW win, int* average, int* widest) {
  static const char kSample[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.,!@#$%^&*()-_=+\\|";
  static_assert(sizeof kSample - 1 == 70);
  // The average is the width of the 70-character sample divided by 70, rounded down by integer
  // division. The widest is the largest of M, W and #.
  if (average != nullptr) *average = xvt_dwin_get_text_width(win, kSample, 70) / 70;
  if (widest != nullptr) {
    int w = xvt_dwin_get_text_width(win, "M", 1);
    const int ww = xvt_dwin_get_text_width(win, "W", 1);
    const int wh = xvt_dwin_get_text_width(win, "#", 1);
    if (ww > w) w = ww;
    if (wh > w) w = wh;
    *widest = w;
  }
}

// Returns only the value last stored through CursorSetScreenPosition; nothing here asks the
// toolkit.
void CursorScreenPosition(PNT* p) { *p = gCursorScreen; }
void CursorSetScreenPosition(PNT p) { gCursorScreen = p; }

void FontScaleHeight(WINDOW win, FontHandle* fh, double factor) {
  if (fh->kind == 0 || fh->font == nullptr) return;
  char native[256] = "";
  if (win != nullptr) xvt_font_map(fh->font, win);
  xvt_font_get_native_desc(fh->font, native, sizeof native);
  // The number after the first slash is taken as the height. "NT_01/-16/0/..." with factor 1.5
  // becomes "NT_01/-24/0/...", with the rest copied unchanged. A descriptor without a slash is
  // left alone.
  const char* slash = std::strchr(native, '/');
  if (slash == nullptr) return;
  char* end = nullptr;
  const long h = std::strtol(slash + 1, &end, 10);
  double scaled = static_cast<double>(h) * factor;
  // A result outside ±1e6, or NaN, keeps the old height; the cast then truncates toward zero.
  if (!(scaled > -1e6 && scaled < 1e6)) scaled = static_cast<double>(h);
  char out[256];
  std::snprintf(out, sizeof out, "%.*s%ld%s", static_cast<int>(slash + 1 - native), native,
                static_cast<long>(scaled), end);
  xvt_font_set_native_desc(fh->font, out);
  fh->desc = out;
}

int FontHandleSize(WINDOW win, FontHandle* fh) {
  if (fh->kind == 0 || fh->font == nullptr) ErrorReport(27044, "Invalid Tenonic font");
  // Maps to the window only when the font is not mapped yet and a window is given.
  if (!xvt_font_is_mapped(fh->font) && win != nullptr) xvt_font_map(fh->font, win);
  return static_cast<int>(xvt_font_get_size_mapped(fh->font));
}

int FontHandleInfo(WINDOW win, FontHandle* fh, FontInfo* info) {
  // Returns 1 for a handle of kind 0, one with no font, or one whose font the toolkit rejects.
  // Otherwise it returns 0 after filling info, which is reset first.
  if (fh->kind == 0 || fh->font == nullptr || !xvt_font_is_valid(fh->font)) return 1;
  *info = FontInfo{};
  if (win != nullptr && !xvt_font_is_mapped(fh->font)) xvt_font_map(fh->font, win);
  xvt_font_get_family(fh->font, info->family, sizeof info->family);
  xvt_font_get_native_desc(fh->font, info->nativeDesc, sizeof info->nativeDesc);
  xvt_font_get_family_mapped(fh->font, info->mappedFamily, sizeof info->mappedFamily);
  const uint32_t style = xvt_font_get_style(fh->font);
  info->bold = style & XVT_FS_BOLD;
  info->italic = style & XVT_FS_ITALIC;
  info->underline = style & XVT_FS_UNDERLINE;
  info->strikeout = style & XVT_FS_STRIKEOUT;
  info->size = static_cast<int>(xvt_font_get_size_mapped(fh->font));
  return 0;
}
