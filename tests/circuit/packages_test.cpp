// Requirements and packages: a circuit's required files are collected by
// category (interiors of integrated circuits too), packed with the circuit
// and unpacked into their folders; hostile entry names are refused and
// damaged packages write nothing.
#include "circuit/packages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "circuit/circuit_scan.h"
#include "circuit/folders.h"
#include "circuit/integrated_circuit.h"
#include "circuit_fixture.h"
#include "ic_fixture.h"
#include "parts/control/point_table.h"
#include "support/settings.h"
#include "testsupport/fresh_folder.h"
#include "testsupport/planted_links.h"
#include "testsupport/package_bytes.h"
#include "toolkit/xvt_test.h"

namespace fs = std::filesystem;
using circuit_test::ReadAll;
using circuit_test::TestWorkspace;
using circuit_test::WriteAll;

namespace {

class Packages : public ::testing::Test {
 protected:
  void SetUp() override {
    xvt_test_start();
    SettingsLoad();
    ASSERT_TRUE(InitDirectories());
    InitPartClasses();
  }
  fs::path In(FolderKind kind, const std::string& name) { return FolderPath(kind) / name; }

  // main.cct: two 2D Shapes of one file, a sound, a logic table and an IC
  // whose interior needs a 3D shape.
  void MakeCircuit(TestWorkspace& t) {
    WriteAll(In(FOLDER_SHAPES, "box.shp"), "box shape");
    WriteAll(In(FOLDER_SHAPES, "cube.sh3"), std::string("cube\0\x01\x02", 7));
    WriteAll(In(FOLDER_SOUNDS, "beep.wav"), "RIFF....WAVE");
    WriteAll(In(FOLDER_TABLES, "tab.tbl"), "1 0\n0 1\n");
    {
      TestWorkspace inner;
      ic_test::AddPin(inner, IC_INPUT_TYPE, 10, 10, "in");
      Part& s = inner.Add(PartTypeSymbol(99), 50, 50);
      std::snprintf(s.name, sizeof s.name, "cube.sh3");
      ASSERT_TRUE(WriteCircuitFile(ic_test::CircuitPath("inner.cct").c_str(), &inner.ws));
    }
    for (int k = 0; k < 2; ++k) {
      Part& p = t.Add(PartTypeSymbol(13), 10 + k, 10);
      std::snprintf(p.name, sizeof p.name, "box.shp");
    }
    std::snprintf(t.Add(PartTypeSymbol(67), 30, 30).name, PART_TEXT_SIZE, "beep.wav");
    std::snprintf(t.Add(PartTypeSymbol(48), 40, 40).name, PART_TEXT_SIZE, "TAB.tbl");
    Part& ic = t.Add("INTEGCKT", 60, 60);
    ASSERT_TRUE(LoadIntegratedCircuitRecord(&ic, "inner.cct", IC_NORMAL));
    std::snprintf(t.Add(PartTypeSymbol(67), 70, 70).name, PART_TEXT_SIZE, "missing.wav");
    ASSERT_TRUE(WriteCircuitFile(ic_test::CircuitPath("main.cct").c_str(), &t.ws));
  }

