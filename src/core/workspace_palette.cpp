/*
 * Builds and maintains a workspace's tool palette: a set of common rows (run controls, wiring
 * buttons and the category list) followed by the rows of one component category. CreateToolPalette
 * or CreateRunToolPalette fills the workspace's ToolButton array from the tables through
 * SetToolInfo. BuildToolControls or BuildRunToolControls then turns that array into toolbar
 * controls and hints, and DestroyToolPalette and FreeToolPalette tear them down again.
 * ShowToolPalette runs that sequence whenever the page changes. The remaining functions map part
 * types and modes to button ids, swap button pictures to show pressed or placing states, and work
 * out page widths and button offsets from the same tables.
 */
#include "core/workspace_palette.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/run_control.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_commands.h"
#include "core/workspace_draw.h"
#include "support/color_settings.h"
#include "support/hints.h"
#include "support/part_symbols.h"
#include "toolkit/xvt.h"

namespace {

// Rows shared by every palette page, in order: six run buttons, a separator, the connect and wire
// buttons, two separators and a closing zero-width row. Each row is {toolId, pressedIcon, width,
// help, partType}. A toolId of 0 makes a separator, and a nonzero pressedIcon makes a toggle
// (SetToolInfo kinds 8 and 5). The toggle rows pair each id with its pressed picture 500 lower,
// for example 965 with 465. The row at kListRow is turned into the category list after loading.
constexpr PaletteRow kCommonRows[PALETTE_COMMON_ROWS] = {
    {435, 0, 0, "Click Reset (F2) to return all components to their initial condition.", -1},
    {965, 465, 0, "Click Stop (F3) to stop a circuit from running or to cancel placing a component.", -1},
    {932, 432, 0, "Click Run (F4) to start a circuit running.", -1},
    {933, 433, 0, "Click Pause/Continue (F5) to pause a running circuit; click it again to continue.", -1},
    {434, 0, 0, "Step (F6) steps a stopped or paused circuit forward by the time set in Settings > Time Setup.", -1},
    {963, 463, 0, "Small Steps (F7) temporarily sets the time step to 1 millisecond.", -1},
    {0, 0, 10, "", 0},
    {401, 0, 0, "Connect components by clicking on one terminal, then click on the another terminal.", 29},
    {958, 458, 0, "Click this button to place as many wires as you like; click it again to stop placing wires.", 4},
    {0, 0, 10, "", 0},
    {0, 0, 10, "", 0},  // place of the category list
    {0, 0, 0, "", 0},
};
// Index into kCommonRows, and so into ws->toolButtons, of the row that CreateToolPalette turns
// into the category list button; its table width of 10 is only used by PaletteButtonOffset.
constexpr int kListRow = 10;
// The run palette uses only the first six common rows (Reset, Stop, Run, Pause, Step, Small
// Steps), so it has no list button and no wiring buttons.
constexpr int kRunRows = 6;

// Analog page. A width of 0 leaves the toolbar to size the button, and PaletteButtonOffset counts
// it as 24. Separator rows {0, 0, 10, "", 0} are 10 wide and are never matched by FindToolIndex or
// PaletteButtonOffset because their toolId is 0.
constexpr PaletteRow kCategory0[] = {  // Analog
    {403, 0, 0, "Use the Constant to set a value that remains constant until you change it.", 22},  // Constant
    {459, 0, 0, "Click here, then click on the workspace to place a Slider.", 71},  // Slider
    {501, 0, 0, "Click here, then click on the workspace to place a Geometry.", 14},  // Geometry
    {644, 0, 0, "Click here, then click on the workspace to place a Keypad.", 181},  // Keypad
    {0, 0, 10, "", 0},
    {405, 0, 0, "Click here, then click on the workspace to place a Digital Meter.", 24},  // Digital Meter
    {590, 0, 0, "Click here, then click on the workspace to place an Analog Meter.", 138},  // Analog Meter
    {466, 0, 0, "Click here, then click on the workspace to place a Segment Display.", 76},  // Segment Display
    {411, 0, 0, "Click here, then click on the workspace to place a Strip chart Recorder.", 31},  // Strip chart Recorder
    {708, 0, 0, "Click here, then click on the workspace to place a Sonograph Recorder.", 228},  // Sonograph Recorder
    {409, 0, 0, "Click here, then click on the workspace to place a X Y Plotter.", 28},  // X Y Plotter
    {457, 0, 0, "Click here, then click on the workspace to place a Scatter Chart.", 70},  // Scatter Chart
    {563, 0, 0, "Click here, then click on the workspace to place a Pie Chart.", 115},  // Pie Chart
    {575, 0, 0, "Click here, then click on the workspace to place an Analog Message Display.", 124},  // Analog Message Display
    {0, 0, 10, "", 0},
    {406, 0, 0, "Click here, then click on the workspace to place an Add.", 25},  // Add
    {437, 0, 0, "Click here, then click on the workspace to place a Subtract.", 52},  // Subtract
    {407, 0, 0, "Click here, then click on the workspace to place a Multiply.", 26},  // Multiply
    {472, 0, 0, "Click here, then click on the workspace to place a Divide.", 82},  // Divide
    {552, 0, 0, "Click here, then click on the workspace to place a Negative.", 33},  // Function: Negative
    {0, 0, 10, "", 0},
    {404, 0, 0, "Click here, then click on the workspace to place a Constant Factor.", 23},  // Constant Factor
    {589, 0, 0, "Click here, then click on the workspace to place a Constant Offset.", 137},  // Constant Offset
    {408, 0, 0, "Click here, then click on the workspace to place an Integrator.", 27},  // Integrator
    {462, 0, 0, "Click here, then click on the workspace to place a Derivative.", 74},  // Derivative
    {814, 0, 0, "Click here, then click on the workspace to place an Analog Latch.", 333},  // Analog Latch
};
// Digital Logic page; every row here is a plain button, since no pressed icon is given.
constexpr PaletteRow kCategory1[] = {  // Digital Logic
    {417, 0, 0, "Click here, then click on the workspace to place a True.", 35},  // True
    {418, 0, 0, "Click here, then click on the workspace to place a False.", 36},  // False
    {430, 0, 0, "Click here, then click on the workspace to place a Switch.", 49},  // Switch
    {0, 0, 10, "", 0},
    {419, 0, 0, "Click here, then click on the workspace to place a LED.", 37},  // LED
    {425, 0, 0, "Click here, then click on the workspace to place a Logic Analyzer.", 43},  // Logic Analyzer
    {436, 0, 0, "Click here, then click on the workspace to place a Digital Message Display.", 51},  // Digital Message Display
    {0, 0, 10, "", 0},
    {420, 0, 0, "Click here, then click on the workspace to place an AND Gate.", 38},  // AND Gate
    {421, 0, 0, "Click here, then click on the workspace to place an OR Gate.", 39},  // OR Gate
    {422, 0, 0, "Click here, then click on the workspace to place an Exclusive OR Gate.", 40},  // Exclusive OR Gate
    {423, 0, 0, "Click here, then click on the workspace to place an Inverter.", 41},  // Inverter
    {0, 0, 10, "", 0},
    {439, 0, 0, "Click here, then click on the workspace to place an One Shot.", 54},  // One Shot
    {424, 0, 0, "Click here, then click on the workspace to place an Advanced Logic.", 48},  // Advanced Logic
};
// Bitwise Logic page. The eight functions all place part type 33 and differ only in button id;
// PartButtonId maps a placed part back to its button through kFunctionModeTools. This table ends
// with a separator row.
constexpr PaletteRow kCategory2[] = {  // Bitwise Logic
    {593, 0, 0, "Click here, then click on the workspace to place a Bitwise AND.", 33},  // Function: Bitwise AND
    {594, 0, 0, "Click here, then click on the workspace to place a Bitwise OR.", 33},  // Function: Bitwise OR
    {595, 0, 0, "Click here, then click on the workspace to place a Bitwise Exclusive-OR.", 33},  // Function: Bitwise Exclusive-OR
    {0, 0, 10, "", 0},
    {596, 0, 0, "Click here, then click on the workspace to place a Bitwise NOT.", 33},  // Function: Bitwise NOT
    {0, 0, 10, "", 0},
    {597, 0, 0, "Click here, then click on the workspace to place a Bitwise Shift Left.", 33},  // Function: Bitwise Shift Left
    {598, 0, 0, "Click here, then click on the workspace to place a Bitwise Shift Right.", 33},  // Function: Bitwise Shift Right
    {0, 0, 10, "", 0},
    {600, 0, 0, "Click here, then click on the workspace to place a Bitwise Compress.", 142},  // Function: Bitwise Compress
    {599, 0, 0, "Click here, then click on the workspace to place a Bitwise Expand.", 141},  // Function: Bitwise Expand
    {0, 0, 10, "", 0},
};
// Simulation page; template and icon buttons come in pairs split by separators.
constexpr PaletteRow kCategory3[] = {  // Simulation
    {444, 0, 0, "Click here, then click on the workspace to place a Digital Car Template.", 59},  // Digital Car Template
    {445, 0, 0, "Click here, then click on the workspace to place a Digital Car Icon.", 60},  // Digital Car Icon
    {0, 0, 10, "", 0},
    {451, 0, 0, "Click here, then click on the workspace to place an Analog Car Template.", 65},  // Analog Car Template
    {452, 0, 0, "Click here, then click on the workspace to place an Analog Car Icon.", 66},  // Analog Car Icon
    {0, 0, 10, "", 0},
    {446, 0, 0, "Click here, then click on the workspace to place a Signal Light Template.", 61},  // Signal Light Template
    {447, 0, 0, "Click here, then click on the workspace to place a Signal Light Icon.", 62},  // Signal Light Icon
    {0, 0, 10, "", 0},
    {467, 0, 0, "Click here, then click on the workspace to place a Gate Template.", 77},  // Gate Template
    {468, 0, 0, "Click here, then click on the workspace to place a Gate Icon.", 78},  // Gate Icon
    {0, 0, 10, "", 0},
    {448, 0, 0, "Click here, then click on the workspace to place a Road.", 63},  // Road
    {449, 0, 0, "Click here, then click on the workspace to place a Barrier.", 64},  // Barrier
    {0, 0, 10, "", 0},
    {455, 0, 0, "Click here, then click on the workspace to place an Elevator Template.", 68},  // Elevator Template
    {461, 0, 0, "Click here, then click on the workspace to place a Water Beaker Template.", 73},  // Water Beaker Template
    {471, 0, 0, "Click here, then click on the workspace to place a Stepper Motor.", 81},  // Stepper Motor
};
// Communication page.
constexpr PaletteRow kCategory4[] = {  // Communication
    {474, 0, 0, "Click here, then click on the workspace to place a Transmitter.", 83},  // Transmitter
    {473, 0, 0, "Click here, then click on the workspace to place a Receiver.", 84},  // Receiver
    {0, 0, 10, "", 0},
    {475, 0, 0, "Click here, then click on the workspace to place a Global Position.", 85},  // Global Position
    {0, 0, 10, "", 0},
    {456, 0, 0, "Click here, then click on the workspace to place a Data Logger.", 69},  // Data Logger
    {564, 0, 0, "Click here, then click on the workspace to place a Data Fetch.", 116},  // Data Fetch
    {732, 0, 0, "Click here, then click on the workspace to place a Data to Array.", 252},  // Data to Array
    {792, 0, 0, "Click here, then click on the workspace to place an AES Cypher.", 311},  // AES Cypher
    {0, 0, 10, "", 0},
    {489, 0, 0, "Click here, then click on the workspace to place a Keyboard.", 95},  // Keyboard
    {490, 0, 0, "Click here, then click on the workspace to place a Display.", 96},  // Display
    {0, 0, 10, "", 0},
    {491, 0, 0, "Click here, then click on the workspace to place a File Reader.", 97},  // File Reader
    {492, 0, 0, "Click here, then click on the workspace to place a File Writer.", 98},  // File Writer
    {0, 0, 10, "", 0},
    {633, 0, 0, "Click here, then click on the workspace to place a FTP File Transfer.", 170},  // FTP File Transfer
    {803, 0, 0, "Click here, then click on the workspace to place a Socket Connect.", 322},  // Socket Connect
    {802, 0, 0, "Click here, then click on the workspace to place a Socket Client.", 321},  // Socket Client
    {0, 0, 10, "", 0},
    {499, 0, 0, "Click here, then click on the workspace to place a Read Only Memory.", 16},  // Read Only Memory
    {500, 0, 0, "Click here, then click on the workspace to place a Memory Stack.", 15},  // Memory Stack
    {0, 0, 10, "", 0},
    {636, 0, 0, "Click here, then click on the workspace to place a Cursor Control.", 173},  // Cursor Control
    {0, 0, 10, "", 0},
    {695, 0, 0, "Click here, then click on the workspace to place a Linear Filter.", 222},  // Linear Filter
    {744, 0, 0, "Click here, then click on the workspace to place an Array Linear Filter.", 264},  // Array Linear Filter
};
// Trigonometry page; every button places part type 33, so PaletteButtonOffset on type 33 stops at
// the first of them (Sine) when this page is searched.
constexpr PaletteRow kCategory5[] = {  // Trigonometry
    {532, 0, 0, "Click here, then click on the workspace to place a Sine.", 33},  // Function: Sine
    {533, 0, 0, "Click here, then click on the workspace to place a Cosine.", 33},  // Function: Cosine
    {534, 0, 0, "Click here, then click on the workspace to place a Tangent.", 33},  // Function: Tangent
    {0, 0, 10, "", 0},
    {535, 0, 0, "Click here, then click on the workspace to place an Arc Sine.", 33},  // Function: Arc Sine
    {536, 0, 0, "Click here, then click on the workspace to place an Arc Cosine.", 33},  // Function: Arc Cosine
    {537, 0, 0, "Click here, then click on the workspace to place an Arc Tangent.", 33},  // Function: Arc Tangent
    {538, 0, 0, "Click here, then click on the workspace to place an Arc Tangent 2.", 33},  // Function: Arc Tangent 2
    {0, 0, 10, "", 0},
    {539, 0, 0, "Click here, then click on the workspace to place a Hyperbolic Sine.", 33},  // Function: Hyperbolic Sine
    {540, 0, 0, "Click here, then click on the workspace to place a Hyperbolic Cosine.", 33},  // Function: Hyperbolic Cosine
    {541, 0, 0, "Click here, then click on the workspace to place a Hyperbolic Tangent.", 33},  // Function: Hyperbolic Tangent
};
// Comparison page; all rows with a toolId place part type 33.
constexpr PaletteRow kCategory6[] = {  // Comparison
    {548, 0, 0, "Click here, then click on the workspace to place a Less Than.", 33},  // Function: Less Than
    {706, 0, 0, "Click here, then click on the workspace to place a Less Than or Equal.", 33},  // Function: Less Than or Equal
    {543, 0, 0, "Click here, then click on the workspace to place an Equals.", 33},  // Function: Equals
    {707, 0, 0, "Click here, then click on the workspace to place a Not Equals.", 33},  // Function: Not Equals
    {546, 0, 0, "Click here, then click on the workspace to place a Greater Than.", 33},  // Function: Greater Than
    {705, 0, 0, "Click here, then click on the workspace to place a Greater Than or Equal.", 33},  // Function: Greater Than or Equal
    {0, 0, 10, "", 0},
    {549, 0, 0, "Click here, then click on the workspace to place a Less Than Zero.", 33},  // Function: Less Than Zero
    {703, 0, 0, "Click here, then click on the workspace to place a Less Than or Equal Zero.", 33},  // Function: Less Than or Equal Zero
    {544, 0, 0, "Click here, then click on the workspace to place an Equals Zero.", 33},  // Function: Equals Zero
    {704, 0, 0, "Click here, then click on the workspace to place a Not Equals Zero.", 33},  // Function: Not Equals Zero
    {547, 0, 0, "Click here, then click on the workspace to place a Greater Than Zero.", 33},  // Function: Greater Than Zero
    {702, 0, 0, "Click here, then click on the workspace to place a Greater Than or Equal Zero.", 33},  // Function: Greater Than or Equal Zero
    {0, 0, 10, "", 0},
    {550, 0, 0, "Click here, then click on the workspace to place a Maximum.", 33},  // Function: Maximum
    {551, 0, 0, "Click here, then click on the workspace to place a Minimum.", 33},  // Function: Minimum
    {776, 0, 0, "Click here, then click on the workspace to place an Average.", 33},  // Function: Average
    {701, 0, 0, "Click here, then click on the workspace to place a Sign.", 33},  // Function: Sign
    {0, 0, 10, "", 0},
    {542, 0, 0, "Click here, then click on the workspace to place a Ceiling.", 33},  // Function: Ceiling
    {545, 0, 0, "Click here, then click on the workspace to place a Floor.", 33},  // Function: Floor
    {602, 0, 0, "Click here, then click on the workspace to place an Integer.", 33},  // Function: Integer
    {603, 0, 0, "Click here, then click on the workspace to place a Fraction.", 33},  // Function: Fraction
};
// More Math page; mostly part type 33, with Sum and Product as their own part types at the end.
constexpr PaletteRow kCategory7[] = {  // More Math
    {562, 0, 0, "Click here, then click on the workspace to place an Absolute Value.", 33},  // Function: Absolute Value
    {553, 0, 0, "Click here, then click on the workspace to place a Reciprocal.", 33},  // Function: Reciprocal
    {554, 0, 0, "Click here, then click on the workspace to place a Modulo.", 33},  // Function: Modulo
    {555, 0, 0, "Click here, then click on the workspace to place a Power.", 33},  // Function: Power
    {0, 0, 10, "", 0},
    {556, 0, 0, "Click here, then click on the workspace to place a Random Number.", 33},  // Function: Random Number
    {614, 0, 0, "Click here, then click on the workspace to place a Coin.", 33},  // Function: Coin
    {615, 0, 0, "Click here, then click on the workspace to place a Die.", 33},  // Function: Die
    {0, 0, 10, "", 0},
    {557, 0, 0, "Click here, then click on the workspace to place a Square.", 33},  // Function: Square
    {558, 0, 0, "Click here, then click on the workspace to place a Square Root.", 33},  // Function: Square Root
    {0, 0, 10, "", 0},
    {559, 0, 0, "Click here, then click on the workspace to place an Exponential.", 33},  // Function: Exponential
    {560, 0, 0, "Click here, then click on the workspace to place a Natural Logarithm.", 33},  // Function: Natural Logarithm
    {561, 0, 0, "Click here, then click on the workspace to place a Base 10 Logarithm.", 33},  // Function: Base 10 Logarithm
    {0, 0, 10, "", 0},
    {816, 0, 0, "Click here, then click on the workspace to place a Factorial.", 33},  // Function: Factorial
    {817, 0, 0, "Click here, then click on the workspace to place a Factorial2.", 33},  // Function: Factorial2
    {0, 0, 10, "", 0},
    {530, 0, 0, "Click here, then click on the workspace to place a Sum.", 113},  // Sum
    {531, 0, 0, "Click here, then click on the workspace to place a Product.", 114},  // Product
};
// Astronomy page.
constexpr PaletteRow kCategory8[] = {  // Astronomy
    {569, 0, 0, "Click here, then click on the workspace to place a Compress Date.", 117},  // Compress Date
    {568, 0, 0, "Click here, then click on the workspace to place an Expand Date.", 118},  // Expand Date
    {791, 0, 0, "Click here, then click on the workspace to place a Date To Text.", 310},  // Date To Text
    {0, 0, 10, "", 0},
    {570, 0, 0, "Click here, then click on the workspace to place a Sunrise Sunset.", 119},  // Sunrise Sunset
    {571, 0, 0, "Click here, then click on the workspace to place a Moonrise Moonset.", 120},  // Moonrise Moonset
    {573, 0, 0, "Click here, then click on the workspace to place a Moon Phase.", 122},  // Moon Phase
    {0, 0, 10, "", 0},
    {572, 0, 0, "Click here, then click on the workspace to place a Planet Position.", 121},  // Planet Position
    {628, 0, 0, "Click here, then click on the workspace to place a Planet Statistics.", 165},  // Planet Statistics
    {574, 0, 0, "Click here, then click on the workspace to place a Moon Position.", 123},  // Moon Position
    {576, 0, 0, "Click here, then click on the workspace to place a Sun Position.", 125},  // Sun Position
    {0, 0, 10, "", 0},
    {579, 0, 0, "Click here, then click on the workspace to place an Equatorial to Ecliptical coordinates.", 128},  // Equatorial to Ecliptical coordinates
    {578, 0, 0, "Click here, then click on the workspace to place an Ecliptical to Equatorial coordinates.", 127},  // Ecliptical to Equatorial coordinates
    {577, 0, 0, "Click here, then click on the workspace to place an Equatorial to Horizontal coordinates.", 126},  // Equatorial to Horizontal coordinates
    {0, 0, 10, "", 0},
    {666, 0, 0, "Click here, then click on the workspace to place a Tide Height.", 203},  // Tide Height
};
// 2D Tools page. Its first row has part type -1 like the run buttons, since by its help text it
// opens a view window rather than placing a part.
constexpr PaletteRow kCategory9[] = {  // 2D Tools
    {486, 0, 0, "Click to open a 2D View window of this workspace.", -1},  // Open 2D View
    {690, 0, 0, "Click here, then click on the workspace to place a 2D Canvas.", 217},  // 2D Canvas
    {0, 0, 10, "", 0},
    {485, 0, 0, "Click here, then click on the workspace to place a 2D Reference.", 94},  // 2D Reference
    {496, 0, 0, "Click here, then click on the workspace to place a 2D Axis.", 19},  // 2D Axis
    {504, 0, 0, "Click here, then click on the workspace to place a 2D Knob.", 11},  // 2D Knob
    {637, 0, 0, "Click here, then click on the workspace to place a 2D Dial.", 174},  // 2D Dial
    {506, 0, 0, "Click here, then click on the workspace to place a 2D Button.", 10},  // 2D Button
    {529, 0, 0, "Click here, then click on the workspace to place a 2D Mouse.", 112},  // 2D Mouse
    {0, 0, 10, "", 0},
    {480, 0, 0, "Click here, then click on the workspace to place a 2D Rotate.", 89},  // 2D Rotate
    {481, 0, 0, "Click here, then click on the workspace to place a 2D Translate.", 90},  // 2D Translate
    {482, 0, 0, "Click here, then click on the workspace to place a 2D Scale.", 91},  // 2D Scale
    {0, 0, 10, "", 0},
    {584, 0, 0, "Click here, then click on the workspace to place a Pixel Picker.", 133},  // Pixel Picker
    {585, 0, 0, "Click here, then click on the workspace to place a Pixel Painter.", 132},  // Pixel Painter
    {0, 0, 10, "", 0},
    {483, 0, 0, "Click here, then click on the workspace to place a 2D Compress.", 92},  // 2D Compress
    {484, 0, 0, "Click here, then click on the workspace to place a 2D Expand.", 93},  // 2D Expand
    {0, 0, 10, "", 0},
    {617, 0, 0, "Click here, then click on the workspace to place a 2D Transform.", 154},  // 2D Transform
    {747, 0, 0, "Click here, then click on the workspace to place a Point in Polygon.", 267},  // Point in Polygon
    {759, 0, 0, "Click here, then click on the workspace to place a Color Maker.", 279},  // Color Maker
};
// 2D Shapes page.
constexpr PaletteRow kCategory10[] = {  // 2D Shapes
    {497, 0, 0, "Click here, then click on the workspace to place a 2D Point.", 18},  // 2D Point
    {498, 0, 0, "Click here, then click on the workspace to place a 2D Vector.", 17},  // 2D Vector
    {477, 0, 0, "Click here, then click on the workspace to place a 2D Oval.", 86},  // 2D Oval
    {777, 0, 0, "Click here, then click on the workspace to place a 2D Arc.", 296},  // 2D Arc
    {478, 0, 0, "Click here, then click on the workspace to place a 2D Rectangle.", 87},  // 2D Rectangle
    {479, 0, 0, "Click here, then click on the workspace to place a 2D Triangle.", 88},  // 2D Triangle
    {494, 0, 0, "Click here, then click on the workspace to place a 2D Parallelogram.", 21},  // 2D Parallelogram
    {495, 0, 0, "Click here, then click on the workspace to place a 2D Trapezoid.", 20},  // 2D Trapezoid
    {592, 0, 0, "Click here, then click on the workspace to place a 2D Lens.", 140},  // 2D Lens
    {502, 0, 0, "Click here, then click on the workspace to place a 2D Shape.", 13},  // 2D Shape
    {645, 0, 0, "Click here, then click on the workspace to place a 2D Poly.", 182},  // 2D Poly
    {822, 0, 0, "Click here, then click on the workspace to place a 2D Bezier.", 339},  // 2D Bezier
    {503, 0, 0, "Click here, then click on the workspace to place a 2D Label.", 12},  // 2D Label
    {696, 0, 0, "Click here, then click on the workspace to place a 2D Text.", 223},  // 2D Text
    {806, 0, 0, "Click here, then click on the workspace to place a 2D Image.", 325},  // 2D Image
    {823, 0, 0, "Click here, then click on the workspace to place a 2D Paragraph.", 340},  // 2D Paragraph
};
// 3D Tools page; the first row, like the 2D one, has part type -1 and opens a view.
constexpr PaletteRow kCategory11[] = {  // 3D Tools
    {525, 0, 0, "Click to open the 3D View window.", -1},  // Open 3D View
    {0, 0, 10, "", 0},
    {519, 0, 0, "Click here, then click on the workspace to place a 3D Reference.", 107},  // 3D Reference
    {518, 0, 0, "Click here, then click on the workspace to place a 3D Axis.", 108},  // 3D Axis
    {582, 0, 0, "Click here, then click on the workspace to place a 3D Light.", 130},  // 3D Light
    {0, 0, 10, "", 0},
    {510, 0, 0, "Click here, then click on the workspace to place a 3D Rotate.", 6},  // 3D Rotate
    {513, 0, 0, "Click here, then click on the workspace to place a 3D Translate.", 2},  // 3D Translate
    {514, 0, 0, "Click here, then click on the workspace to place a 3D Scale.", 1},  // 3D Scale
    {0, 0, 10, "", 0},
    {517, 0, 0, "Click here, then click on the workspace to place a 3D Compress.", 101},  // 3D Compress
    {516, 0, 0, "Click here, then click on the workspace to place a 3D Expand.", 100},  // 3D Expand
    {619, 0, 0, "Click here, then click on the workspace to place a 3D Transform.", 156},  // 3D Transform
};
// 3D Shapes page.
constexpr PaletteRow kCategory12[] = {  // 3D Shapes
    {520, 0, 0, "Click here, then click on the workspace to place a 3D Point.", 102},  // 3D Point
    {521, 0, 0, "Click here, then click on the workspace to place a 3D Vector.", 103},  // 3D Vector
    {512, 0, 0, "Click here, then click on the workspace to place a 3D Sphere.", 3},  // 3D Sphere
    {715, 0, 0, "Click here, then click on the workspace to place a 3D Torus.", 235},  // 3D Torus
    {511, 0, 0, "Click here, then click on the workspace to place a 3D Cube.", 5},  // 3D Cube
    {527, 0, 0, "Click here, then click on the workspace to place a 3D Cone.", 110},  // 3D Cone
    {528, 0, 0, "Click here, then click on the workspace to place a 3D Cylinder.", 111},  // 3D Cylinder
    {649, 0, 0, "Click here, then click on the workspace to place a 3D Surface.", 186},  // 3D Surface
    {664, 0, 0, "Click here, then click on the workspace to place a 3D Blob.", 187},  // 3D Blob
    {515, 0, 0, "Click here, then click on the workspace to place a 3D Shape.", 99},  // 3D Shape
    {522, 0, 0, "Click here, then click on the workspace to place an Extrusion.", 104},  // Extrusion
    {773, 0, 0, "Click here, then click on the workspace to place an Array Extrusion.", 293},  // Array Extrusion
    {523, 0, 0, "Click here, then click on the workspace to place a Revolution.", 105},  // Revolution
    {774, 0, 0, "Click here, then click on the workspace to place an Array Revolution.", 294},  // Array Revolution
    {801, 0, 0, "Click here, then click on the workspace to place an Array Bender.", 320},  // Array Bender
    {526, 0, 0, "Click here, then click on the workspace to place an Import.", 109},  // Import
};
// Array Creation page.
constexpr PaletteRow kCategory13[] = {  // Array Creation
    {630, 0, 0, "Click here, then click on the workspace to place an Array Table.", 167},  // Array Table
    {621, 0, 0, "Click here, then click on the workspace to place an Array Synthesizer.", 158},  // Array Synthesizer
    {665, 0, 0, "Click here, then click on the workspace to place an Array Editor.", 202},  // Array Editor
    {812, 0, 0, "Click here, then click on the workspace to place an Array Grid Input.", 331},  // Array Grid Input
    {640, 0, 0, "Click here, then click on the workspace to place an Array Geometry.", 177},  // Array Geometry
    {610, 0, 0, "Click here, then click on the workspace to place an Array Data Store.", 149},  // Array Data Store
    {778, 0, 0, "Click here, then click on the workspace to place an Array Data Gather.", 297},  // Array Data Gather
    {650, 0, 0, "Click here, then click on the workspace to place an Array Constant.", 188},  // Array Constant
    {722, 0, 0, "Click here, then click on the workspace to place an Array Generator.", 242},  // Array Generator
    {737, 0, 0, "Click here, then click on the workspace to place a String Builder.", 257},  // String Builder
    {0, 0, 10, "", 0},
    {618, 0, 0, "Click here, then click on the workspace to place an Array Lister.", 155},  // Array Lister
    {613, 0, 0, "Click here, then click on the workspace to place an Array Plotter.", 152},  // Array Plotter
    {654, 0, 0, "Click here, then click on the workspace to place an Image Display.", 192},  // Image Display
    {626, 0, 0, "Click here, then click on the workspace to place a Text Display.", 163},  // Text Display
};
// Array Info page. Tool 629 (Array Expand) also appears on the Array Functions 1 page;
// FindToolIndex only searches the page that is loaded, so each page's copy is found on its own.
constexpr PaletteRow kCategory14[] = {  // Array Info
    {629, 0, 0, "Click here, then click on the workspace to place an Array Expand.", 166},  // Array Expand
    {612, 0, 0, "Click here, then click on the workspace to place an Array Statistics.", 151},  // Array Statistics
    {655, 0, 0, "Click here, then click on the workspace to place an Array Ranges.", 193},  // Array Ranges
    {807, 0, 0, "Click here, then click on the workspace to place an Array Params Dims.", 326},  // Array Params Dims
    {757, 0, 0, "Click here, then click on the workspace to place an Array Labels.", 277},  // Array Labels
    {627, 0, 0, "Click here, then click on the workspace to place an Array Find Value.", 164},  // Array Find Value
    {782, 0, 0, "Click here, then click on the workspace to place an Array Segmenter.", 301},  // Array Segmenter
    {611, 0, 0, "Click here, then click on the workspace to place an Array Get Value.", 150},  // Array Get Value
    {639, 0, 0, "Click here, then click on the workspace to place an Array Analog Spline.", 176},  // Array Analog Spline
    {729, 0, 0, "Click here, then click on the workspace to place an Array Polynomial.", 249},  // Array Polynomial
    {731, 0, 0, "Click here, then click on the workspace to place an Array Chebyshev.", 251},  // Array Chebyshev
    {631, 0, 0, "Click here, then click on the workspace to place an Array Linear Regression.", 168},  // Array Linear Regression
    {826, 0, 0, "Click here, then click on the workspace to place an Array Loess.", 343},  // Array Loess
    {728, 0, 0, "Click here, then click on the workspace to place an Array Singular Value Decomposition.", 248},  // Array Singular Value Decomposition
    {730, 0, 0, "Click here, then click on the workspace to place an Array Chebyshev Fit.", 250},  // Array Chebyshev Fit
    {781, 0, 0, "Click here, then click on the workspace to place an Array Polynomial Fit.", 300},  // Array Polynomial Fit
    {663, 0, 0, "Click here, then click on the workspace to place an Array Histogram.", 201},  // Array Histogram
    {670, 0, 0, "Click here, then click on the workspace to place a Vector Dot Product.", 207},  // Vector Dot Product
    {669, 0, 0, "Click here, then click on the workspace to place a Matrix Determinant.", 206},  // Matrix Determinant
    {677, 0, 0, "Click here, then click on the workspace to place a Sudoku Hint.", 216},  // Sudoku Hint
    {779, 0, 0, "Click here, then click on the workspace to place an Array Zero Crossing.", 298},  // Array Zero Crossing
};
// Array Functions 1 page, ending with the string functions.
constexpr PaletteRow kCategory15[] = {  // Array Functions 1
    {620, 0, 0, "Click here, then click on the workspace to place an Array Compress.", 157},  // Array Compress
    {629, 0, 0, "Click here, then click on the workspace to place an Array Expand.", 166},  // Array Expand
    {623, 0, 0, "Click here, then click on the workspace to place an Array Concatenate.", 160},  // Array Concatenate
    {625, 0, 0, "Click here, then click on the workspace to place an Array Parameter Joiner.", 162},  // Array Parameter Joiner
    {624, 0, 0, "Click here, then click on the workspace to place an Array Parameter Splitter.", 161},  // Array Parameter Splitter
    {699, 0, 0, "Click here, then click on the workspace to place an Array Scalar Joiner.", 226},  // Array Scalar Joiner
    {700, 0, 0, "Click here, then click on the workspace to place an Array Scalar Splitter.", 227},  // Array Scalar Splitter
    {785, 0, 0, "Click here, then click on the workspace to place an Array Parameter.", 304},  // Array Parameter
    {0, 0, 10, "", 0},
    {711, 0, 0, "Click here, then click on the workspace to place an Array Set Difference.", 231},  // Array Set Difference
    {712, 0, 0, "Click here, then click on the workspace to place an Array Set Intersection.", 232},  // Array Set Intersection
    {713, 0, 0, "Click here, then click on the workspace to place an Array Set Union.", 233},  // Array Set Union
    {0, 0, 10, "", 0},
    {616, 0, 0, "Click here, then click on the workspace to place an Array Subset.", 153},  // Array Subset
    {662, 0, 0, "Click here, then click on the workspace to place an Array Repeat.", 200},  // Array Repeat
    {811, 0, 0, "Click here, then click on the workspace to place an Array Resample.", 330},  // Array Resample
    {753, 0, 0, "Click here, then click on the workspace to place an Array Sequencer.", 273},  // Array Sequencer
    {648, 0, 0, "Click here, then click on the workspace to place an Array Ravel.", 185},  // Array Ravel
    {647, 0, 0, "Click here, then click on the workspace to place an Array Replace.", 184},  // Array Replace
    {656, 0, 0, "Click here, then click on the workspace to place an Array Assemble.", 194},  // Array Assemble
    {646, 0, 0, "Click here, then click on the workspace to place an Array Shuffle.", 183},  // Array Shuffle
    {756, 0, 0, "Click here, then click on the workspace to place an Array Labeler.", 276},  // Array Labeler
    {0, 0, 10, "", 0},
    {716, 0, 0, "Click here, then click on the workspace to place a Substring.", 236},  // Substring
    {717, 0, 0, "Click here, then click on the workspace to place a String Find.", 237},  // String Find
    {718, 0, 0, "Click here, then click on the workspace to place a String Length.", 238},  // String Length
    {719, 0, 0, "Click here, then click on the workspace to place a String CRC.", 239},  // String CRC
    {720, 0, 0, "Click here, then click on the workspace to place a String Trimmer.", 240},  // String Trimmer
    {824, 0, 0, "Click here, then click on the workspace to place a String Subset.", 341},  // String Subset
};
// Array Functions 2 page.
constexpr PaletteRow kCategory16[] = {  // Array Functions 2
    {641, 0, 0, "Click here, then click on the workspace to place an Array Find Index.", 178},  // Array Find Index
    {710, 0, 0, "Click here, then click on the workspace to place an Array Find Match.", 230},  // Array Find Match
    {642, 0, 0, "Click here, then click on the workspace to place an Array Lookup.", 179},  // Array Lookup
    {632, 0, 0, "Click here, then click on the workspace to place an Array Sorter.", 169},  // Array Sorter
    {697, 0, 0, "Click here, then click on the workspace to place an Array Transpose.", 224},  // Array Transpose
    {638, 0, 0, "Click here, then click on the workspace to place an Array Inner Sum.", 175},  // Array Inner Sum
    {813, 0, 0, "Click here, then click on the workspace to place an Array Combine.", 332},  // Array Combine
    {657, 0, 0, "Click here, then click on the workspace to place an Array Converter.", 195},  // Array Converter
    {658, 0, 0, "Click here, then click on the workspace to place an Array Mirror.", 196},  // Array Mirror
    {825, 0, 0, "Click here, then click on the workspace to place an Array Rotate.", 342},  // Array Rotate
    {651, 0, 0, "Click here, then click on the workspace to place an Array Format.", 189},  // Array Format
    {780, 0, 0, "Click here, then click on the workspace to place an Array Scan.", 299},  // Array Scan
    {819, 0, 0, "Click here, then click on the workspace to place an Array Motor Drive.", 336},  // Array Motor Drive
    {0, 0, 10, "", 0},
    {622, 0, 0, "Click here, then click on the workspace to place an Array Outer Product.", 159},  // Array Outer Product
    {667, 0, 0, "Click here, then click on the workspace to place a Matrix Inverter.", 204},  // Matrix Inverter
    {668, 0, 0, "Click here, then click on the workspace to place a Matrix Multiply.", 205},  // Matrix Multiply
    {671, 0, 0, "Click here, then click on the workspace to place a Vector Cross Product.", 208},  // Vector Cross Product
    {721, 0, 0, "Click here, then click on the workspace to place an Array Convolution.", 241},  // Array Convolution
    {0, 0, 10, "", 0},
    {693, 0, 0, "Click here, then click on the workspace to place an Array Integrate.", 220},  // Array Integrate
    {694, 0, 0, "Click here, then click on the workspace to place an Array Differentiate.", 221},  // Array Differentiate
    {698, 0, 0, "Click here, then click on the workspace to place an Array FFT.", 225},  // Array FFT
    {815, 0, 0, "Click here, then click on the workspace to place an Array Permute.", 334},  // Array Permute
};
// Image Functions page. The five rows with part type 211 (ids 678 to 682) and the seven with part
// type 212 (ids 683 to 689) are one part type each, told apart by mode; ImageFilterModeButtonId
// and ImageInvertModeButtonId compute these id ranges.
constexpr PaletteRow kCategory17[] = {  // Image Functions
    {678, 0, 0, "Click here, then click on the workspace to place an Image Minimum.", 211},  // Image Minimum
    {679, 0, 0, "Click here, then click on the workspace to place an Image Maximum.", 211},  // Image Maximum
    {680, 0, 0, "Click here, then click on the workspace to place an Image Gaussian.", 211},  // Image Gaussian
    {681, 0, 0, "Click here, then click on the workspace to place an Image Brightness.", 211},  // Image Brightness
    {682, 0, 0, "Click here, then click on the workspace to place an Image Contrast.", 211},  // Image Contrast
    {683, 0, 0, "Click here, then click on the workspace to place an Image Invert Levels.", 212},  // Image Invert Levels
    {684, 0, 0, "Click here, then click on the workspace to place an Image Auto Levels.", 212},  // Image Auto Levels
    {685, 0, 0, "Click here, then click on the workspace to place a Mirror Image.", 212},  // Mirror Image
    {686, 0, 0, "Click here, then click on the workspace to place an Image Flip.", 212},  // Image Flip
    {687, 0, 0, "Click here, then click on the workspace to place an Image Rotate 90 Right.", 212},  // Image Rotate 90 Right
    {688, 0, 0, "Click here, then click on the workspace to place an Image Rotate 180.", 212},  // Image Rotate 180
    {689, 0, 0, "Click here, then click on the workspace to place an Image Rotate 90 Left.", 212},  // Image Rotate 90 Left
    {674, 0, 0, "Click here, then click on the workspace to place an Image Difference.", 213},  // Image Difference
    {675, 0, 0, "Click here, then click on the workspace to place an Image Offset.", 214},  // Image Offset
    {676, 0, 0, "Click here, then click on the workspace to place an Image 2D Project.", 215},  // Image 2D Project
    {691, 0, 0, "Click here, then click on the workspace to place an Image Mixer.", 218},  // Image Mixer
    {828, 0, 0, "Click here, then click on the workspace to place an Image Fader.", 345},  // Image Fader
    {692, 0, 0, "Click here, then click on the workspace to place an Image Threshold.", 219},  // Image Threshold
    {829, 0, 0, "Click here, then click on the workspace to place an Image Transition.", 346},  // Image Transition
    {818, 0, 0, "Click here, then click on the workspace to place an Image Silhouette.", 335},  // Image Silhouette
};
// Array Files page.
constexpr PaletteRow kCategory18[] = {  // Array Files
    {727, 0, 0, "Click here, then click on the workspace to place an Array Tabbed Reader.", 247},  // Array Tabbed Reader
    {0, 0, 10, "", 0},
    {643, 0, 0, "Click here, then click on the workspace to place an Array Saver.", 180},  // Array Saver
    {726, 0, 0, "Click here, then click on the workspace to place an Array Tabbed Saver.", 246},  // Array Tabbed Saver
    {0, 0, 10, "", 0},
    {653, 0, 0, "Click here, then click on the workspace to place an Image Reader.", 191},  // Image Reader
    {652, 0, 0, "Click here, then click on the workspace to place an Image Writer.", 190},  // Image Writer
    {0, 0, 10, "", 0},
    {659, 0, 0, "Click here, then click on the workspace to place a File Array Reader.", 197},  // File Array Reader
    {661, 0, 0, "Click here, then click on the workspace to place a File Array Writer.", 199},  // File Array Writer
    {758, 0, 0, "Click here, then click on the workspace to place an Array File CRC.", 278},  // Array File CRC
    {790, 0, 0, "Click here, then click on the workspace to place an Array File Info.", 309},  // Array File Info
    {660, 0, 0, "Click here, then click on the workspace to place a Directory Array.", 198},  // Directory Array
    {767, 0, 0, "Click here, then click on the workspace to place a Make Directory.", 287},  // Make Directory
    {0, 0, 10, "", 0},
    {760, 0, 0, "Click here, then click on the workspace to place a File Open.", 280},  // File Open
    {763, 0, 0, "Click here, then click on the workspace to place a File Get Position.", 283},  // File Get Position
    {764, 0, 0, "Click here, then click on the workspace to place a File Set Position.", 284},  // File Set Position
    {798, 0, 0, "Click here, then click on the workspace to place a File Skip.", 317},  // File Skip
    {0, 0, 10, "", 0},
    {761, 0, 0, "Click here, then click on the workspace to place a File Read One.", 281},  // File Read One
    {762, 0, 0, "Click here, then click on the workspace to place a File Write One.", 282},  // File Write One
    {766, 0, 0, "Click here, then click on the workspace to place a File Read Many.", 286},  // File Read Many
    {765, 0, 0, "Click here, then click on the workspace to place a File Write Many.", 285},  // File Write Many
    {769, 0, 0, "Click here, then click on the workspace to place a File Read String.", 289},  // File Read String
    {768, 0, 0, "Click here, then click on the workspace to place a File Write String.", 288},  // File Write String
};
// Special 1 page.
constexpr PaletteRow kCategory19[] = {  // Special 1
    {431, 0, 0, "Click here, then click on the workspace to place a Note.", 50},  // Note
    {469, 0, 0, "Click here, then click on the workspace to place an Information.", 79},  // Information
    {799, 0, 0, "Click here, then click on the workspace to place a Buss In.", 318},  // Buss In
    {800, 0, 0, "Click here, then click on the workspace to place a Buss Out.", 319},  // Buss Out
    {460, 0, 0, "Click here, then click on the workspace to place a Function Generator.", 72},  // Function Generator
    {413, 0, 0, "Click here, then click on the workspace to place an Advanced Functions.", 33},  // Function: Advanced Functions
    {493, 0, 0, "Click here, then click on the workspace to place a Date Time.", 34},  // Date Time
    {410, 0, 0, "Click here, then click on the workspace to place a Multiplex.", 30},  // Multiplex
    {793, 0, 0, "Click here, then click on the workspace to place a Selector.", 312},  // Selector
    {438, 0, 0, "Click here, then click on the workspace to place a Sample Hold.", 53},  // Sample Hold
    {412, 0, 0, "Click here, then click on the workspace to place a Limit.", 32},  // Limit
    {709, 0, 0, "Click here, then click on the workspace to place an In Range.", 229},  // In Range
    {583, 0, 0, "Click here, then click on the workspace to place an Is Prime.", 131},  // Is Prime
    {591, 0, 0, "Click here, then click on the workspace to place a Workspace Exporter.", 139},  // Workspace Exporter
    {634, 0, 0, "Click here, then click on the workspace to place a 2D View Exporter.", 171},  // 2D View Exporter
    {426, 0, 0, "Click here, then click on the workspace to place a Pulse Generator.", 44},  // Pulse Generator
    {470, 0, 0, "Click here, then click on the workspace to place a Timer.", 80},  // Timer
    {635, 0, 0, "Click here, then click on the workspace to place a Dog.", 172},  // Dog
    {714, 0, 0, "Click here, then click on the workspace to place an IsDriven.", 234},  // IsDriven
    {809, 0, 0, "Click here, then click on the workspace to place a Delay.", 328},  // Delay
    {581, 0, 0, "Click here, then click on the workspace to place a Sound Synthesizer.", 129},  // Sound Synthesizer
    {672, 0, 0, "Click here, then click on the workspace to place an Array Sound.", 209},  // Array Sound
    {673, 0, 0, "Click here, then click on the workspace to place a Sound Reader.", 210},  // Sound Reader
    {454, 0, 0, "Click here, then click on the workspace to place a Play Sound.", 67},  // Play Sound
    {804, 0, 0, "Click here, then click on the workspace to place a MIDI Send.", 323},  // MIDI Send
    {805, 0, 0, "Click here, then click on the workspace to place an Audio Capture.", 324},  // Audio Capture
};
// Special 2 page.
constexpr PaletteRow kCategory20[] = {  // Special 2
    {440, 0, 0, "Click here, then click on the workspace to place a Button.", 55},  // Button
    {507, 0, 0, "Click here, then click on the workspace to place a Status.", 9},  // Status
    {794, 0, 0, "Click here, then click on the workspace to place a Configure.", 313},  // Configure
    {795, 0, 0, "Click here, then click on the workspace to place a Remote.", 314},  // Remote
    {770, 0, 0, "Click here, then click on the workspace to place a Dialog Ok.", 290},  // Dialog Ok
    {771, 0, 0, "Click here, then click on the workspace to place a Dialog Yes/No.", 291},  // Dialog Yes/No
    {772, 0, 0, "Click here, then click on the workspace to place a Dialog Value.", 292},  // Dialog Value
    {0, 0, 10, "", 0},
    {723, 0, 0, "Click here, then click on the workspace to place a State Machine.", 243},  // State Machine
    {748, 0, 0, "Click here, then click on the workspace to place an Any State.", 268},  // Any State
    {750, 0, 0, "Click here, then click on the workspace to place a State Name.", 270},  // State Name
    {724, 0, 0, "Click here, then click on the workspace to place a PID Controller.", 244},  // PID Controller
    {725, 0, 0, "Click here, then click on the workspace to place a Simplex Solver.", 245},  // Simplex Solver
    {784, 0, 0, "Click here, then click on the workspace to place an Array Simplex.", 303},  // Array Simplex
    {821, 0, 0, "Click here, then click on the workspace to place a Bezier.", 338},  // Bezier
    {0, 0, 10, "", 0},
    {427, 0, 0, "Click here, then click on the workspace to place an IC Input Terminal.", 45},  // IC Input Terminal
    {428, 0, 0, "Click here, then click on the workspace to place an IC Output Terminal.", 46},  // IC Output Terminal
    {429, 0, 0, "Click here, then click on the workspace to place an Integrated Circuit.", 47},  // Integrated Circuit
    {754, 0, 0, "Click here, then click on the workspace to place an IC Sequence Index.", 274},  // IC Sequence Index
    {755, 0, 0, "Click here, then click on the workspace to place an IC Sequence Position.", 275},  // IC Sequence Position
};

// One palette page: the name shown in the category list and the rows that follow the common rows.
struct Category {
  const char* name;
  const PaletteRow* rows;
  int count;
};
// Pairs each category table with its row count, taken by std::size so the counts follow the tables
// when rows are added or removed.
#define VX_CATEGORY(n, name) {name, kCategory##n, static_cast<int>(std::size(kCategory##n))}
// Indexed by category number. Its order is also the order of the names in the list button, so the
// list selection index is the category number passed to ShowToolPalette.
constexpr Category kCategories[PALETTE_CATEGORIES] = {
    VX_CATEGORY(0, "Analog"),
    VX_CATEGORY(1, "Digital Logic"),
    VX_CATEGORY(2, "Bitwise Logic"),
    VX_CATEGORY(3, "Simulation"),
    VX_CATEGORY(4, "Communication"),
    VX_CATEGORY(5, "Trigonometry"),
    VX_CATEGORY(6, "Comparison"),
    VX_CATEGORY(7, "More Math"),
    VX_CATEGORY(8, "Astronomy"),
    VX_CATEGORY(9, "2D Tools"),
    VX_CATEGORY(10, "2D Shapes"),
    VX_CATEGORY(11, "3D Tools"),
    VX_CATEGORY(12, "3D Shapes"),
    VX_CATEGORY(13, "Array Creation"),
    VX_CATEGORY(14, "Array Info"),
    VX_CATEGORY(15, "Array Functions 1"),
    VX_CATEGORY(16, "Array Functions 2"),
    VX_CATEGORY(17, "Image Functions"),
    VX_CATEGORY(18, "Array Files"),
    VX_CATEGORY(19, "Special 1"),
    VX_CATEGORY(20, "Special 2"),
};
#undef VX_CATEGORY

// Button ids for the modes of a function part (type 33), indexed by the part's choice. For
// example, choice 0 gives 562 (Absolute Value) and choice 13 gives 532 (Sine). The order is by
// mode number, not by palette position.
constexpr int kFunctionModeTools[] = {
    562, 536, 535, 537, 542, 533, 540, 559, 545, 560, 561, 556, 553, 532, 539, 558, 534,
    541, 552, 547, 538, 543, 550, 551, 554, 555, 546, 557, 548, 549, 544, 593, 594, 595,
    596, 597, 598, 602, 603, 614, 615, 701, 705, 702, 706, 703, 707, 704, 776, 816, 817};

// Part types whose palette button depends on the part's choice rather than only its type; see
// PartButtonId.
constexpr int kFunctionType = 33;
constexpr int kImageFilterType = 211;
constexpr int kImageInvertType = 212;

// Workspace bound to a window; every entry point here returns early when this is null.
Workspace* Ws(WINDOW win) { return WorkspaceOfWindow(win); }

// Sets a toolbar button's picture to the resource named "#<pictureId>", for example "#959" for
// 959. Does nothing when the workspace has no palette control. The 16-byte buffer holds any int
// with its sign and the '#'.
void ToolPicture(WINDOW win, int toolId, int pictureId) {
  Workspace* ws = Ws(win);
  if (!ws || !ws->paletteControl) return;
  char name[16];
  std::snprintf(name, sizeof name, "#%d", pictureId);
  toolbar_set_picture(ws->paletteControl, toolId, name);
}

}  // namespace

