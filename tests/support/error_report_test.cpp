/*
 * Checks the error reporter and two helpers that go through it. ErrorReport formats a message as
 * [code] text plus a line end and offers it to the pushed handlers. When no handler answers, it
 * writes the message and exits with status 1; handlers can be removed one at a time or all
 * cleared. The text list keeps end nodes at head and tail and inserts sorted, sorted ignoring
 * case, at the end, or after a node. The allocation wrappers report failure in the same form.
 */
#include "support/error_report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/mem.h"
#include "support/text_list.h"

TEST(ErrorReportDeathTest, DefaultReportWritesCodeAndExits) {
  // With no handler pushed, the message is written with its code and the process exits with status
  // 1.
  EXPECT_EXIT(ErrorReport(1000, "Out of memory (malloc)!"), testing::ExitedWithCode(1),
              "^\\[1000\\] Out of memory \\(malloc\\)!\n$");
  EXPECT_EXIT(ErrorReport(29840, "Attempt to delete %s list item", "NULL"),
              testing::ExitedWithCode(1), "\\[29840\\] Attempt to delete NULL list item");
}

namespace {
// The last code and text that Catch received.
int g_seenCode = 0;
std::string g_seenMessage;
int Catch(int code, const char* message) {
  g_seenCode = code;
  g_seenMessage = message;
  // A nonzero return answers the report and becomes ErrorReport's result.
  return 7;
}
// Returning 0 declines the report.
int Decline(int, const char*) { return 0; }
}  // namespace

TEST(ErrorReport, HandlersAnswerInOrder) {
  ErrorPushHandler(Decline);
  ErrorPushHandler(Catch);
  EXPECT_EQ(ErrorReport(42, "value %d", 5), 7);
  EXPECT_EQ(g_seenCode, 42);
  // Handlers get the already formatted text, with the code prefix and line end included.
  EXPECT_EQ(g_seenMessage, "[42] value 5\n");
  // A message too long for the buffer is cut but keeps its line end.
  std::string huge(2000, 'm');
  ErrorReport(1, "%s", huge.c_str());
  // 2000 characters are cut to the buffer size less one, and the last character kept is still the
  // line end.
  EXPECT_EQ(g_seenMessage.size(), static_cast<size_t>(ERROR_MESSAGE_SIZE - 1));
  EXPECT_EQ(g_seenMessage.back(), '\n');
}

TEST(ErrorReportDeathTest, RemovedOrClearedHandlersNoLongerAnswer) {
  ErrorPushHandler(Catch);
  ErrorRemoveHandler(Catch);
  // Once Catch is removed, nothing answers and the report exits.
  EXPECT_EXIT(ErrorReport(5, "gone"), testing::ExitedWithCode(1), "\\[5\\] gone");
  ErrorPushHandler(Catch);
  ErrorClearHandlers();
  // After clearing, pushing returns the handler that was just pushed.
  EXPECT_EQ(ErrorPushHandler(Catch), reinterpret_cast<void*>(Catch));
  EXPECT_EXIT(ErrorReport(6, "cleared"), testing::ExitedWithCode(1), "\\[6\\] cleared");
}

TEST(ErrorReportDeathTest, DeletingNullListItemIsFatal) {
  TextList* list = TextListCreate();
  // Deleting a null node reports code 29840 and exits.
  EXPECT_EXIT(TextListDelete(list, nullptr), testing::ExitedWithCode(1),
              "\\[29840\\] Attempt to delete NULL list item");
  TextListDestroy(list);
}

namespace {
std::vector<std::string> Texts(const TextList* list) {
  std::vector<std::string> out;
  // Walks from the node after head up to tail, so the two end nodes never appear; a null text
  // shows as <null>.
  for (TextListNode* n = list->head->next; n != list->tail; n = n->next)
    out.push_back(n->text ? n->text : "<null>");
  return out;
}
}  // namespace

