/*
 * Builds the workspace window's menu bar and part popup menus from tables of command ids, and
 * sends each chosen command to the code that carries it out. RegisterWorkspaceMenus registers the
 * menus that BuildMenuBar and BuildPopups produce, and PopupTree reads the popup resource back the
 * first time ShowPartPopup needs it. WorkspaceCommand tries its handlers in a fixed order: the
 * workspace commands, the popup commands, the items that store a family default before creating,
 * the PartItem tables, the class types, kClassCommands and finally the lesson entries. Many
 * actions are optional function pointers in WorkspaceServices or PartMenuHooks, and a null pointer
 * reports the feature as not available instead of acting.
 */
#include "core/workspace_menus.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "circuit/circuit_search.h"
#include "circuit/directories_dialog.h"
#include "circuit/circuit_commands.h"
#include "core/app.h"
#include "core/arrange.h"
#include "core/clipboard.h"
#include "core/part_dialog.h"
#include "core/print_workspace.h"
#include "core/undo.h"
#include "core/catalog.h"
#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/open_circuit.h"
#include "core/parts_array.h"
#include "core/run_control.h"
#include "core/window_hooks.h"
#include "core/wire.h"
#include "core/workspace.h"
#include "core/workspace_commands.h"
#include "core/workspace_draw.h"
#include "core/workspace_layout.h"
#include "core/workspace_mouse.h"
#include "core/workspace_palette.h"
#include "core/workspace_status.h"
#include "core/workspace_window.h"
#include "support/label_edit.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "toolkit/xvt.h"