// Number of buttons on a page, common rows included, so it is 0 for an out-of-range category.
// Callers subtract PALETTE_COMMON_ROWS to get the count of category rows, which for a bad category
// goes negative and so makes their loops run zero times.
int PaletteCategorySize(int category) {
  if (category < 0 || category >= PALETTE_CATEGORIES) return 0;
  return PALETTE_COMMON_ROWS + kCategories[category].count;
}

// Rows of one category without the common rows, or null for an out-of-range category.
const PaletteRow* PaletteCategoryTable(int category) {
  if (category < 0 || category >= PALETTE_CATEGORIES) return nullptr;
  return kCategories[category].rows;
}

const PaletteRow* PaletteCommonRows() { return kCommonRows; }

// Returns an empty string rather than null for an out-of-range category, so callers can measure or
// print it directly.
const char* PaletteCategoryName(int category) {
  if (category < 0 || category >= PALETTE_CATEGORIES) return "";
  return kCategories[category].name;
}

// Appends one button description to ws->toolButtons, growing the array by one element per call
// with xvt_mem_realloc. Running out of memory, an icon name that does not fit, or help text longer
// than 94 characters ends the program. The new entry is zeroed first, so its control stays null
// until AddControls creates the toolbar control.
void SetToolInfo(WINDOW win, int toolId, int pressedIconId, int width, const char* help) {
  Workspace* ws = Ws(win);
  if (!ws) return;
  auto* grown = static_cast<ToolButton*>(
      xvt_mem_realloc(ws->toolButtons, sizeof(ToolButton) * static_cast<size_t>(ws->toolCount + 1)));
  if (!grown) xvt_dm_post_fatal_exit("SetToolInfo out of memory");
  ws->toolButtons = grown;
  ToolButton& t = ws->toolButtons[ws->toolCount];
  std::memset(&t, 0, sizeof t);
  // Kind 8 is a separator (toolId 0), 4 a plain button, 5 a toggle with a pressed picture.
  // AddControls, FindToolIndex and HighlightPlacingButtons all branch on these codes, and
  // CreateToolPalette sets 2 for the list.
  t.kind = toolId == 0 ? 8 : (pressedIconId == 0 ? 4 : 5);
  // The icon name is "#<toolId>", so a separator gets "#0". snprintf returns the length it needed,
  // so a result at or past the buffer size means the name was cut off.
  if (std::snprintf(t.iconName, sizeof t.iconName, "#%d", toolId) >= static_cast<int>(sizeof t.iconName))
    xvt_dm_post_fatal_exit("SetToolInfo icon name size exceeded");
  if (help && std::strlen(help) > 94) xvt_dm_post_fatal_exit("SetToolInfo tool help size exceeded");
  // id and toolId start equal; only the list row later gets a different id (PALETTE_LIST_ID),
  // while toolId stays what FindToolIndex and the picture calls look up.
  t.id = toolId;
  t.toolId = toolId;
  t.pressedIconId = pressedIconId;
  t.width = width;
  std::snprintf(t.help, sizeof t.help, "%s", help ? help : "");
  t.control = nullptr;
  ++ws->toolCount;
}

