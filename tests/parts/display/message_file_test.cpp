// The text and message parts and the Sonograph saved to a circuit file,
// read back and saved again give the same file byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "parts/display/chart_parts.h"
#include "parts/display/display_fixture.h"
#include "parts/display/message_parts.h"

using vxtest::DisplayDesk;

namespace {

// Reads in binary mode so the bytes, line ends included, come back exactly as stored; a file that
// cannot be opened yields an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(MessageFile, SavedAndReloadedByteForByte) {
  // The SONOGRAPH_COLORS value of 5 given to the desk is what the reloaded Sonograph must hold in
  // shorts[6], checked after the loop.
  DisplayDesk d({{"SONOGRAPH_COLORS", "5"}, {"TEXTDISPLAY_LINES", "3"}, {"MESSAGE_FLASHING", "2"}});
  TextDisplayCreate(d.win(), 0);
  d.Drop(0, 100, 100);
  DigitalMessageDisplayCreateNamed(d.win(), "On\nline two", "Off");
  d.Drop(1, 300, 100);
  AnalogMessageDisplayCreateNamed(d.win(), "Tank Level.msg");
  d.Drop(2, 500, 100);
  SonographRecorderCreate(d.win(), 0);
  d.Drop(3, 300, 400);
  // Part 3 is the Sonograph; setting its multiplier to 2.5 puts a value set by hand into the saved
  // file.
  d[3].multiplier = 2.5;

  const std::string first = (d.folder.path() / "messages.cct").string();
  const std::string second = (d.folder.path() / "again.cct").string();
  const std::string third = (d.folder.path() / "third.cct").string();
  ASSERT_TRUE(WriteCircuitFile(first.c_str(), &d.ws));
  Workspace back{};
  // Reads the first file into an empty workspace, which fills its parts array, count and capacity.
  ASSERT_TRUE(OpenCircuitFile(first.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.partCount, 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.parts[i].type, d[i].type);
    EXPECT_EQ(back.parts[i].version, d[i].version);
    EXPECT_STREQ(back.parts[i].name, d[i].name);
    EXPECT_STREQ(back.parts[i].text2, d[i].text2);
    EXPECT_EQ(back.parts[i].choice, d[i].choice);
    EXPECT_EQ(0, std::memcmp(back.parts[i].colors, d[i].colors, sizeof d[i].colors));
    EXPECT_EQ(0, std::memcmp(back.parts[i].shorts, d[i].shorts, sizeof d[i].shorts));
  }
  EXPECT_EQ(back.parts[3].shorts[6], 5);
  // The byte comparison is between the second and third writes, both made from workspaces read
  // back from a file.
  ASSERT_TRUE(WriteCircuitFile(second.c_str(), &back));
  Workspace again{};
  ASSERT_TRUE(OpenCircuitFile(second.c_str(), &again.parts, &again.partCount, &again.capacity, &again, 0, 1, nullptr, 1, 0));
  ASSERT_TRUE(WriteCircuitFile(third.c_str(), &again));
  EXPECT_EQ(ReadAll(second), ReadAll(third));
  // Capacity 0 releases the parts arrays the two reads filled; the desk's own workspace is left to
  // the fixture.
  SetPartsCapacity(&back.parts, &back.capacity, 0);
  SetPartsCapacity(&again.parts, &again.capacity, 0);
}
