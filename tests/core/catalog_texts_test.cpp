// Every component explains itself twice: a description in the catalog (the
// Component Description window and Find a Component) and a tooltip on its
// palette button. Both come from text tables that grow as part types are
// added, so a type added without its texts shows up here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/catalog.h"
#include "core/part_info.h"
#include "core/workspace_palette.h"

namespace {

// The palette row of a tool on a page (nullptr when the page has no such tool).
const PaletteRow* ToolRow(int category, int toolId) {
  const PaletteRow* rows = PaletteCategoryTable(category);
  const int n = PaletteCategorySize(category) - PALETTE_COMMON_ROWS;
  for (int k = 0; rows && k < n; ++k)
    if (rows[k].toolId == toolId) return &rows[k];
  return nullptr;
}

bool Blank(const char* s) {
  if (!s) return true;
  for (; *s; ++s)
    if (*s != ' ' && *s != '\t' && *s != '\n') return false;
  return true;
}

TEST(CatalogTexts, EveryComponentHasADescriptionAndItsButtonATooltip) {
  for (int row = 0; row < CATALOG_ROWS; ++row) {
    const CatalogRow& c = ComponentCatalog[row];
    SCOPED_TRACE(c.name);
    const char* d = ComponentDescription(row);
    EXPECT_FALSE(Blank(d));
    // A sentence, not a stub: it starts with a capital and ends with a stop.
    ASSERT_GT(std::strlen(d), 0u);
    EXPECT_TRUE(d[0] >= 'A' && d[0] <= 'Z') << d;
    EXPECT_TRUE(std::strchr(".!?)", d[std::strlen(d) - 1]) != nullptr) << d;
    if (c.toolId == 0) continue;  // made from a menu only
    const PaletteRow* tool = ToolRow(c.category, c.toolId);
    ASSERT_NE(tool, nullptr) << "no button " << c.toolId << " on page " << PaletteCategoryName(c.category);
    EXPECT_FALSE(Blank(tool->help)) << c.toolId;
    // The palette refuses help texts longer than this.
    EXPECT_LE(std::strlen(tool->help), 93u) << tool->help;
  }
}

// Every button that places something or runs a command says what it does;
// only separators and the page list go without.
TEST(CatalogTexts, EveryPaletteButtonHasATooltip) {
  auto check = [&](const PaletteRow& r, const char* page, bool placesParts) {
    SCOPED_TRACE(std::string(page) + " tool " + std::to_string(r.toolId));
    if (r.toolId == 0) {
      EXPECT_EQ(r.partType, 0);
      return;
    }
    EXPECT_FALSE(Blank(r.help));
    EXPECT_LE(std::strlen(r.help), 93u) << r.help;
    if (placesParts && r.partType > 0) { EXPECT_STRNE(PartTypeName(r.partType), "unknown") << "places a type the catalog does not name"; }
  };
  for (int k = 0; k < PALETTE_COMMON_ROWS; ++k) {
    if (PaletteCommonRows()[k].toolId == 0) continue;  // separators and the page list
    check(PaletteCommonRows()[k], "common", false);
  }
  for (int cat = 0; cat < PALETTE_CATEGORIES; ++cat) {
    const PaletteRow* rows = PaletteCategoryTable(cat);
    for (int k = 0; k < PaletteCategorySize(cat) - PALETTE_COMMON_ROWS; ++k) check(rows[k], PaletteCategoryName(cat), true);
  }
}

}  // namespace
