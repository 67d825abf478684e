#include "arrays/array_messages.h"

#include <cstdio>

void ArrayPostError(const char* text) { std::fprintf(stderr, "%s\n", text); }

void ArrayPostMessage(const char* text) { std::fprintf(stderr, "%s\n", text); }

void ArrayInstallCoreHooks() {}