namespace {

// One menu command that creates a part. The same tables give AddItems the item text and give
// PartItemCommand the action, so an item and what it does come from one entry. For a function
// entry, value goes to FunctionCreate; for a tool entry, it goes to DoCommand.
struct PartItem {
  int command;
  bool function;  // value is a function id (else a tool id)
  int value;
};

// Each group lists the part commands of one menu. A command can appear in more than one group. It
// then gets only one menu item, the first one built, because of Listed. AnyPartItem acts on the
// first group, in its own order, that names the command.
constexpr PartItem kGroup400[] = {
    {405, false, 466}, {406, false, 590}, {415, true, 18}, {416, false, 408}, {417, false, 462},
    {420, false, 644}, {421, false, 575}, {434, false, 708}, {1201, false, 814},
};
constexpr PartItem kGroup500[] = {
    {513, false, 419}, {517, false, 422}, {518, false, 423}, {519, false, 439}, {520, false, 424},
    {521, false, 436},
};
constexpr PartItem kGroup600[] = {
    {610, false, 444}, {611, false, 445}, {612, false, 446}, {613, false, 447}, {614, false, 451},
    {615, false, 452}, {616, false, 448}, {617, false, 449}, {618, false, 455}, {619, false, 461},
    {620, false, 467}, {621, false, 468}, {622, false, 471},
};
constexpr PartItem kGroup700[] = {
    {710, false, 401}, {720, false, 431}, {721, false, 469}, {731, false, 460}, {733, false, 470},
    {741, false, 454}, {742, false, 581}, {743, false, 672}, {744, false, 673}, {745, false, 804},
    {746, false, 805}, {750, false, 440}, {751, false, 507}, {752, false, 794}, {753, false, 795},
    {761, false, 770}, {762, false, 771}, {763, false, 772}, {770, false, 427}, {771, false, 428},
    {772, false, 429}, {773, false, 754}, {774, false, 755}, {785, false, 410}, {786, false, 793},
    {787, false, 438}, {788, false, 412}, {789, false, 709}, {790, false, 583}, {791, false, 635},
    {792, false, 714}, {794, false, 723}, {795, false, 748}, {796, false, 750}, {797, false, 724},
    {798, false, 725}, {799, false, 784}, {800, false, 775}, {801, false, 809}, {802, false, 821},
    {1107, false, 799}, {1108, false, 800},
};
constexpr PartItem kGroup722[] = {
    {5062, true, 1}, {5063, true, 2}, {5064, true, 3}, {5065, true, 20}, {5068, true, 5},
    {5076, true, 6}, {5077, true, 14}, {5078, true, 17}, {5091, true, 13}, {5094, true, 16},
};
constexpr PartItem kGroup723[] = {
    {5066, true, 4}, {5070, true, 21}, {5071, true, 30}, {5073, true, 8}, {5074, true, 26},
    {5075, true, 19}, {5080, true, 28}, {5081, true, 29}, {5084, true, 22}, {5085, true, 23},
    {5090, true, 41}, {5097, true, 42}, {5098, true, 43}, {5099, true, 44}, {5100, true, 45},
    {5101, true, 46}, {5102, true, 47}, {5103, true, 48}, {5112, true, 37}, {5113, true, 38},
};
constexpr PartItem kGroup724[] = {
    {5061, true, 0}, {5067, true, 39}, {5069, true, 40}, {5072, true, 7}, {5082, true, 9},
    {5083, true, 10}, {5086, true, 24}, {5087, true, 25}, {5088, true, 11}, {5089, true, 12},
    {5092, true, 15}, {5093, true, 27}, {5095, false, 530}, {5096, false, 531}, {5142, true, 49},
    {5143, true, 50},
};
constexpr PartItem kGroup725[] = {
    {5104, true, 31}, {5105, true, 32}, {5106, true, 33}, {5107, true, 34}, {5108, true, 35},
    {5109, true, 36}, {5110, false, 599}, {5111, false, 600},
};
constexpr PartItem kGroup900[] = {
    {911, false, 474}, {912, false, 473}, {913, false, 475}, {914, false, 636}, {915, false, 456},
    {916, false, 564}, {917, false, 732}, {918, false, 792}, {920, false, 489}, {921, false, 490},
    {930, false, 491}, {931, false, 492}, {940, false, 499}, {941, false, 500}, {950, false, 633},
    {951, false, 802}, {952, false, 695}, {953, false, 744}, {954, false, 803}, {955, false, 827},
};
constexpr PartItem kGroup2000[] = {
    {2011, false, 630}, {2012, false, 621}, {2013, false, 665}, {2014, false, 640},
    {2015, false, 610}, {2016, false, 650}, {2017, false, 722}, {2018, false, 778},
    {2019, false, 812}, {2101, false, 618}, {2102, false, 613}, {2103, false, 654},
    {2104, false, 626}, {2201, false, 612}, {2202, false, 655}, {2203, false, 807},
    {2204, false, 757}, {2205, false, 627}, {2206, false, 611}, {2207, false, 639},
    {2208, false, 783}, {2209, false, 729}, {2210, false, 731}, {2211, false, 631},
    {2212, false, 826}, {2213, false, 728}, {2214, false, 730}, {2215, false, 663},
    {2216, false, 670}, {2217, false, 669}, {2218, false, 677}, {2219, false, 779},
    {2220, false, 780}, {2221, false, 781}, {2222, false, 782}, {2224, false, 819},
    {2301, false, 620}, {2302, false, 629}, {2303, false, 623}, {2304, false, 625},
    {2305, false, 699}, {2306, false, 624}, {2307, false, 700}, {2308, false, 785},
    {2309, false, 616}, {2310, false, 662}, {2311, false, 811}, {2312, false, 753},
    {2313, false, 648}, {2314, false, 756}, {2315, false, 647}, {2316, false, 656},
    {2317, false, 646}, {2318, false, 711}, {2319, false, 712}, {2320, false, 713},
    {2321, false, 716}, {2322, false, 717}, {2323, false, 718}, {2324, false, 719},
    {2325, false, 720}, {2326, false, 737}, {2327, false, 824}, {2401, false, 641},
    {2402, false, 710}, {2403, false, 642}, {2404, false, 632}, {2405, false, 638},
    {2406, false, 813}, {2407, false, 657}, {2408, false, 658}, {2409, false, 825},
    {2410, false, 651}, {2411, false, 622}, {2412, false, 667}, {2413, false, 668},
    {2414, false, 721}, {2415, false, 671}, {2416, false, 693}, {2417, false, 694},
    {2418, false, 697}, {2419, false, 698}, {2420, false, 815}, {2533, false, 674},
    {2534, false, 675}, {2535, false, 676}, {2536, false, 691}, {2537, false, 828},
    {2538, false, 692}, {2539, false, 829}, {2540, false, 818}, {2546, false, 643},
    {2547, false, 726}, {2548, false, 653}, {2549, false, 652}, {2550, false, 659},
    {2551, false, 727}, {2552, false, 758}, {2553, false, 790}, {2554, false, 661},
    {2555, false, 660}, {2556, false, 760}, {2557, false, 761}, {2558, false, 762},
    {2559, false, 763}, {2560, false, 764}, {2561, false, 798}, {2562, false, 765},
    {2563, false, 766}, {2564, false, 768}, {2565, false, 769}, {2566, false, 767},
    {2567, false, 820},
};
constexpr PartItem kGroup4541[] = {
    {4542, false, 791}, {4543, false, 569}, {4544, false, 568}, {4545, false, 570},
    {4546, false, 571}, {4547, false, 572}, {4548, false, 628}, {4549, false, 573},
    {4550, false, 574}, {4551, false, 576}, {4552, false, 577}, {4553, false, 578},
    {4554, false, 579}, {4555, false, 666},
};
// Holds both the 2D parts (commands 3000–3999) and the 3D parts (4000–4499). BuildMenuBar splits
// them into two submenus by these ranges.
constexpr PartItem kGroup5341[] = {
    {3022, false, 485}, {3023, false, 690}, {3024, false, 496}, {3025, false, 504},
    {3026, false, 637}, {3027, false, 506}, {3028, false, 529}, {3101, false, 497},
    {3102, false, 498}, {3103, false, 477}, {3104, false, 478}, {3105, false, 479},
    {3106, false, 494}, {3107, false, 495}, {3108, false, 502}, {3109, false, 503},
    {3110, false, 592}, {3111, false, 645}, {3112, false, 696}, {3113, false, 777},
    {3114, false, 806}, {3115, false, 822}, {3116, false, 823}, {3120, false, 481},
    {3121, false, 480}, {3122, false, 482}, {3123, false, 617}, {3124, false, 747},
    {3125, false, 759}, {3130, false, 584}, {3131, false, 585}, {3140, false, 483},
    {3141, false, 484}, {3150, false, 591}, {3151, false, 634}, {4012, false, 519},
    {4013, false, 518}, {4014, false, 510}, {4015, false, 513}, {4016, false, 514},
    {4100, false, 520}, {4101, false, 521}, {4102, false, 511}, {4103, false, 512},
    {4104, false, 715}, {4105, false, 515}, {4106, false, 649}, {4107, false, 664},
    {4108, false, 516}, {4109, false, 517}, {4110, false, 522}, {4111, false, 523},
    {4112, false, 526}, {4113, false, 527}, {4114, false, 528}, {4115, false, 582},
    {4116, false, 619}, {4117, false, 773}, {4118, false, 774}, {4119, false, 801},
};

using xres::Menu;

// Texts made at registration live as long as the program.
std::deque<std::string>& Texts() {
  // The deque is heap-allocated and never freed, so it outlives static destruction. A deque does
  // not move its elements on push_back, so c_str pointers handed out earlier stay valid while more
  // texts are added.
  static auto* texts = new std::deque<std::string>();
  return *texts;
}
// Stores a copy of s and returns a pointer that stays valid for the whole run. Used for texts
// built in a local buffer, such as those in NumberedItems.
const char* Keep(std::string s) {
  Texts().push_back(std::move(s));
  return Texts().back().c_str();
}

// Item text for a tool is the catalog name found by the tool's part type and a choice index, or
// the type's name when there is no catalog row. Two tool ranges carry a choice: tool 680 gives
// choice 2, and tool 685 also gives choice 2. Every other tool uses choice -1.
const char* ToolItemText(int tool) {
  const int type = ToolPartType(tool);
  int choice = -1;
  if (tool >= 678 && tool <= 682) choice = tool - 678;
  if (tool >= 683 && tool <= 689) choice = tool - 683;
  const int row = CatalogRowOf(type, choice);
  return row >= 0 ? ComponentCatalog[row].name : ToolTypeName(type);
}

// The types that register a class record, with their buttons and menu
// commands (the position in the list is the variant), also while a type is
// not built yet: its items then say so.
struct ClassCommands {
  // The part type that CatalogRowOf looks up. AddClassItems skips the entry when the type has no
  // catalog row.
  int type;
  // Tool passed to DoCommand by WorkspaceCommand when the type has no class record. The position
  // of the matched command in commands is passed as the variant.
  int button;
  int menu;  // the menu that lists them (the catalog rows of class types name none)
  // commands[k] is the command for variant k. The list ends at the first zero, because unlisted
  // trailing entries are zero-initialized.
  int commands[9];
  // Types with variants list them in a submenu (the first command is the
  // catalog's and has no item): its id, title and item texts.
  int submenu = 0;
  const char* submenuText = nullptr;
  const char* const* variants = nullptr;
};
// variants[k - 1] labels commands[k]. For type 22, command 422 is "Dial" and 423 is "No Dial...".
constexpr const char* kDialVariants[] = {"Dial", "No Dial..."};
constexpr const char* kPenVariants[] = {"1-pen",  "2-pens", "3-pens", "4-pens",
                                        "5-pens", "6-pens", "7-pens", "8-pens"};
// Entries with a submenu list commands 1 and up inside it; their first command gets no item. Type
// 31, for example, yields items 426–433 labelled "1-pen" to "8-pens". Entries whose menu is 0 are
// never added by AddClassItems, because it is only called for group 400.
constexpr ClassCommands kClassCommands[] = {
    {14, 501, 400, {419}},
    {22, 403, 400, {401, 422, 423}, 1210, "Constant", kDialVariants},
    {23, 404, 400, {402, 424, 425}, 1211, "Constant Factor", kDialVariants},
    {24, 405, 400, {404}},
    {25, 406, 400, {411}},
    {26, 407, 400, {413}},
    {27, 408, 400, {416}},
    {28, 409, 400, {407}},
    {31, 411, 400, {408, 426, 427, 428, 429, 430, 431, 432, 433}, 1213, "Stripchart Recorder", kPenVariants},
    {52, 437, 400, {412}},
    {71, 459, 400, {418}},
    {82, 472, 400, {414}},
    {113, 530, 0, {5095}},  // listed under More Math with its tool
    {114, 531, 0, {5096}},
    {137, 589, 400, {403, 1202, 1203}, 1212, "Constant Offset", kDialVariants},
    {328, 809, 0, {416}},
};

// An item per command: a command that two tables name is listed once.
bool Listed(const std::vector<Menu>& m, int tag) {
  // Only plain items (op == 0) are compared, so a popup or separator that shares the tag does not
  // count as a listing. The scan covers everything built so far, including earlier menus.
  for (const Menu& i : m)
    if (i.op == 0 && i.tag == tag) return true;
  return false;
}

// Function names come from the catalog rows of type 33, with the function id as the choice.
// "Function" is used when no row matches.
const char* FunctionItemText(int id) {
  const int row = CatalogRowOf(33, id);
  return row >= 0 ? ComponentCatalog[row].name : "Function";
}

// Appends an item for each command in [from, to] that is not already in m. The default upper bound
// of 1 << 30 means there is no limit. The order of the table is the order of the menu.
template <size_t N>
void AddItems(std::vector<Menu>& m, const PartItem (&items)[N], int from = 0, int to = 1 << 30) {
  for (const PartItem& it : items) {
    if (it.command < from || it.command > to || Listed(m, it.command)) continue;
    m.push_back(xres::Item(it.command, it.function ? FunctionItemText(it.value) : ToolItemText(it.value)));
  }
}

// The menu items of the class types, under their catalog group.
void AddClassItems(std::vector<Menu>& m, int group) {
  for (const ClassCommands& c : kClassCommands) {
    const int row = CatalogRowOf(c.type, -1);
    if (row < 0 || c.menu != group) continue;
    if (c.variants) {
      m.push_back(xres::Popup(c.submenu, c.submenuText));
      for (int k = 1; k < 9 && c.commands[k]; ++k) m.push_back(xres::Item(c.commands[k], c.variants[k - 1]));
      m.push_back(xres::PopupEnd());
      continue;
    }
    if (!Listed(m, c.commands[0])) m.push_back(xres::Item(c.commands[0], ComponentCatalog[row].name));
  }
}

// Wraps the given items between Popup and PopupEnd. tag is the submenu's own id.
void Sub(std::vector<Menu>& m, int tag, const char* text, std::initializer_list<Menu> items) {
  m.push_back(xres::Popup(tag, text));
  for (const Menu& i : items) m.push_back(i);
  m.push_back(xres::PopupEnd());
}

// Creates items first to first+count-1, numbered from start. The singular format is used only when
// the number is 1. With first 435, count 8 and start 1, the items are 435 "1-symbol", 436
// "2-symbols" and so on up to 442 "8-symbols". The 40-byte buffer is copied by Keep before the
// next pass reuses it.
void NumberedItems(std::vector<Menu>& m, int first, int count, const char* one, const char* many, int start) {
  for (int k = 0; k < count; ++k) {
    char text[40];
    std::snprintf(text, sizeof text, k + start == 1 ? one : many, k + start);
    m.push_back(xres::Item(first + k, Keep(text)));
  }
}

// The menu is a flat vector in which each Popup opens a level and the next unmatched PopupEnd
// closes it. A missing PopupEnd would nest every later menu inside the one left open. Build order
// also decides which group keeps a command that two groups share.
std::vector<Menu> BuildMenuBar() {
  using namespace xres;
  std::vector<Menu> m;
  Sub(m, 100, "&File",
      {Item(110, "&New"), Item(111, "&Open..."), Item(112, "&Close"), Item(113, "&Save"),
       Item(114, "Save &As..."), Separator(), Item(115, "Import Package..."), Item(116, "Export Package..."),
       Item(117, "Search by Content..."), Item(120, "Delete..."), Separator(), Item(130, "&Print..."),
       Item(131, "P&rint Setup..."), Separator(), Item(140, "E&xit")});
  // Opened by hand rather than with Sub, because the Align, Distribute and Arrange submenus must
  // nest inside Edit before its PopupEnd.
  m.push_back(Popup(200, "&Edit"));
  for (Menu i : {Item(201, "&Undo\tCtl+Z"), Item(202, "&Redo\tCtl+Y"), Separator(), Item(210, "Cut\tCtl+X"),
                 Item(211, "Copy\tCtl+C"), Item(212, "Paste\tCtl+V"), Item(213, "Duplicate"), Item(214, "Delete"),
                 Separator(), Item(220, "Select &All\tCtl+A"), Item(221, "&Unselect All"), Separator()})
    m.push_back(i);
  Sub(m, 6090, "Align", {Item(6091, "Tops"), Item(6092, "Bottoms"), Item(6093, "Left Sides"), Item(6094, "Right Sides")});
  Sub(m, 6095, "Distribute", {Item(6096, "Horizontally"), Item(6097, "Vertically")});
  Sub(m, 6098, "Arrange",
      {Item(6099, "Pull To Front"), Item(6100, "Pull Forward"), Item(6101, "Push Backward"), Item(6102, "Push To Back")});
  m.push_back(PopupEnd());
  m.push_back(Popup(300, "&Settings"));
  for (Menu i : {Item(302, "Automatic Calculation").Checkable(), Item(303, "Calculate Once Now"),
                 Item(304, "Set Colors..."), Item(305, "Time Setup...")})
    m.push_back(i);
  Sub(m, 350, "Clock Units",
      {Item(351, "Hide").Checkable(), Item(352, "Seconds").Checkable(), Item(353, "Minutes").Checkable(),
       Item(354, "Hours").Checkable(), Item(355, "Days").Checkable()});
  for (Menu i : {Item(321, "Clock Sound").Checkable(), Separator(), Item(330, "Magnetic Terminals").Checkable(),
                 Item(331, "&Neat Wires").Checkable(), Item(332, "Sticky Wires").Checkable(),
                 Item(333, "Suppress Updates").Checkable(), Item(334, "&Mouse Sounds").Checkable(),
                 Item(335, "Multiple Selecton").Checkable(), Separator()})
    m.push_back(i);
  Sub(m, 349, "When This File Opens",
      {Item(345, "Open Workspace").Checkable(), Item(346, "Run Program").Checkable(),
       Item(347, "Open 2D View").Checkable(), Item(348, "Open 3D View").Checkable()});
  for (Menu i : {Separator(), Item(340, "Set Canvas Size..."), Item(342, "Stop Following"),
                 Item(343, "Configure Directories..."), Item(344, "Configure Constants...")})
    m.push_back(i);
  m.push_back(PopupEnd());

  // Class items come first, then the kGroup400 items, then the two chart submenus. The last
  // PopupEnd closes Analog itself.
  m.push_back(Popup(400, "&Analog"));
  AddClassItems(m, 400);
  AddItems(m, kGroup400);
  m.push_back(Popup(450, "Scatter Chart"));
  NumberedItems(m, 435, 8, "%d-symbol", "%d-symbols", 1);
  m.push_back(PopupEnd());
  m.push_back(Popup(451, "Pie Chart"));
  NumberedItems(m, 443, 7, "%d-slices", "%d-slices", 2);
  m.push_back(PopupEnd());
  m.push_back(PopupEnd());

  m.push_back(Popup(500, "&Digital"));
  AddItems(m, kGroup500);
  // DefaultThenCreate maps the item index through kSide = {0, 1, 3, 2}. "Terminal on Right" (index
  // 2) therefore stores 3, and "Terminal on Bottom" (index 3) stores 2.
  static const char* const kSides[] = {"Terminal on Top", "Terminal on Left", "Terminal on Right", "Terminal on Bottom"};
  m.push_back(Popup(529, "True"));
  for (int k = 0; k < 4; ++k) m.push_back(Item(530 + k, kSides[k]));
  m.push_back(PopupEnd());
  m.push_back(Popup(539, "False"));
  for (int k = 0; k < 4; ++k) m.push_back(Item(540 + k, kSides[k]));
  m.push_back(PopupEnd());
  Sub(m, 549, "AND Gate",
      {Item(550, "2-input AND"), Item(551, "2-input NAND"), Item(552, "3-input AND"), Item(553, "3-input NAND")});
  Sub(m, 559, "OR Gate",
      {Item(560, "2-input OR"), Item(561, "2-input NOR"), Item(562, "3-input OR"), Item(563, "3-input NOR")});
  Sub(m, 569, "Switch", {Item(570, "Toggle"), Item(571, "Momentary")});
  m.push_back(Popup(579, "Logic Analyzer"));
  NumberedItems(m, 580, 8, "%d-input", "%d-inputs", 1);
  m.push_back(PopupEnd());
  m.push_back(PopupEnd());

  // The four submenu ids 722–725 are the same numbers as the names of the groups they list.
  m.push_back(Popup(5340, "Functions"));
  m.push_back(Popup(722, "Trigonometry"));
  AddItems(m, kGroup722);
  m.push_back(PopupEnd());
  m.push_back(Popup(723, "Comparison"));
  AddItems(m, kGroup723);
  m.push_back(PopupEnd());
  m.push_back(Popup(724, "More Math"));
  AddItems(m, kGroup724);
  m.push_back(PopupEnd());
  m.push_back(Popup(725, "Bitwise Functions"));
  AddItems(m, kGroup725);
  m.push_back(PopupEnd());
  m.push_back(PopupEnd());

  m.push_back(Popup(5341, "Graphics"));
  for (Menu i : {Item(3000, "Open a 2D View..."), Item(3001, "Open All 2D Views"), Item(4010, "Open 3D View..."),
                 Separator()})
    m.push_back(i);
  m.push_back(Popup(3020, "2D Parts"));
  AddItems(m, kGroup5341, 3000, 3999);
  m.push_back(PopupEnd());
  m.push_back(Popup(4011, "3D Parts"));
  AddItems(m, kGroup5341, 4000, 4499);
  m.push_back(PopupEnd());
  m.push_back(Popup(4541, "Astronomy"));
  AddItems(m, kGroup4541);
  m.push_back(PopupEnd());
  m.push_back(PopupEnd());

  m.push_back(Popup(2000, "Array"));
  // Each Array submenu takes the kGroup2000 commands in its from–to range. "Creation" therefore
  // gets 2011–2019, and "Images and Files" gets 2533–2567.
  static constexpr struct {
    int tag, from, to;
    const char* text;
  } kArrayMenus[] = {{2010, 2000, 2099, "Creation"},   {2100, 2100, 2199, "Display"},
                     {2200, 2200, 2299, "Information"}, {2300, 2300, 2399, "Functions 1"},
                     {2400, 2400, 2499, "Functions 2"}, {2500, 2500, 2599, "Images and Files"}};
  for (const auto& a : kArrayMenus) {
    m.push_back(Popup(a.tag, a.text));
    // Only the images submenu starts with fixed items, 2521–2532, followed by a separator. These
    // ids are not in kGroup2000, so PartItemCommand never handles them.
    if (a.tag == 2500) {
      static const char* const kFilters[] = {"Minimum", "Maximum", "Gaussian Blur", "Brightness", "Contrast"};
      static const char* const kInverts[] = {"Invert Levels", "Auto Levels", "Mirror", "Flip",
                                             "Rotate 90 Right", "Rotate 180", "Rotate 90 Left"};
      for (int k = 0; k < 5; ++k) m.push_back(Item(2521 + k, kFilters[k]));
      for (int k = 0; k < 7; ++k) m.push_back(Item(2526 + k, kInverts[k]));
      m.push_back(Separator());
    }
    AddItems(m, kGroup2000, a.from, a.to);
    m.push_back(PopupEnd());
  }
  m.push_back(PopupEnd());

  m.push_back(Popup(700, "Special"));
  AddItems(m, kGroup700);
  Sub(m, 779, "Pulse Generator",
      {Item(780, "Narrow Pulse"), Item(781, "Square Wave"), Item(782, "Triangular Wave"), Item(783, "Sawtooth Wave"),
       Item(784, "Sine Wave")});
  // Sixteen texts for items 5214 to 5229, in this order.
  static const char* const kDateTimes[] = {
      "Year",         "Month",        "Day of Month",    "Day of Week",      "Hour",
      "Minute",       "Second",       "Real Hours",      "Real Minutes",     "Real Seconds",
      "Date Time Group", "Date Time Group2", "Julian Date Time", "Workspace Hours", "Workspace Minutes",
      "Workspace Seconds"};
  m.push_back(Popup(5210, "Date Time"));
  for (int k = 0; k < 16; ++k) m.push_back(Item(5214 + k, kDateTimes[k]));
  m.push_back(PopupEnd());
  m.push_back(Popup(600, "Simulation"));
  AddItems(m, kGroup600);
  m.push_back(PopupEnd());
  m.push_back(Popup(900, "Communication"));
  AddItems(m, kGroup900);
  m.push_back(PopupEnd());
  m.push_back(PopupEnd());

  // A top-level item, not a popup, so it takes no PopupEnd.
  m.push_back(Item(5330, "&Lessons"));
  Sub(m, 5331, "&Help",
      {Item(5332, "&About Vorlanix..."), Item(5334, "Build &Demo Circuit"), Item(5335, "Open &User's Guide..."),
       Item(5336, "Find a Component..."), Item(5337, "Create New Lesson..."), Item(5338, "Edit Existing Lesson...")});
  return m;
}

// Seven top-level submenus: Part, Wire, Background, Car, IC, Icon and Table. ShowPartPopup picks
// an entry of the tree read back from these menus by index, so this order is the order that its
// callers' indexes refer to.
std::vector<Menu> BuildPopups() {
  using namespace xres;
  std::vector<Menu> m;
  Sub(m, 6020, "Part",
      {Item(6021, "Dialog..."), Item(6022, "Duplicate"), Item(6023, "Description..."), Item(6024, "Edit Comment..."),
       Item(6025, "Delete")});
  Sub(m, 6030, "Wire",
      {Item(6031, "Dialog..."), Item(6032, "Duplicate"), Item(6033, "Edit Comment..."), Item(6034, "Straighten"),
       Item(6035, "Split"), Item(6036, "Delete")});
  Sub(m, 6040, "Background",
      {Item(6041, "Stop (F3)"), Item(6042, "Run (F4)"), Item(6043, "Pause/Continue (F5)"), Item(6044, "Step (F6)"),
       Item(6045, "Reset (F2)"), Item(6046, "Stop following")});
  Sub(m, 6050, "Car",
      {Item(6051, "Dialog..."), Item(6052, "Duplicate"), Item(6053, "Edit Comment..."), Item(6054, "Description..."),
       Item(6055, "View Internal"), Item(6056, "Delete"), Item(6057, "Follow this car"), Item(6058, "Stop following")});
  Sub(m, 6060, "IC",
      {Item(6061, "Dialog..."), Item(6062, "Duplicate"), Item(6063, "Edit Comment..."), Item(6064, "Description..."),
       Item(6065, "View Internal"), Item(6066, "Delete")});
  Sub(m, 6070, "Icon",
      {Item(6071, "Dialog..."), Item(6072, "Duplicate"), Item(6073, "Edit Comment..."), Item(6074, "Description..."),
       Item(6075, "View Internal"), Item(6076, "Delete")});
  Sub(m, 6080, "Table",
      {Item(6081, "Dialog..."), Item(6082, "Duplicate"), Item(6083, "Edit Comment..."), Item(6084, "Description..."),
       Item(6085, "View Internal"), Item(6086, "Delete")});
  return m;
}

// Read lazily on first use. While the resource yields an empty tree, the next call tries again,
// because an empty tree is what triggers the read.
const MENU_TREE& PopupTree() {
  static auto* tree = new MENU_TREE();
  if (tree->empty()) *tree = xvt_res_get_menu(PART_POPUP_MENU);
  return *tree;
}

Workspace* Ws(WINDOW win) { return WorkspaceOfWindow(win); }

void NotYet(const char* what) { NoteNotAvailable(what); }

// Any nonzero flag becomes 0 and 0 becomes 1. The menu check mark and the saved setting under key
// follow the new value.
void Toggle(WINDOW win, int tag, uint16_t& flag, const char* key) {
  flag = flag ? 0 : 1;
  xvt_menu_set_item_checked(win, tag, flag != 0);
  SettingsSetInt(key, flag);
}

// These options belong to the circuit, not the program settings. Instead of saving a setting, the
// workspace is marked modified, so the change is saved with the file.
void ToggleOpenOption(WINDOW win, int tag, uint16_t& flag) {
  flag = flag ? 0 : 1;
  xvt_menu_set_item_checked(win, tag, flag != 0);
  SetWorkspaceModified(win, 1, 0);
}

// Placing mode ends first. An undo step is recorded only when something is selected. Redraw and
// the modified mark happen only when DeleteSelectedParts reports a deletion.
void DeleteSelection(WINDOW win) {
  LeavePlacingMode(win);
  // Undo brings the parts back; a Delete with nothing selected is no edit.
  if (CountSelectedParts(win) > 0) RecordUndo(win);
  if (DeleteSelectedParts(win)) {
    RedrawWorkspace(win, true, nullptr);
    SetWorkspaceModified(win, 1, 1);
  }
}

// Runs an optional service, or notes it as not available when the pointer is null. The result says
// whether it ran.
bool Call(void (*f)(WINDOW), WINDOW win, const char* what) {
  if (!f) {
    NotYet(what);
    return false;
  }
  f(win);
  return true;
}

// Types whose name text carries their working data.
bool CommentIsData(int type) {
  switch (type) {
    case 47: case 246: case 69: case 116: case 48: case 72: case 97: case 98: case 170: case 190:
    case 67: case 252: case 243: case 180: return true;
    default: return false;
  }
}

// popupPart indexes parts. A negative value, or an index at or past partCount, means there is no
// popup part to act on.
bool PopupPartValid(const Workspace& ws) { return ws.popupPart >= 0 && ws.popupPart < ws.partCount; }

// When the clicked part is selected, the whole selection is deleted through DeleteSelection, which
// records its own undo. Otherwise only the clicked part goes.
void PopupDelete(WINDOW win, Workspace& ws) {
  if (!PopupPartValid(ws)) return;
  if (ws.parts[ws.popupPart].selected) {
    DeleteSelection(win);
    return;
  }
  RecordUndo(win);
  DeletePart(win, ws.popupPart);
  RedrawWorkspace(win, true, nullptr);
  SetWorkspaceModified(win, 1, 1);
}

// The undo step is recorded before the dialog, because RunCommentDialog edits p.name in place, up
// to PART_TEXT_SIZE. A cancelled dialog drops the recorded step, so no empty undo remains.
void PopupComment(WINDOW win, Workspace& ws) {
  if (!PopupPartValid(ws)) return;
  Part& p = ws.parts[ws.popupPart];
  if (CommentIsData(p.type)) {
    xvt_dm_post_note("This part uses the comment field and changing it will interfere with its function.");
    return;
  }
  RecordUndo(win);
  if (RunCommentDialog("Enter a Comment", p.name, PART_TEXT_SIZE)) {
    RedrawWorkspace(win, true, nullptr);
    SetWorkspaceModified(win, 1, 1);
  } else {
    CancelUndoRecord(win);
  }
}

// For a selected wire, every selected part is straightened. The |= makes each WireStraighten call
// run, with no short-circuit. When nothing changed, the undo record is cancelled and there is no
// sound or redraw.
void PopupStraighten(WINDOW win, Workspace& ws) {
  if (!PopupPartValid(ws)) return;
  bool changed = false;
  RecordUndo(win);
  if (ws.parts[ws.popupPart].selected) {
    for (int i = 0; i < ws.partCount; ++i)
      if (ws.parts[i].selected) changed |= WireStraighten(win, i);
  } else {
    changed = WireStraighten(win, ws.popupPart);
  }
  if (!changed) {
    CancelUndoRecord(win);
    return;
  }
  PlayMouseSound(win, "Straighten.wav");
  RedrawWorkspace(win, true, nullptr);
  SetWorkspaceModified(win, 1, 1);
}

// If WireSplit fails, the undo record is dropped. On success, placing mode ends and the placing
// buttons are unhighlighted after the redraw.
void PopupSplit(WINDOW win, Workspace& ws) {
  if (!PopupPartValid(ws)) return;
  RecordUndo(win);
  if (!WireSplit(win, ws.popupPart)) {
    CancelUndoRecord(win);
    return;
  }
  PlayMouseSound(win, "Straighten.wav");
  LeavePlacingMode(win);
  RedrawWorkspace(win, true, nullptr);
  SetWorkspaceModified(win, 1, 1);
  HighlightPlacingButtons(win, 0);
}

// Items that store a family default, then create the part.
bool DefaultThenCreate(WINDOW win, int tag) {
  PartMenuHooks& h = PartMenuHooksGet();
  // fn is only tested for null; apply calls through the same hook. A missing hook still returns
  // true, so the tag is consumed and no later handler sees it.
  auto run = [&](auto fn, auto apply, int tool, const char* what) {
    if (!fn) {
      NotYet(what);
      return true;
    }
    apply();
    DoCommand(win, tool, 0);
    return true;
  };
  if (tag >= 435 && tag <= 442)
    return run(h.ScatterChartSetSymbols, [&] { h.ScatterChartSetSymbols(tag - 434); }, 457, "Scatter Chart");
  if (tag >= 443 && tag <= 449)
    return run(h.PieChartRememberSlices, [&] { h.PieChartRememberSlices(tag - 441); }, 563, "Pie Chart");
  static constexpr int kSide[4] = {0, 1, 3, 2};
  if (tag >= 530 && tag <= 533)
    return run(h.SaveTrueDirection, [&] { h.SaveTrueDirection(kSide[tag - 530]); }, 417, "True");
  if (tag >= 540 && tag <= 543)
    return run(h.SaveFalseDirection, [&] { h.SaveFalseDirection(kSide[tag - 540]); }, 418, "False");
  if (tag >= 550 && tag <= 553)
    return run(h.AndGateRememberDefaults, [&] { h.AndGateRememberDefaults(tag < 552 ? 2 : 3, (tag - 550) % 2); },
               420, "AND Gate");
  if (tag >= 560 && tag <= 563)
    return run(h.OrGateRememberDefaults, [&] { h.OrGateRememberDefaults(tag < 562 ? 2 : 3, (tag - 560) % 2); },
               421, "OR Gate");
  if (tag == 570 || tag == 571)
    return run(h.SwitchSetDefault, [&] { h.SwitchSetDefault(tag - 570); }, 430, "Switch");
  if (tag >= 580 && tag <= 587)
    return run(h.LogicAnalyzerRememberPens, [&] { h.LogicAnalyzerRememberPens(tag - 579); }, 425, "Logic Analyzer");
  // Both pulse generator hooks must exist. The tag itself, 780–784, is passed as the output mode.
  // Placing ends before the part is created directly, without going through DoCommand.
  if (tag >= 780 && tag <= 784) {
    if (!h.PulseGeneratorSetOutMode || !h.PulseGeneratorCreate) {
      NotYet("Pulse Generator");
      return true;
    }
    LeavePlacingForNewPart(win);
    h.PulseGeneratorSetOutMode(tag);
    h.PulseGeneratorCreate(win);
    return true;
  }
  return DoModeMenuCommand(win, tag);
}

// Acts on the first entry whose command equals tag. Function entries leave placing mode before
// FunctionCreate, while tool entries go to DoCommand with variant 0. Returns false when the table
// has no such command.
template <size_t N>
bool PartItemCommand(WINDOW win, int tag, const PartItem (&items)[N]) {
  for (const PartItem& it : items) {
    if (it.command != tag) continue;
    if (it.function) {
      LeavePlacingForNewPart(win);
      FunctionCreate(win, it.value);
    } else {
      DoCommand(win, it.value, 0);
    }
    return true;
  }
  return false;
}

// Groups are tried in this order, and the || stops at the first one that handles the tag.
bool AnyPartItem(WINDOW win, int tag) {
  return PartItemCommand(win, tag, kGroup400) || PartItemCommand(win, tag, kGroup500) ||
         PartItemCommand(win, tag, kGroup600) || PartItemCommand(win, tag, kGroup700) ||
         PartItemCommand(win, tag, kGroup722) || PartItemCommand(win, tag, kGroup723) ||
         PartItemCommand(win, tag, kGroup724) || PartItemCommand(win, tag, kGroup725) ||
         PartItemCommand(win, tag, kGroup900) || PartItemCommand(win, tag, kGroup2000) ||
         PartItemCommand(win, tag, kGroup4541) || PartItemCommand(win, tag, kGroup5341);
}

// The second argument to save is 1, meaning ask for a name, for Save As and also for a workspace
// that has never been named. Only a successful save clears the modified mark and retitles the
// window.
void Save(WINDOW win, Workspace& ws, bool ask) {
  LeavePlacingMode(win);
  auto save = WorkspaceServicesGet().SaveCircuit;
  if (!save) {
    NotYet(ask ? "Save As" : "Save");
    return;
  }
  if (save(win, ask || !ws.named ? 1 : 0)) {
    SetWorkspaceModified(win, 0, 1);
    SetWorkspaceTitle(win);
  }
}

// A circuit just opened, emptied or built has not run yet: its time is 0,
// and the status line says so instead of keeping the time of the circuit
// before it.
void ShowFreshTime(WINDOW win) {
  Workspace* ws = Ws(win);
  if (!ws) return;
  if (!ws->running) ws->simTime = 0.0;
  ShowStatus(win, PNT{-1, -1});
}

// A circuit opened into the window: the window opens out to show it.
void ShowOpened(WINDOW win) {
  if (!Ws(win)) return;
  FitWorkspaceWindow(win);
  ShowFreshTime(win);
}

// Placing mode ends before the selection changes. The edit menus are updated afterwards, because
// the selection has changed.
void SelectAll(WINDOW win, bool all) {
  LeavePlacingMode(win);
  if (all)
    SelectAllParts(win);
  else
    ClearSelection(win);
  RedrawWorkspace(win, true, nullptr);
  UpdateEditMenus(win);
}

// Returns true when the tag is one of its commands. Ids 32026–32031 share the handlers of the
// matching Edit items. Tags not in the switch fall through to the arrange and run-control checks
// below.
bool WorkspaceMenuCommand(WINDOW win, Workspace& ws, int tag) {
  const WorkspaceServices& s = WorkspaceServicesGet();
  switch (tag) {
    case 110: NewWorkspaceWindow(0, 0); return true;
    case 111:
      OpenCircuit(win, 0);
      ShowOpened(win);
      return true;
    // With a running program, any answer other than the second button ("Close") keeps the window
    // as it is. Otherwise the run is stopped before the workspace is cleared.
    case 112:
      if (ws.running &&
          xvt_dm_post_ask("Cancel", "Close", nullptr, "This program is running. Are you sure you want to close it?") !=
              RESP_2)
        return true;
      if (ws.running) DoCommand(win, CMD_STOP, 0);
      ClearWorkspace(win, 1, 1, 0);
      ShowFreshTime(win);
      return true;
    case 113: Save(win, ws, false); return true;
    case 114: Save(win, ws, true); return true;
    case 115: Call(s.LoadPackage, win, "Import Package"); return true;
    case 116: Call(s.ShowCircuitRequirements, win, "Export Package"); return true;
    case 117: CircuitSearchDialog(win); return true;
    case 120: DeleteCircuitDialog(); return true;
    case 130: PrintCommand(win); return true;
    case 131: PrinterSetup(); return true;
    // Quitting is abandoned when AskStopRunning returns true or when SaveAllWorkspaces fails.
    case 140:
      if (AskStopRunning()) return true;
      if (!SaveAllWorkspaces()) return true;
      AppQuit();
      return true;
    case 201: case 32026: UndoCommand(win); return true;
    case 202: RedoCommand(win); return true;
    case 210: case 32027: CutSelection(win); return true;
    case 211: case 32028: CopyCommand(win); return true;
    case 212: case 32029: PasteClipboard(win); return true;
    case 213: DuplicateCommand(win); return true;
    case 214: case 32030: DeleteSelection(win); return true;
    case 220: case 32031: SelectAll(win, true); return true;
    case 221: SelectAll(win, false); return true;
    // Switching on rebuilds and redraws at once. Switching off only stops later automatic
    // rebuilds.
    case 302:
      ws.autoCalculate = ws.autoCalculate ? 0 : 1;
      xvt_menu_set_item_checked(win, 302, ws.autoCalculate != 0);
      SettingsSetInt("AUTO_CALCULATE", ws.autoCalculate);
      if (ws.autoCalculate) {
        RebuildCircuit(win);
        RedrawWorkspace(win, true, nullptr);
      }
      return true;
    // Forces one calculation even when automatic calculation is off, by setting the flag just
    // around RebuildCircuit. The flag is then restored and never saved.
    case 303:
      if (ws.autoCalculate) {
        RebuildCircuit(win);
      } else {
        ws.autoCalculate = 1;
        RebuildCircuit(win);
        ws.autoCalculate = 0;
      }
      RedrawWorkspace(win, true, nullptr);
      return true;
    case 304: DoCommand(win, 402, 0); return true;
    case 330: Toggle(win, tag, ws.magnetics, "MAGNETICS"); return true;
    case 331: Toggle(win, tag, ws.neatWires, "NEAT_WIRES"); return true;
    case 332: Toggle(win, tag, ws.stickyWires, "STICKY_WIRES"); return true;
    // Rebuilds so that the new update setting applies to the current circuit.
    case 333:
      Toggle(win, tag, ws.suppressUpdates, "SUPPRESS_UPDATES");
      RebuildCircuit(win);
      return true;
    case 334: Toggle(win, tag, ws.mouseSounds, "MOUSE_SOUNDS"); return true;
    case 335: Toggle(win, tag, ws.multipleSelection, "MULTIPLE_SELECTION"); return true;
    case 345: ToggleOpenOption(win, tag, ws.openWorkspaceOption); return true;
    case 346: ToggleOpenOption(win, tag, ws.runProgramOption); return true;
    case 347: ToggleOpenOption(win, tag, ws.open2DViewOption); return true;
    case 348: ToggleOpenOption(win, tag, ws.open3DViewOption); return true;
    // The new size is saved as the program default and also marks the circuit modified. The scroll
    // origin and pixmap are reset, because the old origin may lie past the end of the new canvas.
    case 340:
      if (CanvasSizeDialog(win)) {
        SettingsSetInt("CANVAS_HEIGHT", ws.canvasHeight);
        SettingsSetInt("CANVAS_WIDTH", ws.canvasWidth);
        SettingsSave();
        SetWorkspaceModified(win, 1, 1);
        ResetScrollAndPixmap(win);
        RedrawWorkspace(win, true, nullptr);
      }
      return true;
    // -1 means no part is followed; the popup's Stop following items do the same.
    case 342: ws.followedPart = -1; return true;
    case 343: DirectoriesDialog(); return true;
    // The workspace is marked modified even when the dialog reports no change; a rebuild and
    // redraw happen only when it reports one.
    case 344:
      if (!s.ConfigGroupsOpen) {
        NotYet("Configure Constants");
        return true;
      }
      if (s.ConfigGroupsOpen(win)) {
        RebuildCircuit(win);
        RedrawWorkspace(win, true, nullptr);
      }
      SetWorkspaceModified(win, 1, 1);
      return true;
    case 3000: Call(s.Open2DViewNumbered, win, "Open a 2D View"); return true;
    case 3001: Call(s.Open2DViewsForParts, win, "Open All 2D Views"); return true;
    case 4010: Call(s.Open3DView, win, "Open 3D View"); return true;
    case 5332: Call(s.ShowAboutBox, win, "About Vorlanix"); return true;
    // Clearing is asked for only when there are parts. If ClearWorkspace returns false, nothing is
    // merged and the window is left as it was.
    case 5334:
      if (ws.partCount > 0 && !ClearWorkspace(win, 0, 1, 0)) return true;
      if (s.MergeCircuitFile) s.MergeCircuitFile(win, "Analog Demo.cct"); else NotYet("Build Demo Circuit");
      ShowOpened(win);
      return true;
    case 5335: OpenUserGuide(0); return true;
    case 5336: Call(s.FindComponent, win, "Find a Component"); return true;
    case 5337: Call(s.BuildLesson, win, "Create New Lesson"); return true;
    // The lesson is edited only in a cleared workspace, but the shown time is reset either way.
    case 5338:
      if (!s.EditLesson) {
        NotYet("Edit Existing Lesson");
        return true;
      }
      if (ClearWorkspace(win, 0, 1, 0)) s.EditLesson(win);
      ShowFreshTime(win);
      return true;
    default: break;
  }
  // DoArrangeCommand may decline a tag in this range. The tag then goes on to the checks below
  // and, failing them, yields false.
  if (tag >= 6091 && tag <= 6102 && DoArrangeCommand(win, tag)) return true;
  if (tag == 305 || tag == 321 || (tag >= 351 && tag <= 355)) {
    DoRunCommand(win, tag);
    return true;
  }
  return false;
}

// Popups share actions: each case lists the matching item of every popup, so for example every
// Delete item goes to PopupDelete. Only the Part popup, ids 6020–6025, has an item that both opens
// a dialog and deletes.
bool PopupCommand(WINDOW win, Workspace& ws, int tag) {
  const WorkspaceServices& s = WorkspaceServicesGet();
  switch (tag) {
    // The dialog opens only for a valid popup part, but the tag is consumed either way.
    case 6021: case 6031: case 6051: case 6061: case 6071: case 6081:
      if (PopupPartValid(ws)) OpenPartDialog(win, ws.popupPart);
      return true;
    case 6022: case 6032: case 6052: case 6062: case 6072: case 6082:
      if (PopupPartValid(ws)) DuplicatePopupCommand(win, ws.popupPart);
      return true;
    case 6023: case 6054: case 6064: case 6074: case 6084:
      if (!s.ShowPartInformation) NotYet("Description");
      else if (PopupPartValid(ws)) s.ShowPartInformation(win, ws.popupPart);
      return true;
    case 6024: case 6033: case 6053: case 6063: case 6073: case 6083: PopupComment(win, ws); return true;
    case 6025: case 6036: case 6056: case 6066: case 6076: case 6086: PopupDelete(win, ws); return true;
    case 6034: PopupStraighten(win, ws); return true;
    case 6035: PopupSplit(win, ws); return true;
    case 6041: DoCommand(win, CMD_STOP, 0); return true;
    case 6042: DoCommand(win, CMD_RUN, 0); return true;
    case 6043: DoCommand(win, CMD_PAUSE, 0); return true;
    case 6044: DoCommand(win, CMD_STEP, 0); return true;
    case 6045: DoCommand(win, CMD_RESET, 0); return true;
    case 6046: case 6058: ws.followedPart = -1; return true;
    case 6057: ws.followedPart = ws.popupPart; return true;
    case 6055: case 6065: case 6075: Call(s.OpenInnerCircuitWindow, win, "View Internal"); return true;
    case 6085: Call(s.OpenLogicTableWindow, win, "View Internal"); return true;
    default: return false;
  }
}

}  // namespace