// Reloads the button array for one category page: the common rows first, then the category's rows,
// so page buttons start at index PALETTE_COMMON_ROWS. Resetting toolCount reuses the existing
// allocation, which SetToolInfo reallocates as it appends. No controls are made here;
// BuildToolControls must follow, and it also restores the arrow cursor set to wait here.
void CreateToolPalette(WINDOW win, int category) {
  Workspace* ws = Ws(win);
  if (!ws) return;
  xvt_win_set_cursor(win, CURSOR_WAIT);
  // Recorded before loading, so ShowToolPalette's -2 and PaletteButtonOffset see this page even if
  // it is out of range; the -2 path clamps it.
  ws->paletteCategory = category;
  ws->toolCount = 0;
  for (const PaletteRow& r : kCommonRows) SetToolInfo(win, r.toolId, r.pressedIcon, r.width, r.help);
  const PaletteRow* rows = PaletteCategoryTable(category);
  const int n = PaletteCategorySize(category) - PALETTE_COMMON_ROWS;
  for (int k = 0; k < n; ++k) SetToolInfo(win, rows[k].toolId, rows[k].pressedIcon, rows[k].width, rows[k].help);
  // The list row was loaded as a separator (toolId 0); re-marking it as kind 2 makes AddControls
  // build the category list there instead.
  ws->toolButtons[kListRow].kind = 2;
  ws->toolButtons[kListRow].id = PALETTE_LIST_ID;
}

