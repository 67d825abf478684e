// Array Data Gather: owns one array of up to 32 parameters and 6
// dimensions and fills it cell by cell from its inputs on strobes or while a
// gate is high, keeping the value or a statistic of the values stored into
// each cell. Also the parts shared with Array Data Store: the array made
// from the part's shape, the settings dialog of both and their drawing.
#include <cstdio>
#include <cstring>
#include <string>

#include "arrays/array_file.h"
#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "arrays/multi_index.h"
#include "core/catalog.h"
#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace_draw.h"
#include "parts/arraymath/array_table_parts.h"
#include "parts/arraymath/module_frame.h"
#include "parts/logic/part_common.h"
#include "support/array_label_edit.h"
#include "support/color_settings.h"
#include "support/numeric_helpers.h"
#include "support/part_symbols.h"
#include "support/say_once.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "toolkit/xvt_res.h"

// Control ids: 11 parameters, 13 dimensions, 31 storage mode, 41 trigger mode, 51 param mode, 19
// types and ranges, 18 labels, and 60 the memory text. 1, 2 and 3 end the dialog.
XVT_RES_WINDOW(5424, "Array Data Gather Settings", Text(10, "Parameters:"), ListButton(11).W(60),
               Text(12, "Dimensions:").SameRow(), ListButton(13).W(60).SameRow(), Text(30, "Storage Mode:"),
               ListButton(31).W(140), Text(40, "Trigger Mode:"), ListButton(41).W(140), Text(50, "Param Mode:"),
               ListButton(51).W(140), Button(19, "Types & Ranges..."), Button(18, "Labels...").SameRow(),
               Text(60, "").W(260), DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

namespace {

// The storage mode index (0 to 6) is kept in the low 4 bits of direction.
constexpr const char* kStorageModes[] = {"Data", "Minimum", "Maximum", "Count", "Sum", "Sum of Squres",
                                         "Sum of Cubes"};
constexpr const char* kTriggerModes[] = {"Strobe", "Gate"};
constexpr const char* kParamModes[] = {"Position", "Parameter"};

// Pins 0 to 3 are the left-hand inputs, which GatherTexts labels Data, Position/Parameter,
// Strobe/Gate and Erase. Pin 4 at the top is the array output.
constexpr ModulePin kPins[] = {{-65, -24, true, PinLook::Oval},
                               {-65, -8, true, PinLook::Oval},
                               {-65, 8, true, PinLook::Oval},
                               {-65, 24, true, PinLook::Oval},
                               {0, -60, false, PinLook::Terminal}};
// The row has an empty name and dialogCreates set, so a new part is made from its settings dialog.
const ModuleRow kRow{
    .type = ARRAYDATAGATHER_TYPE, .name = "", .pins = kPins, .pinCount = 5, .inputCount = 0,
    .body = {-55, -60, 55, 60}, .marginTop = 11, .marginBottom = 1, .marginLeft = 11, .marginRight = 11,
    .fill = FillFrom::ArraySlot0, .placeCursor = CURSOR_PLACE, .nameLabel = false, .dialogCreates = true,
};

// Example: Key("ARRAYDATAGATHER", "PARAMETERS") gives "ARRAYDATAGATHER_PARAMETERS".
std::string Key(const char* stem, const char* item) { return std::string(stem) + "_" + item; }

}  // namespace

// ---- Shared by Array Data Gather and Array Data Store ------------------------

bool ArrayDataMakeArray(Part* parts, int i, bool noValue) {
  Part& p = parts[i];
  // Parameters are clamped to 1..32 and dimensions to 1..6. Ranges below 1 become 1, and any
  // colour byte that is not a type code becomes 'D'.
  const int np = p.choice < 1 ? 1 : p.choice > 32 ? 32 : p.choice;
  const int nd = p.choice2 < 1 ? 1 : p.choice2 > 6 ? 6 : p.choice2;
  int32_t sizes[6];
  char codes[32];
  for (int d = 0; d < nd; ++d) sizes[d] = p.shorts[d] < 1 ? 1 : p.shorts[d];
  for (int k = 0; k < np; ++k) codes[k] = ArrayIsTypeCode(static_cast<char>(p.colors[k])) ? static_cast<char>(p.colors[k]) : 'D';
  // Six ranges of up to 32767 multiply: a circuit of a few hundred bytes
  // could ask for gigabytes, made again at every load and reset.
  int64_t bytes = 0;
  // Only a shape that ArrayShapeFits accepts and whose byte count passes the limit is refused
  // here. The message rounds up to whole MB: 3 MB plus one byte shows as 4.
  if (ArrayShapeFits(np, nd, sizes, codes, nullptr, &bytes) && bytes > ARRAY_DATA_MAX_BYTES) {
    std::string ranges;
    for (int d = 0; d < nd; ++d) ranges += (d ? " x " : "") + std::to_string(sizes[d]);
    SayOnce(std::string(PartTypeName(p.type)) + ": the ranges " + ranges + " of " + std::to_string(np) +
            (np == 1 ? " parameter" : " parameters") + " need " + std::to_string((bytes + (1 << 20) - 1) >> 20) +
            " MB, more than the " + std::to_string(ARRAY_DATA_MAX_BYTES >> 20) + " MB it may hold; no array is made.");
    return false;
  }
  // The array goes into the part's slot 0 with np parameters and nd dimensions.
  if (!ArrayNewPartArray(parts, i, 0, np, nd, sizes, codes)) return false;
  Part& q = parts[i];
  // Gather passes noValue true and starts with every cell NOVALUE. Store gets a cleared array.
  if (noValue) ArraySetAllNoValue(q.arraySlots[0]);
  else ArrayClear(q.arraySlots[0]);
  // Parameter and dimension labels come from text2.
  ArraySetLabels(q.arraySlots[0], q.text2);
  return true;
}

// Cells are the product of the ranges, and width is the sum of the parameter type sizes. Units are
// powers of 1000: 1500 bytes shows as bytes, 150000 as "150 Kilobytes" and 3000000 as "3
// Megabytes".
std::string ArrayDataMemoryText(int parameters, int dimensions, const uint32_t ranges[], const char codes[]) {
  int64_t cells = 1, width = 0;
  for (int d = 0; d < dimensions; ++d) cells *= ranges[d];
  for (int k = 0; k < parameters; ++k) width += ArrayTypeSize(codes[k]);
  const int32_t bytes = static_cast<int32_t>(cells * width);  // as 32-bit integers
  char text[64];
  if (bytes < 2000) PartFormat(text, sizeof text, "Memory Required: %d bytes", bytes);
  else if (bytes < 2000000) PartFormat(text, sizeof text, "Memory Required: %d Kilobytes", bytes / 1000);
  else if (bytes >= 2000000000) PartFormat(text, sizeof text, "Memory Required: %d Gigabytes", bytes / 1000000000);
  else PartFormat(text, sizeof text, "Memory Required: %d Megabytes", bytes / 1000000);
  return text;
}

namespace {

// A new part of the row's type; modes go to `direction`. Its index, -1 when
// none could be made.
int ArrayDataCreateNamed(WINDOW win, const ArrayDataRow& row, const char* name, const char* labels, short place,
                         const char* types, int modes) {
  // A negative index from PartAppend means no part was made.
  const int n = PartAppend(win, row.module->type, name);
  if (n < 0) return -1;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[n];
  // The part is placed 100 right of and 150 below the current scroll position.
  std::snprintf(p.text2, sizeof p.text2, "%s", labels);
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.terminalCount = row.module->pinCount;
  // Parameters, dimensions and ranges come from the row's saved settings unclamped.
  // ArrayDataMakeArray clamps them when it builds the array.
  p.choice = SettingsGetInt(Key(row.stem, "PARAMETERS").c_str(), 1);
  p.choice2 = SettingsGetInt(Key(row.stem, "DIMENSIONS").c_str(), 1);
  p.direction = modes;
  const size_t nt = std::strlen(types);
  // The types string is padded with 'D' to all 32 parameter slots.
  for (int k = 0; k < 32; ++k) p.colors[k] = static_cast<size_t>(k) < nt ? types[k] : 'D';
  for (int k = 0; k < 6; ++k)
    p.shorts[k] = static_cast<int16_t>(SettingsGetInt((Key(row.stem, "RANGE") + std::to_string(k)).c_str(), 10));
  // Pins below row.inputs are inputs. The rest are outputs and start at 0.0.
  for (int k = 0; k < row.module->pinCount; ++k) {
    p.term[k].isInput = k < row.inputs ? 1 : 0;
    p.term[k].isOutput = k < row.inputs ? 0 : 1;
    if (k >= row.inputs) p.term[k].value = 0.0;
  }
  ArrayDataMakeArray(ws->parts, n, !row.store);
  // The first output pin carries the id of the new array, or whatever slot 0 holds if making it
  // failed.
  ws->parts[n].term[row.inputs].value = ws->parts[n].arraySlots[0];
  // A placed part is finished and the placement cursor shown. Otherwise the part is only counted
  // in.
  if (place) {
    PartFinishCreate(win);
    xvt_win_set_cursor(win, CURSOR_PLACE);
  } else {
    ws->partCount += 1;
  }
  return n;
}

// The handler reaches this state through the window's data pointer. result starts at 2, the Cancel
// id, and the caller only acts on 1 (OK) or 3 (Delete).
struct ShapeDialog {
  bool store = false;  // Array Data Store, else Array Data Gather
  bool existing = false;
  int parameters = 1, dimensions = 1;
  uint32_t ranges[6] = {};
  // There is room for 32 type codes and a trailing zero.
  char codes[33] = {};
  char labels[PART_TEXT_SIZE] = {};
  int modes[3] = {};   // storage, trigger, parameter (Store: trigger only)
  char fileName[PART_TEXT_SIZE] = {};
  std::vector<std::pair<std::string, ArrayFileHeader>> files;  // Store's combo box
  int result = 2;
  // refreshing is set while the handler itself changes controls, so the E_CONTROL events those
  // changes raise are ignored.
  bool refreshing = false;
};

// A missing control is skipped. The selection is only set when it is a valid row.
void SetList(WINDOW dlg, int id, const char* const* items, int n, int sel) {
  WINDOW list = xvt_win_get_ctl(dlg, id);
  if (!list) return;
  xvt_list_clear(list);
  for (int k = 0; k < n; ++k) xvt_list_add(list, -1, items[k]);
  if (sel >= 0 && sel < n) xvt_list_set_sel(list, sel, true);
}

// The items read "1" to "n", and sel is 1-based, so sel 3 selects the third row.
void SetNumbers(WINDOW dlg, int id, int n, int sel) {
  WINDOW list = xvt_win_get_ctl(dlg, id);
  xvt_list_clear(list);
  for (int k = 1; k <= n; ++k) xvt_list_add(list, -1, std::to_string(k).c_str());
  xvt_list_set_sel(list, sel - 1, true);
}

// OK is enabled only when every used dimension has a range of at least 2.
void UpdateOk(WINDOW dlg, const ShapeDialog& r) {
  bool ok = true;
  for (int d = 0; d < r.dimensions; ++d) ok = ok && r.ranges[d] >= 2;
  if (WINDOW b = xvt_win_get_ctl(dlg, 1)) xvt_vobj_set_enabled(b, ok);
}

void UpdateMemory(WINDOW dlg, const ShapeDialog& r) {
  if (WINDOW t = xvt_win_get_ctl(dlg, 60))
    xvt_vobj_set_title(t, ArrayDataMemoryText(r.parameters, r.dimensions, r.ranges, r.codes).c_str());
}

int32_t ShapeHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<ShapeDialog*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  int end = ModuleDialogEnding(dlg, ev, 1, 2);
  // Gather fills lists 31, 41 and 51 and shows the memory text. Store fills trigger list 61 and
  // combo 44 with the file names and puts the current file name in the combo.
  if (ev->type == E_CREATE) {
    r->refreshing = true;
    SetNumbers(dlg, 11, 32, r->parameters);
    SetNumbers(dlg, 13, 6, r->dimensions);
    if (WINDOW del = xvt_win_get_ctl(dlg, 3)) xvt_vobj_set_visible(del, r->existing);
    if (r->store) {
      SetList(dlg, 61, kTriggerModes, 2, r->modes[1]);
      WINDOW combo = xvt_win_get_ctl(dlg, 44);
      for (const auto& f : r->files) xvt_list_add(combo, -1, f.first.c_str());
      xvt_vobj_set_title(combo, r->fileName);
    } else {
      SetList(dlg, 31, kStorageModes, 7, r->modes[0]);
      SetList(dlg, 41, kTriggerModes, 2, r->modes[1]);
      SetList(dlg, 51, kParamModes, 2, r->modes[2]);
      UpdateMemory(dlg, *r);
    }
    UpdateOk(dlg, *r);
    r->refreshing = false;
  } else if (ev->type == E_CONTROL && !r->refreshing) {
    const int id = ev->v.ctl.id;
    // The selection is read for every control. Only the list cases use it.
    const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, id));
    switch (id) {
      case 1:
      case 2:
      case 3: end = id; break;
      case 11: if (sel >= 0) r->parameters = sel + 1; UpdateMemory(dlg, *r); break;
      case 13: if (sel >= 0) r->dimensions = sel + 1; UpdateMemory(dlg, *r); UpdateOk(dlg, *r); break;
      case 18: EditArrayLabelsDialog(r->parameters, r->dimensions, r->labels, PART_TEXT_SIZE); break;
      // Ranges and codes are edited in place, then the memory text is redrawn.
      case 19: EditArrayRangeTypeDialog(r->dimensions, r->ranges, r->parameters, r->codes); UpdateMemory(dlg, *r); break;
      case 31: if (sel >= 0) r->modes[0] = sel; break;
      // Gather's list 41 and Store's list 61 both set the trigger mode.
      case 41:
      case 61: if (sel >= 0) r->modes[1] = sel; break;
      case 51: if (sel >= 0) r->modes[2] = sel; break;
      // When the combo's text matches a listed file, that file's shape, types and labels replace
      // the dialog's. Labels are joined by tabs with parameters first: parameters "x", "y" and
      // dimension "t" give "x\ty\tt" once the last tab is dropped.
      case 44: {
        xvt_vobj_get_title(xvt_win_get_ctl(dlg, 44), r->fileName, PART_TEXT_SIZE);
        for (const auto& f : r->files) {
          if (f.first != r->fileName) continue;
          const ArrayFileHeader& h = f.second;
          r->dimensions = h.dimensions;
          r->parameters = h.parameters;
          for (int d = 0; d < h.dimensions && d < 6; ++d) r->ranges[d] = static_cast<uint32_t>(h.sizes[d]);
          for (int k = 0; k < h.parameters; ++k) r->codes[k] = h.types[k];
          std::string labels;
          for (int k = 0; k < h.parameters; ++k) labels += std::string(h.parameterLabels[k]) + "\t";
          for (int d = 0; d < h.dimensions; ++d) labels += std::string(h.dimensionLabels[d]) + "\t";
          if (!labels.empty()) labels.pop_back();
          std::snprintf(r->labels, sizeof r->labels, "%s", labels.c_str());
          // The lists are moved under refreshing so that cases 11 and 13 do not rerun on the
          // events this raises.
          r->refreshing = true;
          xvt_list_set_sel(xvt_win_get_ctl(dlg, 11), r->parameters - 1, true);
          xvt_list_set_sel(xvt_win_get_ctl(dlg, 13), r->dimensions - 1, true);
          r->refreshing = false;
          break;
        }
        break;
      }
      default: break;
    }
  }
  // end, from ModuleDialogEnding or a button case, decides when the dialog closes and what result
  // holds.
  ModuleDialogEnd(dlg, &r->result, end);
  return 0;
}

}  // namespace

