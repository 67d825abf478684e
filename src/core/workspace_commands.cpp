/*
 * Turns palette and menu commands into work on a workspace: run commands go to the run control,
 * category commands rebuild the tool palette, and every other command goes through DoCommand to a
 * part family's Create or Dialog slot. The tool table maps each tool id to how its part is made,
 * and ToolPartType, FindToolRow and ToolComponentName read it to find a tool's type and the name
 * used in "not available" notes. Placing mode is shared through the Workspace fields mouseMode,
 * heldPart, heldPoint and repeatWire. BeginPlacingPart enters it, ParkPlacedPart moves the held
 * part off the canvas, and LeavePlacingMode ends it. A command takes one undo snapshot, and the
 * clock is stopped around the change and restarted afterwards.
 */
#include "core/workspace_commands.h"

#include <algorithm>
#include <cstdio>

#include "core/catalog.h"
#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/family_hooks.h"
#include "core/parts_array.h"
#include "core/run_control.h"
#include "core/window_hooks.h"
#include "core/wire.h"
#include "core/undo.h"
#include "core/workspace.h"
#include "core/workspace_draw.h"
#include "core/workspace_mouse.h"
#include "core/workspace_palette.h"
#include "core/workspace_status.h"
#include "core/workspace_window.h"
#include "support/color_settings.h"
#include "support/settings.h"
#include "toolkit/xvt.h"