// Loads only the run buttons, with empty help, for use while a circuit runs. Pair it with
// BuildRunToolControls.
void CreateRunToolPalette(WINDOW win) {
  Workspace* ws = Ws(win);
  if (!ws) return;
  ws->toolCount = 0;
  for (int k = 0; k < kRunRows; ++k)
    SetToolInfo(win, kCommonRows[k].toolId, kCommonRows[k].pressedIcon, kCommonRows[k].width, "");
}

namespace {

// Creates a toolbar control for each loaded button, in array order, and stores it in the button's
// control field. Setting paletteWindow marks the palette as built, which DestroyToolPalette checks
// before removing anything. Help over 93 characters only posts an error here and does not stop the
// build.
void AddControls(WINDOW win, int category, bool withHelp) {
  Workspace* ws = Ws(win);
  if (!ws || !ws->paletteControl) return;
  ws->paletteWindow = ws->paletteControl;
  for (int k = 0; k < ws->toolCount; ++k) {
    ToolButton& t = ws->toolButtons[k];
    if (std::strlen(t.help) > 93) xvt_dm_post_error("Tool %d help text is too long.", k);
    TOOLBAR_CTL ctl;
    ctl.id = t.id;
    ctl.width = t.width;
    ctl.help = withHelp ? t.help : "";
    // The button id is carried in the control's data pointer as an integer value, not as an
    // address.
    ctl.data = reinterpret_cast<void*>(static_cast<intptr_t>(t.id));
    // The list button is sized from the widest category name plus 25 and filled with every
    // category name in kCategories order, with redrawing suspended while adding. The current
    // category is then selected, so the list shows the page that was loaded.
    if (t.kind == 2) {
      int widest = 0;
      for (const Category& c : kCategories) widest = std::max(widest, xvt_dwin_get_text_width(win, c.name, -1));
      ctl.kind = TB_LISTBUTTON;
      ctl.width = widest + 25;
      t.control = toolbar_add_control(ws->paletteControl, ctl);
      if (t.control) {
        xvt_list_suspend(t.control);
        for (const Category& c : kCategories) xvt_list_add(t.control, -1, c.name);
        xvt_list_resume(t.control);
        xvt_list_set_sel(t.control, category, true);
      }
      continue;
    }
    // Kinds map to toolbar controls the same way PaletteWidestPageWidth predicts them: 8 is a
    // separator, 5 a toggle, anything else a plain button.
    ctl.kind = t.kind == 8 ? TB_SEPARATOR : (t.kind == 5 ? TB_TOGGLE : TB_BUTTON);
    ctl.picture = t.iconName;
    WINDOW tool = toolbar_add_control(ws->paletteControl, ctl);
    t.control = tool;
    // Hints are added only when help is wanted, the control exists, the row is not a separator and
    // its help is not empty; so the run palette, separators and the list get no hint.
    if (tool && withHelp && t.toolId != 0 && t.help[0])
      if (HintTable* hints = HintsHandle()) HintAdd(hints, win, tool, 0, 1, t.help);
  }
  xvt_win_set_cursor(win, CURSOR_ARROW);
}

}  // namespace

