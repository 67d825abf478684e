// DXF drawings (".dxf" in the Shapes folder, ASCII): the ENTITIES section
// read into a face model, flat polygons each with a unit normal and a
// colour. Polyline faces (POLYLINE, VERTEX ..., SEQEND) and 3DFACEs become
// faces; every other entity is read over and dropped.
//
// The list of the folder's drawings is made once per run without opening a
// file; each drawing is read when it is first asked for and then served
// from memory. A damaged drawing (a group code or value that is not a
// number, a missing value line, an over-long line, too many vertices) is
// refused once with a message naming the line; it and a file that does not
// open draw nothing for the rest of the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/xvt.h"

inline constexpr int DXF_NAME_SIZE = 256;
inline constexpr size_t DXF_MAX_LINE = 2046;        // longest line a file may hold
inline constexpr size_t DXF_MAX_VERTICES = 1u << 24;  // what one drawing may hold
inline constexpr size_t DXF_MAX_FILE_BYTES = size_t{1} << 30;

struct DxfVertex {
  float x = 0, y = 0, z = 0;
};

struct DxfFace {
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;  // 3 or more
  float normal[3] = {0, 0, 0};
  float color[4] = {1, 1, 1, 1};
};

struct DxfModel {
  std::vector<DxfVertex> vertices;
  std::vector<DxfFace> faces;
  char fileName[DXF_NAME_SIZE] = {};
  bool failed = false;  // tried and refused: never tried again this run
  bool loaded = false;
};

// Reads a whole ASCII DXF text into model (emptied first). False for a
// damaged text: model is left empty and *error says what is wrong and on
// which line ("line 12: the group code "x" is not a number").
bool DxfReadText(std::string_view text, DxfModel* model, std::string* error);
// Reads the file named in the model from the Shapes folder: DXF_READ, or
// DXF_NOT_OPENED (quietly: no such file) or DXF_DAMAGED (*error says why).
enum DxfReadResult : int { DXF_NOT_OPENED = 0, DXF_READ = 1, DXF_DAMAGED = 2 };
int ReadDxfFile(DxfModel* model, std::string* error);

// Colour of a colour index: the first nine entries of the DXF colour index,
// white for every other value.
void DxfColorIndexToRgb(int index, float* red, float* green, float* blue);

// The list of the Shapes folder's ".dxf" files, built on first use, in
// case-insensitive order of the names; never rebuilt during a run.
void LoadDxfModelList();
// The model of that file (exact name), read on first use; null when it is
// not listed, does not open or is damaged (reported once).
const DxfModel* GetDxfModel(const char* fileName);
int GetDxfListIndex(const char* fileName);
bool GetDxfListEntry(int n, const char** name);
int DxfListCount();
// Fills a list control with the names without extension.
void FillDxfListControl(WINDOW list);
// The name a new Import part takes.
const char* LastDxfFileName();
void SetLastDxfFileName(const char* name);
// How many files were read so far (a model is read once).
int DxfFilesRead();

void DxfModelListResetForTests();