namespace {

// tool, how it creates its part, type, mode or function id
constexpr ToolTableRow kToolTable[] = {
    {410, ToolKind::Create, 30, 0},
    {412, ToolKind::Create, 32, 0},
    {413, ToolKind::Dialog, 33, 0},
    {417, ToolKind::Create, 35, 0},
    {418, ToolKind::Create, 36, 0},
    {419, ToolKind::Create, 37, 0},
    {420, ToolKind::Create, 38, 0},
    {421, ToolKind::Create, 39, 0},
    {422, ToolKind::Create, 40, 0},
    {423, ToolKind::Create, 41, 0},
    {424, ToolKind::Dialog, 48, 0},
    {425, ToolKind::Create, 43, 0},
    {426, ToolKind::Dialog, 44, 0},
    {427, ToolKind::Create, 45, 0},
    {428, ToolKind::Create, 46, 0},
    {429, ToolKind::Dialog, 47, 0},
    {430, ToolKind::Create, 49, 0},
    {431, ToolKind::Dialog, 50, 0},
    {436, ToolKind::Dialog, 51, 0},
    {438, ToolKind::Create, 53, 0},
    {439, ToolKind::Dialog, 54, 0},
    {440, ToolKind::Dialog, 55, 0},
    {444, ToolKind::Create, 59, 0},
    {445, ToolKind::Dialog, 60, 0},
    {446, ToolKind::Create, 61, 0},
    {447, ToolKind::Dialog, 62, 0},
    {448, ToolKind::Create, 63, 0},
    {449, ToolKind::Create, 64, 0},
    {451, ToolKind::Create, 65, 0},
    {452, ToolKind::Dialog, 66, 0},
    {454, ToolKind::Dialog, 67, 0},
    {455, ToolKind::Create, 68, 0},
    {456, ToolKind::Dialog, 69, 0},
    {457, ToolKind::Create, 70, 0},
    {459, ToolKind::Dialog, 71, 0},  // Slider: its Create asks in a dialog
    {460, ToolKind::Dialog, 72, 0},
    {461, ToolKind::Create, 73, 0},
    {462, ToolKind::Create, 74, 0},
    {466, ToolKind::Create, 76, 0},
    {467, ToolKind::Create, 77, 0},
    {468, ToolKind::Dialog, 78, 0},
    {469, ToolKind::Dialog, 79, 0},
    {470, ToolKind::Create, 80, 0},
    {471, ToolKind::Create, 81, 0},
    {473, ToolKind::Dialog, 84, 0},
    {474, ToolKind::Dialog, 83, 0},
    {475, ToolKind::Create, 85, 0},
    {477, ToolKind::Create, 86, 0},
    {478, ToolKind::Create, 87, 0},
    {479, ToolKind::Create, 88, 0},
    {480, ToolKind::Create, 89, 0},
    {481, ToolKind::Create, 90, 0},
    {482, ToolKind::Create, 91, 0},
    {483, ToolKind::Create, 92, 0},
    {484, ToolKind::Create, 93, 0},
    {485, ToolKind::Create, 94, 0},
    {489, ToolKind::Create, 95, 0},
    {490, ToolKind::Create, 96, 0},
    {491, ToolKind::Dialog, 97, 0},
    {492, ToolKind::Dialog, 98, 0},
    {493, ToolKind::Dialog, 34, 0},
    {494, ToolKind::Create, 21, 0},
    {495, ToolKind::Create, 20, 0},
    {496, ToolKind::Create, 19, 0},
    {497, ToolKind::Create, 18, 0},
    {498, ToolKind::Create, 17, 0},
    {499, ToolKind::Dialog, 16, 0},
    {500, ToolKind::Create, 15, 0},
    {501, ToolKind::Dialog, 14, 0},  // Geometry, likewise
    {502, ToolKind::Dialog, 13, 0},
    {503, ToolKind::Create, 12, 0},
    {504, ToolKind::Create, 11, 0},
    {506, ToolKind::Create, 10, 0},
    {507, ToolKind::Dialog, 9, 0},
    {510, ToolKind::Create, 6, 0},
    {511, ToolKind::Create, 5, 0},
    {512, ToolKind::Create, 3, 0},
    {513, ToolKind::Create, 2, 0},
    {514, ToolKind::Create, 1, 0},
    {515, ToolKind::Dialog, 99, 0},
    {516, ToolKind::Create, 100, 0},
    {517, ToolKind::Create, 101, 0},
    {518, ToolKind::Create, 108, 0},
    {519, ToolKind::Create, 107, 0},
    {520, ToolKind::Create, 102, 0},
    {521, ToolKind::Create, 103, 0},
    {522, ToolKind::Dialog, 104, 0},
    {523, ToolKind::Dialog, 105, 0},
    {526, ToolKind::Dialog, 109, 0},
    {527, ToolKind::Create, 110, 0},
    {528, ToolKind::Create, 111, 0},
    {529, ToolKind::Create, 112, 0},
    {532, ToolKind::Function, 33, 13},
    {533, ToolKind::Function, 33, 5},
    {534, ToolKind::Function, 33, 16},
    {535, ToolKind::Function, 33, 2},
    {536, ToolKind::Function, 33, 1},
    {537, ToolKind::Function, 33, 3},
    {538, ToolKind::Function, 33, 20},
    {539, ToolKind::Function, 33, 14},
    {540, ToolKind::Function, 33, 6},
    {541, ToolKind::Function, 33, 17},
    {542, ToolKind::Function, 33, 4},
    {543, ToolKind::Function, 33, 21},
    {544, ToolKind::Function, 33, 30},
    {545, ToolKind::Function, 33, 8},
    {546, ToolKind::Function, 33, 26},
    {547, ToolKind::Function, 33, 19},
    {548, ToolKind::Function, 33, 28},
    {549, ToolKind::Function, 33, 29},
    {550, ToolKind::Function, 33, 22},
    {551, ToolKind::Function, 33, 23},
    {552, ToolKind::Function, 33, 18},
    {553, ToolKind::Function, 33, 12},
    {554, ToolKind::Function, 33, 24},
    {555, ToolKind::Function, 33, 25},
    {556, ToolKind::Function, 33, 11},
    {557, ToolKind::Function, 33, 27},
    {558, ToolKind::Function, 33, 15},
    {559, ToolKind::Function, 33, 7},
    {560, ToolKind::Function, 33, 9},
    {561, ToolKind::Function, 33, 10},
    {562, ToolKind::Function, 33, 0},
    {563, ToolKind::Create, 115, 0},
    {564, ToolKind::Dialog, 116, 0},
    {568, ToolKind::Create, 118, 0},
    {569, ToolKind::Create, 117, 0},
    {570, ToolKind::Create, 119, 0},
    {571, ToolKind::Create, 120, 0},
    {572, ToolKind::Create, 121, 0},
    {573, ToolKind::Create, 122, 0},
    {574, ToolKind::Create, 123, 0},
    {575, ToolKind::Dialog, 124, 0},
    {576, ToolKind::Create, 125, 0},
    {577, ToolKind::Create, 126, 0},
    {578, ToolKind::Create, 127, 0},
    {579, ToolKind::Create, 128, 0},
    {581, ToolKind::Create, 129, 0},
    {582, ToolKind::Create, 130, 0},
    {583, ToolKind::Create, 131, 0},
    {584, ToolKind::Dialog, 133, 0},
    {585, ToolKind::Create, 132, 0},
    {590, ToolKind::Create, 138, 0},
    {591, ToolKind::Dialog, 139, 0},
    {592, ToolKind::Create, 140, 0},
    {593, ToolKind::Function, 33, 31},
    {594, ToolKind::Function, 33, 32},
    {595, ToolKind::Function, 33, 33},
    {596, ToolKind::Function, 33, 34},
    {597, ToolKind::Function, 33, 35},
    {598, ToolKind::Function, 33, 36},
    {599, ToolKind::Create, 141, 0},
    {600, ToolKind::Create, 142, 0},
    {602, ToolKind::Function, 33, 37},
    {603, ToolKind::Function, 33, 38},
    {610, ToolKind::Dialog, 149, 0},
    {611, ToolKind::Create, 150, 0},
    {612, ToolKind::Dialog, 151, 0},
    {613, ToolKind::Create, 152, 0},
    {614, ToolKind::Function, 33, 39},
    {615, ToolKind::Function, 33, 40},
    {616, ToolKind::Create, 153, 0},
    {617, ToolKind::Create, 154, 0},
    {618, ToolKind::Create, 155, 0},
    {619, ToolKind::Create, 156, 0},
    {620, ToolKind::Create, 157, 0},
    {621, ToolKind::Create, 158, 0},
    {622, ToolKind::Create, 159, 0},
    {623, ToolKind::Create, 160, 0},
    {624, ToolKind::Create, 161, 0},
    {625, ToolKind::Create, 162, 0},
    {626, ToolKind::Create, 163, 0},
    {627, ToolKind::Create, 164, 0},
    {628, ToolKind::Create, 165, 0},
    {629, ToolKind::Create, 166, 0},
    {630, ToolKind::Dialog, 167, 0},
    {631, ToolKind::Create, 168, 0},
    {632, ToolKind::Create, 169, 0},
    {633, ToolKind::Dialog, 170, 0},
    {634, ToolKind::Dialog, 171, 0},
    {635, ToolKind::Create, 172, 0},
    {636, ToolKind::Create, 173, 0},
    {637, ToolKind::Create, 174, 0},
    {638, ToolKind::Create, 175, 0},
    {639, ToolKind::Create, 176, 0},
    {640, ToolKind::Create, 177, 0},
    {641, ToolKind::Create, 178, 0},
    {642, ToolKind::Create, 179, 0},
    {643, ToolKind::Create, 180, 0},
    {644, ToolKind::Create, 181, 0},
    {645, ToolKind::Create, 182, 0},
    {646, ToolKind::Create, 183, 0},
    {647, ToolKind::Create, 184, 0},
    {648, ToolKind::Create, 185, 0},
    {649, ToolKind::Create, 186, 0},
    {650, ToolKind::Dialog, 188, 0},
    {651, ToolKind::Create, 189, 0},
    {652, ToolKind::Create, 190, 0},
    {653, ToolKind::Create, 191, 0},
    {654, ToolKind::Create, 192, 0},
    {655, ToolKind::Create, 193, 0},
    {656, ToolKind::Create, 194, 0},
    {657, ToolKind::Create, 195, 0},
    {658, ToolKind::Create, 196, 0},
    {659, ToolKind::Create, 197, 0},
    {660, ToolKind::Create, 198, 0},
    {661, ToolKind::Create, 199, 0},
    {662, ToolKind::Create, 200, 0},
    {663, ToolKind::Create, 201, 0},
    {664, ToolKind::Create, 187, 0},
    {665, ToolKind::Create, 202, 0},
    {666, ToolKind::Create, 203, 0},
    {667, ToolKind::Create, 204, 0},
    {668, ToolKind::Create, 205, 0},
    {669, ToolKind::Create, 206, 0},
    {670, ToolKind::Create, 207, 0},
    {671, ToolKind::Create, 208, 0},
    {672, ToolKind::Create, 209, 0},
    {673, ToolKind::Create, 210, 0},
    {674, ToolKind::Create, 213, 0},
    {675, ToolKind::Create, 214, 0},
    {676, ToolKind::Create, 215, 0},
    {677, ToolKind::Create, 216, 0},
    {678, ToolKind::Create, 211, 0},
    {679, ToolKind::Create, 211, 1},
    {680, ToolKind::Create, 211, 2},
    {681, ToolKind::Create, 211, 3},
    {682, ToolKind::Create, 211, 4},
    {683, ToolKind::Create, 212, 0},
    {684, ToolKind::Create, 212, 1},
    {685, ToolKind::Create, 212, 2},
    {686, ToolKind::Create, 212, 3},
    {687, ToolKind::Create, 212, 4},
    {688, ToolKind::Create, 212, 5},
    {689, ToolKind::Create, 212, 6},
    {690, ToolKind::Create, 217, 0},
    {691, ToolKind::Create, 218, 0},
    {692, ToolKind::Create, 219, 0},
    {693, ToolKind::Create, 220, 0},
    {694, ToolKind::Create, 221, 0},
    {695, ToolKind::Create, 222, 0},
    {696, ToolKind::Create, 223, 0},
    {697, ToolKind::Create, 224, 0},
    {698, ToolKind::Create, 225, 0},
    {699, ToolKind::Create, 226, 0},
    {700, ToolKind::Create, 227, 0},
    {701, ToolKind::Function, 33, 41},
    {702, ToolKind::Function, 33, 43},
    {703, ToolKind::Function, 33, 45},
    {704, ToolKind::Function, 33, 47},
    {705, ToolKind::Function, 33, 42},
    {706, ToolKind::Function, 33, 44},
    {707, ToolKind::Function, 33, 46},
    {708, ToolKind::Create, 228, 0},
    {709, ToolKind::Create, 229, 0},
    {710, ToolKind::Create, 230, 0},
    {711, ToolKind::Create, 231, 0},
    {712, ToolKind::Create, 232, 0},
    {713, ToolKind::Create, 233, 0},
    {714, ToolKind::Create, 234, 0},
    {715, ToolKind::Create, 235, 0},
    {716, ToolKind::Create, 236, 0},
    {717, ToolKind::Create, 237, 0},
    {718, ToolKind::Create, 238, 0},
    {719, ToolKind::Create, 239, 0},
    {720, ToolKind::Create, 240, 0},
    {721, ToolKind::Create, 241, 0},
    {722, ToolKind::Dialog, 242, 0},
    {723, ToolKind::Dialog, 243, 0},
    {724, ToolKind::Create, 244, 0},
    {725, ToolKind::Dialog, 245, 0},
    {726, ToolKind::Create, 246, 0},
    {727, ToolKind::Create, 247, 0},
    {728, ToolKind::Create, 248, 0},
    {729, ToolKind::Create, 249, 0},
    {730, ToolKind::Create, 250, 0},
    {731, ToolKind::Create, 251, 0},
    {732, ToolKind::Dialog, 252, 0},
    {737, ToolKind::Create, 257, 0},
    {744, ToolKind::Create, 264, 0},
    {747, ToolKind::Create, 267, 0},
    {748, ToolKind::Dialog, 268, 0},
    {750, ToolKind::Dialog, 270, 0},
    {753, ToolKind::Dialog, 273, 0},
    {754, ToolKind::Create, 274, 0},
    {755, ToolKind::Create, 275, 0},
    {756, ToolKind::Create, 276, 0},
    {757, ToolKind::Create, 277, 0},
    {758, ToolKind::Create, 278, 0},
    {759, ToolKind::Create, 279, 0},
    {760, ToolKind::Create, 280, 0},
    {761, ToolKind::Create, 281, 0},
    {762, ToolKind::Create, 282, 0},
    {763, ToolKind::Create, 283, 0},
    {764, ToolKind::Create, 284, 0},
    {765, ToolKind::Create, 285, 0},
    {766, ToolKind::Create, 286, 0},
    {767, ToolKind::Create, 287, 0},
    {768, ToolKind::Create, 288, 0},
    {769, ToolKind::Create, 289, 0},
    {770, ToolKind::Create, 290, 0},
    {771, ToolKind::Create, 291, 0},
    {772, ToolKind::Create, 292, 0},
    {773, ToolKind::Create, 293, 0},
    {774, ToolKind::Create, 294, 0},
    {775, ToolKind::Dialog, 295, 0},
    {776, ToolKind::Function, 33, 48},
    {777, ToolKind::Create, 296, 0},
    {778, ToolKind::Dialog, 297, 0},
    {779, ToolKind::Create, 298, 0},
    {780, ToolKind::Create, 299, 0},
    {781, ToolKind::Create, 300, 0},
    {782, ToolKind::Create, 301, 0},
    {783, ToolKind::Create, 302, 0},
    {784, ToolKind::Create, 303, 0},
    {785, ToolKind::Create, 304, 0},
    {790, ToolKind::Create, 309, 0},
    {791, ToolKind::Create, 310, 0},
    {792, ToolKind::Create, 311, 0},
    {793, ToolKind::Create, 312, 0},
    {794, ToolKind::Dialog, 313, 0},
    {795, ToolKind::Dialog, 314, 0},
    {798, ToolKind::Create, 317, 0},
    {799, ToolKind::Create, 318, 0},
    {800, ToolKind::Create, 319, 0},
    {801, ToolKind::Create, 320, 0},
    {802, ToolKind::Dialog, 321, 0},
    {803, ToolKind::Dialog, 322, 0},
    {804, ToolKind::Create, 323, 0},
    {805, ToolKind::Create, 324, 0},
    {806, ToolKind::Create, 325, 0},
    {807, ToolKind::Create, 326, 0},
    {811, ToolKind::Create, 330, 0},
    {812, ToolKind::Create, 331, 0},
    {813, ToolKind::Create, 332, 0},
    {814, ToolKind::Create, 333, 0},
    {815, ToolKind::Create, 334, 0},
    {816, ToolKind::Function, 33, 49},
    {817, ToolKind::Function, 33, 50},
    {818, ToolKind::Create, 335, 0},
    {819, ToolKind::Create, 336, 0},
    {820, ToolKind::Create, 337, 0},
    {821, ToolKind::Create, 338, 0},
    {822, ToolKind::Create, 339, 0},
    {823, ToolKind::Create, 340, 0},
    {824, ToolKind::Create, 341, 0},
    {825, ToolKind::Create, 342, 0},
    {826, ToolKind::Create, 343, 0},
    {827, ToolKind::Create, 344, 0},
    {828, ToolKind::Create, 345, 0},
    {829, ToolKind::Create, 346, 0},
};

// Part types this file tests by number. 29 is the same value as WIRE_TYPE in wire.h.
constexpr int kWireType = 29;
constexpr int kNoteType = 50;
constexpr int kFunctionType = 33;

// Maps a command id to the palette category it selects. The lookup is a linear scan, and the first
// match wins.
struct CategoryCommand {
  int command;
  int category;
};
// For example, command 915 selects category 1 and command 916 selects category 0. Any command not
// listed gives -1 from CategoryOfCommand.
constexpr CategoryCommand kCategoryCommands[] = {
    {9, 9},     {10, 10},  {11, 11},   {12, 12},   {915, 1},   {916, 0},  {950, 19},
    {953, 3},   {976, 4},  {1065, 5},  {1066, 6},  {1067, 7},  {1080, 8}};

// May return null, and the callers below return early when it does.
Workspace* Ws(WINDOW win) { return WorkspaceOfWindow(win); }

// These six commands are passed whole to DoRunCommand and never create a part or take an undo
// snapshot.
bool IsRunCommand(int command) {
  return command == CMD_STEP || command == CMD_RESET || command == CMD_RUN || command == CMD_PAUSE ||
         command == CMD_SMALL_STEPS || command == CMD_STOP;
}

// Clears the three flags that DrawSelectionOutlines tests outside placing mode.
void ClearAnchors(Part& p) {
  p.selected = 0;
  p.startAnchored = 0;
  p.endAnchored = 0;
}

// The name of the component a tool makes, for the notes.
const char* ToolComponentName(int tool) {
  // The catalog choice is the function id for Function rows and the mode for Create rows of types
  // 211 and 212, whose rows differ only by mode. All other tools use -1. For example, tool 680
  // looks up CatalogRowOf(211, 2). When there is no catalog row, the name comes from ToolTypeName.
  const int type = ToolPartType(tool);
  const ToolTableRow* row = FindToolRow(tool);
  int choice = -1;
  if (row && row->kind == ToolKind::Function) choice = row->mode;
  if (row && row->kind == ToolKind::Create && (type == 211 || type == 212)) choice = row->mode;
  const int r = CatalogRowOf(type, choice);
  return r >= 0 ? ComponentCatalog[r].name : ToolTypeName(type);
}

// Creates the part of a tool through its family's slots.
void CreateFromTool(WINDOW win, int tool, int variant) {
  // Tools whose class record is registered in PartClassTable skip the tool table. Such a class
  // needs both Built and Create, and it receives the caller's variant rather than a table mode.
  const int classType = ButtonToType(tool);
  if (classType > 0 && PartClassTable[classType] && PartClassTable[classType]->ClassRecord) {
    const PartClass& c = *PartClassTable[classType];
    if (!c.Built || !c.Create) {
      NoteNotAvailable(ToolComponentName(tool));
      return;
    }
    c.Create(win, variant);
    SetWorkspaceModified(win, 1, 1);
    return;
  }
  // With no row, a tool that ToolPartType still knows, through kClassTools, gets a note. Any other
  // unknown tool is ignored without a message.
  const ToolTableRow* row = FindToolRow(tool);
  if (!row) {
    // A class type whose record is not registered yet.
    if (ToolPartType(tool) > 0) NoteNotAvailable(ToolComponentName(tool));
    return;
  }
  // For Function rows, the type column (33) is not read here. The row's mode is the function id.
  if (row->kind == ToolKind::Function) {
    FunctionCreate(win, row->mode);
    return;
  }
  if (!PartTypeBuilt(row->type)) {
    NoteNotAvailable(ToolComponentName(tool));
    return;
  }
  const PartClass& c = PartClassOf(row->type);
  // Create rows pass the row's mode, and the variant argument is ignored on this path.
  if (row->kind == ToolKind::Create) {
    if (!c.Create) {
      NoteNotAvailable(ToolComponentName(tool));
      return;
    }
    c.Create(win, row->mode);
    SetWorkspaceModified(win, 1, 1);
    return;
  }
  if (!c.Dialog) {
    NoteNotAvailable(ToolComponentName(tool));
    return;
  }
  // Dialog rows call the slot with part index -1. Only a nonzero result marks the workspace
  // modified and parks the part being placed.
  if (c.Dialog(win, -1)) {
    SetWorkspaceModified(win, 1, 1);
    ParkPlacedPart(win);
  }
}

// Does nothing for an out-of-range category or the one already shown. Otherwise the palette is
// destroyed and shown again, SyncRunTools re-applies the run tools' state to the new palette, and
// the choice is saved under "TOOLBAR".
void SwitchCategory(WINDOW win, Workspace* ws, int category) {
  if (category < 0 || category >= PALETTE_CATEGORIES || category == ws->paletteCategory) return;
  DestroyToolPalette(win);
  ShowToolPalette(win, category);
  SyncRunTools(win);
  SettingsSetInt("TOOLBAR", category);
}

}  // namespace