// Builds the controls for a page loaded by CreateToolPalette, with hints, and selects the category
// in the list.
void BuildToolControls(WINDOW win, int category) { AddControls(win, category, true); }
// Builds the run palette without help or hints; the -1 category is unused because that palette has
// no list row.
void BuildRunToolControls(WINDOW win) { AddControls(win, -1, false); }

// Removes the hints of every control except the list, then deletes all toolbar controls. It skips
// everything when paletteWindow is null, so calling it twice or before any build is harmless. The
// button array itself is kept, and its control fields are left as they were until the next Create
// call reloads it.
void DestroyToolPalette(WINDOW win) {
  Workspace* ws = Ws(win);
  if (!ws || !ws->paletteControl) return;
  if (ws->paletteWindow) {
    if (HintTable* hints = HintsHandle())
      for (int k = 0; k < ws->toolCount; ++k)
        if (ws->toolButtons[k].control && ws->toolButtons[k].kind != 2) HintRemove(hints, ws->toolButtons[k].control);
    toolbar_del_controls(ws->paletteControl);
    ws->paletteWindow = nullptr;
  }
}

// Destroys the controls, then frees the button array and zeroes the count, so a later SetToolInfo
// starts a new allocation from null.
void FreeToolPalette(WINDOW win) {
  Workspace* ws = Ws(win);
  if (!ws) return;
  DestroyToolPalette(win);
  xvt_mem_free(ws->toolButtons);
  ws->toolButtons = nullptr;
  ws->toolCount = 0;
}

