/*
 * Grows a Workspace's configuration groups and lesson steps one zeroed record at a time, frees
 * them, and keeps a byte copy of the lesson's reference parts. The 3D View state is one
 * function-local static, created zeroed on first use.
 */
#include "circuit/circuit_records.h"

#include <cstdlib>
#include <cstring>

#include "core/workspace.h"

// The records are plain data shared with code that keeps raw pointers in the
// Workspace record, so they grow with realloc, one record at a time.
namespace {

// On failure the array and count stay as they were and null comes back. E.g. count 3 reallocates
// to 4 records, zeroes the one at index 3, returns it and sets count to 4.
template <typename T>
T* GrowByOne(T** array, int32_t* count) {
  if (*count < 0) *count = 0;
  void* grown = std::realloc(*array, sizeof(T) * (static_cast<size_t>(*count) + 1));
  if (!grown) return nullptr;
  *array = static_cast<T*>(grown);
  T* added = *array + *count;
  std::memset(static_cast<void*>(added), 0, sizeof(T));
  ++*count;
  return added;
}

}  // namespace

View3DState& View3DStateGet() {
  static View3DState state{};
  return state;
}

ConfigGroup* ConfigGroupAppend(Workspace* ws) {
  return GrowByOne(&ws->configGroups, &ws->configGroupCount);
}

ConfigItem* ConfigItemAppend(ConfigGroup* group) {
  return GrowByOne(&group->items, &group->itemCount);
}

void ConfigGroupsRelease(Workspace* ws) {
  for (int32_t g = 0; g < ws->configGroupCount; ++g) std::free(ws->configGroups[g].items);
  std::free(ws->configGroups);
  ws->configGroups = nullptr;
  ws->configGroupCount = 0;
}

LessonStep* LessonStepAppend(Workspace* ws) {
  return GrowByOne(&ws->lesson.steps, &ws->lesson.stepCount);
}

void LessonStepsRelease(Workspace* ws) {
  std::free(ws->lesson.steps);
  ws->lesson.steps = nullptr;
  ws->lesson.stepCount = 0;
}

bool LessonReferenceSet(Workspace* ws, const Part* parts, int32_t count) {
  // The old copy goes first, so a failed malloc leaves no reference parts at all; count 0 or less
  // just clears.
  LessonReferenceRelease(ws);
  if (count <= 0) return true;
  void* copy = std::malloc(sizeof(Part) * static_cast<size_t>(count));
  if (!copy) return false;
  // A byte copy: pointers inside the records are copied, not what they point at.
  std::memcpy(copy, parts, sizeof(Part) * static_cast<size_t>(count));
  ws->lesson.referenceParts = static_cast<Part*>(copy);
  ws->lesson.referenceCount = count;
  return true;
}

void LessonReferenceRelease(Workspace* ws) {
  std::free(ws->lesson.referenceParts);
  ws->lesson.referenceParts = nullptr;
  ws->lesson.referenceCount = 0;
}