// These four names are checked before PartTypeName is asked.
const char* ToolTypeName(int type) {
  // Types with a tool but no catalog row, by the names their families use.
  static constexpr struct {
    int type;
    const char* name;
  } kUncatalogued[] = {
      {295, "Nonlinear Solver"}, {302, "Array Digital Spline"}, {337, "Array Spline"}, {344, "Serial Communications"}};
  for (const auto& u : kUncatalogued)
    if (u.type == type) return u.name;
  return PartTypeName(type);
}

std::span<const ToolTableRow> ToolTable() { return kToolTable; }

// std::lower_bound needs kToolTable sorted by ascending tool id with no repeats, so any new row
// must keep that order. For example, tool 411 lands on the row for 412, the ids differ, and the
// result is nullptr.
const ToolTableRow* FindToolRow(int tool) {
  const auto* end = std::end(kToolTable);
  const auto* it = std::lower_bound(std::begin(kToolTable), end, tool,
                                    [](const ToolTableRow& r, int t) { return r.tool < t; });
  return it != end && it->tool == tool ? it : nullptr;
}

// Precedence is: the wire tool, then a registered class, then a tool-table row, then kClassTools,
// then -1. For example, tool 403 has no table row, so it resolves to 22 through kClassTools.
int ToolPartType(int tool) {
  if (tool == TOOL_WIRE) return kWireType;
  const int classType = ButtonToType(tool);
  if (classType > 0 && PartClassTable[classType] && PartClassTable[classType]->ClassRecord) return classType;
  if (const ToolTableRow* row = FindToolRow(tool)) return row->type;
  static constexpr struct {
    int tool;
    int type;
  } kClassTools[] = {{403, 22}, {404, 23}, {405, 24}, {406, 25}, {407, 26}, {408, 27},
                     {409, 28}, {411, 31}, {437, 52}, {459, 71}, {472, 82}, {501, 14},
                     {530, 113}, {531, 114}, {589, 137}, {809, 328}};
  for (const auto& c : kClassTools)
    if (c.tool == tool) return c.type;
  return -1;
}

