/*
 * Checks the font layer that turns text specifications into mapped toolkit fonts held in a
 * FontHandle, writes fonts back as text, measures character widths and ends the process on misuse.
 * Each test first gets a pixmap from Drawable, which calls xvt_test_start before creating it, so
 * fonts are mapped against a fresh drawable. FontFromText accepts portable specs (family, size,
 * style words), WIN: specs and native descriptors. FontText and FontToPortableText go the other
 * way, and FontHandleFree returns a handle to its empty state. Death tests run each misuse in a
 * child process and match the numbered message printed before exit code 1.
 */
#include "support/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "toolkit/xvt_test.h"

namespace {
// A drawable to map fonts to, one per test; the toolkit destroys it after
// the test.
WINDOW Drawable() {
  xvt_test_start();
  return xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 200, 100, nullptr);
}

// Returns the family name as a std::string; the buffer starts empty, so a call that writes nothing
// gives an empty string.
std::string Family(XVT_FNTID f) {
  char buf[128] = "";
  xvt_font_get_family(f, buf, sizeof buf);
  return buf;
}

TEST(FontFromText, PortableForms) {
  const WINDOW win = Drawable();
  // Each spec is paired with the family, size and style it must map to. The cases show that commas
  // and slashes both separate fields, FF_ and FS_ prefixes and letter case of style words are
  // ignored, and "underscored" means underline. An empty size field gives 12, and an empty text
  // gives fixed at 12. FF_TIMES becomes times and System becomes system, while Arial keeps its
  // spelling.
  const struct {
    const char* text;
    const char* family;
    int size;
    uint32_t style;
  } cases[] = {
      {"helvetica,10", "helvetica", 10, 0},
      {"FF_TIMES,12,FS_BOLD,UNDERLINE", "times", 12, XVT_FS_BOLD | XVT_FS_UNDERLINE},
      {"", "fixed", 12, 0},
      {"System", "system", 12, 0},
      {"Arial/9/italic/underscored", "Arial", 9, XVT_FS_ITALIC | XVT_FS_UNDERLINE},
      {"fixed,8,strikeout,shadow,outline,inverse,blink",
       "fixed", 8,
       XVT_FS_STRIKEOUT | XVT_FS_SHADOW | XVT_FS_OUTLINE | XVT_FS_INVERSE | XVT_FS_BLINK},
      {"times,,fs_italic", "times", 12, XVT_FS_ITALIC},
  };
  for (const auto& c : cases) {
    FontHandle fh;
    ASSERT_EQ(FontFromText(win, c.text, &fh), 0) << c.text;
    // Every portable spec parsed here yields kind 3.
    EXPECT_EQ(fh.kind, 3);
    EXPECT_EQ(Family(fh.font), c.family) << c.text;
    EXPECT_EQ(xvt_font_get_size(fh.font), c.size) << c.text;
    EXPECT_EQ(xvt_font_get_style(fh.font), c.style) << c.text;
    // desc keeps the caller's text verbatim, except that an empty text is stored as the default
    // FIXED,12.
    EXPECT_EQ(fh.desc, c.text[0] != '\0' ? c.text : "FIXED,12");
    // Freeing clears kind, font and desc together, so a freed handle looks like one that was never
    // filled.
    FontHandleFree(&fh);
    EXPECT_EQ(fh.kind, 0);
    EXPECT_EQ(fh.font, nullptr);
    EXPECT_TRUE(fh.desc.empty());
  }
}

// A portable spec with an empty family, or with a colon prefix other than WIN, returns 1. A WIN:
// spec without a size field returns 2, whether or not it names a family. In every refused case the
// handle stays at kind 0.
TEST(FontFromText, RefusedTexts) {
  const WINDOW win = Drawable();
  const struct {
    const char* text;
    int result;
  } cases[] = {{",10", 1}, {"a:b,10", 1}, {"WIN:Arial", 2}, {"WIN:", 2}};
  for (const auto& c : cases) {
    FontHandle fh;
    EXPECT_EQ(FontFromText(win, c.text, &fh), c.result) << c.text;
    EXPECT_EQ(fh.kind, 0) << c.text;
  }
}

