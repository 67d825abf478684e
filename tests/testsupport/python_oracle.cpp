/*
 * Runs a Python script as a numeric oracle. RunPython writes the script to a fresh mkstemp file,
 * runs it through popen under the interpreter that Interpreter picks, and collects all of its
 * standard output. It removes the file and returns true only for exit status 0. PythonNumbers
 * parses that output as whitespace-separated doubles.
 */
#include "testsupport/python_oracle.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vxtest {

namespace {

// Debian's interpreter first: a per-user Python earlier on PATH may lack the
// distribution's modules.
const char* Interpreter() {
  return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

}  // namespace

bool RunPython(const std::string& script, std::string* out) {
  char name[] = "/tmp/vx-oracle-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return false;
  close(fd);
  {
    std::ofstream f(name);
    f << script;
  }
  const std::string command = std::string(Interpreter()) + " " + name;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    std::remove(name);
    return false;
  }
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
  const int status = pclose(pipe);
  std::remove(name);
  // The output is handed back even when the script failed, which can help explain the failure.
  if (out) *out = text;
  return status == 0;
}

std::vector<double> PythonNumbers(const std::string& script) {
  std::string text;
  std::vector<double> values;
  if (!RunPython(script, &text)) return values;
  std::istringstream in(text);
  double v;
  while (in >> v) values.push_back(v);
  return values;
}

}  // namespace vxtest
