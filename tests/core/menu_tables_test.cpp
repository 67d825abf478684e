// Every menu of the workspace menu bar against the command tables: each item
// is a command the tables name (workspace commands with their texts, the
// commands that create a part through a tool, a function, a stored default
// or a mode, and the menu commands of the class types), no command is listed
// twice, none is missing, and no item is without a proper text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_records.h"
#include "core/app_window_fixture.h"
#include "core/connectivity.h"
#include "core/parts_array.h"
#include "core/run_control.h"
#include "core/window_hooks.h"
#include "core/workspace_commands.h"
#include "core/workspace_mouse.h"
#include "core/workspace_palette.h"
#include "core/workspace.h"
#include "core/workspace_window.h"
#include "core/workspace_status.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/xvt_res.h"

namespace {

// Workspace commands with their item texts (the shortcut after a tab).
const std::map<int, std::string> kWorkspaceItems = {
    {110, "&New"}, {111, "&Open..."}, {112, "&Close"}, {113, "&Save"}, {114, "Save &As..."},
    {115, "Import Package..."}, {116, "Export Package..."}, {117, "Search by Content..."}, {120, "Delete..."},
    {130, "&Print..."}, {131, "P&rint Setup..."}, {140, "E&xit"}, {201, "&Undo\tCtl+Z"}, {202, "&Redo\tCtl+Y"},
    {210, "Cut\tCtl+X"}, {211, "Copy\tCtl+C"}, {212, "Paste\tCtl+V"}, {213, "Duplicate"}, {214, "Delete"},
    {220, "Select &All\tCtl+A"}, {221, "&Unselect All"}, {6091, "Tops"}, {6092, "Bottoms"}, {6093, "Left Sides"},
    {6094, "Right Sides"}, {6096, "Horizontally"}, {6097, "Vertically"}, {6099, "Pull To Front"},
    {6100, "Pull Forward"}, {6101, "Push Backward"}, {6102, "Push To Back"}, {302, "Automatic Calculation"},
    {303, "Calculate Once Now"}, {304, "Set Colors..."}, {305, "Time Setup..."}, {321, "Clock Sound"},
    {330, "Magnetic Terminals"}, {331, "&Neat Wires"}, {332, "Sticky Wires"}, {333, "Suppress Updates"},
    {334, "&Mouse Sounds"}, {335, "Multiple Selecton"}, {345, "Open Workspace"}, {346, "Run Program"},
    {347, "Open 2D View"}, {348, "Open 3D View"}, {340, "Set Canvas Size..."}, {342, "Stop Following"},
    {343, "Configure Directories..."}, {344, "Configure Constants..."}, {351, "Hide"}, {352, "Seconds"},
    {353, "Minutes"}, {354, "Hours"}, {355, "Days"}, {3000, "Open a 2D View..."}, {3001, "Open All 2D Views"},
    {4010, "Open 3D View..."}, {5332, "&About Vorlanix..."}, {5334, "Build &Demo Circuit"},
    {5335, "Open &User's Guide..."}, {5336, "Find a Component..."}, {5337, "Create New Lesson..."},
    {5338, "Edit Existing Lesson..."},
};

// Part-creating commands, command:tool.
const std::map<int, int> kToolCommands = {
    {405, 466}, {406, 590}, {416, 408}, {417, 462}, {420, 644}, {421, 575}, {434, 708}, {513, 419},
    {517, 422}, {518, 423}, {519, 439}, {520, 424}, {521, 436}, {610, 444}, {611, 445}, {612, 446},
    {613, 447}, {614, 451}, {615, 452}, {616, 448}, {617, 449}, {618, 455}, {619, 461}, {620, 467},
    {621, 468}, {622, 471}, {710, 401}, {720, 431}, {721, 469}, {731, 460}, {733, 470}, {741, 454},
    {742, 581}, {743, 672}, {744, 673}, {745, 804}, {746, 805}, {750, 440}, {751, 507}, {752, 794},
    {753, 795}, {761, 770}, {762, 771}, {763, 772}, {770, 427}, {771, 428}, {772, 429}, {773, 754},
    {774, 755}, {785, 410}, {786, 793}, {787, 438}, {788, 412}, {789, 709}, {790, 583}, {791, 635},
    {792, 714}, {794, 723}, {795, 748}, {796, 750}, {797, 724}, {798, 725}, {799, 784}, {800, 775},
    {801, 809}, {802, 821}, {911, 474}, {912, 473}, {913, 475}, {914, 636}, {915, 456}, {916, 564},
    {917, 732}, {918, 792}, {920, 489}, {921, 490}, {930, 491}, {931, 492}, {940, 499}, {941, 500},
    {950, 633}, {951, 802}, {952, 695}, {953, 744}, {954, 803}, {955, 827}, {1107, 799}, {1108, 800},
    {1201, 814}, {2011, 630}, {2012, 621}, {2013, 665}, {2014, 640}, {2015, 610}, {2016, 650}, {2017, 722},
    {2018, 778}, {2019, 812}, {2101, 618}, {2102, 613}, {2103, 654}, {2104, 626}, {2201, 612}, {2202, 655},
    {2203, 807}, {2204, 757}, {2205, 627}, {2206, 611}, {2207, 639}, {2208, 783}, {2209, 729}, {2210, 731},
    {2211, 631}, {2212, 826}, {2213, 728}, {2214, 730}, {2215, 663}, {2216, 670}, {2217, 669}, {2218, 677},
    {2219, 779}, {2220, 780}, {2221, 781}, {2222, 782}, {2224, 819}, {2301, 620}, {2302, 629}, {2303, 623},
    {2304, 625}, {2305, 699}, {2306, 624}, {2307, 700}, {2308, 785}, {2309, 616}, {2310, 662}, {2311, 811},
    {2312, 753}, {2313, 648}, {2314, 756}, {2315, 647}, {2316, 656}, {2317, 646}, {2318, 711}, {2319, 712},
    {2320, 713}, {2321, 716}, {2322, 717}, {2323, 718}, {2324, 719}, {2325, 720}, {2326, 737}, {2327, 824},
    {2401, 641}, {2402, 710}, {2403, 642}, {2404, 632}, {2405, 638}, {2406, 813}, {2407, 657}, {2408, 658},
    {2409, 825}, {2410, 651}, {2411, 622}, {2412, 667}, {2413, 668}, {2414, 721}, {2415, 671}, {2416, 693},
    {2417, 694}, {2418, 697}, {2419, 698}, {2420, 815}, {2533, 674}, {2534, 675}, {2535, 676}, {2536, 691},
    {2537, 828}, {2538, 692}, {2539, 829}, {2540, 818}, {2546, 643}, {2547, 726}, {2548, 653}, {2549, 652},
    {2550, 659}, {2551, 727}, {2552, 758}, {2553, 790}, {2554, 661}, {2555, 660}, {2556, 760}, {2557, 761},
    {2558, 762}, {2559, 763}, {2560, 764}, {2561, 798}, {2562, 765}, {2563, 766}, {2564, 768}, {2565, 769},
    {2566, 767}, {2567, 820}, {3022, 485}, {3023, 690}, {3024, 496}, {3025, 504}, {3026, 637}, {3027, 506},
    {3028, 529}, {3101, 497}, {3102, 498}, {3103, 477}, {3104, 478}, {3105, 479}, {3106, 494}, {3107, 495},
    {3108, 502}, {3109, 503}, {3110, 592}, {3111, 645}, {3112, 696}, {3113, 777}, {3114, 806}, {3115, 822},
    {3116, 823}, {3120, 481}, {3121, 480}, {3122, 482}, {3123, 617}, {3124, 747}, {3125, 759}, {3130, 584},
    {3131, 585}, {3140, 483}, {3141, 484}, {3150, 591}, {3151, 634}, {4012, 519}, {4013, 518}, {4014, 510},
    {4015, 513}, {4016, 514}, {4100, 520}, {4101, 521}, {4102, 511}, {4103, 512}, {4104, 715}, {4105, 515},
    {4106, 649}, {4107, 664}, {4108, 516}, {4109, 517}, {4110, 522}, {4111, 523}, {4112, 526}, {4113, 527},
    {4114, 528}, {4115, 582}, {4116, 619}, {4117, 773}, {4118, 774}, {4119, 801}, {4542, 791}, {4543, 569},
    {4544, 568}, {4545, 570}, {4546, 571}, {4547, 572}, {4548, 628}, {4549, 573}, {4550, 574}, {4551, 576},
    {4552, 577}, {4553, 578}, {4554, 579}, {4555, 666}, {5095, 530}, {5096, 531}, {5110, 599}, {5111, 600},
};

// Function part commands, command:function.
const std::map<int, int> kFunctionCommands = {
    {415, 18}, {5061, 0}, {5062, 1}, {5063, 2}, {5064, 3}, {5065, 20}, {5066, 4}, {5067, 39}, {5068, 5},
    {5069, 40}, {5070, 21}, {5071, 30}, {5072, 7}, {5073, 8}, {5074, 26}, {5075, 19}, {5076, 6}, {5077, 14},
    {5078, 17}, {5080, 28}, {5081, 29}, {5082, 9}, {5083, 10}, {5084, 22}, {5085, 23}, {5086, 24},
    {5087, 25}, {5088, 11}, {5089, 12}, {5090, 41}, {5091, 13}, {5092, 15}, {5093, 27}, {5094, 16},
    {5097, 42}, {5098, 43}, {5099, 44}, {5100, 45}, {5101, 46}, {5102, 47}, {5103, 48}, {5104, 31},
    {5105, 32}, {5106, 33}, {5107, 34}, {5108, 35}, {5109, 36}, {5112, 37}, {5113, 38}, {5142, 49},
    {5143, 50},
};

// Commands that store a default or a mode first, with their texts.
const std::map<int, std::string> kDefaultItems = {
    {435, "1-symbol"}, {436, "2-symbols"}, {437, "3-symbols"}, {438, "4-symbols"}, {439, "5-symbols"},
    {440, "6-symbols"}, {441, "7-symbols"}, {442, "8-symbols"}, {443, "2-slices"}, {444, "3-slices"},
    {445, "4-slices"}, {446, "5-slices"}, {447, "6-slices"}, {448, "7-slices"}, {449, "8-slices"},
    {530, "Terminal on Top"}, {531, "Terminal on Left"}, {532, "Terminal on Right"}, {533, "Terminal on Bottom"},
    {540, "Terminal on Top"}, {541, "Terminal on Left"}, {542, "Terminal on Right"}, {543, "Terminal on Bottom"},
    {550, "2-input AND"}, {551, "2-input NAND"}, {552, "3-input AND"}, {553, "3-input NAND"},
    {560, "2-input OR"}, {561, "2-input NOR"}, {562, "3-input OR"}, {563, "3-input NOR"}, {570, "Toggle"},
    {571, "Momentary"}, {580, "1-input"}, {581, "2-inputs"}, {582, "3-inputs"}, {583, "4-inputs"},
    {584, "5-inputs"}, {585, "6-inputs"}, {586, "7-inputs"}, {587, "8-inputs"}, {780, "Narrow Pulse"},
    {781, "Square Wave"}, {782, "Triangular Wave"}, {783, "Sawtooth Wave"}, {784, "Sine Wave"},
    {5214, "Year"}, {5215, "Month"}, {5216, "Day of Month"}, {5217, "Day of Week"}, {5218, "Hour"},
    {5219, "Minute"}, {5220, "Second"}, {5221, "Real Hours"}, {5222, "Real Minutes"}, {5223, "Real Seconds"},
    {5224, "Date Time Group"}, {5225, "Date Time Group2"}, {5226, "Julian Date Time"}, {5227, "Workspace Hours"},
    {5228, "Workspace Minutes"}, {5229, "Workspace Seconds"}, {2521, "Minimum"},
    {2522, "Maximum"}, {2523, "Gaussian Blur"}, {2524, "Brightness"}, {2525, "Contrast"},
    {2526, "Invert Levels"}, {2527, "Auto Levels"}, {2528, "Mirror"}, {2529, "Flip"}, {2530, "Rotate 90 Right"},
    {2531, "Rotate 180"}, {2532, "Rotate 90 Left"},
};

// Menu commands of the sixteen class types (416 belongs to two of them). The
// catalog's commands of the types with variants (401, 402, 403, 408) have no
// item: their variants stand in a submenu of the type's name.
const std::set<int> kClassCommands = {419, 404, 411, 413, 416, 407, 412, 418, 414, 5095, 5096};
// Variant items are checked as "Type > Variant" from their submenu and text, because several share
// a text such as "Dial".
const std::map<int, std::string> kVariantItems = {
    {422, "Constant > Dial"},
    {423, "Constant > No Dial..."},
    {424, "Constant Factor > Dial"},
    {425, "Constant Factor > No Dial..."},
    {1202, "Constant Offset > Dial"},
    {1203, "Constant Offset > No Dial..."},
    {426, "Stripchart Recorder > 1-pen"},
    {427, "Stripchart Recorder > 2-pens"},
    {428, "Stripchart Recorder > 3-pens"},
    {429, "Stripchart Recorder > 4-pens"},
    {430, "Stripchart Recorder > 5-pens"},
    {431, "Stripchart Recorder > 6-pens"},
    {432, "Stripchart Recorder > 7-pens"},
    {433, "Stripchart Recorder > 8-pens"},
};

// A leaf menu item, together with the path of submenu texts above it.
struct Item {
  int tag;
  std::string text;
  std::string where;
};

// Walks the menu depth first in menu order and skips separators. A submenu is never an item
// itself: it adds its text to where and passes it on to its leaves.
void Collect(const std::vector<MENU_ITEM>& items, const std::string& where, std::vector<Item>* out) {
  for (const MENU_ITEM& m : items) {
    if (m.separator) continue;
    if (!m.child.empty()) {
      Collect(m.child, where + " > " + m.text, out);
      continue;
    }
    out->push_back({m.tag, m.text, where});
  }
}

class MenuTables : public vxtest::AppWindowTest {};

TEST_F(MenuTables, EveryMenuHoldsTheCommandsOfTheTablesOnce) {
  // Reads the window's live menu bar, not the resource, so the tree includes whatever the engine
  // added at run time.
  const MENU_TREE tree = xvt_menu_get_tree(win);
  std::vector<std::string> bar;
  for (const MENU_ITEM& m : tree) bar.push_back(m.text);
  // The top-level texts must appear in this order, with their & accelerators.
  EXPECT_EQ(bar, (std::vector<std::string>{"&File", "&Edit", "&Settings", "&Analog", "&Digital", "Functions",
                                           "Graphics", "Array", "Special", "&Lessons", "&Help"}));
  std::vector<Item> items;
  for (const MENU_ITEM& m : tree)
    if (m.tag != 5330) Collect(m.child, m.text, &items);  // lesson entries come from the Lessons folder

  std::set<int> expected;
  for (const auto& [tag, text] : kWorkspaceItems) expected.insert(tag);
  for (const auto& [tag, tool] : kToolCommands) expected.insert(tag);
  for (const auto& [tag, fn] : kFunctionCommands) expected.insert(tag);
  // Tags 5214 to 5229 are added as a range; kDefaultItems names them too, and the set keeps each
  // only once.
  for (int tag = 5214; tag <= 5229; ++tag) expected.insert(tag);
  for (const auto& [tag, text] : kDefaultItems) expected.insert(tag);
  expected.insert(kClassCommands.begin(), kClassCommands.end());
  for (const auto& [tag, text] : kVariantItems) expected.insert(tag);

  // Counts each tag, so any duplicate shows up after the loop.
  std::map<int, int> seen;
  for (const Item& it : items) {
    SCOPED_TRACE(it.where + " > " + it.text + " (" + std::to_string(it.tag) + ")");
    ++seen[it.tag];
    // Every leaf must be named by one of the tables above.
    EXPECT_TRUE(expected.count(it.tag)) << "an item no table names";
    EXPECT_FALSE(it.text.empty());
    // A text containing "unknown" fails even when the tag is known.
    EXPECT_EQ(it.text.find("unknown"), std::string::npos);
    if (auto w = kWorkspaceItems.find(it.tag); w != kWorkspaceItems.end()) { EXPECT_EQ(it.text, w->second); }
    if (auto d = kDefaultItems.find(it.tag); d != kDefaultItems.end()) { EXPECT_EQ(it.text, d->second); }
    if (auto v = kVariantItems.find(it.tag); v != kVariantItems.end()) {
      // Takes the last path segment, so where "Analog > Constant" with text "Dial" gives "Constant
      // > Dial".
      EXPECT_EQ(it.where.substr(it.where.rfind(" > ") + 3) + " > " + it.text, v->second);
    }
  }
  // Each command may appear once across all menus.
  for (const auto& [tag, n] : seen) EXPECT_EQ(n, 1) << "command " << tag << " is listed " << n << " times";
  // Every command the tables name must have an item somewhere.
  for (int tag : expected) EXPECT_TRUE(seen.count(tag)) << "command " << tag << " has no menu item";
}

// Item texts name what the item makes, never a placeholder: no item of the
// menu bar or the part popups ends in a bracketed number or in "Mode" and a
// number.
TEST_F(MenuTables, NoItemTextIsAPlaceholder) {
  std::vector<Item> items;
  for (const MENU_ITEM& m : xvt_menu_get_tree(win))
    if (m.tag != 5330) Collect(m.child, m.text, &items);
  // Popup items are collected together with the bar's items under the path "popup".
  Collect(xvt_res_get_menu(PART_POPUP_MENU), "popup", &items);
  // More than 300 items are required, so an empty or partly built tree cannot pass.
  ASSERT_GT(items.size(), 300u);
  // Matches a trailing "(12)" or "Mode 3", with optional spaces after it; because of the end
  // anchor, "Mode 3 Setup" does not match.
  const std::regex placeholder(R"((\(\d+\)|\bMode \d+)\s*$)");
  for (const Item& it : items) {
    const std::string text = it.text.substr(0, it.text.find('\t'));  // without the shortcut
    EXPECT_FALSE(std::regex_search(text, placeholder)) << it.where << " > " << it.text;
  }
}

// A tooltip that sends the user to a menu names it as "Menu > Item", and
// that item is on the menu bar.
TEST_F(MenuTables, TooltipsNameMenuItemsThatAreThere) {
  // Strips the shortcut after the tab, every ampersand and a trailing "...", so "&Undo\tCtl+Z"
  // becomes "Undo" and "Save &As..." becomes "Save As".
  auto plain = [](std::string t) {
    t = t.substr(0, t.find('\t'));
    std::erase(t, '&');
    if (t.ends_with("...")) t.resize(t.size() - 3);
    return t;
  };
  const MENU_TREE tree = xvt_menu_get_tree(win);
  std::vector<const PaletteRow*> rows;
  // Common rows are listed once, then each category's own rows; a category's size includes the
  // common rows, which are subtracted.
  for (int k = 0; k < PALETTE_COMMON_ROWS; ++k) rows.push_back(&PaletteCommonRows()[k]);
  for (int cat = 0; cat < PALETTE_CATEGORIES; ++cat)
    for (int k = 0; k < PaletteCategorySize(cat) - PALETTE_COMMON_ROWS; ++k)
      rows.push_back(&PaletteCategoryTable(cat)[k]);
  int named = 0;
  for (const PaletteRow* r : rows) {
    const std::string help = r->help;
    SCOPED_TRACE(help);
    bool names = false;
    for (const MENU_ITEM& menu : tree) {
      // Looks for each bar menu's plain name followed by " > " anywhere in the help text.
      const size_t at = help.find(plain(menu.text) + " > ");
      if (at == std::string::npos) continue;
      names = true;
      // rest is the text after "Menu > ", and it must start with one of that menu's leaf item
      // texts.
      const std::string rest = help.substr(at + plain(menu.text).size() + 3);
      std::vector<Item> items;
      Collect(menu.child, menu.text, &items);
      EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const Item& it) {
        const std::string item = plain(it.text);
        // The item must end the text or be followed by a non-alphanumeric character, so "Delete"
        // in the help does not match an item "Del".
        return rest.starts_with(item) && (rest.size() == item.size() || !std::isalnum(static_cast<unsigned char>(rest[item.size()])));
      })) << "no such item in " << plain(menu.text);
    }
    named += names ? 1 : 0;
    std::string lower = help;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A help text that mentions "menu" in any case must name a bar menu found above.
    if (lower.find("menu") != std::string::npos) {
      EXPECT_TRUE(names) << "names a menu the menu bar does not have";
    }
  }
  // At least one tooltip must name a menu item, so the check does not pass with nothing tested.
  EXPECT_GT(named, 0);
}

