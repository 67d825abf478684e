#include "arraybuild_fixture.h"

#include <cstdio>
#include <cstring>

#include "arrays/arraylist.h"
#include "core/catalog.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "testsupport/python_oracle.h"

namespace vxtest {

void ArrayShellTest::SetUp() {
  PartsTest::SetUp();
  InstallCatalogHooks();  // parts bearing their default name show no label
}

int ArrayShellTest::Feed(double v) {
  const int n = ws.partCount;
  // Capacity is raised before InitPart so that slot n exists, and partCount only after the record
  // is filled in.
  SetPartsCapacity(&ws.parts, &ws.capacity, n + 1);
  InitPart(ws.parts, n);
  Part& p = ws.parts[n];
  p.type = 22;
  p.pointCount = 1;
  p.terminalCount = 1;
  p.term[0].isOutput = 1;
  ws.partCount = n + 1;
  SetFeed(n, v);
  return n;
}

void ArrayShellTest::SetFeed(int feed, double v) {
  Part& p = ws.parts[feed];
  p.term[0].value = v;
  p.setting = v;
  // hasValue is 0 only for NOVALUE, so a feed of 0.0 still counts as a value.
  p.hasValue = v != NOVALUE;
}

void ArrayShellTest::Link(int reader, int pin, int feed) {
  Part& p = ws.parts[reader];
  p.term[pin].driven = 1;
  p.term[pin].driverPart = feed;
  p.term[pin].driverPin = 0;
  // Links are set by hand, and the change is then reported through NotePartLinksChanged.
  NotePartLinksChanged();
}

void ArrayShellTest::Propagate(int i) { PartClassOf(ws.parts[i].type).Propagate(win, ws.parts, ws.partCount, i); }

int ArrayShellTest::RunWith(int type, const std::vector<std::pair<int, double>>& pins, int choice, int choice2) {
  const int i = Make(type);
  P(i).choice = choice;
  P(i).choice2 = choice2;
  for (auto [pin, v] : pins)
    if (v != NOVALUE) Link(i, pin, Feed(v));
  Propagate(i);
  return i;
}

void ArrayShellTest::Pulse(int part, int trigger, int data, double v) {
  SetFeed(data, v);
  // The trigger goes to 5 and then back to 0, with a propagation after each, so the part sees a
  // rise and a fall with the data already in place.
  SetFeed(trigger, 5);
  Propagate(part);
  SetFeed(trigger, 0);
  Propagate(part);
}

void ArrayShellTest::Layout(int i) { PartClassOf(ws.parts[i].type).Layout(win, i); }

std::vector<double> ArrayShellTest::Cells(double id, int p) {
  std::vector<double> out;
  const int t = ArrayIndexOf(id);
  // A missing array or a parameter past the last gives an empty vector; for example Cells(id, 2)
  // on a two-parameter array is empty.
  if (t < 0 || p >= ArrayParameterCountAt(t)) return out;
  for (int e = 0; e < ArrayElementCountAt(t); ++e) out.push_back(ArrayGetValue(t, e, p));
  return out;
}

std::vector<int> ArrayShellTest::Shape(double id) {
  std::vector<int> out;
  const int t = ArrayIndexOf(id);
  if (t < 0) return out;
  for (int d = 0; d < ArrayDimensionCountAt(t); ++d) out.push_back(ArrayDimensionSizeAt(t, d));
  return out;
}

std::string ArrayShellTest::Text(double id, int e, int p) {
  const int t = ArrayIndexOf(id);
  if (t < 0) return "<none>";
  const char* c = ArrayTextCell(t, e, p);
  // A null text cell means the parameter holds numbers.
  return c ? std::string(c) : "<number>";
}

double NewArray(const std::vector<int>& sizes, const std::string& codes, double (*cell)(int e, int p)) {
  std::vector<int32_t> s(sizes.begin(), sizes.end());
  const int t = ArrayNew(static_cast<int>(codes.size()), static_cast<int>(s.size()), s.data(), codes.c_str());
  if (t < 0) return NOVALUE;
  for (int p = 0; p < static_cast<int>(codes.size()); ++p) {
    for (int e = 0; e < ArrayElementCountAt(t); ++e) {
      if (ArrayIsTextCode(codes[static_cast<size_t>(p)])) {
        // Text cells get the value cut to a whole number by the int cast and written in at most 16
        // bytes, terminator included.
        std::snprintf(ArrayTextCell(t, e, p), 16, "%d", static_cast<int>(cell(e, p)));
      } else {
        ArraySetValue(t, e, p, cell(e, p));
      }
    }
  }
  ArrayChanged(t);
  return ArrayRecordAt(t).id;
}

double List(const std::vector<double>& cells) {
  const int32_t n[1] = {static_cast<int32_t>(cells.size())};
  const int t = ArrayNew(1, 1, n, "D");
  for (size_t e = 0; e < cells.size(); ++e) ArraySetValue(t, static_cast<int>(e), 0, cells[e]);
  ArrayChanged(t);
  return ArrayRecordAt(t).id;
}

double Texts(const std::vector<std::string>& texts) {
  const int32_t n[1] = {static_cast<int32_t>(texts.size())};
  const int t = ArrayNew(1, 1, n, "s");
  // Texts longer than 15 characters are cut to fit the 16-byte cell.
  for (size_t e = 0; e < texts.size(); ++e) std::snprintf(ArrayTextCell(t, static_cast<int>(e), 0), 16, "%s", texts[e].c_str());
  ArrayChanged(t);
  return ArrayRecordAt(t).id;
}

void SetLabels(double id, const char* params, const char* dims) {
  ArraySetParameterLabels(id, params);
  ArraySetDimensionLabels(id, dims);
  ArrayChangedById(id);
}

std::string ParamLabel(double id, int p) {
  // The buffer starts empty, so if nothing is written the label reads as an empty string.
  char buf[32] = "";
  ArrayGetParameterLabel(id, p, buf, sizeof buf);
  return buf;
}

std::string DimLabel(double id, int d) {
  char buf[32] = "";
  ArrayGetDimensionLabel(id, d, buf, sizeof buf);
  return buf;
}

std::vector<double> Numpy(const std::string& body) {
  // Prepends the numpy import so each body can use np directly.
  return PythonNumbers("import numpy as np\n" + body);
}

}  // namespace vxtest
