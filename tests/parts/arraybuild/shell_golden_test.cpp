// Golden pictures of the shells as placed (Unused Part colour, unlit
// terminals) and with a result (the array's colour, lit terminals), their
// titles, setting texts and pin labels; a renamed part shows its label.
#include <gtest/gtest.h>

#include <cstdio>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "parts/arraybuild/arraybuild_parts.h"
#include "parts/display/display_fixture.h"

using vxtest::DisplayDesk;

namespace {

// One golden picture: the image file name, the part type, a setup run on the dropped part before
// Layout, and whether the part is then given a result.
struct Picture {
  const char* name;
  int type;
  void (*setup)(Part& p);
  bool withValue;
};

// Setup that keeps the part exactly as Create made it.
void Nothing(Part&) {}

// An input of two parameters, the first labelled at length: the outputs read
// its label (shortened to fit), "param 1" and "n/a".
void Labelled(Part& p) {
  const int32_t sizes[1] = {1};
  // Two parameters over one dimension of size 1; pin 0 gets this array, so the result loop below,
  // which fills only non-array terminals, leaves it and its labels in place.
  const double id = ArrayRecordAt(ArrayNew(2, 1, sizes, "DD")).id;
  ArraySetParameterLabels(id, "a rather long label");
  p.term[0].value = id;
}

TEST(ArrayShellGolden, ShellsDrawAsTheirTablesSay) {
  DisplayDesk d;
  ArrayListInit();
  const int32_t sizes[2] = {3, 2};
  // Shared result: one "D" parameter over dimensions 3 and 2, put in arraySlots[0] and on every
  // non-array terminal of each picture with a value.
  const double id = ArrayRecordAt(ArrayNew(1, 2, sizes, "D")).id;
  const Picture pictures[] = {
      {"mirror_placed", ARRAYMIRROR_TYPE, Nothing, false},
      {"mirror_value", ARRAYMIRROR_TYPE, [](Part& p) { p.choice = 1; }, true},
      {"rotate", ARRAYROTATE_TYPE, [](Part& p) { p.choice = 2, p.choice2 = 4; }, false},
      {"converter", ARRAYCONVERTER_TYPE, [](Part& p) { p.choice = 't'; }, true},
      {"sorter_unique", ARRAYSORTER_TYPE, [](Part& p) { p.choice = 2, p.shorts[0] = 1; }, false},
      {"compress_3", ARRAYCOMPRESS_TYPE, Nothing, true},
      {"expand_3", ARRAYEXPAND_TYPE, Nothing, false},
      {"concat_last", ARRAYCONCAT_TYPE, [](Part& p) { p.choice = 1, p.inputCount = 3; }, false},
      {"joiner_2", ARRAYJOINER_TYPE, Nothing, false},
      {"joiner_4", ARRAYJOINER_TYPE, [](Part& p) { p.inputCount = 4, p.choice = 1, p.choice2 = 1; }, true},
      {"splitter_1", ARRAYSPLITTER_TYPE, [](Part& p) { p.choice = 1; }, false},
      {"splitter_3x2", ARRAYSPLITTER_TYPE, [](Part& p) { p.choice = 3, p.choice2 = 2; }, false},
      {"parameter", ARRAYPARAMETER_TYPE, [](Part& p) { p.choice = 2; }, true},
      {"resample_2", ARRAYRESAMPLE_TYPE, [](Part& p) { p.choice = 2; }, false},
      {"subset_ranges", ARRAYSUBSET_TYPE, [](Part& p) { p.shorts[0] = 2, p.choice2 = 1; }, false},
      {"assemble", ARRAYASSEMBLE_TYPE, Nothing, true},
      {"params_dims", ARRAYPARAMDIM_TYPE, Nothing, true},
      {"ravel_group", ARRAYRAVEL_TYPE, [](Part& p) { p.choice = 3; }, true},
      {"shuffle_interleave", ARRAYSHUFFLE_TYPE, [](Part& p) { p.choice = 1; }, false},
      {"repeat_elements", ARRAYREPEAT_TYPE, [](Part& p) { p.choice = 1; }, false},
      {"transpose_placed", ARRAYTRANSPOSE_TYPE, Nothing, false},
      {"transpose_value", ARRAYTRANSPOSE_TYPE, Nothing, true},
      {"permute", ARRAYPERMUTE_TYPE, Nothing, false},
      {"scalar_joiner", ARRAYJOINER2_TYPE, Nothing, true},
      {"scalar_splitter", ARRAYSPLITTER2_TYPE, Labelled, true},
      {"ranges_renamed", ARRAYRANGES_TYPE, [](Part& p) { std::snprintf(p.name, sizeof p.name, "Shape"); }, false},
  };
  for (const Picture& pic : pictures) {
    SCOPED_TRACE(pic.name);
    // Create appends, so the new part's index is the count before it; the assert checks that
    // exactly one part was added.
    const int i = d.ws.partCount;
    PartClassOf(pic.type).Create(d.win(), 0);
    ASSERT_EQ(d.ws.partCount, i + 1);
    d.Drop(i, 200, 250);
    // Setup runs before Layout so that changed counts, such as inputCount 3 or 4, give the
    // terminals that Layout places and the picture shows.
    pic.setup(d[i]);
    PartClassOf(pic.type).Layout(d.win(), i);
    if (pic.withValue) {
      Part& p = d[i];
      // hasValue together with an array on each pin is what draws the lit, array-coloured form.
      p.hasValue = 1;
      p.arraySlots[0] = id;
      for (int k = 0; k < p.terminalCount; ++k)
        if (!IsArray(p.term[k].value)) p.term[k].value = id;
    }
    std::string why;
    XVT_IMAGE img = d.Render(i);
    const RCT& b = d[i].boundsRect;
    // The compared rectangle reaches 12 units past the top, left and right of the bounds and 24
    // below them, so labels drawn outside the part are in the picture.
    const RCT area{b.top - 12, b.left - 12, b.bottom + 24, b.right + 12};
    EXPECT_TRUE(vxtest::MatchesGolden(img, area, "tests/parts/arraybuild/golden", pic.name, &why)) << why;
    xvt_image_destroy(img);
  }
}

}  // namespace
