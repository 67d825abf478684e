// Every network, serial, MIDI and sound part type saved to a circuit file and
// read back: the second save is byte for byte the first.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/connectivity.h"
#include "core/parts_array.h"
#include "parts/arraymath/arraymath_fixture.h"
#include "parts/comm/comm_parts.h"

using vxtest::MathDesk;

namespace {

// Reads in binary mode so line ends reach the comparison unchanged; a file that cannot be opened
// gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(CommFile, EveryTypeSavesAndReloadsByteExact) {
  MathDesk d;
  const int n0 = SocketConnectCreateWith(d.win(), "example.org", 8080, 1);
  d.Drop(n0, 150, 150);
  const int n1 = SocketClientCreateWith(d.win(), "MEAS:VOLT?", 2, 1);
  d.Drop(n1, 350, 150);
  const int n2 = FtpFileTransferCreateWith(d.win(), "ftp.example.org", "me", "pw", "pub/a.txt", "a.txt", 1);
  d.Drop(n2, 550, 150);
  // The remaining types are placed with default settings in a grid four wide and 200 apart, below
  // the three network parts; for example k = 5 drops at (350, 600).
  const int types[] = {MIDISEND_TYPE, PLAYSOUND_TYPE, ARRAYSOUND_TYPE, SOUNDREADER_TYPE, AUDIOCAPTURE_TYPE,
                       SYNTHSOUND_TYPE, SERIALCOMMUNICATION_TYPE};
  int k = 0;
  for (int type : types) {
    const int i = d.Place(type);
    d.Drop(i, 150 + 200 * (k % 4), 400 + 200 * (k / 4));
    ++k;
  }
  // Settings other than the defaults on two parts, so the reload has to carry real values and not
  // only zeros.
  Part& synth = d[d.ws.partCount - 2];
  synth.choice = 3;
  synth.choice2 = 2;
  synth.shorts[0] = 1000;
  synth.shorts[1] = 1500;
  synth.doubles[0] = 1.0;
  synth.doubles[1] = 0.25;
  Part& midi = d[3];
  midi.shorts[0] = 4;
  midi.shorts[1] = 9;
  midi.choice2 = 117;
  RebuildCircuit(d.win());
  const std::string first = (d.folder.path() / "comm.cct").string();
  const std::string second = (d.folder.path() / "again.cct").string();
  // Write, read into a fresh workspace, write again: the two files can only match byte for byte if
  // the reader keeps every field the writer puts out and the writer formats it the same way both
  // times.
  ASSERT_TRUE(WriteCircuitFile(first.c_str(), &d.ws));
  Workspace back{};
  // back starts zeroed; the reader fills its parts, count and capacity through the pointers given.
  ASSERT_TRUE(OpenCircuitFile(first.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.partCount, d.ws.partCount);
  for (int i = 0; i < back.partCount; ++i) {
    EXPECT_EQ(back.parts[i].type, d[i].type);
    EXPECT_STREQ(back.parts[i].name, d[i].name);
    EXPECT_STREQ(back.parts[i].text2, d[i].text2);
    EXPECT_EQ(back.parts[i].choice, d[i].choice);
  }
  EXPECT_EQ(back.parts[d.ws.partCount - 2].shorts[1], 1500);
  EXPECT_EQ(back.parts[3].choice2, 117);
  ASSERT_TRUE(WriteCircuitFile(second.c_str(), &back));
  EXPECT_EQ(ReadAll(first), ReadAll(second));
  // Capacity 0 gives up the parts array the reader filled for back.
  SetPartsCapacity(&back.parts, &back.capacity, 0);
}

}  // namespace