// An i below 0 makes a new part. The return is 1 when a part was made, changed or deleted, and 0
// on cancel or an unknown part.
int ArrayDataDialog(WINDOW win, int i, const ArrayDataRow& row) {
  const bool store = row.store;
  const char* stem = row.stem;
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  ShapeDialog r;
  r.store = store;
  r.existing = p != nullptr;
  if (p) {
    r.parameters = p->choice;
    r.dimensions = p->choice2;
    // Negative ranges are read as 0, which keeps OK disabled until they are fixed.
    for (int d = 0; d < 6; ++d) r.ranges[d] = static_cast<uint32_t>(p->shorts[d] < 0 ? 0 : p->shorts[d]);
    for (int k = 0; k < 32; ++k) r.codes[k] = static_cast<char>(p->colors[k]);
    std::snprintf(r.labels, sizeof r.labels, "%s", p->text2);
    if (store) {
      r.modes[1] = p->direction;
      std::snprintf(r.fileName, sizeof r.fileName, "%s", p->name);
      StripExtension(r.fileName);
    } else {
      // Gather packs storage, trigger and param modes into 4-bit fields of direction. Store keeps
      // only the trigger mode there.
      r.modes[0] = Unpack4BitLow(p->direction);
      r.modes[1] = Unpack4BitMid(p->direction);
      r.modes[2] = Unpack4BitHigh(p->direction);
    }
  } else {
    r.parameters = SettingsGetInt(Key(stem, "PARAMETERS").c_str(), 1);
    r.dimensions = SettingsGetInt(Key(stem, "DIMENSIONS").c_str(), 1);
    for (int d = 0; d < 6; ++d)
      r.ranges[d] = static_cast<uint32_t>(SettingsGetInt((Key(stem, "RANGE") + std::to_string(d)).c_str(), 10));
    // A new part starts with every parameter of the one saved type, 'D' by default.
    const char code = static_cast<char>(SettingsGetInt(Key(stem, "TYPE").c_str(), 'D'));
    for (int k = 0; k < 32; ++k) r.codes[k] = code;
    if (store) {
      r.modes[1] = SettingsGetInt("ARRAYDATASTORE_STROBEGATE", 0);
      std::snprintf(r.fileName, sizeof r.fileName, "%s", "ArrayDataStore");
    } else {
      r.modes[0] = SettingsGetInt("ARRAYDATAGATHER_STORAGEMODE", 0);
      r.modes[1] = SettingsGetInt("ARRAYDATAGATHER_TRIGGERMODE", 0);
      r.modes[2] = SettingsGetInt("ARRAYDATAGATHER_PARAMMODE", 0);
    }
  }
  r.parameters = r.parameters < 1 ? 1 : r.parameters > 32 ? 32 : r.parameters;
  r.dimensions = r.dimensions < 1 ? 1 : r.dimensions > 6 ? 6 : r.dimensions;
  // Store lists the array files. Files whose header cannot be read are left out, and sizes past a
  // file's dimensions are zeroed.
  if (store) {
    LoadArrayFileList(1);
    for (int k = 0; k < ArrayFileListCount(); ++k) {
      std::string name;
      GetArrayFileListEntry(k, &name);
      ArrayFileHeader h{};
      if (!ArrayFileReadHeader((name + ".arr").c_str(), &h)) continue;
      for (int d = h.dimensions; d < 6; ++d) h.sizes[d] = 0;
      r.files.emplace_back(name, h);
    }
  }
  xvt_win_create_res(row.resource, xvt_app_task_window(), EM_ALL, ShapeHandler, &r);
  // Result 3 deletes an existing part; for a new part nothing is made. Both return 1.
  if (r.result == 3) {
    if (p) DeletePart(win, i);
    return 1;
  }
  if (r.result != 1) return 0;
  // Only accepted values are saved, so the next new part of this row starts from them.
  SettingsSetInt(Key(stem, "PARAMETERS").c_str(), r.parameters);
  SettingsSetInt(Key(stem, "DIMENSIONS").c_str(), r.dimensions);
  if (store) {
    SettingsSetInt("ARRAYDATASTORE_STROBEGATE", r.modes[1]);
  } else {
    SettingsSetInt("ARRAYDATAGATHER_STORAGEMODE", r.modes[0]);
    SettingsSetInt("ARRAYDATAGATHER_TRIGGERMODE", r.modes[1]);
    SettingsSetInt("ARRAYDATAGATHER_PARAMMODE", r.modes[2]);
  }
  for (int d = 0; d < r.dimensions; ++d)
    SettingsSetInt((Key(stem, "RANGE") + std::to_string(d)).c_str(), static_cast<int>(r.ranges[d]));
  SettingsSave();
  // For Gather the modes are packed as storage, trigger and param, the order the Unpack4Bit calls
  // read them back.
  const int modes = store ? r.modes[1] : Pack4BitFields(r.modes[0], r.modes[1], r.modes[2]);
  if (store) std::snprintf(r.fileName + std::strlen(r.fileName), 8, "%s", ".arr");
  if (!p) {
    // Store names the part after the file with ".arr" added. Gather's part has no name.
    ArrayDataCreateNamed(win, row, store ? r.fileName : "", r.labels, 1, r.codes, modes);
    return 1;
  }
  Part* parts = PartWorkspaceOf(win)->parts;
  // Shape, types or Store's trigger mode force a new array. A change of labels alone keeps the
  // data and only relabels.
  bool remake = r.parameters != p->choice || r.dimensions != p->choice2 || (store && modes != p->direction);
  for (int d = 0; d < r.dimensions; ++d) remake = remake || static_cast<int>(r.ranges[d]) != p->shorts[d];
  for (int k = 0; k < r.parameters; ++k) remake = remake || r.codes[k] != static_cast<char>(p->colors[k]);
  p->direction = modes;
  std::snprintf(p->text2, sizeof p->text2, "%s", r.labels);
  if (store) std::snprintf(p->name, sizeof p->name, "%s", r.fileName);
  if (remake) {
    p->choice = r.parameters;
    p->choice2 = r.dimensions;
    // Ranges below 1 become 1 and invalid type codes become 'D', as in ArrayDataMakeArray.
    for (int d = 0; d < 6; ++d) p->shorts[d] = static_cast<int16_t>(r.ranges[d] < 1 ? 1 : r.ranges[d]);
    for (int k = 0; k < 32; ++k) p->colors[k] = ArrayIsTypeCode(r.codes[k]) ? r.codes[k] : 'D';
    // The old arrays are freed only when slot 0 holds one. The output pin is then pointed at the
    // new array.
    if (p->arraySlots[0] != 0.0) ArrayFreePartArrays(parts, i);
    ArrayDataMakeArray(parts, i, !store);
    parts[i].term[row.inputs].value = parts[i].arraySlots[0];
  }
  // Labels are always applied and the change is announced for the array id, remade or not.
  ArraySetLabels(parts[i].arraySlots[0], parts[i].text2);
  ArrayChangedById(parts[i].arraySlots[0]);
  return 1;
}