  vxtest::FreshFolder folder_;
};

const auto& Entry = vxtest::PackageEntryBytes;

std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    out.push_back(fs::relative(it->path(), folder).generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(Packages, RequirementsAreCollectedByCategoryOnceEach) {
  TestWorkspace t;
  MakeCircuit(t);
  RequirementLists lists;
  CollectRequirements(&lists, t.ws.parts, t.ws.partCount);
  ASSERT_EQ(lists[0].size(), 1u);
  EXPECT_EQ(lists[0][0].name, "box.shp");
  EXPECT_EQ(lists[0][0].size, 9);
  ASSERT_EQ(lists[2].size(), 1u);  // from inside the integrated circuit
  EXPECT_EQ(lists[2][0].size, 7);
  EXPECT_EQ(lists[4][0].name, "TAB.tbl");  // found ignoring case
  EXPECT_EQ(lists[10].size(), 1u);         // the missing sound is left out
  EXPECT_EQ(lists[15][0].name, "inner.cct");
  std::vector<std::string> lines;
  EXPECT_TRUE(ListRequirements(lists, &lines));
  EXPECT_EQ(lines[0], "---------- 1 2D Shape(s) ----------");
  EXPECT_EQ(lines[1], "box.shp");
  EXPECT_EQ(lines[2], "     9 bytes");
  EXPECT_EQ(lines[3], "");
  RequirementLists none;
  lines.clear();
  EXPECT_FALSE(ListRequirements(none, &lines));
  EXPECT_EQ(lines, std::vector<std::string>{"No other files are required."});
}

TEST_F(Packages, RoundTripRestoresEveryFileInItsFolder) {
  TestWorkspace t;
  MakeCircuit(t);
  RequirementLists lists;
  CollectRequirements(&lists, t.ws.parts, t.ws.partCount);
  const fs::path pkg = folder_.path() / "main.pkg";
  int total = 0;
  EXPECT_EQ(WritePackageFile(pkg, ic_test::CircuitPath("main.cct"), "main.cct", lists, &total), 6);
  EXPECT_EQ(total, 6);

  const std::vector<std::pair<fs::path, std::string>> files = {
      {ic_test::CircuitPath("main.cct"), ReadAll(ic_test::CircuitPath("main.cct"))},
      {ic_test::CircuitPath("inner.cct"), ReadAll(ic_test::CircuitPath("inner.cct"))},
      {In(FOLDER_SHAPES, "box.shp"), "box shape"},
      {In(FOLDER_SHAPES, "cube.sh3"), std::string("cube\0\x01\x02", 7)},
      {In(FOLDER_SOUNDS, "beep.wav"), "RIFF....WAVE"},
      {In(FOLDER_TABLES, "tab.tbl"), "1 0\n0 1\n"}};
  for (const auto& f : files) fs::remove(f.first);
  std::string circuit;
  xvt_test_clear_messages();
  EXPECT_EQ(ImportPackageFile(pkg, IMPORT_ALL, &circuit), 6);
  EXPECT_EQ(circuit, "main.cct");
  for (const auto& f : files) {
    if (f.first.filename() != "tab.tbl") {
      EXPECT_EQ(ReadAll(f.first), f.second) << f.first;
    }
  }
  // Restored under the name its part gives.
  EXPECT_EQ(ReadAll(In(FOLDER_TABLES, "TAB.tbl")), "1 0\n0 1\n");
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "");

  // All present now: skipping writes nothing, asking writes what is allowed.
  EXPECT_EQ(ImportPackageFile(pkg, IMPORT_SKIP_EXISTING, &circuit), 0);
  xvt_test_push_ask_button("Overwrite it");
  for (int k = 0; k < 5; ++k) xvt_test_push_ask_button("Skip it");
  EXPECT_EQ(ImportPackageFile(pkg, IMPORT_ASK, &circuit), 1);
}

// An Image Reader's picture is a required image under the name it is read
// by (its second text with the extension the reader adds), and the package
// brings it back into the start-up folder.
TEST_F(Packages, ImageReaderPicturesTravelInThePackage) {
  WriteAll(folder_.path() / "photo.jpg", "jpeg bytes");
  WriteAll(folder_.path() / "scan.JPG", "more jpeg");
  TestWorkspace t;
  const struct { const char* text2; } readers[] = {{"photo"}, {"scan.JPG"}, {"absent"}, {""}};
  for (const auto& r : readers) std::snprintf(t.Add(PartTypeSymbol(191), 10, 10).text2, PART_TEXT_SIZE, "%s", r.text2);
  ASSERT_TRUE(WriteCircuitFile(ic_test::CircuitPath("pictures.cct").c_str(), &t.ws));
  RequirementLists lists;
  CollectRequirements(&lists, t.ws.parts, t.ws.partCount);
  ASSERT_EQ(lists[1].size(), 2u);
  EXPECT_EQ(lists[1][0].name, "photo.jpg");
  EXPECT_EQ(lists[1][0].size, 10);
  EXPECT_EQ(lists[1][1].name, "scan.JPG");
  const fs::path pkg = folder_.path() / "pictures.pkg";
  int total = 0;
  EXPECT_EQ(WritePackageFile(pkg, ic_test::CircuitPath("pictures.cct"), "pictures.cct", lists, &total), 3);
  fs::remove(folder_.path() / "photo.jpg");
  fs::remove(folder_.path() / "scan.JPG");
  std::string circuit;
  EXPECT_EQ(ImportPackageFile(pkg, IMPORT_ALL, &circuit), 3);
  EXPECT_EQ(ReadAll(folder_.path() / "photo.jpg"), "jpeg bytes");
  EXPECT_EQ(ReadAll(folder_.path() / "scan.JPG"), "more jpeg");
}

// Every part that reads a file its circuit names has that file listed,
// packed and unpacked into the folder the part reads it from; a part that
// only writes its file (or reads nothing in its mode) has it left out. The
// circuits that icons and sequencers run bring the files of their own parts.
TEST_F(Packages, EveryFileAPartReadsTravelsInThePackage) {
  constexpr int kStartup = -1;
  const struct Case {
    const char* symbol;
    int choice;
    const char* name;   // name text
    const char* text2;  // second text
    int folder;         // where the file lies: a folder kind or the start-up folder
    const char* file;
    int category;       // -1: not required
    const char* inner;  // a sound the carried circuit's own part plays
  } cases[] = {
      {"ARRAYTABBEDREADER", 0, "Array Tabbed Reader", "table.txt", kStartup, "table.txt", 12, nullptr},
      {"DATA2ARRAY", 0, "log.txt", "", kStartup, "log.txt", 12, nullptr},
      {"FILEARRAYREADER", 0, "File Array Reader", "raw.bin", kStartup, "raw.bin", 13, nullptr},
      {"SOUNDREADER", 0, "Sound Reader ", "voice", kStartup, "voice.wav", 13, nullptr},
      {"FILEOPEN", 0, "read.bin", "", kStartup, "read.bin", 13, nullptr},
      {"FILEOPEN", 3, "both.bin", "", kStartup, "both.bin", 13, nullptr},
      {"FILEOPEN", 1, "written.bin", "", kStartup, "written.bin", -1, nullptr},
      {"FILEOPEN", 2, "appended.bin", "", kStartup, "appended.bin", -1, nullptr},
      {"FTPGET", 1, "host\tup/remote.txt\tput.txt", "me\tpw", kStartup, "put.txt", 13, nullptr},
      {"FTPGET", 0, "host\tdown/remote.txt\tgot.txt", "me\tpw", kStartup, "got.txt", -1, nullptr},
      {"ARRAYGRIDINPUT", 0, "grid.arr", "", FOLDER_FUNCGEN, "grid.arr", 8, nullptr},
      {"VEHICLE", 0, "car.cct", "", FOLDER_CIRCUITS, "car.cct", 15, "horn.wav"},
      {"ANALOGCARICON", 0, "truck.cct", "", FOLDER_CIRCUITS, "truck.cct", 15, "engine.wav"},
      {"TRAFFICICON", 0, "light.cct", "", FOLDER_CIRCUITS, "light.cct", 15, "chime.wav"},
      {"GATEICON", 0, "barrier.cct", "", FOLDER_CIRCUITS, "barrier.cct", 15, "bell.wav"},
      {"ARRAYSEQUENCER", 0, "steps.cct", "", FOLDER_CIRCUITS, "steps.cct", 14, "tick.wav"},
  };
  auto where = [&](int folder, const std::string& file) {
    return folder == kStartup ? folder_.path() / file : In(static_cast<FolderKind>(folder), file);
  };
  std::vector<std::pair<fs::path, std::string>> carried;
  TestWorkspace t;
  for (const Case& c : cases) {
    std::string bytes = std::string("bytes of ") + c.file;
    if (c.inner) {
      TestWorkspace inner;
      std::snprintf(inner.Add(PartTypeSymbol(67), 10, 10).name, PART_TEXT_SIZE, "%s", c.inner);
      ASSERT_TRUE(WriteCircuitFile(ic_test::CircuitPath(c.file).c_str(), &inner.ws));
      bytes = ReadAll(ic_test::CircuitPath(c.file));
      WriteAll(In(FOLDER_SOUNDS, c.inner), std::string("sound ") + c.inner);
      carried.emplace_back(In(FOLDER_SOUNDS, c.inner), std::string("sound ") + c.inner);
    }
    WriteAll(where(c.folder, c.file), bytes);
    if (c.category >= 0) carried.emplace_back(where(c.folder, c.file), bytes);
    Part& p = t.Add(c.symbol, 10, 10);
    ASSERT_EQ(p.type, PartTypeFromSymbol(c.symbol));
    p.choice = c.choice;
    std::snprintf(p.name, sizeof p.name, "%s", c.name);
    std::snprintf(p.text2, sizeof p.text2, "%s", c.text2);
    if (c.inner) {
      LoadAndPrimeSubcircuit(t.ws.parts, t.ws.partCount - 1);
      ASSERT_GT(t.ws.parts[t.ws.partCount - 1].interiorCount, 0) << c.symbol;
    }
  }
  ASSERT_TRUE(WriteCircuitFile(ic_test::CircuitPath("all.cct").c_str(), &t.ws));
  RequirementLists lists;
  CollectRequirements(&lists, t.ws.parts, t.ws.partCount);
  auto listed = [&](int category, const std::string& name) -> const RequiredFile* {
    for (const RequiredFile& r : lists[static_cast<size_t>(category)])
      if (r.name == name) return &r;
    return nullptr;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.symbol) + " " + c.file);
    if (c.category < 0) {
      for (int k = 0; k < PACKAGE_CATEGORY_COUNT; ++k) EXPECT_EQ(listed(k, c.file), nullptr) << k;
      continue;
    }
    const RequiredFile* r = listed(c.category, c.file);
    EXPECT_NE(r, nullptr);
    if (r) {
      EXPECT_EQ(r->size, static_cast<int32_t>(fs::file_size(where(c.folder, c.file))));
    }
    if (c.inner) {
      EXPECT_NE(listed(10, c.inner), nullptr) << c.inner;
    }
  }

  const fs::path pkg = folder_.path() / "all.pkg";
  int total = 0;
  const int packed = WritePackageFile(pkg, ic_test::CircuitPath("all.cct"), "all.cct", lists, &total);
  EXPECT_EQ(packed, static_cast<int>(carried.size()) + 1);
  EXPECT_EQ(total, packed);
  for (const auto& f : carried) fs::remove(f.first);
  std::string circuit;
  EXPECT_EQ(ImportPackageFile(pkg, IMPORT_SKIP_EXISTING, &circuit), static_cast<int>(carried.size()));
  for (const auto& f : carried) EXPECT_EQ(ReadAll(f.first), f.second) << f.first;
}

