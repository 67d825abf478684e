/*
 * Supplies the ArrayOpTest helpers shared by the array tests. Make creates an array in slot 0 of
 * part k and spreads a flat value list over elements, then parameters. MakeTexts builds a
 * one-parameter text array the same way. Index turns an id into a record index, which Cells, Texts
 * and Codes read back. PyList and Numpy let a test compare against a numpy script, whose result
 * variable r is printed flattened with the first index fastest.
 */
#include "op_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Value i goes to element i % n of parameter i / n. So 16 values over four elements fill four
// parameters, and the n > 0 test keeps an empty array from dividing by zero.
double ArrayOpTest::Make(int k, std::vector<int32_t> sizes, const char* codes,
                         std::vector<double> values) {
  EXPECT_TRUE(ArrayNewPartArray(parts_.data(), k, 0, static_cast<int>(std::strlen(codes)),
                                static_cast<int>(sizes.size()), sizes.data(), codes));
  const double id = parts_[static_cast<size_t>(k)].arraySlots[0];
  const int t = Index(id);
  const int n = ArrayRecordAt(t).elementCount;
  for (size_t i = 0; i < values.size() && n > 0; ++i)
    ArraySetValue(t, static_cast<int>(i) % n, static_cast<int>(i) / n, values[i]);
  // Marks the record changed once all cells are written.
  ArrayChanged(t);
  return id;
}

double ArrayOpTest::MakeTexts(int k, std::vector<int32_t> sizes, char code,
                              const std::vector<std::string>& texts) {
  const char codes[2] = {code, 0};
  const double id = Make(k, sizes, codes);
  const int t = Index(id);
  for (size_t e = 0; e < texts.size(); ++e) {
    char* cell = ArrayTextCell(t, static_cast<int>(e), 0);
    // snprintf bounds each text to the cell length, cutting longer texts and keeping the
    // terminator.
    std::snprintf(cell, static_cast<size_t>(ArrayTextLength(t, 0)), "%s", texts[e].c_str());
  }
  ArrayChanged(t);
  return id;
}

// Returns -1 when the id names no array, and Cells and Texts give empty vectors for that.
int ArrayOpTest::Index(double id) {
  int t = -1;
  EXPECT_TRUE(ArrayFind(id, &t)) << "not an array: " << id;
  return t;
}

std::vector<double> ArrayOpTest::Cells(int t, int p) {
  std::vector<double> v;
  if (t < 0) return v;
  for (int e = 0; e < ArrayRecordAt(t).elementCount; ++e) v.push_back(ArrayGetValue(t, e, p));
  return v;
}

std::vector<std::string> ArrayOpTest::Texts(int t, int p) {
  std::vector<std::string> v;
  if (t < 0) return v;
  for (int e = 0; e < ArrayRecordAt(t).elementCount; ++e) {
    const char* cell = ArrayTextCell(t, e, p);
    // strnlen keeps a cell that fills its whole length from being read past its end.
    v.emplace_back(cell, strnlen(cell, static_cast<size_t>(ArrayTextLength(t, p))));
  }
  return v;
}

std::string ArrayOpTest::Codes(int t) {
  const auto& types = ArrayRecordAt(t).types;
  return std::string(types.begin(), types.end());
}

std::string PyList(const std::vector<double>& v) {
  std::string s = "[";
  char buf[40];
  for (double x : v) {
    // %.17g gives enough digits for each double to read back exactly.
    std::snprintf(buf, sizeof buf, "%.17g,", x);
    s += buf;
  }
  // The search restarts past the inserted text, so the "inf" inside "float('inf')" is not replaced
  // again. A "-inf" becomes "-float('inf')".
  for (auto pos = s.find("inf"); pos != std::string::npos; pos = s.find("inf", pos + 10))
    s.replace(pos, 3, "float('inf')");
  for (auto pos = s.find("nan"); pos != std::string::npos; pos = s.find("nan", pos + 12))
    s.replace(pos, 3, "float('nan')");
  return s + "]";
}

std::vector<double> Numpy(const std::string& script) {
  // mkstemp makes the name unique, and the descriptor is closed because ofstream writes the file
  // by name.
  char path[] = "/tmp/vx_numpy_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    ADD_FAILURE() << "no temporary file for the numpy script";
    return {};
  }
  close(fd);
  {
    std::ofstream out(path);
    out << "import numpy as np\n"
        << script << "\n"
        << "print(' '.join(repr(float(x)) for x in np.ravel(np.asarray(r, dtype=float), order='F')))\n";
  }
  // Debian's interpreter, which carries python3-numpy, even when another
  // python3 comes first on the path.
  const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
  // stderr is merged so that a failing script's error appears in the failure message.
  const std::string command = std::string(python) + " " + path + " 2>&1";
  std::string text;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    const int rc = pclose(p);
    if (rc != 0) ADD_FAILURE() << "python3 with numpy failed (scripts/setup installs it):\n" << text;
  }
  // If popen fails, text stays empty and an empty vector is returned without a failure.
  std::remove(path);
  std::vector<double> v;
  std::istringstream in(text);
  std::string word;
  while (in >> word) v.push_back(std::strtod(word.c_str(), nullptr));
  return v;
}