void ArrayDataDraw(WINDOW win, int i, const RCT* clip, const ArrayDataRow& data) {
  const ModuleRow& row = *data.module;
  int x = 0, y = 0;
  Part* pp = PartAt(win, i, &x, &y);
  if (!pp) return;
  Part& p = *pp;
  // The body and bounds are worked out from the part's position and the row's margins before the
  // clip test, so they stay current even when nothing is drawn.
  p.bodyRect = RCT{y + row.body.top, x + row.body.left, y + row.body.bottom, x + row.body.right};
  p.boundsRect = RCT{p.bodyRect.top - row.marginTop, p.bodyRect.left - row.marginLeft,
                     p.bodyRect.bottom + row.marginBottom, p.bodyRect.right + row.marginRight};
  if (!PartClipMeets(clip, p.boundsRect)) return;
  ModuleLayout(win, row, i);
  const int pen = PartPenWidth(p);
  // The body takes the array's colour when the part has a value, else the unused colour.
  PartSetTools(win, pen, p.hasValue ? ArrayColor(p.arraySlots[0]) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  PartSetTools(win, pen, TerminalColor);
  Workspace* ws = PartWorkspaceOf(win);
  for (int k = 0; k < row.pinCount; ++k) {
    // The pin at index data.inputs is the output and is drawn as a terminal, connected or not. The
    // rest are ovals.
    if (k == data.inputs) DrawOutputTerminal(win, &p.pinRect[k], ws && IsOutputConnected(ws->parts, i, ws->partCount));
    else xvt_dwin_draw_oval(win, &p.pinRect[k]);
  }
  PartRestoreTools(win);
  data.texts(win, p, ws ? ws->parts : nullptr, i, x, y);
  PartRestoreTools(win);
}

namespace {

// Reads the input pins 0 .. n-1 as 0.0 unless driven by a part with a value;
// rose[p] tells a rise above 2.0, high[p] the new level, driven[p] a value.
void ReadInputs(Part* parts, int i, int n, bool rose[], bool high[], bool driven[]) {
  // Levels above 2.0 count as high. An undriven pin, or one whose driver has no value, reads 0.0
  // and so is low. Old 0.0 and new 5.0 is a rise; old 5.0 and new 5.0 is high with no rise.
  Part& p = parts[i];
  for (int k = 0; k < n; ++k) {
    const double old = p.term[k].value;
    double v = 0.0;
    driven[k] = p.term[k].driven && parts[p.term[k].driverPart].hasValue;
    if (driven[k]) v = parts[p.term[k].driverPart].term[p.term[k].driverPin].value;
    const bool oldHigh = old > 2.0;
    high[k] = v > 2.0;
    rose[k] = high[k] && !oldHigh;
    p.term[k].value = v;
  }
}

// A gate stores once per tick while the clock runs: the time of the last
// gate store is kept in state[0] (state[1] set once one was made).
bool GateOpen(WINDOW win, Part& p) {
  // With no window or a stopped clock the gate always stores. While running it stores once per
  // simTime value.
  Workspace* ws = win ? PartWorkspaceOf(win) : nullptr;
  if (!ws || !ws->running) return true;
  if (p.state[1] != 0.0 && p.state[0] == ws->simTime) return false;
  p.state[0] = ws->simTime;
  p.state[1] = 1.0;
  return true;
}

}  // namespace

bool ArrayDataTriggered(WINDOW win, Part* parts, int i, const ArrayDataRow& row, bool gate, bool rose[],
                        bool high[], bool driven[], bool* report) {
  ReadInputs(parts, i, row.inputs, rose, high, driven);
  Part& p = parts[i];
  // A part with no value has its array made first if slot 0 is empty, and always reports.
  if (!p.hasValue) {
    if (p.arraySlots[0] == 0.0 && ArrayDataMakeArray(parts, i, !row.store))
      parts[i].term[row.inputs].value = parts[i].arraySlots[0];
    *report = true;
  }
  // A store needs the Data pin driven. Pin 2 then gates by level (high and open) or strobes on a
  // rise.
  return driven[0] && (gate ? high[2] && GateOpen(win, parts[i]) : rose[2]);
}

// ---- Array Data Gather -------------------------------------------------------

namespace {

// The labels follow the packed modes. A storage mode outside 0..6 shows as "Data".
void GatherTexts(WINDOW win, const Part& p, Part*, int, int x, int y) {
  ModuleDrawText(win, x - 48, y - 38, TextAlign::Left, "Array Data Gather");
  const int mode = Unpack4BitLow(p.direction);
  const char* labels[4] = {"Data", Unpack4BitHigh(p.direction) ? "Parameter" : "Position",
                           Unpack4BitMid(p.direction) ? "Gate" : "Strobe", "Erase"};
  for (int k = 0; k < 4; ++k) ModuleDrawText(win, x - 58, p.pinRect[k].bottom, TextAlign::Left, labels[k]);
  ModuleDrawText(win, x - 48, y + 47, TextAlign::Left, kStorageModes[mode >= 0 && mode <= 6 ? mode : 0]);
}

// This entry holds the row, the settings stem, dialog 5424, 4 input pins, false for Gather (not
// Store) and the text drawer.
const ArrayDataRow kData{&kRow, "ARRAYDATAGATHER", 5424, 4, false, GatherTexts};

}  // namespace

// Creation opens the settings dialog with i set to -1, which makes the part on OK.
void ArrayDataGatherCreate(WINDOW win, int) { ArrayDataGatherDialog(win, -1); }
void ArrayDataGatherLayout(WINDOW win, int i) { ModuleLayout(win, kRow, i); }
void ArrayDataGatherOutline(WINDOW win, int i) { ModuleOutline(win, kRow, i); }
int ArrayDataGatherHitTest(WINDOW win, int i, PNT p) { return ModuleHitTest(win, kRow, i, p); }
int ArrayDataGatherDialog(WINDOW win, int i) { return ArrayDataDialog(win, i, kData); }
void ArrayDataGatherDraw(WINDOW win, int i, const RCT* clip) { ArrayDataDraw(win, i, clip, kData); }

// The trigger mode is the middle 4-bit field of direction.
void ArrayDataGatherPropagate(WINDOW win, Part* parts, int count, int i) {
  bool rose[4], high[4], driven[4], report = false;
  const bool gate = Unpack4BitMid(parts[i].direction) != 0;
  const bool store = ArrayDataTriggered(win, parts, i, kData, gate, rose, high, driven, &report);
  Part& p = parts[i];
  if (store) {
    // Pin 1, a position or a parameter as the high field says, and the data on pin 0 are stored
    // under the storage mode in the low field.
    ArrayStoreValues(p.arraySlots[0], p.term[1].value, p.term[0].value, Unpack4BitLow(p.direction), Unpack4BitHigh(p.direction));
    report = true;
  }
  // Erase runs after the store in the same call, so a rise on pin 3 wipes a value stored at that
  // moment. Pin 4 is given the array again.
  if (rose[3]) {
    ArraySetAllNoValue(p.arraySlots[0]);
    p.term[4].value = p.arraySlots[0];
    report = true;
  }
  // Settling only follows when something happened and an output actually changed.
  if (report && OutputsChanged(parts, i)) SettleAfterChange(win, parts, count, i);
}

const PartClass& ArrayDataGatherClass() {
  static const PartClass c = [] {
    PartClass k = ModuleClass(kRow, ArrayDataGatherDraw, ArrayDataGatherLayout, ArrayDataGatherDialog,
                              ArrayDataGatherOutline, ArrayDataGatherCreate, ArrayDataGatherHitTest,
                              ArrayDataGatherPropagate);
    // With no reset hook the gathered array stays across resets. Evaluating this part as a source
    // runs its propagate step.
    k.ResetInit = nullptr;  // the gathered array stays across resets
    k.sourceEval = SourceEval::Propagate;
    return k;
  }();
  return c;
}
