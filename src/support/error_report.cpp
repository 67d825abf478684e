/*
 * Keeps one process-wide message buffer and an ordered chain of handlers in a TextList, each
 * stored as an integer in its node's data. ErrorReport formats the message and offers it to each
 * handler in the order they were pushed; it prints and exits only when none answers. Pushing,
 * removing and clearing edit that chain, and clearing also blocks later pushes until the test
 * reset.
 */
#include "support/error_report.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "support/text_list.h"

namespace {

char g_message[ERROR_MESSAGE_SIZE];
TextList* g_chain = nullptr;
bool g_firstUse = true;
bool g_cleared = false;

void ErrorExitHook() {}

}  // namespace

int ErrorReport(int code, const char* format, ...) {
  int n = std::snprintf(g_message, sizeof g_message, "[%d] ", code);
  // A negative count from snprintf means failure; n then becomes 0, so the message text starts at
  // the front of the buffer.
  if (n < 0) n = 0;
  va_list args;
  va_start(args, format);
  std::vsnprintf(g_message + n, sizeof g_message - static_cast<size_t>(n) - 1, format ? format : "",
                 args);
  va_end(args);
  // The line feed always fits: the text above stops one byte short.
  size_t len = 0;
  while (g_message[len]) ++len;
  g_message[len] = '\n';
  g_message[len + 1] = '\0';

  // Handlers between the list's head and tail nodes run in the order they were pushed. The first
  // nonzero answer goes back to the caller of ErrorReport, and the remaining handlers are not
  // asked.
  if (g_chain) {
    for (TextListNode* node = g_chain->head->next; node && node != g_chain->tail;
         node = node->next) {
      auto handler = reinterpret_cast<ErrorHandler>(node->data);
      if (!handler) continue;
      int answer = handler(code, g_message);
      if (answer) return answer;
    }
  }
  std::fputs(g_message, stderr);
  std::fflush(stderr);
  std::exit(1);
}

void* ErrorPushHandler(ErrorHandler handler) {
  if (g_cleared) return reinterpret_cast<void*>(handler);
  if (g_firstUse) {
    g_firstUse = false;
    std::atexit(ErrorExitHook);
  }
  if (!g_chain) g_chain = TextListCreate();
  return TextListInsert(g_chain, TEXTLIST_AT_END, nullptr, reinterpret_cast<uintptr_t>(handler));
}

// Only the first node holding that handler is removed, so a handler pushed twice stays once.
void ErrorRemoveHandler(ErrorHandler handler) {
  if (!g_chain) return;
  for (TextListNode* node = g_chain->head->next; node && node != g_chain->tail; node = node->next)
    if (node->data == reinterpret_cast<uintptr_t>(handler)) {
      TextListDelete(g_chain, node);
      return;
    }
}

void ErrorClearHandlers() {
  TextListDestroy(g_chain);
  g_chain = nullptr;
  g_cleared = true;
}

void ErrorReportResetForTests() {
  if (g_chain) TextListDestroy(g_chain);
  g_chain = nullptr;
  // g_firstUse stays false, so the exit hook is not registered a second time.
  g_cleared = false;
}
