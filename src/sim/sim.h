// The simulation parts: roads, signal lights, gates, barriers, the global
// position part, the elevator and the water beaker. A template part inside a
// saved circuit becomes an icon: the icon loads that circuit as its inner
// circuit, runs it on every clock tick and exchanges values with the template.
//
// Directions are radians clockwise from north on a canvas whose y grows
// downward; positions are canvas pixels. Simulation state lives in the
// part's `state` doubles, which circuit files do not store.
#pragma once

#include "core/part.h"
#include "toolkit/xvt_types.h"

struct Workspace;

inline constexpr int SIM_DIGITAL_CAR_TEMPLATE = 59;  // TRANSFORMER
inline constexpr int SIM_DIGITAL_CAR_ICON = 60;      // VEHICLE
inline constexpr int SIM_TRAFFIC_TEMPLATE = 61;
inline constexpr int SIM_TRAFFIC_ICON = 62;
inline constexpr int SIM_ROAD = 63;
inline constexpr int SIM_BARRIER = 64;
inline constexpr int SIM_ANALOG_CAR_TEMPLATE = 65;
inline constexpr int SIM_ANALOG_CAR_ICON = 66;
inline constexpr int SIM_ELEVATOR = 68;
inline constexpr int SIM_BEAKER = 73;
inline constexpr int SIM_GATE_TEMPLATE = 77;
inline constexpr int SIM_GATE_ICON = 78;
inline constexpr int SIM_GLOBAL_POSITION = 85;

// The icon position record every template carries (written by its icon).
inline constexpr int SIM_ICON_X = 29;
inline constexpr int SIM_ICON_Y = 30;
inline constexpr int SIM_ICON_DIRECTION = 31;

// Car state doubles, the same in both car families (the circuit reader sets
// the position from the saved point when it loads a car icon).
inline constexpr int CAR_X = 0;
inline constexpr int CAR_Y = 1;
inline constexpr int CAR_SPEED = 2;
inline constexpr int CAR_STEER_ANGLE = 3;
inline constexpr int CAR_ROAD_INDEX = 4;
inline constexpr int CAR_LAST_PIXEL_X = 5;
inline constexpr int CAR_LAST_PIXEL_Y = 6;
inline constexpr int CAR_LAST_FORWARD = 7;   // digital: levels seen by the last move
inline constexpr int CAR_LAST_BACK = 8;
inline constexpr int CAR_LAST_BRAKES = 9;    // both families
inline constexpr int CAR_LAST_POWER = 10;    // analog
inline constexpr int CAR_SIGNAL_INDEX = 11;  // on the template a car carries
inline constexpr int CAR_CANVAS_WIDTH = 12;  // the outer canvas seen at the last tick
inline constexpr int CAR_CANVAS_HEIGHT = 13;

// Per-type state doubles.
inline constexpr int GATE_ARM_ANGLE = 0;        // template and icon
inline constexpr int SIGNAL_LAMP_STATE = 0;     // icon: 4 lamps, then 4 spare
inline constexpr int GPS_TEMPLATE_FOUND = 0;
inline constexpr int ROAD_DRAWN_SCROLL_H = 0;
inline constexpr int ROAD_DRAWN_SCROLL_V = 1;
inline constexpr int ELEVATOR_CAR_POSITION = 0;
inline constexpr int ELEVATOR_LOWER_DOOR = 1;
inline constexpr int ELEVATOR_UPPER_DOOR = 2;
inline constexpr int BEAKER_ICE = 0;
inline constexpr int BEAKER_COIL = 1;
inline constexpr int BEAKER_PLATE = 2;
inline constexpr int BEAKER_HEATER_SHOWN = 3;
inline constexpr int BEAKER_ICE_SHOWN = 4;

// A car's point: parts of these types are what roads, lights and gates sense.
inline bool SimIsCarIcon(int type) { return type == SIM_DIGITAL_CAR_ICON || type == SIM_ANALOG_CAR_ICON; }
inline bool SimIsTemplate(int type) {
  return type == SIM_DIGITAL_CAR_TEMPLATE || type == SIM_TRAFFIC_TEMPLATE || type == SIM_ANALOG_CAR_TEMPLATE ||
         type == SIM_GATE_TEMPLATE;
}

// The toolkit's point-in-rectangle test in plain coordinates.
bool SimRectHas(const RCT& r, int x, int y);

// Signal lights.
// Lamp k (0 North, 1 South, 2 East, 3 West) from pins 2k (Stop) and 2k+1
// (Caution) of a template or icon: red, yellow or green.
COLOR SignalLampColor(const Part& part, int lamp);
// The four approach rectangles around a centre (North, South, East, West).
void SignalLightArmRects(int x, int y, RCT out[4]);

// Gates.
COLOR GateStateColor(double up, double down);
void GateSensorZones(int x, int y, RCT* left, RCT* right);

// Car body colours (also the lamps of the 3D cars). Digital: brakes, forward
// and back are the logic levels of pins 2, 3 and 4. Analog: brakes is pin 1
// clamped to 0..5 and power pin 2 clamped to -5..5. Any out-argument may be
// null.
COLOR DigitalCarTemplateStateColor(const Part& part, bool* forward, bool* back, bool* brakes);
COLOR AnalogCarTemplateStateColor(const Part& part, double* power, double* brakes);

// Registers every simulation part type, its hooks and services.
void RegisterSimParts();
