/*
 * Keeps a doubly linked list of heap-copied texts with a caller value each, between head and tail
 * end nodes made by TextListCreate, so linking never meets an empty chain. New nodes go after a
 * given node, at the end, or into collation order with duplicates refused. Lookups scan linearly
 * between the end nodes. Memory comes from MemZalloc and MemAlloc and returns through MemFree.
 */
#include "support/text_list.h"

#include <cctype>
#include <cstring>
#include <string>

#include "support/error_report.h"
#include "support/mem.h"
#include "support/text_utils.h"

namespace {

TextListNode* NewNode(const char* text, uintptr_t data) {
  // The zeroed allocation leaves next, prev and text null; a null text stays null.
  auto* node = static_cast<TextListNode*>(MemZalloc(sizeof(TextListNode)));
  if (text) {
    size_t n = std::strlen(text);
    node->text = static_cast<char*>(MemAlloc(n + 1));
    std::memcpy(node->text, text, n + 1);
  }
  node->data = data;
  return node;
}

// after must not be null; when after had a successor, that successor's prev is pointed at node.
void LinkAfter(TextListNode* after, TextListNode* node) {
  node->prev = after;
  node->next = after->next;
  if (after->next) after->next->prev = node;
  after->next = node;
}

std::string Lowered(const char* s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// Case-free comparison collates lowered copies of both strings.
int Collate(const char* a, const char* b, bool noCase) {
  if (!noCase) return std::strcoll(a, b);
  return std::strcoll(Lowered(a).c_str(), Lowered(b).c_str());
}

// Inserts before the first entry that collates at or after text; if there is none, before stays
// the tail and the node is appended. A null text skips the scan. For example, "banana" into
// "apple", "cherry" stops at "cherry" and links after "apple".
TextListNode* InsertSorted(TextList* list, const char* text, uintptr_t data, bool noCase) {
  TextListNode* before = list->tail;
  if (text) {
    for (TextListNode* n = list->head->next; n && n != list->tail; n = n->next) {
      if (!n->text) continue;
      int c = Collate(n->text, text, noCase);
      // Duplicates are judged by exact or case-free equality, not by collation, and are refused
      // before anything is allocated.
      bool equal = noCase ? CompareNoCase(n->text, text) == 0 : std::strcmp(n->text, text) == 0;
      if (equal) return nullptr;
      if (c >= 0) {
        before = n;
        break;
      }
    }
  }
  TextListNode* node = NewNode(text, data);
  LinkAfter(before->prev, node);
  list->count++;
  return node;
}

}  // namespace

TextList* TextListCreate() {
  auto* list = static_cast<TextList*>(MemZalloc(sizeof(TextList)));
  list->head = NewNode("\x01", 0);
  list->tail = NewNode("\xff\xff", 0);
  list->head->next = list->tail;
  list->tail->prev = list->head;
  return list;
}

TextListNode* TextListInsertAfter(TextList* list, TextListNode* after, const char* text,
                                  uintptr_t data) {
  // Nothing may follow the tail; passing the head puts the node first.
  if (!list || !after || after == list->tail) return nullptr;
  TextListNode* node = NewNode(text, data);
  LinkAfter(after, node);
  list->count++;
  return node;
}

TextListNode* TextListInsert(TextList* list, intptr_t where, const char* text, uintptr_t data) {
  if (!list) return nullptr;
  switch (where) {
    case TEXTLIST_AT_END:
      // On an empty list tail->prev is the head, so the entry goes between the end nodes.
      return TextListInsertAfter(list, list->tail->prev, text, data);
    case TEXTLIST_SORTED:
      return InsertSorted(list, text, data, false);
    case TEXTLIST_SORTED_NOCASE:
      return InsertSorted(list, text, data, true);
    default:
      // Any other value is taken as the address of a node in this list.
      return TextListInsertAfter(list, reinterpret_cast<TextListNode*>(where), text, data);
  }
}

TextListNode* TextListFind(const TextList* list, const char* text) {
  if (!list || !text) return nullptr;
  for (TextListNode* n = list->head->next; n && n != list->tail; n = n->next)
    if (n->text && std::strcmp(n->text, text) == 0) return n;
  return nullptr;
}

TextListNode* TextListFindNoCase(const TextList* list, const char* text) {
  if (!list || !text) return nullptr;
  for (TextListNode* n = list->head->next; n && n != list->tail; n = n->next)
    if (n->text && CompareNoCase(n->text, text) == 0) return n;
  return nullptr;
}

// Frees the node without unlinking it, so callers unlink first, as TextListDelete does. The count
// drops only when list is given.
void TextListFreeNode(TextList* list, TextListNode* node) {
  if (!node) return;
  MemFree(node->text);
  MemFree(node);
  if (list) list->count--;
}

void TextListDelete(TextList* list, TextListNode* node) {
  if (!node) {
    ErrorReport(29840, "Attempt to delete NULL list item");
    return;
  }
  // The end nodes are silently kept.
  if (!list || node == list->head || node == list->tail) return;
  if (node->prev) node->prev->next = node->next;
  if (node->next) node->next->prev = node->prev;
  TextListFreeNode(list, node);
}

void TextListDestroy(TextList* list) {
  if (!list) return;
  // Walks from the head through the tail, freeing end nodes and entries alike without changing
  // count.
  TextListNode* n = list->head;
  while (n) {
    TextListNode* next = n->next;
    MemFree(n->text);
    MemFree(n);
    n = next;
  }
  MemFree(list);
}