int CategoryOfCommand(int command) {
  for (const CategoryCommand& c : kCategoryCommands)
    if (c.command == command) return c.category;
  return -1;
}

// The name is passed as the argument to "%s", not as the format, so any percent signs in a name
// are printed as they are.
void NoteNotAvailable(const char* what) { xvt_dm_post_note("%s is not available yet.", what); }

// The steps up to the category check run for every command, run commands included. They take
// focus, drop the selection (keeping a part being placed), redraw, and end any build animation.
void DoCommand(WINDOW win, int command, int variant) {
  Workspace* ws = Ws(win);
  if (!ws) return;
  xvt_scr_set_focus_vobj(win);
  DeselectAllButPlaced(win);
  RedrawWorkspace(win, true, nullptr);
  EndBuildAnimation(win);
  ClearMouseGestureFlags();

  // For the palette list, the category is the list's current selection. That may be negative, and
  // SwitchCategory then ignores it.
  const int category = command == PALETTE_LIST_ID ? PaletteListSelection(win) : CategoryOfCommand(command);
  // This gate tests the command itself, not the category computed above, so PALETTE_LIST_ID always
  // takes this branch.
  if (IsRunCommand(command) || command == PALETTE_LIST_ID || CategoryOfCommand(command) >= 0) {
    if (IsRunCommand(command))
      DoRunCommand(win, command);
    else
      SwitchCategory(win, ws, category);
    ShowStatus(win, PNT{-1, -1});
    return;
  }

  const bool live = ws->running && !ws->paused;
  if (live) StopClock(win);
  // Taken for every command that reaches this point, whether or not the command goes on to create
  // anything.
  RecordUndo(win);
  // Placing mode is kept only when multiple selection or repeat wire is on.
  if (!ws->multipleSelection && !ws->repeatWire) LeavePlacingMode(win);

  switch (command) {
    // While repeat wire is on, the wire tool only switches repeat off and creates no wire. The
    // workspace is still marked modified.
    case TOOL_WIRE:
      if (ws->repeatWire) {
        ws->repeatWire = 0;
        SetToolPressed(win, TOOL_REPEAT_WIRE, 0);
      } else {
        WireCreate(win);
      }
      SetWorkspaceModified(win, 1, 1);
      break;
    // Toggles repeat wire. Switching it off goes through LeavePlacingMode, which also removes the
    // last part, the wire still being placed, and releases the button.
    case TOOL_REPEAT_WIRE:
      if (!ws->repeatWire) {
        ws->repeatWire = 1;
        WireCreate(win);
        SetToolPressed(win, TOOL_REPEAT_WIRE, 1);
      } else {
        LeavePlacingMode(win);
      }
      break;
    // After the colour dialog, the reset-all hooks of three recorder families run over all parts.
    case 402:
      ColorSettingsDialog();
      RunPartHook(PartHook::XYPlotterResetAll, win, ws->parts, ws->partCount);
      RunPartHook(PartHook::StripChartRecorderResetAll, win, ws->parts, ws->partCount);
      RunPartHook(PartHook::SonographRecorderResetAll, win, ws->parts, ws->partCount);
      break;
    // Both views are optional services. When a service is absent, a note is shown instead.
    case 486:
      if (auto open = WorkspaceServicesGet().Open2DViewNumbered)
        open(win);
      else
        NoteNotAvailable("Open 2D View");
      break;
    case 525:
      if (auto open = WorkspaceServicesGet().Open3DView)
        open(win);
      else
        NoteNotAvailable("Open 3D View");
      break;
    default:
      // Ends placing first unless multiple selection is on, and only then asks the tool for its
      // part.
      LeavePlacingForNewPart(win);
      CreateFromTool(win, command, variant);
      break;
  }

  // The full redraw is skipped while a part is being placed.
  if (ws->mouseMode != MOUSE_PLACING) RedrawWorkspace(win, true, nullptr);
  if (ws->running && !ws->paused) StartClock(win);
}