TEST(FontFromText, WindowsSpecificationBecomesNativeDescriptor) {
  const WINDOW win = Drawable();
  // The expected native height depends on the screen's vertical resolution, so it is read from the
  // drawable rather than fixed.
  const int ppi = static_cast<int>(xvt_vobj_get_attr(win, ATTR_SCREEN_VRES));
  ASSERT_GT(ppi, 0);
  const struct {
    const char* spec;
    int points;
    const char* rest;  // after the height
  } cases[] = {
      {"WIN:Arial,10,bold", 10, "0/0/0/700/0/0/0/0/3/0/0/32/Arial"},
      {"win:Times New Roman/11/FS_ITALIC/underline/strikeout", 11,
       "0/0/0/400/1/1/1/0/3/0/0/16/Times New Roman"},
      {"WIN:Wingdings,12", 12, "0/0/0/400/0/0/0/2/3/0/0/0/Wingdings"},
      {"WIN:Courier New,9,OEM", 9, "0/0/0/400/0/0/0/255/3/0/0/49/Courier New"},
      {"WIN:MS LineDraw,9,symbol", 9, "0/0/0/400/0/0/0/2/3/0/0/0/MS LineDraw"},
  };
  for (const auto& c : cases) {
    FontHandle fh;
    ASSERT_EQ(FontFromText(win, c.spec, &fh), 0) << c.spec;
    char expected[256];
    // The height field is the negated pixel size -(ppi*points)/72, truncated toward zero. At 96
    // ppi, 10 points gives -960/72 = -13. The rest comes from the case table, and FontText on the
    // mapped font must reproduce the same descriptor.
    std::snprintf(expected, sizeof expected, "NT_01/%d/%s", -(ppi * c.points) / 72, c.rest);
    EXPECT_EQ(fh.desc, expected);
    EXPECT_STREQ(FontText(win, fh.font), expected);
    FontHandleFree(&fh);
  }
  // Native descriptors pass through unchanged.
  FontHandle fh;
  // A text already in native descriptor form, here with the WIN01 prefix, is stored in desc
  // exactly as given rather than rebuilt.
  ASSERT_EQ(FontFromText(win, "WIN01/12/0/0/0/400/0/0/0/0/1/0/0/0/Serif", &fh), 0);
  EXPECT_EQ(fh.desc, "WIN01/12/0/0/0/400/0/0/0/0/1/0/0/0/Serif");
  FontHandleFree(&fh);
}

TEST(FontText, RoundTripsThroughBothForms) {
  const WINDOW win = Drawable();
  // Each spec is written with its flags in the order FontText uses, so the written text must equal
  // the input exactly. Re-parsing that text must then give the same family, size and style.
  for (const char* text :
       {"helvetica,10", "times,14,BOLD,ITALIC", "fixed,9,STRIKEOUT,UNDERLINE", "Arial,7,BLINK"}) {
    FontHandle a;
    ASSERT_EQ(FontFromText(win, text, &a), 0);
    const std::string written = FontText(win, a.font);
    EXPECT_EQ(written, text);
    FontHandle b;
    ASSERT_EQ(FontFromText(win, written.c_str(), &b), 0);
    EXPECT_EQ(Family(b.font), Family(a.font));
    EXPECT_EQ(xvt_font_get_size(b.font), xvt_font_get_size(a.font));
    EXPECT_EQ(xvt_font_get_style(b.font), xvt_font_get_style(a.font));
    FontHandleFree(&a);
    FontHandleFree(&b);
  }
  // A WIN: spec maps to a native font, so here the round trip is checked on the descriptor:
  // parsing FontText's output must store that output unchanged in desc.
  FontHandle native;
  ASSERT_EQ(FontFromText(win, "WIN:Arial,10", &native), 0);
  const std::string desc = FontText(win, native.font);
  FontHandle again;
  ASSERT_EQ(FontFromText(win, desc.c_str(), &again), 0);
  EXPECT_EQ(again.desc, desc);
  FontHandleFree(&native);
  FontHandleFree(&again);
}

TEST(FontToPortableText, FlagOrderAndShortBuffer) {
  const WINDOW win = Drawable();
  const XVT_FNTID f = xvt_font_create();
  xvt_font_set_family(f, "helvetica");
  xvt_font_set_size(f, 12);
  xvt_font_set_style(f, XVT_FS_ITALIC | XVT_FS_BOLD | XVT_FS_UNDERLINE | XVT_FS_SHADOW);
  char buf[64];
  // Flags come out in a fixed order whatever the order of the bits passed: BOLD, ITALIC, SHADOW,
  // UNDERLINE.
  ASSERT_NE(FontToPortableText(win, f, buf, sizeof buf), nullptr);
  EXPECT_STREQ(buf, "helvetica,12,BOLD,ITALIC,SHADOW,UNDERLINE");
  // "helvetica,12" is 12 characters: a flag is written only while the text
  // stays below size - 12.
  xvt_font_set_style(f, XVT_FS_BOLD);
  // With size 25 the limit is 25 - 12 = 13. The text is 12 long before BOLD, and 12 < 13, so BOLD
  // fits. With size 24 the limit is 12, and 12 is not below 12, so the call returns nullptr. With
  // BOLD and ITALIC at size 25, the text is 17 after BOLD, which is not below 13, so ITALIC fails
  // and the call returns nullptr.
  EXPECT_NE(FontToPortableText(win, f, buf, 25), nullptr);
  EXPECT_STREQ(buf, "helvetica,12,BOLD");
  EXPECT_EQ(FontToPortableText(win, f, buf, 24), nullptr);
  xvt_font_set_style(f, XVT_FS_BOLD | XVT_FS_ITALIC);
  EXPECT_EQ(FontToPortableText(win, f, buf, 25), nullptr);
  xvt_font_destroy(f);
}