// Switches the palette page; nothing happens unless the workspace shows a palette and has a
// palette control. A valid category rebuilds that page, -1 builds the run palette, and -2 rebuilds
// the last page chosen. For -2, a stored category of 25 would clamp to PALETTE_CATEGORIES - 1. Any
// other value rebuilds nothing, but SyncRunTools still runs.
void ShowToolPalette(WINDOW win, int category) {
  Workspace* ws = Ws(win);
  if (!ws || !ws->paletteFlag || !ws->paletteControl) return;
  if (category >= 0 && category < PALETTE_CATEGORIES) {
    DestroyToolPalette(win);
    CreateToolPalette(win, category);
    BuildToolControls(win, category);
  } else if (category == -1) {
    DestroyToolPalette(win);
    CreateRunToolPalette(win);
    BuildRunToolControls(win);
  } else if (category == -2) {
    const int current = std::clamp(ws->paletteCategory, 0, PALETTE_CATEGORIES - 1);
    DestroyToolPalette(win);
    CreateToolPalette(win, current);
    BuildToolControls(win, current);
  }
  SyncRunTools(win);
}

// Index selected in the category list, which matches the category number because the list is
// filled in kCategories order. Returns -1 when there is no workspace or no list control, as on the
// run palette.
int PaletteListSelection(WINDOW win) {
  Workspace* ws = Ws(win);
  if (!ws) return -1;
  for (int k = 0; k < ws->toolCount; ++k)
    if (ws->toolButtons[k].kind == 2 && ws->toolButtons[k].control)
      return xvt_list_get_sel_index(ws->toolButtons[k].control);
  return -1;
}

