// The two car families: the Digital Car Template (59) and Icon (60), the
// Analog Car Template (65) and Icon (66). A template is the test bench of a
// car's circuit; an icon loads a saved template circuit and drives on the
// workspace, sensing roads, signal lights, gates, barriers, the canvas edge
// and the other cars. Both families keep the car state in the CAR_* state
// doubles of sim.h. The cars run with or without a window.
#pragma once

#include <vector>

#include "core/part.h"
#include "toolkit/xvt_types.h"

struct Workspace;
struct IconFamily;

// ---- Shared by both families (car_common.cpp) -----------------------------------------

namespace car {

inline constexpr double kPi = 3.14159265359;
inline constexpr double kTwoPi = 6.28318530718;
inline constexpr double kQuarterPi = 0.7853981633975;
inline constexpr double k3QuarterPi = 2.3561944901925;
inline constexpr double k5QuarterPi = 3.9269908169875;
inline constexpr double k7QuarterPi = 5.4977871437825;
inline constexpr double kHalfPi = 1.570796326795;

// One step into 0 .. 2 pi (add when below 0, else subtract when 2 pi or more).
double Normalise(double a);
// One step into -pi .. pi.
double Wrap(double a);
// Bearing of b seen from a, clockwise from north.
double Bearing(int ax, int ay, int bx, int by);
// |dx| < r, |dy| < r and the distance below r.
bool Within(int ax, int ay, int bx, int by, double r);
bool InSquare(int x, int y, int cx, int cy, int half);

// Sends a car to the canvas corner; its next move clamps it to (30, 50).
void Crash(Part* parts, Part& car);

// The road under a car's point, in index order: closed roads count only for
// the car that chose them. anyRoad false: the workspace has no road.
struct RoadChoice {
  bool anyRoad = false;
  int road = -1;
  double limit = 0.0;
};
RoadChoice ChooseRoad(Part* parts, int count, const Part& car);
// Fills the car's road index and returns on-road and the top speed
// (noRoadLimit when the workspace holds no road).
bool PickRoad(Part* parts, int count, Part& car, double noRoadLimit, double* limit);

struct Move {
  int dx = 0, dy = 0;
};
// Moves carX, carY by speed along the heading, clamps them into the canvas
// (each clamp stops the car) and updates the point; the pixel move.
Move MoveOnCanvas(Part& car, double dt, double canvasWidth, double canvasHeight);

// Icon rectangles: hit 30 x 30 about the point, bounds 10 more each side.
void IconRects(WINDOW win, Part& p, int* x, int* y);
// The 6 x 6 handle 10 px ahead of the point (window coordinates).
RCT HandleRect(int x, int y, double heading);
// After a move: the old place, and the new one when it moved 4 px or more.
void InvalidateMove(WINDOW win, Part& p, Move m);
// Turns the car toward the pointer (window point).
void TurnToward(WINDOW win, int i, PNT where);
// The icons' mouse: a car icon of the type turns toward the pointer.
void IconMouse(WINDOW win, int i, PNT where, int type);
int IconHitTest(WINDOW win, int i, PNT p, int type);
void IconOutline(WINDOW win, int i);
// Canvas size from the workspace, remembered for the tick-propagate.
void NoteCanvas(Part& car, const Workspace* ws);

// The four corners (and the first again) of a wheel of half sizes hw, hh
// centred (dx, dy) from the car centre, turned with the body by heading and
// then about its own centre by steer.
void WheelPolygon(int x, int y, int dx, int dy, int hw, int hh, double heading, double steer, PNT out[5]);

// The pin of a signal light lamp that faces a car at direction d from the
// light (stop pin; caution is the next one).
int SignalStopPin(double d);
// A car east or west of a gate (d from the gate) is stopped by it.
bool GateFacesCar(double d);

// Car icons (types 60 and 66) whose point lies in the square centre +- half,
// other than self, in index order. A grid of the cars per parts array makes
// this cost what is near the square; every car tick marks it stale.
void CarsNear(Part* parts, int count, int self, int x, int y, int half, std::vector<int32_t>* out);
void MarkCarsMoved(const Part* parts);
void CarGridsResetForTests();

// The icon tick around the family's own steering and move. Before: the car
// grid marked stale, the canvas noted and the inner circuit stepped; null
// when there is nothing to drive. After: the inner window's clock, the
// position handed to the template and the redraw of the move.
Part* BeginIconTick(const IconFamily& f, Workspace* ws, Part* parts, Part& car, double dt);
void EndIconTick(WINDOW win, Part& car, Part& tmpl, Move m, double dt);

// A new icon's state: position from the point, no road, at rest, facing
// south-east.
void InitIconState(Part& p);
// Speed and steering to 0 and the inner circuit restarted, for every icon
// of the type; position and heading stay.
void ResetIcons(Part* parts, int count, int type);
// The picker index in the middle of the car and the white handle ahead.
void DrawIconMarks(WINDOW win, const Part& p, int x, int y);

// A new car template (sim::NewTemplatePart's arguments) at rest, facing north
// at its point; null when refused.
Part* NewTemplate(WINDOW win, int type, const char* name, int w, int h, int terminals, int inputs);

// A car template's body about its point (window coordinates) and its pins.
struct TemplateShape {
  int left, top, right, bottom, corner, pins;
  void (*layout)(Part& p, int x, int y);
};
void TemplateRects(WINDOW win, Part& p, const TemplateShape& s, int* x, int* y);
void TemplateLayout(WINDOW win, int i, const TemplateShape& s);
void TemplateOutline(WINDOW win, int i, const TemplateShape& s);
// The start of a template's draw: its rectangles and its body; null when
// there is no part or it lies outside clip.
Part* BeginTemplateDraw(WINDOW win, int i, const RCT* clip, const TemplateShape& s, int* x, int* y);
// 0 outside the body, 1 on box k for k in first .. last-1 (the pins laid
// out first), else 2.
int TemplateHitTest(WINDOW win, int i, PNT pt, const TemplateShape& s, int first, int last,
                    RCT (*box)(const Part& p, int x, int y, int k));

// The template propagate of the cars: inputs 0 .. inputs-1 read when their
// logic level changes, held outputs first .. last copied on any difference.
void TemplatePropagate(WINDOW win, Part* parts, int count, int i, int inputs, int first, int last);

}  // namespace car

