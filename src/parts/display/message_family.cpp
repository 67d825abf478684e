// The rows of the parts that show texts: the Text Display and the Digital
// and Analog Message Displays.
#include "core/dispatch.h"
#include "parts/display/message_parts.h"

namespace {

// Builds one PartClass per text-showing part type, each a table of function pointers plus button
// and command numbers, and registers all three under their type ids with RegisterPartFamily. Both
// message displays use NoCreate, so their Create entry does nothing.
void NoCreate(WINDOW, int) {}

// The Text Display is the only one of the three with a real Create.
const PartClass kTextDisplay = [] {
  PartClass c;
  c.Create = TextDisplayCreate;
  c.Layout = TextDisplayLayout;
  c.Draw = TextDisplayDraw;
  c.Outline = TextDisplayOutline;
  c.HitTest = TextDisplayHitTest;
  c.Propagate = TextDisplayPropagate;
  c.Dialog = TextDisplayDialog;
  c.button = 626;
  c.commands[0] = 2104;
  return c;
}();

// Both message displays are made by their dialogs' OK.
const PartClass kDigitalMessage = [] {
  PartClass c;
  c.Create = NoCreate;
  c.Layout = DigitalMessageDisplayLayout;
  c.Draw = DigitalMessageDisplayDraw;
  c.Outline = DigitalMessageDisplayOutline;
  c.HitTest = DigitalMessageDisplayHitTest;
  c.Propagate = DigitalMessageDisplayPropagate;
  c.Dialog = DigitalMessageDisplayDialog;
  // The digital message display is the only one of the three with a Tick.
  c.Tick = DigitalMessageDisplayTick;
  c.button = 436;
  c.commands[0] = 521;
  return c;
}();

// Like the digital display but without a Tick, so it changes only through Propagate.
const PartClass kAnalogMessage = [] {
  PartClass c;
  c.Create = NoCreate;
  c.Layout = AnalogMessageDisplayLayout;
  c.Draw = AnalogMessageDisplayDraw;
  c.Outline = AnalogMessageDisplayOutline;
  c.HitTest = AnalogMessageDisplayHitTest;
  c.Propagate = AnalogMessageDisplayPropagate;
  c.Dialog = AnalogMessageDisplayDialog;
  c.button = 575;
  c.commands[0] = 421;
  return c;
}();

}  // namespace

void RegisterMessageParts() {
  // Pairs each type id with its class; the tables are static, so the pointers outlive this call.
  const PartFamilyEntry rows[] = {{TEXTDISPLAY_TYPE, &kTextDisplay}, {MESSAGE_TYPE, &kDigitalMessage},
                                  {MESSAGE2_TYPE, &kAnalogMessage}};
  RegisterPartFamily(rows);
}