TEST(TextList, SortedInsertRefusesDuplicates) {
  TextList* list = TextListCreate();
  EXPECT_EQ(TextListFind(list, "a"), nullptr);
  EXPECT_EQ(TextListFind(list, "\x01"), nullptr);  // end nodes are never found
  for (const char* t : {"b", "a", "c"}) ASSERT_NE(TextListInsert(list, TEXTLIST_SORTED, t, 0), nullptr);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b", "c"}));
  // A sorted insert of text already present returns null and leaves count at 3.
  EXPECT_EQ(TextListInsert(list, TEXTLIST_SORTED, "b", 0), nullptr);
  EXPECT_EQ(list->count, 3);
  TextListNode* b = TextListFind(list, "b");
  ASSERT_NE(b, nullptr);
  TextListDelete(list, b);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(list->count, 2);
  TextListDestroy(list);
  TextListDestroy(nullptr);
}

TEST(TextList, NoCaseAndEndAndAfter) {
  TextList* list = TextListCreate();
  TextListInsert(list, TEXTLIST_SORTED_NOCASE, "Beta", 2);
  TextListInsert(list, TEXTLIST_SORTED_NOCASE, "alpha", 1);
  // Sorting without case also treats BETA as a duplicate of Beta.
  EXPECT_EQ(TextListInsert(list, TEXTLIST_SORTED_NOCASE, "BETA", 3), nullptr);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"alpha", "Beta"}));
  TextListNode* n = TextListFindNoCase(list, "ALPHA");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->data, 1u);
  // Plain Find compares case, so it does not find ALPHA.
  EXPECT_EQ(TextListFind(list, "ALPHA"), nullptr);
  TextListInsert(list, TEXTLIST_AT_END, "Beta", 4);
  // Insertion at the end accepts a duplicate and a null text.
  TextListInsert(list, TEXTLIST_AT_END, nullptr, 5);
  // A node pointer passed in place of a mode inserts right after that node.
  TextListInsert(list, reinterpret_cast<intptr_t>(n), "after-alpha", 6);
  EXPECT_EQ(Texts(list),
            (std::vector<std::string>{"alpha", "after-alpha", "Beta", "Beta", "<null>"}));
  EXPECT_EQ(list->count, 5);
  // Find with a null text finds nothing, even though the list holds a node whose text is null.
  EXPECT_EQ(TextListFind(list, nullptr), nullptr);
  TextListDestroy(list);
}

TEST(Mem, BlocksAndZeroFill) {
  auto* p = static_cast<unsigned char*>(MemZalloc(64));
  // MemZalloc returns zeroed bytes, and MemRealloc then grows the block to 128 usable bytes.
  for (int i = 0; i < 64; ++i) ASSERT_EQ(p[i], 0);
  p = static_cast<unsigned char*>(MemRealloc(p, 128));
  p[127] = 1;
  MemFree(p);
  MemFree(nullptr);
  void* z = MemAlloc(0);
  // A zero-size request still gives a non-null block.
  EXPECT_NE(z, nullptr);
  MemFree(z);
}

// Lets an impossible allocation fail with null under the address sanitizer,
// as it does on a plain heap.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

TEST(MemDeathTest, FailureIsReported) {
  // A request for half the address space fails: the raw call returns null, while the checked calls
  // report code 1000 or 1001 with their own name and exit.
  EXPECT_EQ(MemAllocRaw(static_cast<size_t>(-1) / 2), nullptr);
  EXPECT_EXIT(MemAlloc(static_cast<size_t>(-1) / 2), testing::ExitedWithCode(1),
              "\\[1000\\] Out of memory \\(malloc\\)!");
  EXPECT_EXIT(MemZalloc(static_cast<size_t>(-1) / 2), testing::ExitedWithCode(1),
              "\\[1000\\] Out of memory \\(zmalloc\\)!");
  EXPECT_EXIT(MemRealloc(nullptr, static_cast<size_t>(-1) / 2), testing::ExitedWithCode(1),
              "\\[1001\\] Out of memory \\(realloc\\)!");
}