// An import replaces what the program holds of a function table, as a save
// from the editor does: a table it lacked joins the catalog in order, a
// table it held takes the imported points, and a refused file changes nothing.
TEST_F(Packages, ImportedFunctionTablesReplaceTheOnesInMemory) {
  WriteAll(In(FOLDER_FUNCGEN, "b.fun"), "2\n0 0\n1 1\nold\n");
  PointTablesForget();
  ASSERT_EQ(FindPointTable("c.fun"), nullptr);  // the catalog is loaded without it
  ASSERT_NE(FindPointTable("b.fun"), nullptr);
  const fs::path pkg = folder_.path() / "tables.pkg";
  WriteAll(pkg, Entry(5, "c.fun", "3\n0 5\n1 6\n2 7\nnew\n") + Entry(5, "b.fun", "2\n0 9\n1 8\nnewer\n") +
                    Entry(5, "a.fun", "not a table\n") + std::string(1, '!'));
  std::string circuit;
  EXPECT_EQ(ImportPackageFile(pkg, IMPORT_ALL, &circuit), 3);
  const PointTable* c = FindPointTable("c.fun");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->count, 3);
  EXPECT_EQ(c->output[2], 7.0);
  const PointTable* b = FindPointTable("b.fun");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->output[0], 9.0);
  EXPECT_STREQ(b->description, "newer\n");
  EXPECT_EQ(FindPointTable("a.fun"), nullptr);
  ASSERT_EQ(PointTableCount(), 2);
  EXPECT_STREQ(PointTableAt(0)->fileName, "b.fun");
  EXPECT_STREQ(PointTableAt(1)->fileName, "c.fun");
  PointTablesForget();
}

