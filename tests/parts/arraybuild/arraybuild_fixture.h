// Fixture of the array construction part tests: a workspace window whose
// shells are made by their Create slots, fed by plain driver records linked
// by hand (no rebuild, so the links stay), and arrays built from cells.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "parts/logic/parts_fixture.h"

namespace vxtest {

class ArrayShellTest : public PartsTest {
 protected:
  void SetUp() override;
  // A part of the type made by its Create slot at (300, 250).
  int Make(int type) { return Place(type, 300, 250); }
  // A driver record holding v on its pin 0 (NOVALUE: no value).
  int Feed(double v);
  void SetFeed(int feed, double v);
  void Link(int reader, int pin, int feed);
  // The part's Propagate with the window; true when it reported a change
  // (its readers were marked: seen through a reader linked to it).
  void Propagate(int i);
  // A part of the type with `choice` and `choice2` set and the pins fed
  // (NOVALUE: left unconnected), propagated.
  int RunWith(int type, const std::vector<std::pair<int, double>>& pins, int choice = 0, int choice2 = 0);
  // Trigger pin high then low again, with data set first.
  void Pulse(int part, int trigger, int data, double v);
  void Layout(int i);
  // Cells of parameter p in flat order, as doubles.
  static std::vector<double> Cells(double id, int p = 0);
  static std::vector<int> Shape(double id);
  static std::string Text(double id, int e, int p);
};

// An array of the given sizes and one type code per parameter; cell (e, p)
// holds cell(e, p) (texts: the number written as a whole number).
double NewArray(const std::vector<int>& sizes, const std::string& codes, double (*cell)(int e, int p));
// One Double parameter of these cells in one dimension.
double List(const std::vector<double>& cells);
// One text parameter ("s": Text 16) of these texts.
double Texts(const std::vector<std::string>& texts);
void SetLabels(double id, const char* params, const char* dims);
std::string ParamLabel(double id, int p);
std::string DimLabel(double id, int d);
// numpy's answer as numbers.
std::vector<double> Numpy(const std::string& body);

}  // namespace vxtest
