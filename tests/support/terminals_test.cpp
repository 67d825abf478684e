/*
 * Tests placement of 10 by 10 terminal rectangles around a part centred at (100, 100). It also
 * covers finding whether a part's output is read, clearing change detection, pin description text,
 * catalog row lookup and part name labels. Catalog and array data come from functions installed in
 * CoreHooks, and text widths come from a passed width function.
 */
#include "support/terminals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/core_hooks.h"

namespace {
// Each part gets the magic value, and every terminal gets a driver part of -1, which marks it as
// undriven.
std::vector<Part> MakeParts(int n) {
  std::vector<Part> parts(static_cast<size_t>(n));
  for (Part& p : parts) {
    p = Part{};
    p.magic = PART_MAGIC;
    for (int k = 0; k < MAX_TERMINALS; ++k) p.term[k].driverPart = -1;
  }
  return parts;
}

TEST(TerminalRects, InputsByCount) {
  struct Case {
    int n, i;
    bool far;
    int left, top;
  } cases[] = {{3, 0, false, 60, 75},  {3, 1, false, 60, 95}, {3, 2, false, 60, 115},
               {2, 0, false, 60, 75},  {2, 1, false, 60, 115}, {1, 0, false, 60, 95},
               {4, 3, false, 60, 95},  {1, 0, true, 45, 95}};
  for (const Case& c : cases) {
    RCT r;
    SetInputTerminalRect(c.i, c.n, c.far, 100, 100, &r);
    EXPECT_EQ(r.left, c.left) << c.n << "/" << c.i;
    EXPECT_EQ(r.top, c.top) << c.n << "/" << c.i;
    EXPECT_EQ(r.right, r.left + 10);
    EXPECT_EQ(r.bottom, r.top + 10);
  }
}

TEST(TerminalRects, OutputTopBottomCorner) {
  RCT r;
  // The return value, 140, is the output rectangle's right edge, 130 + 10.
  EXPECT_EQ(SetOutputTerminalRect(100, 100, &r), 140);
  EXPECT_EQ(r.left, 130);
  EXPECT_EQ(r.top, 95);
  SetTopBottomTerminalRect(true, 100, 100, &r);
  EXPECT_EQ(r.top, 75);
  EXPECT_EQ(r.bottom, 85);
  EXPECT_EQ(r.left, 95);
  SetTopBottomTerminalRect(false, 100, 100, &r);
  EXPECT_EQ(r.top, 115);
  // The near corner terminal sits at left 58, top 60, and the far one spans tops 130 to 140.
  SetCornerTerminalRect(true, 100, 100, &r);
  EXPECT_EQ(r.left, 58);
  EXPECT_EQ(r.top, 60);
  SetCornerTerminalRect(false, 100, 100, &r);
  EXPECT_EQ(r.top, 130);
  EXPECT_EQ(r.bottom, 140);
}

TEST(TerminalRects, ByOrientation) {
  struct Case {
    int side;
    bool far;
    int offset, left, top;
  } cases[] = {{3, true, 3, 149, 95}, {0, false, 0, 95, 60}, {1, false, 3, 57, 95},
               {2, true, 0, 95, 146}};
  for (const Case& c : cases) {
    RCT r;
    SetTerminalRectByOrientation(c.side, 100, 100, &r, c.far, c.offset);
    EXPECT_EQ(r.left, c.left) << c.side;
    EXPECT_EQ(r.top, c.top) << c.side;
  }
  RCT r{7, 9, 0, 0};
  // For a side outside 0 to 3 the given top 7 and left 9 are kept, and only the size is set, to 10
  // each way.
  SetTerminalRectByOrientation(5, 100, 100, &r, false, 0);
  EXPECT_EQ(r.left, 9);
  EXPECT_EQ(r.top, 7);
  EXPECT_EQ(r.right, 19);
  EXPECT_EQ(r.bottom, 17);
}

TEST(OutputConnection, ReadersAndWires) {
  auto parts = MakeParts(3);
  parts[1].terminalCount = 2;
  parts[1].term[1].driven = 1;
  parts[1].term[1].driverPart = 0;  // driven, but an output: ignored
  // The only pin that part 0 drives belongs to a part that is not a wire and is not an input, so
  // it does not count.
  EXPECT_FALSE(IsOutputConnected(parts.data(), 0, 3));
  parts[2].type = WIRE2_TYPE;
  parts[2].terminalCount = 2;
  parts[2].term[0].driven = 1;
  parts[2].term[0].driverPart = 0;
  // A pin that part 0 drives counts when its part is a WIRE2_TYPE or when the pin is an input.
  EXPECT_TRUE(IsOutputConnected(parts.data(), 0, 3));
  parts[2].type = 1;
  EXPECT_FALSE(IsOutputConnected(parts.data(), 0, 3));
  parts[2].term[0].isInput = 1;
  EXPECT_TRUE(IsOutputConnected(parts.data(), 0, 3));
  parts[2].terminalCount = 0;  // pins beyond the count do not count
  EXPECT_FALSE(IsOutputConnected(parts.data(), 0, 3));
}

TEST(ChangeDetection, ResetClearsFlagAndHashes) {
  auto parts = MakeParts(1);
  parts[0].hasValue = 1;
  for (Terminal& t : parts[0].term) t.hash = 77;
  // Clears hasValue and the hash of every terminal of the part.
  ResetChangeDetection(parts.data(), 0);
  EXPECT_EQ(parts[0].hasValue, 0);
  for (const Terminal& t : parts[0].term) EXPECT_EQ(t.hash, 0u);
}

TEST(PinDescription, PlainValueUndrivenAndSmallBuffer) {
  auto parts = MakeParts(13);
  parts[12].type = WIRE2_TYPE;
  char out[150] = "";
  DescribePinValueOf(parts.data(), 12, 1, true, "Wire ", out, sizeof out, true);
  EXPECT_STREQ(out, "12) Wire  not driven");

  parts[3].term[0].value = 2.5;
  DescribePinValueOf(parts.data(), 3, 0, false, "Terminal ", out, sizeof out, false);
  // Here the text has no number prefix and is padded with 27 spaces.
  EXPECT_EQ(std::string(out), "Terminal  value = 2.5" + std::string(27, ' '));

  char small[20] = "untouched";
  DescribePinValueOf(parts.data(), 3, 0, false, "Terminal ", small, sizeof small, false);
  // When the text does not fit a 20-byte buffer, the buffer is left as it was.
  EXPECT_STREQ(small, "untouched");

  parts[5].term[2].driverPart = 3;
  parts[5].term[2].driverPin = 0;
  DescribePinValueOf(parts.data(), 5, 2, true, "Wire ", out, sizeof out, true);
  // A driven pin reports its driver's value: part 3, pin 0, 2.5.
  EXPECT_EQ(std::string(out).rfind("5) Wire  value = 2.5", 0), 0u);
}

TEST(PinDescription, ArrayValue) {
  CoreHooks& h = CoreHooksGet();
  h.isArray = [](double v) { return v == -999000002.0; };
  // The hook reports 3 parameters in 2 dimensions of sizes 4 and 5, with type codes shown as
  // Double, Long and Tx 16.
  h.arrayGetShapeAndTypes = [](double, uint16_t* pc, uint16_t* dc, uint32_t sizes[], int,
                               char codes[], int) {
    *pc = 3;
    *dc = 2;
    sizes[0] = 4;
    sizes[1] = 5;
    codes[0] = 'D';
    codes[1] = 'L';
    codes[2] = 's';
    return true;
  };
  h.arrayGetChangeCount = [](double, uint16_t* c) {
    *c = 3;
    return true;
  };
  h.arrayIndexOf = [](double) { return 2; };
  auto parts = MakeParts(8);
  std::strcpy(parts[7].name, "Maker");
  parts[7].term[0].value = -999000002.0;
  char out[150] = "";
  DescribePinValueOf(parts.data(), 7, 0, false, "Terminal ", out, sizeof out, false);
  EXPECT_STREQ(out,
               "7) Maker  Array of 3 parameters ( Double, Long, Tx 16 ) in 2 dimensions "
               "( 4, 5 ) Update: 3  J: 2 ");

  char tight[60] = "";
  // In a 60-byte buffer the text is shortened and ends in "...".
  DescribePinValueOf(parts.data(), 7, 0, false, "Terminal ", tight, sizeof tight, false);
  EXPECT_STREQ(tight, "7) Maker  Array of 3 parameters (...");
}

struct FakeCatalogRow {
  int type, choice;
  const char* name;
};
// Each row has a part type, a choice (-1 for none) and a name.
const FakeCatalogRow kRows[] = {{0, -1, "And Gate"}, {33, 0, "Sine"},   {33, 7, "Exponential"},
                                {5, -1, "Add"},      {5, -1, "Adder"},  {33, 60, "Far"},
                                {211, 4, "Min"},     {20, 2, "Odd"}};

void InstallCatalog() {
  CoreHooks& h = CoreHooksGet();
  h.catalogRowCount = [] { return static_cast<int>(sizeof kRows / sizeof kRows[0]); };
  h.catalogRow = [](int row, int* type, int* choice, const char** name) {
    if (row < 0 || row >= static_cast<int>(sizeof kRows / sizeof kRows[0])) return false;
    *type = kRows[row].type;
    *choice = kRows[row].choice;
    *name = kRows[row].name;
    return true;
  };
  // The row index is built after the hooks are installed, so that lookups see these rows.
  BuildCatalogRowIndex();  // as the catalog's own install does
}

TEST(CatalogRows, ChoicesAndLaterRowsWin) {
  InstallCatalog();
  // An exact type and choice match gives that row. Type 5 has two rows and the later one, 4, wins.
  // Every other case here gives row 0.
  EXPECT_EQ(CatalogRowForPart(33, 7), 2);
  EXPECT_EQ(CatalogRowForPart(33, 0), 1);
  EXPECT_EQ(CatalogRowForPart(33, 51), 0);
  EXPECT_EQ(CatalogRowForPart(33, 3), 0);
  EXPECT_EQ(CatalogRowForPart(5, 0), 4);
  EXPECT_EQ(CatalogRowForPart(211, 4), 6);
  EXPECT_EQ(CatalogRowForPart(20, 2), 0);
  EXPECT_EQ(CatalogRowForPart(-1, 0), 0);
  EXPECT_EQ(CatalogRowForPart(347, 0), 0);
  EXPECT_EQ(CatalogRowForPart(100, -1), 0);
}

// Every character is 7 pixels wide.
int FixedWidth(void*, const char*, int n) { return 7 * n; }

TEST(NameLabel, DefaultNameHiddenRenamedCentred) {
  InstallCatalog();
  auto parts = MakeParts(1);
  Part& p = parts[0];
  p.type = 5;
  p.choice = -1;
  std::strcpy(p.name, "Adder ");
  p.boundsRect = RCT{70, 70, 130, 130};
  // The name is the catalog name "Adder" plus a trailing space, so no label is shown and the
  // bounds stay as they were.
  PreparePartNameLabelWith(&p, FixedWidth, nullptr);
  EXPECT_EQ(PendingPartNameLabel().count, 0);
  EXPECT_EQ(p.boundsRect.bottom, 130);

  std::strcpy(p.name, "Sum");
  PreparePartNameLabelWith(&p, FixedWidth, nullptr);
  const PendingNameLabel l = PendingPartNameLabel();
  EXPECT_EQ(l.count, 3);
  // "Sum" is 21 pixels wide, so it is centred at 100 - 10 = 90. The bounds grow downward from 130
  // to 151 to make room for the label.
  EXPECT_EQ(l.baseline, 146);
  EXPECT_EQ(l.x, 100 - 21 / 2);
  EXPECT_EQ(p.boundsRect.bottom, 151);
  EXPECT_EQ(p.boundsRect.left, 70);
}

TEST(NameLabel, FunctionChoiceComparesItsOwnRow) {
  InstallCatalog();
  auto parts = MakeParts(1);
  Part& p = parts[0];
  p.type = 33;
  p.choice = 7;
  p.boundsRect = RCT{0, 0, 10, 60};
  std::strcpy(p.name, "Exponential ");
  // A part with a choice is compared with its own row, here row 2, "Exponential".
  PreparePartNameLabelWith(&p, FixedWidth, nullptr);
  EXPECT_EQ(PendingPartNameLabel().count, 0);
  std::strcpy(p.name, "Function ");
  PreparePartNameLabelWith(&p, FixedWidth, nullptr);
  // "Function " has 9 characters, but the trailing space is not counted, giving 8.
  EXPECT_EQ(PendingPartNameLabel().count, 8);
}

TEST(NameLabel, LongLabelsCutAndWidenBounds) {
  auto parts = MakeParts(1);
  Part& p = parts[0];
  p.type = 300;
  p.boundsRect = RCT{0, 0, 10, 20};  // w = 20, labels must stay under 40 pixels
  std::strcpy(p.name, "ABCDEFGHIJ");
  PreparePartNameLabelWith(&p, FixedWidth, nullptr);
  // Six characters would be 42 pixels, which is over the limit.
  EXPECT_EQ(PendingPartNameLabel().count, 5);  // 35 < 40
  EXPECT_EQ(p.boundsRect.left, -7);            // (35 - 20) / 2
  EXPECT_EQ(p.boundsRect.right, 27);

  p.boundsRect = RCT{0, 0, 10, 3};  // not even one 7-pixel character fits under 6
  PreparePartNameLabelWith(&p, FixedWidth, nullptr);
  // Bounds 3 wide give a 6-pixel limit, which is less than one 7-pixel character.
  EXPECT_EQ(PendingPartNameLabel().count, 0);
}

TEST(NameLabel, FitTextLength) {
  // Two characters take 14 pixels, and a third would make 21, which is over 20.
  EXPECT_EQ(FitTextLengthWith(20, "abcdef", FixedWidth, nullptr), 2);
  EXPECT_EQ(FitTextLengthWith(100, "abc", FixedWidth, nullptr), 3);
  EXPECT_EQ(FitTextLengthWith(100, "", FixedWidth, nullptr), 0);
}
}  // namespace
