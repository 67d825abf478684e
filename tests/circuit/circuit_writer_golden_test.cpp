// The circuit writer against files written out by hand from the file format:
// list elements (cut after their last non-zero entry, -0.0 counting as 0, an
// all-zero list written not at all) and lesson steps placed among the parts
// by their marks, with their action words.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "circuit/circuit_writer.h"
#include "circuit_fixture.h"
#include "testsupport/fresh_folder.h"

namespace fs = std::filesystem;

namespace {

std::string Golden(const char* name) {
  return circuit_test::ReadAll(vxtest::SourceDir() / "tests" / "circuit" / "golden" / name);
}

void AddStep(Workspace* ws, const char* text, int mark, char action, int command) {
  LessonStep* s = LessonStepAppend(ws);
  ASSERT_NE(s, nullptr);
  std::snprintf(s->instruction, sizeof s->instruction, "%s", text);
  s->partMark = mark;
  s->action = action;
  s->command = command;
}

TEST(CircuitWriterGolden, ListsAndLessonSteps) {
  vxtest::FreshFolder folder;
  circuit_test::TestWorkspace t;
  Part& a = t.Add("ANDGATE", 100, 200);
  a.doubles[0] = 1.5;  // {1.5, 0, 0, 2}: four elements, the zeros between included
  a.doubles[3] = 2.0;
  Part& b = t.Add("ANDGATE", 300, 200);
  // An entry equal to the list's marker is written like any other: skipping
  // it would move the later entries down one place when read back.
  b.doubles[1] = 1234.5678;
  b.doubles[2] = 3.0;
  b.doubles[5] = -0.0;  // counts as 0
  b.shorts[1] = 12345;
  b.shorts[2] = -7;
  b.colors[2] = 5;
  b.colors[3] = 123456;
  b.colors[4] = 0x07000000;
  AddStep(&t.ws, "Place a gate.", 1, 'R', 932);
  AddStep(&t.ws, "Look at it.", 2, 'N', 0);
  AddStep(&t.ws, "Try it if you like.", 2, 'O', 0);
  const fs::path path = folder.path() / "lists.cct";
  ASSERT_TRUE(WriteCircuitFile(path.c_str(), &t.ws));
  // From the first step on: the header and the frame are not what this is about.
  const std::string text = circuit_test::ReadAll(path);
  const size_t steps = text.find("<action>");
  ASSERT_NE(steps, std::string::npos);
  EXPECT_EQ(text.substr(steps), Golden("lists_and_steps.cct"));
}

}  // namespace