// Position of the first loaded button with this tool id, or -1. Separators are skipped because
// their toolId is 0, which would otherwise match a lookup for 0. A null workspace also gives -1,
// which guards callers that use ws afterwards.
int FindToolIndex(const Workspace* ws, int toolId) {
  if (!ws) return -1;
  for (int k = 0; k < ws->toolCount; ++k)
    if (ws->toolButtons[k].toolId == toolId && ws->toolButtons[k].kind != 8) return k;
  return -1;
}

// Shows the button's pressed picture when pressed and its own picture otherwise; for a plain
// button pressedIconId is 0, so pressing it asks for picture "#0".
void SetToolIcon(WINDOW win, ToolButton* t, short pressed) {
  if (!t) return;
  ToolPicture(win, t->toolId, pressed ? t->pressedIconId : t->toolId);
}

// Sets the toolbar's pressed state and the matching picture for a button on the current page. For
// example, Stop (965) pressed shows "#465". The FindToolIndex check runs first and returns -1 for
// a null workspace, so ws is only used when it exists.
void SetToolPressed(WINDOW win, int toolId, short pressed) {
  Workspace* ws = Ws(win);
  const int k = FindToolIndex(ws, toolId);
  if (k < 0 || !ws->paletteControl) return;
  ToolButton& t = ws->toolButtons[k];
  toolbar_set_pressed(ws->paletteControl, toolId, pressed != 0);
  SetToolIcon(win, &t, pressed);
}

