// Message boxes in test mode, string lists, rectangles, clipboard, memory
// and the file system calls.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/fresh_folder.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace {

struct Services : ::testing::Test {
  void SetUp() override { xvt_test_start(); }
};

TEST_F(Services, MessageBoxesAreRecordedLiterally) {
  xvt_dm_post_error("Need more entries for CheckPropagates");
  // Format arguments are expanded printf-style, while text passed through %s, percent sign and
  // tags included, is kept as it is.
  xvt_dm_post_message("Part %d pin %d", 3, 4);
  xvt_dm_post_note("%s", "100% <b>not</b> markup");
  xvt_dm_post_warning("careful");
  const auto& m = xvt_test_messages();
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].kind, XVT_MSG_ERROR);
  EXPECT_EQ(m[1].text, "Part 3 pin 4");
  EXPECT_EQ(m[2].kind, XVT_MSG_NOTE);
  EXPECT_EQ(m[2].text, "100% <b>not</b> markup");
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_WARNING), "careful");
  xvt_test_clear_messages();
  EXPECT_TRUE(xvt_test_messages().empty());
}

// A burst holds its boxes and shows each distinct one once at its end; a
// burst that ends without showing drops what it held, not what the bursts
// around it hold.
TEST_F(Services, ABurstShowsEachBoxOnce) {
  xvt_test_clear_messages();
  xvt_dm_burst_begin();
  // Three identical errors collapse to one, while the message with the same text stays separate
  // because its kind differs.
  for (int k = 0; k < 3; ++k) {
    xvt_dm_post_error("Can't open file %s", "inner.cct");
    xvt_dm_post_message("Can't open file %s", "inner.cct");  // another kind
  }
  xvt_dm_burst_begin();
  xvt_dm_post_error("Can't open file %s", "inner.cct");
  xvt_dm_post_warning("dropped");
  // Ending the inner burst with false drops its error and warning. The note posted afterwards
  // still belongs to the outer burst and waits for its end.
  xvt_dm_burst_end(false);
  xvt_dm_post_note("kept");
  EXPECT_TRUE(xvt_test_messages().empty());
  xvt_dm_burst_end(true);
  const auto& m = xvt_test_messages();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].kind, XVT_MSG_ERROR);
  EXPECT_EQ(m[0].text, "Can't open file inner.cct");
  EXPECT_EQ(m[1].kind, XVT_MSG_MESSAGE);
  EXPECT_EQ(m[2].text, "kept");
  // Outside a burst every box is shown.
  xvt_dm_post_error("again");
  xvt_dm_post_error("again");
  // The three from the burst plus both copies of "again".
  EXPECT_EQ(xvt_test_messages().size(), 5u);
  xvt_dm_burst_end(true);  // unmatched: nothing happens
  xvt_test_clear_messages();
}

TEST_F(Services, AskTakesScriptedAnswers) {
  // Queued answers are used in order. 1 is the zero-based index of the second button, so the first
  // ask gives RESP_2. The named button Discard is the third, giving RESP_3, recorded as answer 2.
  xvt_test_push_ask_answer(1);
  xvt_test_push_ask_button("Discard");
  EXPECT_EQ(xvt_dm_post_ask("Cancel", "Quit", nullptr, "This program is running. %s",
                            "Stop it before quitting?"),
            RESP_2);
  EXPECT_EQ(xvt_dm_post_ask("Save", "Cancel", "Discard", "Window %s has not been saved.", "Lab"),
            RESP_3);
  // Nothing queued: the default (first) button, recorded as unscripted.
  EXPECT_EQ(xvt_dm_post_ask("Save", "Cancel", "Discard", "again"), RESP_DEFAULT);
  const auto& m = xvt_test_messages();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].kind, XVT_MSG_ASK);
  EXPECT_EQ(m[0].text, "This program is running. Stop it before quitting?");
  EXPECT_EQ(m[0].buttons, (std::vector<std::string>{"Cancel", "Quit"}));
  EXPECT_TRUE(m[1].scripted);
  EXPECT_EQ(m[1].answer, 2);
  EXPECT_FALSE(m[2].scripted);
  // An answer for a button that is not there is a refusal.
  xvt_test_push_ask_answer(2);
  // The third button is null, so index 2 has no button; the queued answer is still consumed.
  EXPECT_EQ(xvt_dm_post_ask("Yes", "No", nullptr, "two buttons"), RESP_NONE);
  EXPECT_EQ(xvt_test_pending_ask_answers(), 0);
}