// Works on the slot at index partCount and does nothing when that slot would be at or past
// capacity.
void BeginPlacingPart(WINDOW win) {
  Workspace* ws = Ws(win);
  if (!ws || ws->partCount >= ws->capacity) return;
  const int n = ws->partCount;
  Part& part = ws->parts[n];
  // Repeat wire stays on only while the part being placed is a wire.
  if (ws->repeatWire && part.type != kWireType) {
    ws->repeatWire = 0;
    SetToolPressed(win, TOOL_REPEAT_WIRE, 0);
  }
  // Only on first entry is the slot taken as the held part. Earlier parts lose their flags, and
  // the part is held by its last point: pointCount 3 gives heldPoint 2, and pointCount 0 gives 0
  // through std::max. The scroll position is saved as the drag reference.
  if (ws->mouseMode != MOUSE_PLACING) {
    for (int i = 0; i < n; ++i) ClearAnchors(ws->parts[i]);
    ws->heldPart = n;
    // A Note is placed whole by its first point, whatever was held before.
    ws->heldPoint = part.type != kNoteType ? std::max(0, part.pointCount - 1) : 0;
    ws->dragReference = PNT{ws->vScroll, ws->hScroll};
  }
  ws->mouseMode = MOUSE_PLACING;
  part.selected = 1;
  // Points are moved far off the canvas in a staggered pattern: k=0 goes to (-10000,-10000) and
  // k=1 to (-10100,-9900). The clamp keeps k inside the point arrays.
  for (int k = 0; k < std::clamp(part.pointCount, 0, MAX_POINTS); ++k) {
    part.x[k] = -10000 - 100 * k;
    part.y[k] = 100 * k - 10000;
  }
  // For these four types, state[0] and state[1] take the new first point.
  if (part.type == 59 || part.type == 60 || part.type == 65 || part.type == 66) {
    part.state[0] = part.x[0];
    part.state[1] = part.y[0];
  }
  HighlightPlacingButtons(win, 1);
  ws->placingShown = 0;
}

