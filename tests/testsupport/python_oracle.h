// Independent oracles for numeric tests: runs a short script under the
// system's Python 3 (Debian's, which has numpy, scipy, erfa and ephem from
// the set-up) and reads the numbers it prints.
#pragma once

#include <string>
#include <vector>

namespace vxtest {

// Runs the script; true when it exited 0. *out receives its standard output.
bool RunPython(const std::string& script, std::string* out);
// The whitespace-separated numbers the script printed; empty on failure.
std::vector<double> PythonNumbers(const std::string& script);

}  // namespace vxtest