TEST(ServicesDeath, FatalExitShowsMessageAndExitsWithOne) {
  // EXPECT_EXIT runs the block in a child process and needs exit code 1 with the formatted text on
  // its error output.
  EXPECT_EXIT(
      {
        xvt_test_start();
        xvt_dm_post_fatal_exit("Can't allocate %s", "Parts");
      },
      ::testing::ExitedWithCode(1), "Can't allocate Parts");
}

std::vector<std::string> Texts(SLIST l) {
  std::vector<std::string> out;
  // Walks from the first element until get_next returns null, collecting each text; nullptr asks
  // for no data.
  for (SLIST_ELT e = xvt_slist_get_first(l); e; e = xvt_slist_get_next(l, e))
    out.emplace_back(xvt_slist_get(l, e, nullptr));
  return out;
}

TEST_F(Services, SortedStringListsKeepEqualTextsInArrivalOrder) {
  SLIST l = xvt_slist_create();
  const char* in[] = {"beta", "Alpha", "alpha", "Gamma", "ALPHA", "b"};
  for (size_t i = 0; i < std::size(in); ++i)
    EXPECT_TRUE(xvt_slist_add_sorted(l, in[i], static_cast<intptr_t>(i), false, false));
  // Alpha, alpha and ALPHA compare equal without case and keep their input order 1, 2, 4; b sorts
  // before beta, its prefix.
  EXPECT_EQ(Texts(l), (std::vector<std::string>{"Alpha", "alpha", "ALPHA", "b", "beta", "Gamma"}));
  intptr_t data = -1;
  SLIST_ELT first = xvt_slist_get_first(l);
  xvt_slist_get(l, first, &data);
  EXPECT_EQ(data, 1);
  *xvt_slist_get_data(first) = 99;
  // get_data gives a pointer into the element, so the 99 written through it reads back.
  EXPECT_EQ(*xvt_slist_get_data(first), 99);
  EXPECT_EQ(xvt_slist_count(l), 6);
  // Unique: an equal text (case ignored) is refused.
  EXPECT_FALSE(xvt_slist_add_sorted(l, "GAMMA", 0, true, false));
  // Case-sensitive order puts upper case first.
  SLIST c = xvt_slist_create();
  for (const char* t : {"b", "B", "a", "A"}) xvt_slist_add_sorted(c, t, 0, false, true);
  EXPECT_EQ(Texts(c), (std::vector<std::string>{"A", "B", "a", "b"}));
  EXPECT_TRUE(xvt_slist_rem(c, xvt_slist_find_str(c, "B")));
  EXPECT_EQ(Texts(c), (std::vector<std::string>{"A", "a", "b"}));
  xvt_slist_add_at_pos(c, 0, "first", 0);
  // add_at_pos 0 inserts at the front, and add_at_elt inserts after the given element.
  xvt_slist_add_at_elt(c, xvt_slist_find_str(c, "a"), "after a", 0);
  EXPECT_EQ(Texts(c), (std::vector<std::string>{"first", "A", "a", "after a", "b"}));
  xvt_slist_destroy(l);
  xvt_slist_destroy(c);
  // After destroy the handle is no longer valid and counts as empty.
  EXPECT_FALSE(xvt_slist_is_valid(c));
  EXPECT_EQ(xvt_slist_count(c), 0);
}

TEST(ServicesRect, HasPointIntersectOffset) {
  const RCT r{10, 20, 30, 40};  // top, left, bottom, right
  const struct {
    PNT p;
    bool in;
  } points[] = {{{10, 20}, true}, {{29, 39}, true}, {{30, 30}, false}, {{20, 40}, false},
                {{9, 25}, false}};
  // PNT is {v, h}, and right and bottom are exclusive, so (29, 39) is the last pixel inside while
  // v 30 or h 40 is out.
  for (const auto& c : points) EXPECT_EQ(xvt_rect_has_point(&r, c.p), c.in) << c.p.v << "," << c.p.h;
  const struct {
    RCT other;
    bool meets;
  } others[] = {{{0, 0, 11, 21}, true}, {{30, 40, 50, 50}, false}, {{0, 0, 10, 100}, false},
                {{15, 25, 16, 26}, true}};
  // A null result only asks whether they meet. {0, 0, 11, 21} shares just the pixel at x 20, y 10,
  // while a corner touch, or a bottom of 10 against top 10, shares none.
  for (const auto& c : others) EXPECT_EQ(xvt_rect_intersect(nullptr, &r, &c.other), c.meets);
  RCT out;
  ASSERT_TRUE(xvt_rect_intersect(&out, &r, &others[0].other));
  EXPECT_EQ(out.top, 10);
  EXPECT_EQ(out.left, 20);
  EXPECT_EQ(out.bottom, 11);
  EXPECT_EQ(out.right, 21);
  RCT m = r;
  // The horizontal offset comes first: left 20 becomes 15, and the vertical one moves bottom 30 to
  // 100030.
  xvt_rect_offset(&m, -5, 100000);  // 32-bit coordinates never wrap
  EXPECT_EQ(m.left, 15);
  EXPECT_EQ(m.bottom, 100030);
}