// Does nothing outside placing mode. Outlines are drawn before heldPart is cleared, because
// DrawSelectionOutlines reads it.
void LeavePlacingMode(WINDOW win) {
  Workspace* ws = Ws(win);
  if (!ws || ws->mouseMode != MOUSE_PLACING) return;
  if (ws->heldPart >= 0) DrawSelectionOutlines(win);
  ws->mouseMode = MOUSE_IDLE;
  ws->heldPart = -1;
  if (ws->repeatWire) {
    // Removes the last part without a connectivity rebuild.
    if (ws->partCount > 0) RemovePartNoRebuild(ws, ws->partCount - 1);
    ws->repeatWire = 0;
    SetToolPressed(win, TOOL_REPEAT_WIRE, 0);
  }
  // Removes every part still selected, including a held part that still has the selected flag
  // BeginPlacingPart gave it.
  DeleteSelectedParts(win);
  HighlightPlacingButtons(win, 0);
}

void LeavePlacingForNewPart(WINDOW win) {
  Workspace* ws = Ws(win);
  if (ws && !ws->multipleSelection) LeavePlacingMode(win);
}

void DeselectAllButPlaced(WINDOW win) {
  Workspace* ws = Ws(win);
  if (!ws) return;
  // While placing, only parts below heldPart, capped at partCount, lose their flags. The held part
  // and any after it keep theirs.
  if (ws->mouseMode == MOUSE_PLACING) {
    for (int i = 0; i < std::min(ws->heldPart, ws->partCount); ++i) ClearAnchors(ws->parts[i]);
  } else {
    ClearSelection(win);
  }
}

