// numpy and scipy as oracles at test time: a Python script prints numbers,
// the test reads them back. python3-numpy and python3-scipy come with the
// set-up, so a missing interpreter fails the test instead of skipping it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace vxtest {

// Runs the script (numpy as np, scipy imported on demand) and returns every
// number it printed, whitespace separated.
inline std::vector<double> PythonNumbers(const std::string& script) {
  char path[] = "/tmp/vx_oracle_XXXXXX.py";
  const int fd = mkstemps(path, 3);
  EXPECT_GE(fd, 0);
  if (fd < 0) return {};
  const std::string text = "import numpy as np\n" + script + "\n";
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  std::vector<double> out;
  if (written) {
    // The system interpreter, which the Debian packages serve.
    const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    FILE* p = popen((std::string(python) + " " + path).c_str(), "r");
    EXPECT_NE(nullptr, p);
    if (p) {
      std::string all;
      char buf[4096];
      size_t got;
      while ((got = fread(buf, 1, sizeof buf, p)) > 0) all.append(buf, got);
      EXPECT_EQ(0, pclose(p)) << "python3 failed on:\n" << text;
      std::istringstream in(all);
      std::string word;
      while (in >> word) out.push_back(std::strtod(word.c_str(), nullptr));
    }
  }
  unlink(path);
  return out;
}

// Doubles as a Python list literal.
inline std::string PyList(const std::vector<double>& v) {
  std::ostringstream s;
  s.precision(17);
  s << "[";
  for (size_t i = 0; i < v.size(); ++i) s << (i ? "," : "") << v[i];
  s << "]";
  return s.str();
}

}  // namespace vxtest