// One hook table per program. Unset members stay null and read as not available everywhere they
// are used.
PartMenuHooks& PartMenuHooksGet() {
  static PartMenuHooks hooks;
  return hooks;
}

// Menus are built fresh each call and held in function statics before being registered.
void RegisterWorkspaceMenus() {
  static std::vector<Menu> bar, popups;
  bar = BuildMenuBar();
  popups = BuildPopups();
  XvtResAddMenu(WORKSPACE_MENU_BAR, bar);
  XvtResAddMenu(PART_POPUP_MENU, popups);
}

// Indexes outside the tree are ignored, so an unread or empty popup tree shows nothing.
void ShowPartPopup(WINDOW win, int index, PNT where) {
  const MENU_TREE& tree = PopupTree();
  if (index < 0 || index >= static_cast<int>(tree.size())) return;
  xvt_menu_popup(tree[static_cast<size_t>(index)], win, where, 1, 0);
}

// The order of these handlers matters, since each later one runs only when all the earlier ones
// return false. Tag 435, for example, is in neither switch, so DefaultThenCreate handles it. A
// type found by CommandToType that has a class record is created through its class button with the
// variant that CommandToType reports.
void WorkspaceCommand(WINDOW win, int tag) {
  Workspace* ws = Ws(win);
  if (!ws) return;
  if (WorkspaceMenuCommand(win, *ws, tag)) return;
  if (PopupCommand(win, *ws, tag)) return;
  if (DefaultThenCreate(win, tag)) return;
  if (AnyPartItem(win, tag)) return;
  int variant = 0;
  const int type = CommandToType(tag, &variant);
  if (type > 0 && PartClassTable[type] && PartClassTable[type]->ClassRecord) {
    DoCommand(win, static_cast<int>(PartClassTable[type]->button), variant);
    return;
  }
  // A class type not built yet: its tool says so.
  for (const ClassCommands& c : kClassCommands)
    for (int k = 0; k < 9 && c.commands[k]; ++k)
      if (c.commands[k] == tag) {
        // A class type without a class record is created through the button in its kClassCommands
        // entry. The command's position in the list becomes the variant. The first entry that
        // lists the tag wins.
        DoCommand(win, c.button, k);
        return;
      }
  const WorkspaceServices& s = WorkspaceServicesGet();
  // Any tag nothing else handled is offered to the lesson entry service, and the window is then
  // fitted to whatever it opened.
  if (s.OpenLessonEntry) {
    s.OpenLessonEntry(win, tag);
    ShowOpened(win);
  }
}
