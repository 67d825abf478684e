// Slot functions of the simulation part types (registered by sim_family).
#pragma once

#include "core/part.h"
#include "toolkit/xvt_types.h"

// Forward declarations are enough because these types are used only by pointer or reference in the
// signatures below.
struct Workspace;
struct IconFamily;

// Signal Light Template (61) and Icon (62).
void SignalLightDrawHead(WINDOW win, int x, int y, const Part& part);
// Create slots receive a variant number; WaterBeakerTemplateCreate ignores it.
void SignalLightTemplateCreate(WINDOW win, int variant);
void SignalLightTemplateLayout(WINDOW win, int i);
// Draw slots get the clip rectangle passed on to display::BeginDraw, which may decline to draw.
void SignalLightTemplateDraw(WINDOW win, int i, const RCT* clip);
void SignalLightTemplateOutline(WINDOW win, int i);
// Dialog slots return an int; the beaker returns what display::RunDeleteOnlyDialog returns.
int SignalLightTemplateDialog(WINDOW win, int i);
// HitTest returns a hit code, 0 for a miss; the beaker reports 2 anywhere inside its body
// rectangle.
int SignalLightTemplateHitTest(WINDOW win, int i, PNT p);
void SignalLightTemplateMouseDown(WINDOW win, int i, PNT p);
// Propagate slots get the whole parts array, its count and the index i of the part being
// evaluated, so they can read the parts that drive its pins.
void SignalLightTemplatePropagate(WINDOW win, Part* parts, int count, int i);
void SignalLightIconCreate(WINDOW win, int variant);
int SignalLightIconDialog(WINDOW win, int i);
void SignalLightIconDraw(WINDOW win, int i, const RCT* clip);
void SignalLightIconOutline(WINDOW win, int i);
int SignalLightIconHitTest(WINDOW win, int i, PNT p);
// Tick slots advance a part by dt; the beaker scales every rate it integrates by dt.
void SignalLightIconTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void SignalLightIconTickPropagate(WINDOW win, Part* parts, int count, int i);
// ResetAll slots scan all count parts and reset only those of their own type.
void SignalLightIconResetAll(WINDOW win, Part* parts, int count);
// Returns the icon family shared by the signal light icons.
const IconFamily& SignalLightIconFamily();

// Barrier (64).
void BarrierCreate(WINDOW win, int variant);
void BarrierDraw(WINDOW win, int i, const RCT* clip);
void BarrierOutline(WINDOW win, int i);
int BarrierHitTest(WINDOW win, int i, PNT p);
int BarrierDialog(WINDOW win, int i);

// Global Position (85).
void GlobalPositionCreate(WINDOW win, int variant);
void GlobalPositionLayout(WINDOW win, int i);
void GlobalPositionDraw(WINDOW win, int i, const RCT* clip);
void GlobalPositionOutline(WINDOW win, int i);
int GlobalPositionHitTest(WINDOW win, int i, PNT p);
int GlobalPositionDialog(WINDOW win, int i);
void GlobalPositionTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void GlobalPositionTickPropagate(WINDOW win, Part* parts, int count, int i);

// Gate Template (77) and Gate Icon (78).
void GateTemplateCreate(WINDOW win, int variant);
// Creates a gate template from a name rather than a variant number.
void GateTemplateCreateNamed(WINDOW win, const char* name);
void GateTemplateLayout(WINDOW win, int i);
void GateTemplateDraw(WINDOW win, int i, const RCT* clip);
void GateTemplateOutline(WINDOW win, int i);
int GateTemplateDialog(WINDOW win, int i);
int GateTemplateHitTest(WINDOW win, int i, PNT p);
void GateTemplateMouseDown(WINDOW win, int i, PNT p);
// Registered in the run-mode MouseUp table rather than as a PartClass slot.
void GateTemplateMouseUp(WINDOW win, int i);
void GateTemplateTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void GateTemplatePropagate(WINDOW win, Part* parts, int count, int i);
void GateTemplateResetAll(WINDOW win, Part* parts, int count);
void GateIconCreate(WINDOW win, int variant);
int GateIconDialog(WINDOW win, int i);
void GateIconDraw(WINDOW win, int i, const RCT* clip);
void GateIconOutline(WINDOW win, int i);
int GateIconHitTest(WINDOW win, int i, PNT p);
void GateIconTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void GateIconTickPropagate(WINDOW win, Part* parts, int count, int i);
void GateIconResetAll(WINDOW win, Part* parts, int count);
const IconFamily& GateIconFamily();

// Elevator Template (68).
void ElevatorTemplateCreate(WINDOW win, int variant);
void ElevatorTemplateLayout(WINDOW win, int i);
void ElevatorTemplateDraw(WINDOW win, int i, const RCT* clip);
void ElevatorTemplateOutline(WINDOW win, int i);
int ElevatorTemplateDialog(WINDOW win, int i);
int ElevatorTemplateHitTest(WINDOW win, int i, PNT p);
void ElevatorTemplateTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void ElevatorTemplatePropagate(WINDOW win, Part* parts, int count, int i);

// Water Beaker Template (73).
void WaterBeakerTemplateCreate(WINDOW win, int variant);
void WaterBeakerTemplateLayout(WINDOW win, int i);
void WaterBeakerTemplateDraw(WINDOW win, int i, const RCT* clip);
void WaterBeakerTemplateOutline(WINDOW win, int i);
int WaterBeakerTemplateDialog(WINDOW win, int i);
int WaterBeakerTemplateHitTest(WINDOW win, int i, PNT p);
void WaterBeakerTemplateTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void WaterBeakerTemplatePropagate(WINDOW win, Part* parts, int count, int i);
void WaterBeakerTemplateResetAll(WINDOW win, Part* parts, int count);
// Heater setting of part i quantized to 0..4 from the value driving pin 1; 0 when pin 1 is
// undriven.
int WaterBeakerHeaterLevel(const Part* parts, int i);
// Drawn ice size: 0..30 for an ice amount of 0..100, truncated.
int WaterBeakerIceSize(const Part& p);
