// Function tables: lists of 2 to 100 points (input, output) with a
// description, kept as ".fun" text files in the Funcgen folder, and the
// program-wide catalog of the tables read from that folder. The lookup
// (steps, straight lines or a cubic spline, with the repeat modes) is a free
// function usable by any part.
#pragma once

#include <cstdint>
#include <string>

struct Spline;

inline constexpr int POINT_TABLE_MAX = 100;
inline constexpr int POINT_TABLE_DESCRIPTION = 512;
inline constexpr int POINT_TABLE_NAME = 256;
// A .fun file larger than this is refused unread.
inline constexpr long POINT_TABLE_FILE_MAX = 1 << 20;

struct PointTable {
  int32_t count = 0;
  double input[POINT_TABLE_MAX] = {};
  double output[POINT_TABLE_MAX] = {};
  double outMin = 0.0, outMax = 0.0;
  char description[POINT_TABLE_DESCRIPTION] = {};
  char fileName[POINT_TABLE_NAME] = {};
};

enum PointTableShape : int32_t { POINT_SHAPE_RECTANGLES = 0, POINT_SHAPE_LINES = 1, POINT_SHAPE_SPLINE = 2 };
enum PointTableRepeat : int32_t { POINT_REPEAT_NONE = 0, POINT_REPEAT_NORMAL = 1, POINT_REPEAT_ALTERNATE = 2 };

// Parses the text of a .fun file into t (its file name untouched). False
// with the reason in *why when the text is refused; t is then unchanged.
bool ParsePointTable(const std::string& text, PointTable* t, std::string* why);
// The file's text as the writer makes it: the count, one line per point in
// the shortest form that reads back exactly, then the description.
std::string FormatPointTable(const PointTable& t);
// One point value as the file and the editor write it: the shortest text
// that reads back as the same double.
std::string FormatPointValue(double v);
// Reads the file named by t->fileName from the Funcgen folder.
bool ReadPointTable(PointTable* t, std::string* why = nullptr);
// Writes t under its file name in the Funcgen folder through a temporary
// file; a table of fewer than 2 points or an unusable name is refused.
bool WritePointTable(const PointTable& t, std::string* why = nullptr);

// The catalog: loads it when never loaded (or always, with reload); files
// that are refused are skipped.
void LoadPointTables(bool reload);
// The table of that file name: exact, else the same name in another case;
// null when none (the catalog is loaded first when it never was).
PointTable* FindPointTable(const char* name);
int PointTableCount();
// Entry k in the catalog's order (file names sorted without regard to case).
const PointTable* PointTableAt(int k);
// Index of the entry named exactly name, or -1.
int PointTableListIndex(const char* name);
// The table a new Function Generator starts with.
std::string& PointTableDefaultName();
// Drops the catalog (tests; the Funcgen folder may have changed).
void PointTablesForget();
// Tells the catalog that a loaded table's points changed (its spline goes).
void PointTableChanged(const PointTable* t);
// Reads the named file of the Funcgen folder again into a loaded catalog
// (a new name joins it in order); nothing while the catalog is not loaded.
// A file that is refused leaves the catalog's table as it was.
void PointTableRefresh(const char* name);

// The cubic spline through a catalog table's points, kept until the table
// changes or the catalog is reloaded; null for a table not in the catalog.
Spline* PointTableSpline(const PointTable* t);
// The shape step at u (the spline only for the spline shape).
double PointTableInterpolate(const PointTable& t, int shape, double u, Spline* spline);
// The lookup of x: the ends held (repeat none) or the table repeated plain
// or mirrored, then the shape step.
double PointTableLookup(const PointTable& t, int shape, int repeat, double x, Spline* spline);