// Changes only the picture, not the toolbar's pressed state. Below 900 the pressed picture is the
// id plus 500, so 435 shows "#935" when pressed. Ids above 900 are first reduced by 500 before the
// 500 is added back.
void ShowToolPressedIcon(WINDOW win, int toolId, short pressed) {
  Workspace* ws = Ws(win);
  if (FindToolIndex(ws, toolId) < 0) return;
  const int base = toolId > 900 ? toolId - 500 : toolId;
  ToolPicture(win, toolId, pressed ? base + 500 : toolId);
}

// Button for a function part's choice, or 0 for a choice outside kFunctionModeTools.
int FunctionModeButtonId(int mode) {
  if (mode < 0 || mode >= static_cast<int>(std::size(kFunctionModeTools))) return 0;
  return kFunctionModeTools[mode];
}
// Image filter modes 0 to 4 give 678 to 682, and image invert modes 0 to 6 give 683 to 689,
// matching the Image Functions rows; other modes give 0.
int ImageFilterModeButtonId(int mode) { return mode >= 0 && mode <= 4 ? 678 + mode : 0; }
int ImageInvertModeButtonId(int mode) { return mode >= 0 && mode <= 6 ? 683 + mode : 0; }

// Palette button id for a part type, or 0 when none is found or the type is out of range. The
// checks run in a fixed order. A class with a class record and a button wins first. Type 29 then
// gives TOOL_WIRE, and after that the first ToolTable row for the type is used. Last comes a class
// button without a record.
int TypeToButtonId(int type) {
  if (type < 0 || type >= PART_TYPE_COUNT) return 0;
  if (const PartClass* c = PartClassTable[type]; c && c->ClassRecord && c->button) return static_cast<int>(c->button);
  if (type == 29) return TOOL_WIRE;
  for (const ToolTableRow& r : ToolTable())
    if (r.type == type) return r.tool;
  if (const PartClass* c = PartClassTable[type]; c && c->button) return static_cast<int>(c->button);
  return 0;
}

// Picks the button for a placed part, so that a Sine part (type 33, choice 13) maps to 532 rather
// than to one button for all function parts.
int PartButtonId(int type, int choice) {
  switch (type) {
    case kFunctionType: return FunctionModeButtonId(choice);
    case kImageFilterType: return ImageFilterModeButtonId(choice);
    case kImageInvertType: return ImageInvertModeButtonId(choice);
    default: return TypeToButtonId(type);
  }
}

// Highlights the palette buttons of the part types being placed. While the mouse is placing, each
// selected part among the first partCount + extra parts, capped at capacity, marks its button id
// minus 400. Every plain button (kind 4) then shows its id plus 500 when marked and its own
// picture otherwise. Outside placing no marks are set, so all highlights are cleared. For example,
// a selected Slider (button 459) sets marks[59], and button 459 then shows "#959".
void HighlightPlacingButtons(WINDOW win, short extra) {
  Workspace* ws = Ws(win);
  if (!ws || !ws->paletteControl) return;
  bool marks[500] = {};
  if (ws->mouseMode == MOUSE_PLACING) {
    const int limit = std::min(ws->partCount + extra, ws->capacity);
    for (int i = 0; i < limit; ++i) {
      const Part& p = ws->parts[i];
      if (!p.selected) continue;
      // Ids outside 400 to 899 fall outside the marks array and are ignored, which includes the 0
      // returned for parts with no button.
      const int k = PartButtonId(p.type, p.choice) - 400;
      if (k >= 0 && k < 500) marks[k] = true;
    }
  }
  for (int k = 0; k < ws->toolCount; ++k) {
    const ToolButton& t = ws->toolButtons[k];
    if (t.kind != 4) continue;
    int index = t.toolId - 400;
    // Ids above 900 map by subtracting 900 instead of 400, so for example 958 would read
    // marks[58].
    if (index > 500) index = t.toolId - 900;
    const bool marked = index >= 0 && index < 500 && marks[index];
    ToolPicture(win, t.toolId, marked ? t.toolId + 500 : t.toolId);
  }
}

// Widest toolbar width over all category pages, computed without creating any control. For each
// page it builds the same list of controls that CreateToolPalette and AddControls would produce,
// and asks toolbar_width_for to measure it. Returns 0 without a palette control.
int PaletteWidestPageWidth(WINDOW win) {
  Workspace* ws = Ws(win);
  if (!ws || !ws->paletteControl) return 0;
  int widestName = 0;
  for (const Category& c : kCategories) widestName = std::max(widestName, xvt_dwin_get_text_width(win, c.name, -1));
  // The controls as AddControls makes them, page by page.
  auto control = [&](const PaletteRow& r, bool list) {
    TOOLBAR_CTL c;
    c.kind = list ? TB_LISTBUTTON : r.toolId == 0 ? TB_SEPARATOR : r.pressedIcon ? TB_TOGGLE : TB_BUTTON;
    c.width = list ? widestName + 25 : r.width;
    return c;
  };
  std::vector<TOOLBAR_CTL> page;
  int widest = 0;
  // Each page is the common rows followed by that category's rows; the vector is cleared and
  // refilled per page, so each call measures just one page.
  for (int category = 0; category < PALETTE_CATEGORIES; ++category) {
    page.clear();
    for (int k = 0; k < PALETTE_COMMON_ROWS; ++k) page.push_back(control(kCommonRows[k], k == kListRow));
    const PaletteRow* rows = PaletteCategoryTable(category);
    const int n = PaletteCategorySize(category) - PALETTE_COMMON_ROWS;
    for (int k = 0; k < n; ++k) page.push_back(control(rows[k], false));
    widest = std::max(widest, toolbar_width_for(ws->paletteControl, page.data(), static_cast<int>(page.size())));
  }
  return widest;
}

// Distance along the palette to the middle of the first button that places this part type, walking
// table widths and counting a width of 0 as 24. Only rows with a toolId match, so separators never
// do. For type 29 the six run rows give 144, the separator 10 more, and the connect row's middle
// is 154 + 12 = 166. When nothing matches, 0 is returned.
int PaletteButtonOffset(WINDOW win, int type) {
  Workspace* ws = Ws(win);
  int offset = 0;
  for (const PaletteRow& r : kCommonRows) {
    if (r.partType == type && r.toolId) return offset + 12;
    offset += r.width ? r.width : 24;
  }
  // All common rows together come to 246 with the shown widths (six 24s, four 10s and two more
  // 24s, one of them the zero-width last row). The walk through a category page starts from there.
  const int common = offset;
  auto walk = [&](int category, int start) -> int {
    int o = start;
    const PaletteRow* rows = PaletteCategoryTable(category);
    const int n = PaletteCategorySize(category) - PALETTE_COMMON_ROWS;
    for (int k = 0; k < n; ++k) {
      if (rows[k].toolId && rows[k].partType == type) return o + 12;
      o += rows[k].width ? rows[k].width : 24;
    }
    return -1;
  };
  // The page on show is searched first. After it come categories 0 to 3 in order, skipping the
  // current one, so a type found only on a later page gives 0. With no workspace, current is -1
  // and only those four are tried.
  const int current = ws ? ws->paletteCategory : -1;
  if (current >= 0 && current < PALETTE_CATEGORIES) {
    if (int o = walk(current, common); o >= 0) return o;
  }
  for (int c = 0; c <= 3; ++c) {
    if (c == current) continue;
    if (int o = walk(c, common); o >= 0) return o;
  }
  return 0;
}