TEST_F(Packages, HostileEntriesAreRefusedAndTheRestIsWritten) {
  const std::string settingsBefore = ReadAll("userset.dat");
  const struct { uint8_t category; const char* name; } hostile[] = {
      {0, "/tmp/vx_evil_abs"},   {0, "../evil1"},       {4, "sub\\..\\..\\evil2"},
      {12, "userset.dat"},       {13, "USERSET.DAT"},   {12, "default.dat"},
      {1, "print.set"},          {0, "C:\\evil3"},      {99, "odd.bin"},
      {17, "odd2.bin"},          {22, ""}};
  std::string bytes;
  for (const auto& h : hostile) bytes += Entry(h.category, h.name, "EVIL");
  bytes += Entry(0, std::string("nul\0name", 8), "EVIL");
  bytes += Entry(10, "good.wav", "GOOD");
  bytes += Entry(15, "Sub\\deep.cct", "DEEP");
  bytes += Entry(22, "main.cct", "MAIN");
  bytes += '!';
  const fs::path pkg = folder_.path() / "bad.pkg";
  WriteAll(pkg, bytes);
  const std::vector<std::string> before = Listing(folder_.path());
  xvt_test_clear_messages();
  std::string circuit;
  EXPECT_EQ(ImportPackageFile(pkg, IMPORT_ALL, &circuit), 3);
  EXPECT_EQ(circuit, "main.cct");
  EXPECT_EQ(ReadAll(In(FOLDER_SOUNDS, "good.wav")), "GOOD");
  EXPECT_EQ(ReadAll(FolderPath(FOLDER_CIRCUITS) / "Sub" / "deep.cct"), "DEEP");
  EXPECT_EQ(ReadAll("userset.dat"), settingsBefore);
  EXPECT_FALSE(fs::exists("/tmp/vx_evil_abs"));
  EXPECT_FALSE(fs::exists(folder_.path().parent_path() / "evil1"));
  const std::string refused = xvt_test_last_message(XVT_MSG_ERROR);
  EXPECT_NE(refused.find("refused"), std::string::npos);
  EXPECT_NE(refused.find("settings file"), std::string::npos);
  std::vector<std::string> after = Listing(folder_.path());
  for (const std::string& name : after)
    EXPECT_TRUE(std::find(before.begin(), before.end(), name) != before.end() ||
                name == "Sounds/good.wav" || name == "Circuits/Sub" || name == "Circuits/Sub/deep.cct" ||
                name == "Circuits/main.cct")
        << name;
}