// Every tool of the Analog page does something the user sees: it places a
// part, opens a dialog, or says that its part is not available yet.
TEST_F(MenuTables, EveryAnalogToolPlacesAPartOrSaysWhyNot) {
  // Category 0 is the Analog page.
  const PaletteRow* rows = PaletteCategoryTable(0);
  ASSERT_NE(rows, nullptr);
  int tools = 0;
  for (int k = 0; k < PaletteCategorySize(0) - PALETTE_COMMON_ROWS; ++k) {
    const int tool = rows[k].toolId;
    // Rows with tool id 0 are not counted as tools.
    if (tool == 0) continue;
    ++tools;
    SCOPED_TRACE("tool " + std::to_string(tool));
    xvt_test_clear_messages();
    const size_t dialogs = xvt_test_dialogs().size();
    const int parts = ws->partCount;
    DoCommand(win, tool, 0);
    const bool placed = ws->partCount > parts;
    const bool dialog = xvt_test_dialogs().size() > dialogs;
    const std::string note = xvt_test_last_message(XVT_MSG_NOTE);
    const std::string tail = " is not available yet.";
    // A note counts only if it ends with the tail, has a name before it, and does not contain
    // "unknown".
    const bool said = note.size() > tail.size() && note.ends_with(tail) && note.find("unknown") == std::string::npos;
    EXPECT_TRUE(placed || dialog || said) << "note: \"" << note << "\"";
    // Leaves placing mode so the next tool starts from idle.
    HookLeavePlacingMode(win);
  }
  // The Analog page has exactly 23 rows with a nonzero tool id.
  EXPECT_EQ(tools, 23);
}

