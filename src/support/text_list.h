// A doubly linked list of texts with attached data, between two end nodes
// whose texts sort before and after every ordinary text. Walk it from
// head->next up to tail.
#pragma once

#include <cstdint>

struct TextListNode {
  char* text;      // heap copy, or null
  uintptr_t data;  // the caller's value (a pointer or a number)
  TextListNode* next;
  TextListNode* prev;
};

struct TextList {
  int reserved;
  int count;  // entries, end nodes not counted
  TextListNode* head;
  TextListNode* tail;
};

// Places for TextListInsert.
inline constexpr intptr_t TEXTLIST_AT_END = -1;
inline constexpr intptr_t TEXTLIST_SORTED = 0;         // by collation; no duplicates
inline constexpr intptr_t TEXTLIST_SORTED_NOCASE = -2; // the same, case ignored

TextList* TextListCreate();
// where: one of the places above, or a node of the list (the new node goes
// right after it). Null when a sorted insert finds an equal text.
TextListNode* TextListInsert(TextList* list, intptr_t where, const char* text, uintptr_t data);
TextListNode* TextListInsertAfter(TextList* list, TextListNode* after, const char* text,
                                  uintptr_t data);
TextListNode* TextListFind(const TextList* list, const char* text);
TextListNode* TextListFindNoCase(const TextList* list, const char* text);
void TextListDelete(TextList* list, TextListNode* node);
void TextListDestroy(TextList* list);
void TextListFreeNode(TextList* list, TextListNode* node);