// Entries that land on one file, written however their names differ in
// letter case, separators or "." steps, are written once: the first one.
// Entries of one name in different folders are all written, and a file
// already there in other letter case is the one written over.
TEST_F(Packages, EntriesLandingOnOneFileAreWrittenOnce) {
  WriteAll(In(FOLDER_SOUNDS, "Beep.WAV"), "OLD");
  const struct { uint8_t category; const char* name; const char* data; bool written; } entries[] = {
      {10, "one.wav", "FIRST", true},         {10, "ONE.WAV", "SECOND", false},
      {15, "Sub\\x.cct", "A", true},         {15, "sub/./X.cct", "B", false},
      {12, "data.txt", "C", true},            {13, "Data.txt", "D", false},  // both in the start-up folder
      {0, "same.bin", "SHAPES", true},        {10, "same.bin", "SOUNDS", true},
      {10, "beep.wav", "NEW", true},          {10, "BEEP.Wav", "NEWER", false}};
  std::string bytes;
  for (const auto& e : entries) bytes += Entry(e.category, e.name, e.data);
  bytes += '!';
  std::vector<PackageEntry> index;
  std::string error;
  ASSERT_TRUE(ReadPackageIndex(bytes, &index, &error)) << error;
  ASSERT_EQ(index.size(), std::size(entries));
  for (size_t i = 0; i < index.size(); ++i)
    EXPECT_EQ(index[i].refusal, entries[i].written ? "" : "an earlier entry has the same name") << entries[i].name;

  const fs::path pkg = folder_.path() / "twice.pkg";
  WriteAll(pkg, bytes);
  std::string circuit;
  EXPECT_TRUE(index[8].exists);
  EXPECT_EQ(index[8].target.filename(), "Beep.WAV");
  EXPECT_EQ(ImportPackageFile(pkg, IMPORT_ALL, &circuit), 6);
  EXPECT_EQ(ReadAll(In(FOLDER_SOUNDS, "Beep.WAV")), "NEW");
  EXPECT_FALSE(fs::exists(In(FOLDER_SOUNDS, "beep.wav")));
  EXPECT_EQ(ReadAll(In(FOLDER_SOUNDS, "one.wav")), "FIRST");
  EXPECT_EQ(ReadAll(FolderPath(FOLDER_CIRCUITS) / "Sub" / "x.cct"), "A");
  EXPECT_EQ(ReadAll(folder_.path() / "data.txt"), "C");
  EXPECT_EQ(ReadAll(In(FOLDER_SHAPES, "same.bin")), "SHAPES");
  EXPECT_EQ(ReadAll(In(FOLDER_SOUNDS, "same.bin")), "SOUNDS");
  EXPECT_NE(xvt_test_last_message(XVT_MSG_ERROR).find("an earlier entry has the same name"), std::string::npos);
}