TEST_F(Services, ClipboardCarriesText) {
  ASSERT_TRUE(xvt_cb_open(true));
  const char text[] = "<part type=\"ANDGATE\"/>";
  char* buf = xvt_cb_alloc(sizeof text);
  ASSERT_NE(buf, nullptr);
  std::memcpy(buf, text, sizeof text);
  EXPECT_TRUE(xvt_cb_put_data(CB_TEXT, nullptr, sizeof text, buf));
  xvt_cb_free_data();
  xvt_cb_close();
  ASSERT_TRUE(xvt_cb_open(false));
  EXPECT_TRUE(xvt_cb_has_format(CB_TEXT, nullptr));
  size_t size = 0;
  char* got = xvt_cb_get_data(CB_TEXT, nullptr, &size);
  ASSERT_NE(got, nullptr);
  EXPECT_STREQ(got, text);
  // The size read back is 22, the strlen of the text, one less than the 23 bytes put, so the NUL
  // is not counted.
  EXPECT_EQ(size, std::strlen(text));
  xvt_cb_close();
}

TEST(ServicesMemory, AllocZallocReallocFree) {
  auto* p = static_cast<unsigned char*>(xvt_mem_zalloc(64));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(p[i], 0);
  p = static_cast<unsigned char*>(xvt_mem_realloc(p, 128));
  ASSERT_NE(p, nullptr);
  xvt_mem_free(p);
  // The result of a zero-byte allocation goes straight to free, which must accept it.
  xvt_mem_free(xvt_mem_alloc(0));
}

TEST_F(Services, FolderCallsAndListing) {
  vxtest::FreshFolder folder;
  namespace fs = std::filesystem;
  fs::create_directory(folder.path() / "Sounds");
  for (const char* n : {"b.wav", "A.WAV", "c.txt", "readme"}) folder.WriteFile(std::string("Sounds/") + n, "x");
  fs::create_directory(folder.path() / "Sounds" / "sub");

  DIRECTORY start, sounds;
  ASSERT_TRUE(xvt_fsys_get_dir(&start));
  EXPECT_FALSE(xvt_fsys_convert_str_to_dir("no such folder", &sounds));
  // A relative name resolves against the current folder, which the canonical-path check below
  // shows is the fresh folder.
  ASSERT_TRUE(xvt_fsys_convert_str_to_dir("Sounds", &sounds));
  char text[1024];
  ASSERT_TRUE(xvt_fsys_convert_dir_to_str(&sounds, text, sizeof text));
  EXPECT_EQ(fs::path(text), fs::canonical(folder.path() / "Sounds"));
  EXPECT_FALSE(xvt_fsys_convert_dir_to_str(&sounds, text, 4));  // too small
  // Backslash separators from circuit files are accepted.
  DIRECTORY same;
  EXPECT_TRUE(xvt_fsys_convert_str_to_dir((std::string(start.path) + "\\Sounds").c_str(), &same));

  ASSERT_TRUE(xvt_fsys_set_dir(&sounds));
  // The extension is matched without case, so A.WAV is found along with b.wav, and the listing
  // comes sorted.
  SLIST wavs = xvt_fsys_list_files("wav", "*", false);
  EXPECT_EQ(Texts(wavs), (std::vector<std::string>{"A.WAV", "b.wav"}));
  // true adds folders, among them the . and .. entries and sub, and no type lists every file.
  SLIST all = xvt_fsys_list_files(nullptr, "*", true);
  EXPECT_EQ(Texts(all), (std::vector<std::string>{".", "..", "A.WAV", "b.wav", "c.txt", "readme", "sub"}));
  // An empty type also means no filter; ? matches one character, so only c.txt fits.
  SLIST pattern = xvt_fsys_list_files("", "?.t*", false);
  EXPECT_EQ(Texts(pattern), (std::vector<std::string>{"c.txt"}));
  xvt_slist_destroy(wavs);
  xvt_slist_destroy(all);
  xvt_slist_destroy(pattern);
  // Going back to the starting folder keeps the change of folder from reaching later tests.
  EXPECT_TRUE(xvt_fsys_set_dir(&start));
  DIRECTORY now;
  xvt_fsys_get_dir(&now);
  EXPECT_STREQ(now.path, start.path);
}

}  // namespace