// ---- Digital car (digital_car.cpp, digital_car_icon.cpp) -------------------------------

struct DigitalSensorGeometry {
  int f = 10, r = 10;     // front and rear reach
  int fx = 0, fy = 0;     // front point
  int rx = 0, ry = 0;     // rear point
  RCT scan{}, front{}, rear{};
  PNT sensors[2]{};       // left and right road sensors
};

void DigitalCarTemplateCreate(WINDOW win, int variant);
void DigitalCarTemplateCreateNamed(WINDOW win, const char* name);
void DigitalCarTemplateLayout(WINDOW win, int i);
void DigitalCarTemplateDraw(WINDOW win, int i, const RCT* clip);
void DigitalCarTemplateOutline(WINDOW win, int i);
int DigitalCarTemplateDialog(WINDOW win, int i);
int DigitalCarTemplateHitTest(WINDOW win, int i, PNT p);
void DigitalCarTemplateMouseDown(WINDOW win, int i, PNT p);
void DigitalCarTemplateMouseUp(WINDOW win, int i);
void DigitalCarTemplateTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void DigitalCarTemplatePropagate(WINDOW win, Part* parts, int count, int i);
void DigitalCarSteer(bool left, bool right, double* steerAngle);
car::Move DigitalCarMove(Part& p, double dt, bool onRoad, double maxSpeed, bool move, double canvasWidth,
                         double canvasHeight);
void DrawDigitalCarBody(WINDOW win, const Part& p);
void DrawDigitalCarSensors(WINDOW win, const Part& p);
// The sensing of one car; with a template also the sensor outputs, crashes
// and the copy to the car.
void DigitalCarSense(Part* parts, int count, int car, Part* tmpl, DigitalSensorGeometry* g, double canvasWidth,
                     double canvasHeight);
void SenseSignalLight(Part& tmpl, const Part& light, double direction);
void SenseGate(Part& tmpl, const Part& gate, double direction);

int DigitalCarIconDialog(WINDOW win, int i);
void DigitalCarIconCreate(WINDOW win, int variant);
void DigitalCarIconDraw(WINDOW win, int i, const RCT* clip);
void DigitalCarIconOutline(WINDOW win, int i);
int DigitalCarIconHitTest(WINDOW win, int i, PNT p);
void DigitalCarIconMouse(WINDOW win, int i, PNT p);
void DigitalCarIconTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void DigitalCarIconTickPropagate(WINDOW win, Part* parts, int count, int i);
void DigitalCarIconDescribe(WINDOW win, int i, char* line, int size);
void DigitalCarIconResetAll(WINDOW win, Part* parts, int count);
const IconFamily& DigitalCarIconFamily();

// ---- Analog car (analog_car.cpp, analog_car_icon.cpp) ----------------------------------

void AnalogCarTemplateCreate(WINDOW win, int variant);
void AnalogCarTemplateLayout(WINDOW win, int i);
void AnalogCarTemplateDraw(WINDOW win, int i, const RCT* clip);
void AnalogCarTemplateOutline(WINDOW win, int i);
int AnalogCarTemplateDialog(WINDOW win, int i);
int AnalogCarTemplateHitTest(WINDOW win, int i, PNT p);
void AnalogCarTemplateMouse(WINDOW win, int i, PNT p);
void AnalogCarTemplateMouseUp(WINDOW win, int i);
void AnalogCarTemplateTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void AnalogCarTemplatePropagate(WINDOW win, Part* parts, int count, int i);
// Slider k (Road, Stop, Caution, Barrier, Vehicle) grown by m on each side.
RCT AnalogCarTemplateSliderRect(int x, int y, int k, int m);
void AnalogCarDrawBody(WINDOW win, const Part& p, bool small);
double AnalogCarSteering(double turn);
car::Move AnalogCarMove(Part& p, double dt, bool onRoad, double speedLimit, bool move, double canvasWidth,
                        double canvasHeight);
void AnalogCarSense(Part* parts, int count, int car, Part& tmpl, double canvasWidth, double canvasHeight);
void ReadSignalLamp(Part& tmpl, const Part& light, double bearing, double value);
void ReadGateState(Part& tmpl, const Part& gate, double bearing, double value);
int CanvasEdgeDistance(double width, double height, int x, int y, double angle);

int AnalogCarIconDialog(WINDOW win, int i);
void AnalogCarIconCreate(WINDOW win, int variant);
void AnalogCarIconDraw(WINDOW win, int i, const RCT* clip);
void AnalogCarIconOutline(WINDOW win, int i);
int AnalogCarIconHitTest(WINDOW win, int i, PNT p);
void AnalogCarIconMouse(WINDOW win, int i, PNT p);
void AnalogCarIconTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void AnalogCarIconTickPropagate(WINDOW win, Part* parts, int count, int i);
void AnalogCarIconDescribe(WINDOW win, int i, char* line, int size);
void AnalogCarIconResetAll(WINDOW win, Part* parts, int count);
const IconFamily& AnalogCarIconFamily();