TEST_F(Packages, DamagedPackagesWriteNothing) {
  const std::string good = Entry(10, "one.wav", "DATA");
  std::string negativeName = good;
  negativeName[1] = negativeName[2] = negativeName[3] = negativeName[4] = '\xFF';
  std::string hugeData = Entry(10, "two.wav", "DATA");
  hugeData[1 + 4 + 7] = '\x40';  // data length 0x40 + ... runs past the end
  const struct { const char* what; std::string bytes; } cases[] = {
      {"empty", ""},
      {"no end mark", good},
      {"data cut short", good + Entry(10, "two.wav", "0123456789").substr(0, 20)},
      {"name length cut", good + std::string("\x0a\x03\x00", 3)},
      {"negative name length", negativeName + "!"},
      {"name too long", Entry(10, std::string(300, 'n'), "x") + "!"},
      {"data past the end", good + hugeData + "!"},
      {"bytes after the end", good + "!" + "junk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path pkg = folder_.path() / "damaged.pkg";
    WriteAll(pkg, c.bytes);
    const std::vector<std::string> before = Listing(folder_.path());
    xvt_test_clear_messages();
    std::string circuit = "x";
    EXPECT_EQ(ImportPackageFile(pkg, IMPORT_ALL, &circuit), -1);
    EXPECT_NE(xvt_test_last_message(XVT_MSG_ERROR).find("is damaged"), std::string::npos);
    EXPECT_EQ(Listing(folder_.path()), before);
    EXPECT_EQ(circuit, "");
  }
}

TEST_F(Packages, CopyIntoFoldersMakesTheCategoryFolders) {
  TestWorkspace t;
  MakeCircuit(t);
  RequirementLists lists;
  CollectRequirements(&lists, t.ws.parts, t.ws.partCount);
  const fs::path dest = folder_.path() / "dest";
  fs::create_directories(dest);
  int required = 0;
  EXPECT_EQ(CopyRequiredFilesTo(dest, true, ic_test::CircuitPath("main.cct"), lists, &required), 6);
  EXPECT_EQ(required, 6);
  EXPECT_EQ(Listing(dest), (std::vector<std::string>{"Circuits", "Circuits/inner.cct", "Circuits/main.cct",
                                                      "Shapes", "Shapes/box.shp", "Shapes/cube.sh3", "Sounds",
                                                      "Sounds/beep.wav", "Tables", "Tables/TAB.tbl"}));
}

// A required file named by a circuit is read beneath its folder, never
// through a link planted there.
TEST_F(Packages, RequiredFilesAreNotReadThroughAPlantedLink) {
  vxtest::PlantedLinks links(FolderPath(FOLDER_SOUNDS), "far.wav", "RIFF....WAVE", "direct.wav");
  struct Case {
    const char* name;
    bool read;
  } cases[] = {{"plain.wav", true}, {"linked/far.wav", false}, {"direct.wav", false}};
  for (const Case& c : cases) {
    FILE* f = OpenCategoryFile(10, c.name);
    EXPECT_EQ(f != nullptr, c.read) << c.name;
    if (f) std::fclose(f);
    EXPECT_EQ(RequiredFileSize(10, c.name), c.read ? 12 : 0) << c.name;
  }
}

}  // namespace