// A fixed-pitch font must report equal average and widest widths, both equal to the drawn width of
// "x". For helvetica the widest is the largest of M, W and #. Either output pointer may be null to
// skip that value.
TEST(FontCharWidths, FixedFontHasOneWidth) {
  const WINDOW win = Drawable();
  xvt_dwin_set_font_family(win, "fixed");
  xvt_dwin_set_font_size(win, 12);
  int average = 0, widest = 0;
  FontCharWidths(win, &average, &widest);
  EXPECT_GT(average, 0);
  EXPECT_EQ(average, widest);
  EXPECT_EQ(average, xvt_dwin_get_text_width(win, "x", 1));
  xvt_dwin_set_font_family(win, "helvetica");
  FontCharWidths(win, &average, nullptr);
  FontCharWidths(win, nullptr, &widest);
  EXPECT_GT(widest, average);
  EXPECT_EQ(widest, std::max({xvt_dwin_get_text_width(win, "M", 1),
                              xvt_dwin_get_text_width(win, "W", 1),
                              xvt_dwin_get_text_width(win, "#", 1)}));
}

TEST(FontHandle, ScaleSizeAndInfo) {
  const WINDOW win = Drawable();
  FontHandle fh;
  // FontScaleHeight multiplies only the height field of a native descriptor: -16 at 0.5 becomes
  // -8. The new descriptor shows both in desc and in FontText of the remapped font.
  ASSERT_EQ(FontFromText(win, "NT_01/-16/0/0/0/700/0/0/0/0/3/0/0/32/Arial", &fh), 0);
  FontScaleHeight(win, &fh, 0.5);
  EXPECT_EQ(fh.desc, "NT_01/-8/0/0/0/700/0/0/0/0/3/0/0/32/Arial");
  EXPECT_STREQ(FontText(win, fh.font), "NT_01/-8/0/0/0/700/0/0/0/0/3/0/0/32/Arial");
  FontHandleFree(&fh);

  ASSERT_EQ(FontFromText(win, "times,14,bold,strikeout", &fh), 0);
  // For a portable font, FontHandleSize and FontHandleInfo report the size, family and style flags
  // parsed from the spec.
  EXPECT_EQ(FontHandleSize(win, &fh), 14);
  FontInfo info;
  ASSERT_EQ(FontHandleInfo(win, &fh, &info), 0);
  EXPECT_STREQ(info.family, "times");
  EXPECT_TRUE(info.bold);
  EXPECT_FALSE(info.italic);
  EXPECT_TRUE(info.strikeout);
  EXPECT_EQ(info.size, 14);
  FontHandleFree(&fh);
  // Once the handle has been freed, FontHandleInfo reports failure with 1 instead of filling info.
  EXPECT_EQ(FontHandleInfo(win, &fh, &info), 1);
}

// Each block must exit with code 1 after printing its numbered message. The blocks cover writing a
// font's text with no window, passing a non-E_FONT event to the font event helper, and asking the
// size of an empty handle.
TEST(FontTextDeathTest, MisuseIsFatal) {
  EXPECT_EXIT(
      {
        const XVT_FNTID f = xvt_font_create();
        FontText(nullptr, f);
      },
      testing::ExitedWithCode(1), "\\[27041\\] Unmapped font");
  EXPECT_EXIT(
      {
        const XVT_FNTID f = xvt_font_create();
        char buf[64];
        FontToPortableText(nullptr, f, buf, sizeof buf);
      },
      testing::ExitedWithCode(1), "\\[27042\\] Unmapped font");
  EXPECT_EXIT(
      {
        EVENT ev;
        ev.type = E_CHAR;
        FontTextFromFontEvent(nullptr, &ev);
      },
      testing::ExitedWithCode(1), "\\[27040\\] Must call this on E_FONT only");
  EXPECT_EXIT(
      {
        FontHandle empty;
        FontHandleSize(nullptr, &empty);
      },
      testing::ExitedWithCode(1), "\\[27044\\] Invalid Tenonic font");
}
}  // namespace