void ParkPlacedPart(WINDOW win) {
  Workspace* ws = Ws(win);
  // Needs placing mode and a held index below partCount. Otherwise nothing moves.
  if (!ws || ws->mouseMode != MOUSE_PLACING || ws->heldPart < 0 || ws->heldPart >= ws->partCount) return;
  Part& p = ws->parts[ws->heldPart];
  // For wires and type 63, heldPoint 1 sends point 1 off the canvas, and heldPoint 0 folds point 0
  // onto point 1. Any other heldPoint leaves the points as they are.
  if (p.type == kWireType || p.type == 63) {
    if (ws->heldPoint == 1) {
      p.x[1] = -10000;
      p.y[1] = -10000;
    } else if (ws->heldPoint == 0) {
      p.x[0] = p.x[1];
      p.y[0] = p.y[1];
    }
  } else if (p.selected) {
    // Other parts are moved off the canvas only while selected, in the same staggered pattern
    // BeginPlacingPart uses.
    for (int k = 0; k < std::clamp(p.pointCount, 0, MAX_POINTS); ++k) {
      p.x[k] = -10000 - 100 * k;
      p.y[k] = 100 * k - 10000;
    }
  }
}

void DrawSelectionOutlines(WINDOW win) {
  Workspace* ws = Ws(win);
  if (!ws) return;
  // Outline drawing is bracketed by SetDefaultTools(true) and SetDefaultTools(false).
  SetDefaultTools(win, true);
  // While placing, only the held part is outlined, and only if it is selected. Otherwise every
  // part with any of the three flags is outlined.
  if (ws->mouseMode == MOUSE_PLACING) {
    if (ws->heldPart >= 0 && ws->heldPart < ws->partCount && ws->parts[ws->heldPart].selected)
      DrawPartOutline(win, ws->parts[ws->heldPart].type, ws->heldPart);
  } else {
    for (int i = 0; i < ws->partCount; ++i) {
      const Part& p = ws->parts[i];
      if (p.selected || p.startAnchored || p.endAnchored) DrawPartOutline(win, p.type, i);
    }
  }
  SetDefaultTools(win, false);
}

// When type 33 is not built or has no Create slot, the note names the function's catalog row, or
// "Function" if it has none.
void FunctionCreate(WINDOW win, int functionId) {
  if (!PartTypeBuilt(kFunctionType) || !PartClassOf(kFunctionType).Create) {
    const int r = CatalogRowOf(kFunctionType, functionId);
    NoteNotAvailable(r >= 0 ? ComponentCatalog[r].name : "Function");
    return;
  }
  PartClassOf(kFunctionType).Create(win, functionId);
  // Unlike CreateFromTool, this rebuilds the circuit before marking the workspace modified, and
  // then parks the placed part.
  RebuildCircuit(win);
  SetWorkspaceModified(win, 1, 1);
  ParkPlacedPart(win);
}