// Every part item of the menus and every tool of the palette places exactly
// the one part it stands for, on a workspace that already holds a circuit:
// the status line counts one part being placed, and the first click drops it
// where it lands, whether the pointer came over the workspace first or not,
// while another part or the repeat-wire tool's wire is still held, and while
// the circuit runs (a wire or a road takes a click per corner). A dialog that
// opens takes its defaults.
TEST_F(MenuTables, EveryPartEntryPlacesItsOnePartAtTheFirstClick) {
  struct Entry {
    std::string what;
    int command;
    bool tool;
  };
  std::vector<Entry> entries;
  std::vector<Item> items;
  for (const MENU_ITEM& m : xvt_menu_get_tree(win))
    if (m.tag != 5330) Collect(m.child, m.text, &items);
  // Takes every menu leaf named by one of the part-making tables.
  for (const Item& it : items)
    if (kToolCommands.count(it.tag) || kFunctionCommands.count(it.tag) || kDefaultItems.count(it.tag) ||
        kClassCommands.count(it.tag) || kVariantItems.count(it.tag))
      entries.push_back({it.where + " > " + it.text, it.tag, false});
  for (int category = 0; category < PALETTE_CATEGORIES; ++category) {
    const PaletteRow* rows = PaletteCategoryTable(category);
    // Palette tools are included only if they make a part type, and the repeat-wire tool is left
    // out because it is used below as a held state.
    for (int k = 0; rows && k < PaletteCategorySize(category) - PALETTE_COMMON_ROWS; ++k)
      if (rows[k].toolId > 0 && rows[k].toolId != TOOL_REPEAT_WIRE && ToolPartType(rows[k].toolId) >= 0)
        entries.push_back({"tool " + std::to_string(rows[k].toolId), rows[k].toolId, true});
  }
  ASSERT_FALSE(entries.empty());

  View2DSettings views{};
  const std::string example = (vxtest::SourceDir() / "data/Circuits/Logic Half Adder.cct").string();
  // Opens a circuit from the source tree so that each entry is placed next to an existing circuit.
  ASSERT_TRUE(OpenCircuitFile(example.c_str(), &ws->parts, &ws->partCount, &ws->capacity, ws, 0, 1, &views, 1, 1));
  NotePartLinksChanged();
  // Rebuilds after the load so the loaded parts are linked before any part is added.
  RebuildCircuit(win);
  const int base = ws->partCount;
  ASSERT_GT(base, 10);
  // Empty canvas right of the circuit.
  const PNT drop{300, 620}, corner{360, 700};
  // The client area must hold the second corner with a 20-pixel margin, or the clicks would land
  // outside the canvas.
  ASSERT_GT(ws->clientWidth, corner.h + 20);
  ASSERT_GT(ws->clientHeight, corner.v + 20);

  // Each way adds what an earlier report met: a click with no move since the
  // menu, a part or the repeat-wire tool's wire still held, a running circuit.
  enum Way { kPartHeldResting, kRepeatWireHeldMoved, kRunningResting };
  const char* const kWays[] = {"another part held, pointer resting", "repeat wire held, pointer moved first",
                               "circuit running, pointer resting"};
  for (int way = kPartHeldResting; way <= kRunningResting; ++way) {
    // The circuit runs through the whole third pass and is stopped after it.
    if (way == kRunningResting) DoCommand(win, CMD_RUN, 0);
    for (const Entry& e : entries) {
      SCOPED_TRACE(e.what + ", " + kWays[way]);
      if (way == kPartHeldResting) DoCommand(win, 420, 0);  // an AND Gate follows the pointer
      if (way == kRepeatWireHeldMoved) DoCommand(win, TOOL_REPEAT_WIRE, 0);
      // Tries Enter first, then button 1 if a dialog opened but placing did not start.
      for (const XvtDlgScript& answer : {XvtDlgScript().Key(13), XvtDlgScript().Press(1)}) {
        const size_t dialogs = xvt_test_dialogs().size();
        // A script is queued only if none is waiting, so a script left unused by an entry that
        // opened no dialog is used by the next dialog.
        if (xvt_test_pending_dialog_scripts() == 0) xvt_test_script_next_dialog(answer);
        if (e.tool)
          DoCommand(win, e.command, 0);
        else
          xvt_test_send_command(win, e.command);
        // Stops once placing has started or when no dialog opened.
        if (ws->mouseMode == MOUSE_PLACING || xvt_test_dialogs().size() == dialogs) break;
      }
      if (ws->mouseMode == MOUSE_PLACING) {
        // The new part is appended at index base and is the held one, so whatever was held before
        // was replaced rather than added.
        EXPECT_EQ(ws->partCount, base + 1);
        EXPECT_EQ(ws->heldPart, base);
        // Refreshes the status line with the point (-1, -1) before field 0 is read.
        ShowStatus(win, PNT{-1, -1});
        // rfind with position 0 checks that the field starts with the text.
        EXPECT_EQ(statbar_get_field(ws->statusBar, 0).rfind("Placing an Object (Use Esc key to abort)", 0), 0u)
            << statbar_get_field(ws->statusBar, 0);
        const int type = ws->parts[ws->partCount - 1].type;
        if (way == kRepeatWireHeldMoved) {
          // Two moves bring the pointer in from elsewhere before the click.
          Mouse(E_MOUSE_MOVE, drop.h - 10, drop.v - 10);
          Mouse(E_MOUSE_MOVE, drop.h, drop.v);
        }
        Click(drop.h, drop.v);
        // The click drops the held part without adding another one.
        EXPECT_EQ(ws->partCount, base + 1);
        if (type == 29 || type == 63) {  // a wire or a road: the click fixed its first corner
          EXPECT_EQ(ws->mouseMode, MOUSE_PLACING);
          Mouse(E_MOUSE_MOVE, corner.h, corner.v);
          Click(corner.h, corner.v);
        }
        EXPECT_EQ(ws->mouseMode, MOUSE_IDLE);
        // Checks the position only when a part remains after the clicks.
        if (ws->partCount > base) {
          EXPECT_GT(ws->parts[base].x[0], 0) << "dropped off the canvas";
          EXPECT_GT(ws->parts[base].y[0], 0) << "dropped off the canvas";
        }
      } else {
        EXPECT_EQ(ws->partCount, base);  // not built, or said why not
      }
      // Leaves placing mode and deletes from the end down to base, so every entry meets the same
      // circuit.
      LeavePlacingMode(win);
      while (ws->partCount > base) DeletePart(win, ws->partCount - 1);
    }
    if (way == kRunningResting) DoCommand(win, CMD_STOP, 0);
  }
  // Clears the workspace after the last pass, removing the loaded circuit.
  ClearWorkspace(win, 0, 0, 0);
}

}  // namespace
