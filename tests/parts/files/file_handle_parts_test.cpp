// File Open and the file operation parts in circuits: handles, a write and
// read-back over strobes, failures on outputs, refused names, the dialogs
// and the circuit file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/connectivity.h"
#include "core/parts_array.h"
#include "parts/files/file_handles.h"
#include "parts/files/files_fixture.h"
#include "support/part_files.h"
#include "testsupport/python_oracle.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using vxtest::FileDesk;
using vxtest::Hex;

namespace {

// Terminal indices of File Open: Open Now and Name are inputs, and Handle, Open and Error are
// outputs.
constexpr int kOpenNow = 0, kName = 1, kHandle = 2, kOpen = 3, kError = 4;

// A File Open part on the named file in a mode, with sources on its inputs.
int PlaceOpen(FileDesk& d, const char* name, int mode) {
  const int i = d.PlaceWired(FILEOPEN_TYPE);
  std::snprintf(d[i].name, sizeof d[i].name, "%s", name);
  d[i].choice = mode;
  return i;
}

// Handles are positive numbers, distinct per stream, and map back to their streams. A handle never
// issued, or a value only near one, finds no stream.
TEST(FileHandles, NumbersNameOpenStreamsOnlyWhileTheirOwnerHoldsThem) {
  FileDesk d;
  d.folder.WriteFile("a.bin", "xyz");
  double h1 = 0, h2 = 0;
  FILE* o1 = FileHandleOpen("a.bin", "rb", &h1);
  FILE* o2 = FileHandleOpen("a.bin", "rb", &h2);
  ASSERT_TRUE(o1 && o2);
  EXPECT_GT(h1, 0.0);
  EXPECT_NE(h1, h2);
  EXPECT_EQ(FileHandleOf(o2), h2);
  ASSERT_NE(FileHandleStream(h1), nullptr);
  EXPECT_EQ(std::fgetc(FileHandleStream(h1)), 'x');
  // Zero, NOVALUE, a fraction, a negative, a huge value and the next number after h2 must all
  // miss.
  for (double bogus : {0.0, NOVALUE, h1 + 0.5, -h1, 1e300, h2 + 1})
    EXPECT_EQ(FileHandleStream(bogus), nullptr) << bogus;
  // Closing the stream itself must drop its handle, and leave the other one alone.
  std::fclose(o1);  // as the core closes a deleted part's file
  EXPECT_EQ(FileHandleStream(h1), nullptr);
  EXPECT_NE(FileHandleStream(h2), nullptr);
  double h3 = 0;
  // A failed open gives no stream and leaves the handle at 0.
  FILE* o3 = FileHandleOpen("missing.bin", "rb", &h3);
  EXPECT_EQ(o3, nullptr);
  EXPECT_EQ(h3, 0.0);
  std::fclose(o2);
  // With both streams closed, the table holds no handles.
  EXPECT_EQ(FileHandleCount(), 0);
}

// Each name must be refused: names that climb out with "..", absolute names outside the folder,
// and names through a folder link or a file link, in every mode.
TEST(FileHandles, NamesStayInTheStartUpFolderAndNeverPassALink) {
  FileDesk d;
  xvt_test_clear_messages();
  const auto outside = d.folder.path().parent_path() / ("vx_outside_" + std::to_string(getpid()));
  std::filesystem::create_directories(outside);
  { std::ofstream(outside / "secret.txt", std::ios::binary) << "secret"; }
  d.folder.WriteFile("target.txt", "keep");
  ASSERT_EQ(symlink(outside.c_str(), (d.folder.path() / "linked").c_str()), 0);
  ASSERT_EQ(symlink("target.txt", (d.folder.path() / "link.txt").c_str()), 0);
  const struct {
    std::string name;
    const char* mode;
  } refused[] = {
      {"../escape.bin", "wb"},          {(outside / "new.bin").string(), "wb"},
      {"sub/../../x", "wb"},            {"linked/new.bin", "wb"},
      {"linked\\secret.txt", "ab"},    {"linked/secret.txt", "rb"},
      {(outside / "secret.txt").string(), "rb"}, {"link.txt", "wb"},
      {"link.txt", "ab"},               {"link.txt", "rb"},
  };
  // Refusals are written to stderr, which is captured so the test can check the wording.
  testing::internal::CaptureStderr();
  for (const auto& c : refused) EXPECT_EQ(OpenPartFile(c.name.c_str(), c.mode), nullptr) << c.name << " " << c.mode;
  const std::string said = testing::internal::GetCapturedStderr();
  // Said on the error stream, never in a box that would hold a run.
  EXPECT_NE(said.find("lies outside the start-up folder"), std::string::npos) << said;
  EXPECT_NE(said.find("\"..\""), std::string::npos) << said;
  EXPECT_NE(said.find("through a link"), std::string::npos) << said;
  EXPECT_TRUE(xvt_test_messages().empty());
  // Writing through link.txt was refused, so its target still holds "keep", and nothing new
  // appeared in the outside folder.
  EXPECT_EQ(d.Bytes("target.txt"), "keep");
  std::vector<std::string> there;
  for (const auto& e : std::filesystem::directory_iterator(outside)) there.push_back(e.path().filename().string());
  EXPECT_EQ(there, std::vector<std::string>{"secret.txt"});
  std::filesystem::remove_all(outside);
  // "\" separates folders, and an absolute name inside the folder is taken.
  std::filesystem::create_directory(d.folder.path() / "sub");
  d.folder.WriteFile("sub/in.txt", "q");
  // A backslash separates folders, and an absolute name inside the start-up folder opens.
  for (const std::string& name : {std::string("sub\\in.txt"), (d.folder.path() / "sub" / "in.txt").string()}) {
    FILE* f = OpenPartFile(name.c_str(), "rb");
    ASSERT_NE(f, nullptr) << name;
    std::fclose(f);
  }
  // An absolute name may also create a new file inside a subfolder.
  FILE* f = OpenPartFile((d.folder.path() / "sub" / "out.txt").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(std::filesystem::is_regular_file(d.folder.path() / "sub" / "out.txt"));
}

TEST(FileOpenPart, OpensOnARisingEdgeAndClosesOnAFallingOne) {
  FileDesk d;
  d.folder.WriteFile("aFile", "data");
  const int i = PlaceOpen(d, "aFile", 0);
  d.Run(i);  // inputs low: nothing happens, no value
  EXPECT_FALSE(d[i].hasValue);
  // A rise to exactly 2.0 is not an edge, and neither is the step from 2.0 to 5.0, so the file
  // stays closed.
  d.Set(i, kOpenNow, 2.0);  // exactly 2.0 is no edge, nor 2.0 to 5.0
  d.Run(i);
  d.Set(i, kOpenNow, 5.0);
  d.Run(i);
  EXPECT_EQ(d[i].file, nullptr);
  d.Strobe(i);
  EXPECT_EQ(d[i].term[kOpen].value, 5.0);
  EXPECT_EQ(d[i].term[kError].value, 0.0);
  const double handle = d[i].term[kHandle].value;
  ASSERT_NE(FileHandleStream(handle), nullptr);
  // Down through exactly 2.0 is no falling edge; the next rising edge opens
  // again and closes the old stream.
  for (double v : {2.0, 1.0, 5.0}) {
    d.Set(i, kOpenNow, v);
    d.Run(i);
  }
  // The reopen issues a new handle and closes the old stream, so one stream remains open.
  EXPECT_NE(d[i].term[kHandle].value, handle);
  EXPECT_EQ(FileHandleStream(handle), nullptr);
  EXPECT_EQ(FileHandleCount(), 1);
  d.Set(i, kOpenNow, 0.0);
  d.Run(i);
  // A fall to 0 closes the file. Handle and Open both read 0 and the table is empty.
  EXPECT_EQ(d[i].term[kHandle].value, 0.0);
  EXPECT_EQ(d[i].term[kOpen].value, 0.0);
  EXPECT_EQ(FileHandleCount(), 0);
  // A missing file in Read: Error; in Write the file is made.
  std::snprintf(d[i].name, sizeof d[i].name, "%s", "none.bin");
  d.Strobe(i);
  EXPECT_EQ(d[i].term[kError].value, 5.0);
  EXPECT_EQ(d[i].term[kHandle].value, 0.0);
  // Choice 1 is Write, which makes the missing file instead of failing.
  d[i].choice = 1;
  d.Strobe(i);
  EXPECT_EQ(d[i].term[kOpen].value, 5.0);
  EXPECT_TRUE(std::filesystem::exists(d.folder.path() / "none.bin"));
  // A text array on Name names the file; a number leaves the name text.
  d.folder.WriteFile("other.bin", "o");
  d[i].choice = 0;
  // A text array on Name takes the place of the name the part stores, and the byte read shows that
  // other.bin is the file open.
  d.Set(i, kName, FileDesk::Texts({"other.bin"}));
  d.Strobe(i);
  EXPECT_EQ(std::fgetc(FileHandleStream(d[i].term[kHandle].value)), 'o');
  // Deleting the part closes its stream.
  DeletePart(d.win(), i);
  EXPECT_EQ(FileHandleCount(), 0);
}

// Clearing hasValue stands for a reset. The next evaluation must give the same handle again,
// without reopening.
TEST(FileOpenPart, AResetKeepsTheStreamAndReportsTheSameHandleAgain) {
  FileDesk d;
  d.folder.WriteFile("aFile", "data");
  const int i = PlaceOpen(d, "aFile", 0);
  d.Strobe(i);
  const double handle = d[i].term[kHandle].value;
  d[i].hasValue = 0;  // as a reset leaves it
  d.Run(i);
  EXPECT_TRUE(d[i].hasValue);
  EXPECT_EQ(d[i].term[kHandle].value, handle);
}

// Open (Write) -> three values written -> close -> open (Read) -> read back,
// positions and skips, all through wires.
TEST(FileOperationParts, ACircuitWritesClosesAndReadsBack) {
  FileDesk d;
  // Choice 1 opens values.bin for writing. Each Write One gets its handle through a wire from
  // term[kHandle].
  const int open = PlaceOpen(d, "values.bin", 1);
  const int write = d.PlaceWired(FILEWRITEONE_TYPE);
  d.Link(write, 2, open, kHandle);
  d[write].choice = 2;   // Long
  d[write].choice2 = 1;  // big-endian
  d.Strobe(open);
  // Long big-endian writes 4 bytes per value. Done (term[3]) is 5 and Error (term[4]) is 0 each
  // time. -3.9 is stored as -3.
  for (double v : {1.0, -3.9, 70000.0}) {
    d.Set(write, 1, v);
    d.Strobe(write);
    EXPECT_EQ(d[write].term[3].value, 5.0);
    EXPECT_EQ(d[write].term[4].value, 0.0);
  }
  d.Set(write, 0, 5.0);  // steady high: nothing more
  d.Run(write);
  EXPECT_EQ(d[write].term[3].value, 0.0);
  d.Set(open, kOpenNow, 0.0);
  d.Run(open);
  std::string oracle;
  // Python packs 1, -3 and 70000 as big-endian ints, giving the 12 bytes the file must hold.
  ASSERT_TRUE(vxtest::RunPython("import struct\nprint(struct.pack('>3i', 1, -3, 70000).hex())\n", &oracle));
  EXPECT_EQ(Hex(d.Bytes("values.bin")) + "\n", oracle);
  // The write part now has no stream: Error.
  d.Strobe(write);
  EXPECT_EQ(d[write].term[4].value, 5.0);

  // Reopened for reading: 1 at bytes 0 to 3, -3 at 4 to 7, 70000 at 8 to 11.
  d[open].choice = 0;
  d.Strobe(open);
  const int read = d.PlaceWired(FILEREADONE_TYPE);
  const int where = d.PlaceWired(FILEGETPOSITION_TYPE);
  const int seek = d.PlaceWired(FILESETPOSITION_TYPE);
  const int skip = d.PlaceWired(FILESKIP_TYPE);
  d.Link(read, 1, open, kHandle);
  d.Link(where, 1, open, kHandle);
  d.Link(seek, 2, open, kHandle);
  d.Link(skip, 2, open, kHandle);
  d[read].choice = 2;
  d[read].choice2 = 1;
  d.Strobe(read);
  EXPECT_EQ(d[read].term[2].value, 1.0);
  d.Strobe(where);
  // One 4-byte read leaves the position at 4, and a skip of 4 moves it to 8.
  EXPECT_EQ(d[where].term[2].value, 4.0);
  d.Set(skip, 1, 4.0);
  d.Strobe(skip);
  d.Strobe(read);
  EXPECT_EQ(d[read].term[2].value, 70000.0);
  // With no bytes left, the value is 0 and Error (term[4]) is 5.
  d.Strobe(read);  // past the end
  EXPECT_EQ(d[read].term[2].value, 0.0);
  EXPECT_EQ(d[read].term[4].value, 5.0);
  d.Set(read, 0, 0.0);  // Done and Error fall at the next evaluation
  d.Run(read);
  EXPECT_EQ(d[read].term[4].value, 0.0);
  // A position of 4.9 is taken as 4, so the next read gives -3.
  d.Set(seek, 1, 4.9);
  d.Strobe(seek);
  d.Strobe(read);
  EXPECT_EQ(d[read].term[2].value, -3.0);
  // A negative position is an error, while 100, past the 12-byte end, is accepted with Done
  // (term[3]).
  d.Set(seek, 1, -1.0);
  d.Strobe(seek);
  EXPECT_EQ(d[seek].term[4].value, 5.0);
  d.Set(seek, 1, 100.0);  // beyond the end is accepted
  d.Strobe(seek);
  EXPECT_EQ(d[seek].term[3].value, 5.0);
  // Skip until a byte, until a text; Count 0 moves nothing.
  d.Set(seek, 1, 0.0);
  d.Strobe(seek);
  d[skip].choice = 1;
  // -3 is FF FF FF FD at bytes 4 to 7. Skipping from 0 until 0xFD stops after it, at 8.
  d.Set(skip, 1, 0xFD);  // the last byte of -3
  d.Strobe(skip);
  d.Strobe(where);
  EXPECT_EQ(d[where].term[2].value, 8.0);
  d[skip].choice = 2;
  // 70000 is 00 01 11 70 at bytes 8 to 11, so the pair 01 11 ends at 11.
  d.Set(skip, 1, FileDesk::Texts({std::string("\x01\x11", 2)}));
  d.Strobe(skip);
  d.Strobe(where);
  EXPECT_EQ(d[where].term[2].value, 11.0);
  d.Set(skip, 1, 3.0);  // a number is no text array
  d.Strobe(skip);
  EXPECT_EQ(d[skip].term[4].value, 5.0);
  // Closing: every operation part then fails.
  d.Set(open, kOpenNow, 0.0);
  d.Run(open);
  // Each of these parts has Error on its last terminal, which must rise once the handle is closed.
  for (int part : {read, where, seek}) {
    d.Strobe(part);
    EXPECT_EQ(d[part].term[d[part].terminalCount - 1].value, 5.0) << part;
  }
}

TEST(FileOperationParts, ManyAndStringPartsThroughAHandle) {
  FileDesk d;
  // Mode 4 writes and reads one stream. Each part's handle input is wired to the Open part.
  const int open = PlaceOpen(d, "cells.bin", 4);  // Update: write, then read
  const int wm = d.PlaceWired(FILEWRITEMANY_TYPE);
  const int rm = d.PlaceWired(FILEREADMANY_TYPE);
  const int ws = d.PlaceWired(FILEWRITESTRING_TYPE);
  const int rs = d.PlaceWired(FILEREADSTRING_TYPE);
  const int seek = d.PlaceWired(FILESETPOSITION_TYPE);
  for (auto [part, pin] : {std::pair{wm, 2}, {rm, 2}, {ws, 3}, {rs, 3}, {seek, 2}}) d.Link(part, pin, open, kHandle);
  // Write ASAP held high before the file is open: the write happens when
  // the handle arrives, once.
  d[ws].shorts[0] = 6;  // a trailing line feed
  d.ws.parts[ws].term[2].driven = 0;  // Terminator unconnected reads 10
  d.ws.parts[rs].term[2].driven = 0;
  d.Set(ws, 1, FileDesk::Texts({"hi", "jo"}));
  // With no handle yet, the string writer reports Error (term[5]). Done (term[4]) comes in the
  // first evaluation after the open.
  d.Strobe(ws);
  EXPECT_EQ(d[ws].term[5].value, 5.0);
  d.Strobe(open);
  d.Run(ws);
  EXPECT_EQ(d[ws].term[4].value, 5.0);
  d.Run(ws);
  EXPECT_EQ(d[ws].term[4].value, 5.0);  // latched: no second write
  // Write Many takes a numeric array and reports Done on term[3]. A plain number is no array and
  // sets Error on term[4].
  d.Set(wm, 1, FileDesk::Make({2}, {{1.5, -2}}));
  d.Strobe(wm);
  EXPECT_EQ(d[wm].term[3].value, 5.0);
  d.Set(wm, 1, 4.0);
  d.Strobe(wm);
  EXPECT_EQ(d[wm].term[4].value, 5.0);
  d.Strobe(seek);  // Position unconnected reads 0: a rewind
  d.Set(rs, 1, 2.0);
  d[rs].shorts[0] = 6;
  // Read String with a count of 2 takes back "hi" and "jo" from the line-fed text written first.
  d.Strobe(rs);
  ASSERT_EQ(d[rs].term[5].value, 5.0);
  EXPECT_EQ(FileDesk::Text(d[rs].term[4].value, 0), "hi");
  EXPECT_EQ(FileDesk::Text(d[rs].term[4].value, 1), "jo");
  d.Set(rm, 1, 2.0);
  // The two cells come back as written. The read after them finds the end, giving NOVALUE and
  // Error on term[5].
  d.Strobe(rm);
  EXPECT_EQ(FileDesk::Cells(d[rm].term[3].value), (std::vector<double>{1.5, -2}));
  d.Strobe(rm);  // at the end: NOVALUE, not an id
  EXPECT_EQ(d[rm].term[3].value, NOVALUE);
  EXPECT_EQ(d[rm].term[5].value, 5.0);
  d.Set(rm, 1, 0.0);  // no Range
  d.Strobe(rm);
  EXPECT_EQ(d[rm].term[3].value, NOVALUE);
  // The first 6 bytes are "hi\njo\n", one line feed after each text.
  EXPECT_EQ(Hex(d.Bytes("cells.bin")).substr(0, 12), "68690a6a6f0a");
}

TEST(FileOperationParts, DialogsCancelOkAndDelete) {
  FileDesk d;
  const int open = d.Place(FILEOPEN_TYPE);
  // A new File Open is named "aFile". The control 13 run returns 0 and keeps it, and the control
  // 12 run stores both the name and choice 3.
  EXPECT_STREQ(d[open].name, "aFile");
  xvt_test_script_dialog(8237, XvtDlgScript().Choose(21, 3).Text(41, "x.bin").Press(13));
  EXPECT_EQ(FileOpenDialog(d.win(), open), 0);
  EXPECT_STREQ(d[open].name, "aFile");
  xvt_test_script_dialog(8237, XvtDlgScript().Choose(21, 3).Text(41, "data/x.bin").Press(12));
  EXPECT_NE(FileOpenDialog(d.win(), open), 0);
  EXPECT_STREQ(d[open].name, "data/x.bin");
  EXPECT_EQ(d[open].choice, 3);
  struct Case {
    int type, resource;
    int (*dialog)(WINDOW, int);
    XvtDlgScript ok;
    int choice, choice2, short0, short1;
  };
  const Case cases[] = {
      {FILEREADONE_TYPE, 8267, FileReadOneDialog, XvtDlgScript().Choose(21, 4).Choose(31, 1).Press(12), 4, 1, 0, 0},
      {FILEWRITEONE_TYPE, 8767, FileWriteOneDialog, XvtDlgScript().Choose(21, 5).Key(K_ENTER), 5, 0, 0, 0},
      {FILEREADMANY_TYPE, 8967, FileReadManyDialog, XvtDlgScript().Choose(21, 13).Press(12), 13, 0, 0, 0},
      {FILEWRITEMANY_TYPE, 8727, FileWriteManyDialog, XvtDlgScript().Press(12), 0, 0, 0, 0},
      {FILEREADSTRING_TYPE, 8927, FileReadStringDialog,
       XvtDlgScript().Choose(31, 2).Choose(41, 1).Choose(51, 7).Choose(61, 2).Press(12), 2, 1, 7, 8},
      {FILEWRITESTRING_TYPE, 8427, FileWriteStringDialog,
       XvtDlgScript().Choose(31, 1).Choose(41, 2).Choose(51, 3).Press(12), 1, 2, 3, 0},
      {FILEGETPOSITION_TYPE, 8777, FileGetPositionDialog, XvtDlgScript().Press(12), 0, 0, 0, 0},
      {FILESETPOSITION_TYPE, 8762, FileSetPositionDialog, XvtDlgScript().Press(12), 0, 0, 0, 0},
      {FILESKIP_TYPE, 4762, FileSkipDialog, XvtDlgScript().Choose(21, 2).Press(12), 2, 0, 0, 0},
  };
  // For each type: the control 13 run returns 0; the OK script sets choice, choice2 and shorts;
  // control 14 is visible in that dialog; pressing it removes the part. Only Read String starts
  // with shorts[1] at 6.
  for (const Case& c : cases) {
    const int i = d.Place(c.type);
    EXPECT_EQ(d[i].shorts[1], c.type == FILEREADSTRING_TYPE ? 6 : 0);
    xvt_test_script_dialog(c.resource, XvtDlgScript().Choose(21, 1).Press(13));
    EXPECT_EQ(c.dialog(d.win(), i), 0) << c.type;
    xvt_test_script_dialog(c.resource, c.ok);
    EXPECT_NE(c.dialog(d.win(), i), 0) << c.type;
    EXPECT_EQ(d[i].choice, c.choice) << c.type;
    EXPECT_EQ(d[i].choice2, c.choice2) << c.type;
    EXPECT_EQ(d[i].shorts[0], c.short0) << c.type;
    if (c.type == FILEREADSTRING_TYPE) { EXPECT_EQ(d[i].shorts[1], c.short1); }
    const XvtCtlSnapshot* del = xvt_test_dialogs().back().Find(14);
    ASSERT_NE(del, nullptr);
    EXPECT_TRUE(del->visible);
    const int before = d.ws.partCount;
    xvt_test_script_dialog(c.resource, XvtDlgScript().Press(14));
    EXPECT_NE(c.dialog(d.win(), i), 0);
    EXPECT_EQ(d.ws.partCount, before - 1) << c.type;
  }
  // None of them writes settings.
  EXPECT_EQ(d.SavedSettings().find("FILE"), std::string::npos);
}

// Binary mode keeps the saved bytes exactly, so the two circuit files can be compared byte for
// byte.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(FileOperationParts, EveryTypeSavesAndReloadsByteExact) {
  FileDesk d;
  const int types[] = {FILEOPEN_TYPE,        FILEREADONE_TYPE,    FILEWRITEONE_TYPE,    FILEREADMANY_TYPE,
                       FILEWRITEMANY_TYPE,   FILEREADSTRING_TYPE, FILEWRITESTRING_TYPE, FILEGETPOSITION_TYPE,
                       FILESETPOSITION_TYPE, FILESKIP_TYPE};
  int n = 0;
  for (int type : types) {
    const int i = d.Place(type);
    // The parts form a grid five wide, and choice, choice2 and shorts[0] are varied per part, so a
    // field that is dropped on save would show.
    d.Drop(i, 150 + 160 * (n % 5), 150 + 200 * (n / 5));
    d[i].choice = n % 3;
    d[i].choice2 = n % 2;
    d[i].shorts[0] = static_cast<int16_t>(n % 8);
    ++n;
  }
  // A name with a slash, a space and the characters <, & and > must survive the save and the load
  // unchanged.
  std::snprintf(d[0].name, sizeof d[0].name, "%s", "dir/file <&>.bin");
  RebuildCircuit(d.win());
  const std::string first = (d.folder.path() / "files.cct").string();
  const std::string second = (d.folder.path() / "again.cct").string();
  ASSERT_TRUE(WriteCircuitFile(first.c_str(), &d.ws));
  Workspace back{};
  ASSERT_TRUE(OpenCircuitFile(first.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.partCount, n);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(back.parts[i].type, types[i]);
    EXPECT_EQ(back.parts[i].choice, d[i].choice);
    EXPECT_EQ(back.parts[i].shorts[0], d[i].shorts[0]);
    EXPECT_EQ(back.parts[i].terminalCount, d[i].terminalCount);
  }
  EXPECT_STREQ(back.parts[0].name, "dir/file <&>.bin");
  ASSERT_TRUE(WriteCircuitFile(second.c_str(), &back));
  // The resave must be byte-equal, and a capacity of 0 then frees the loaded parts.
  EXPECT_EQ(ReadAll(first), ReadAll(second));
  SetPartsCapacity(&back.parts, &back.capacity, 0);
}

}  // namespace
