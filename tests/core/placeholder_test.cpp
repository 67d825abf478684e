#include <gtest/gtest.h>

#include "core/dispatch.h"
#include "core/propagate.h"
#include "engine_fixture.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

TEST(Placeholder, UnbuiltTypeLaysOutItsTerminalsAndDraws) {
  InitPartClasses();
  TestWindow tw;
  Circuit c;
  const int i = c.Add(56);  // INDIGITAL: no family implements it
  c[i].x[0] = 200;
  c[i].y[0] = 100;
  c[i].terminalCount = 3;
  c[i].term[0].isInput = 1;
  c[i].term[1].isOutput = 1;  // pin 2 is neither
  tw.Adopt(c);
  const PartClass& cls = PartClassOf(56);
  cls.Layout(tw.win, i);
  const Part& p = tw.ws.parts[i];
  EXPECT_LT(p.pinRect[0].right, p.pinRect[1].left);     // input left, output right
  EXPECT_GE(p.pinRect[2].top, p.bodyRect.bottom);       // the other one below
  EXPECT_EQ(cls.HitTest(tw.win, i, PNT{100, 200}), 1);
  EXPECT_EQ(cls.HitTest(tw.win, i, PNT{0, 0}), 0);
  char text[562] = {};
  cls.Describe(tw.win, i, 0, PNT{}, text, sizeof text);
  EXPECT_STREQ(text, "0) INDIGITAL");
  cls.Draw(tw.win, i, nullptr);  // drawing outside an update goes to the overlay
  EXPECT_EQ(p.terminalCount, 3);  // nothing of the record changes but its rectangles
  EXPECT_EQ(p.term[1].isOutput, 1);
}

TEST(Placeholder, BussInTakesItsValueFromItsInput) {
  InitPartClasses();
  RegisterTestTypes();
  Circuit c;
  const int s = c.Source(0, 0, 5.0);
  const int in = c.Buss(kBussIn, 0, 0, "AAA");
  c[in].term[0].driven = 1;
  c[in].term[0].driverPart = s;
  c[in].term[0].driverPin = 0;
  PropagatePart(NULL_WIN, c.data(), c.count(), s);  // settles the Buss In through its input
  EXPECT_EQ(c[in].hasValue, 1);
  EXPECT_EQ(c[in].term[0].value, 5.0);
}

}  // namespace
