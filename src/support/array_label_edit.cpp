/*
 * Dialogs for editing array parameter and dimension labels, dimension ranges and parameter type
 * codes. Their window resources are built during static initialization by AddEditorWindow. Each
 * public Edit function copies the caller's data into an info struct, runs DialogRun with a handler
 * that finds the struct through xvt_vobj_get_data, and copies results back only on OK. Handlers
 * fill the controls on E_CREATE and copy each edit into the struct on E_CONTROL. Every event is
 * then passed to DialogCommonEvent together with the address of result.
 */
#include "support/array_label_edit.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "arrays/arraylist.h"
#include "support/dialog_common.h"
#include "support/label_edit.h"
#include "support/numeric_helpers.h"
#include "toolkit/xvt.h"

namespace {
// "0)" .. "31)": row numbers of the dialogs (resource texts need static storage).
const char* RowNumber(int i) {
  // i must lie in 0..ARRAY_EDIT_MAX_PARAMS − 1. The buffers are static because the control texts
  // of the built windows point into them.
  static char numbers[ARRAY_EDIT_MAX_PARAMS][16];
  // The lambda runs once, on the first call, and fills every row number.
  static const bool filled = [] {
    for (int k = 0; k < ARRAY_EDIT_MAX_PARAMS; ++k) std::snprintf(numbers[k], sizeof numbers[k], "%d)", k);
    return true;
  }();
  (void)filled;
  return numbers[i];
}

// One column of 16 numbered rows under a heading; a blank heading keeps a
// continued column in line.
struct EditorColumn {
  // Control id of the heading text.
  int headingId;
  const char* heading;
  int first;  // number of the first row
  // Row i's number label has id numberId + i and its field has id fieldId + i. A continued column
  // starting at 16 therefore uses ids base + 16..base + 31.
  int numberId;
  int fieldId;
  bool list;  // type lists instead of edit fields
};

// Columns after the first start with NewColumn; each one holds a heading and 16 rows of a 30-wide
// number label and a field. OK (the default button) and Cancel come last.
void AddEditorWindow(int rid, const char* title, int fieldWidth, int okId, int cancelId,
                     std::initializer_list<EditorColumn> columns) {
  using namespace xres;
  std::vector<Ctl> c;
  for (const EditorColumn& col : columns) {
    if (!c.empty()) c.push_back(NewColumn());
    c.push_back(Text(col.headingId, col.heading));
    for (int i = col.first; i < col.first + 16; ++i) {
      c.push_back(Text(col.numberId + i, RowNumber(i)).W(30));
      c.push_back(col.list ? ListButton(col.fieldId + i).W(fieldWidth)
                           : Edit(col.fieldId + i).W(fieldWidth));
    }
  }
  c.push_back(DefButton(okId, "OK"));
  c.push_back(Button(cancelId, "Cancel"));
  XvtResAddWindow(rid, title, c);
}

// The label editor's first two columns share the ALE parameter ids, giving parameter rows 0..31;
// its third column holds the dimension fields.
[[maybe_unused]] const bool gResources = [] {
  AddEditorWindow(ARRAY_LABEL_EDITOR_RESOURCE, "Array Label Editor", 150, ALE_OK, ALE_CANCEL,
                  {{8, "Parameter Names:", 0, ALE_PARAM_NUMBER, ALE_PARAM_FIELD, false},
                   {9, "", 16, ALE_PARAM_NUMBER, ALE_PARAM_FIELD, false},
                   {10, "Dimension Names:", 0, ALE_DIM_NUMBER, ALE_DIM_FIELD, false}});
  AddEditorWindow(ARRAY_RANGE_TYPE_RESOURCE, "Array Range & Type", 90, ART_OK, ART_CANCEL,
                  {{10, "Param. Types:", 0, ART_PARAM_NUMBER, ART_PARAM_LIST, true},
                   {11, "", 16, ART_PARAM_NUMBER, ART_PARAM_LIST, true},
                   {12, "Dim. Ranges:", 0, ART_DIM_NUMBER, ART_DIM_FIELD, false}});
  AddEditorWindow(ARRAY_TYPE_EDITOR_RESOURCE, "Array Type Editor", 90, ART_OK, ART_CANCEL,
                  {{10, "Param. Types:", 0, ATE_PARAM_NUMBER, ATE_PARAM_LIST, true}});
  return true;
}();

// For example, Clamp(−3, 32) is 0 and Clamp(40, 32) is 32.
int Clamp(int n, int max) { return n < 0 ? 0 : (n > max ? max : n); }

void CopyLabel(char* dest, const char* src) {
  // Copies at most 19 characters and the terminator; a null source gives an empty label.
  std::snprintf(dest, LABEL_SIZE, "%.19s", src != nullptr ? src : "");
}

// ---- Array Label Editor ------------------------------------------------------
struct ArrayLabelInfo {
  int params;
  int dims;
  char dimLabel[ARRAY_EDIT_MAX_DIMS][LABEL_SIZE];
  char paramLabel[ARRAY_EDIT_MAX_PARAMS][LABEL_SIZE];
  int focused;  // -1 none; 0..31 a parameter field; 32 + i dimension field i
  int result;   // ALE_OK or ALE_CANCEL
};

constexpr int kDimFocus = ARRAY_EDIT_MAX_PARAMS;

// Fields are enabled only for the first params and dims rows. Each field's text is copied into the
// struct as soon as it reports a change, so OK needs no final read of the controls.
int32_t ArrayLabelHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<ArrayLabelInfo*>(xvt_vobj_get_data(win));
  if (info == nullptr) return 0;
  switch (ev->type) {
    case E_CREATE:
      for (int i = 0; i < ARRAY_EDIT_MAX_PARAMS; ++i) {
        DialogSetText(win, ALE_PARAM_FIELD + i, info->paramLabel[i]);
        DialogSetEnabled(win, ALE_PARAM_NUMBER + i, i < info->params);
        DialogSetEnabled(win, ALE_PARAM_FIELD + i, i < info->params);
      }
      for (int i = 0; i < ARRAY_EDIT_MAX_DIMS; ++i) {
        DialogSetText(win, ALE_DIM_FIELD + i, info->dimLabel[i]);
        DialogSetEnabled(win, ALE_DIM_NUMBER + i, i < info->dims);
        DialogSetEnabled(win, ALE_DIM_FIELD + i, i < info->dims);
      }
      info->focused = -1;
      // focused stays −1 until a field reports a control event, so Tab does nothing before the
      // user edits.
      DialogSelectField(win, ALE_PARAM_FIELD);
      break;
    case E_CONTROL: {
      const int id = ev->v.ctl.id;
      if (id >= ALE_PARAM_FIELD && id < ALE_PARAM_FIELD + ARRAY_EDIT_MAX_PARAMS) {
        const int i = id - ALE_PARAM_FIELD;
        xvt_vobj_get_title(ev->v.ctl.ci.win, info->paramLabel[i], LABEL_SIZE);
        info->focused = i;
      } else if (id >= ALE_DIM_FIELD && id < ALE_DIM_FIELD + ARRAY_EDIT_MAX_DIMS) {
        const int i = id - ALE_DIM_FIELD;
        xvt_vobj_get_title(ev->v.ctl.ci.win, info->dimLabel[i], LABEL_SIZE);
        info->focused = kDimFocus + i;
      }
      break;
    }
    case E_CHAR:
      // Tab moves only within a column: from parameter f up to kDimFocus − 2 it moves to f + 1,
      // and from dimension kDimFocus + 3 it selects ALE_DIM_FIELD + 4.
      if (ev->v.chr.ch == K_TAB && info->focused >= 0) {
        // Each column's fields in order; nothing after the last one.
        const int f = info->focused;
        if (f < kDimFocus - 1) {
          info->focused = f + 1;
          DialogSelectField(win, ALE_PARAM_FIELD + f + 1);
        } else if (f >= kDimFocus && f < kDimFocus + ARRAY_EDIT_MAX_DIMS - 1) {
          info->focused = f + 1;
          DialogSelectField(win, ALE_DIM_FIELD + f + 1 - kDimFocus);
        }
      }
      break;
    default:
      break;
  }
  // Runs for every event, including those handled above.
  DialogCommonEvent(win, ev, ALE_OK, ALE_CANCEL, &info->result);
  return 0;
}

// Runs the dialog on info (labels filled in); true on OK.
bool RunArrayLabelEditor(ArrayLabelInfo* info) {
  info->focused = -1;
  info->result = ALE_CANCEL;
  if (!DialogRun(ARRAY_LABEL_EDITOR_RESOURCE, ArrayLabelHandler, info)) return false;
  return info->result == ALE_OK;
}

// Zero-initialization leaves every label empty before the counts are clamped.
ArrayLabelInfo NewLabelInfo(int nParams, int nDims) {
  ArrayLabelInfo info{};
  info.params = Clamp(nParams, ARRAY_EDIT_MAX_PARAMS);
  info.dims = Clamp(nDims, ARRAY_EDIT_MAX_DIMS);
  return info;
}

// ---- Type lists ----------------------------------------------------------------
void FillTypeList(WINDOW win, int id, char code, bool enabled) {
  WINDOW list = xvt_win_get_ctl(win, id);
  if (list == nullptr) return;
  xvt_list_suspend(list);
  xvt_list_clear(list);
  for (const ArrayTypeInfo& t : ArrayTypeTable) xvt_list_add(list, -1, t.shortName);
  xvt_list_resume(list);
  if (ArrayIsTypeCode(code)) xvt_list_set_sel(list, ArrayTypeIndex(code), true);
  xvt_vobj_set_enabled(list, enabled);
}

// The code of the list's selected type; keeps code when nothing is selected.
void ReadTypeList(WINDOW list, char* code) {
  // A selection index of −1 or one out of range leaves *code unchanged.
  const int row = xvt_list_get_sel_index(list);
  if (row >= 0 && row < ARRAY_TYPE_COUNT) *code = ArrayTypeTable[row].code;
}

// A column of rows lists: the first count show their codes, the rest stay
// disabled on Double.
void FillTypeColumn(WINDOW win, int listId, int numberId, const char* codes, int count, int rows) {
  for (int i = 0; i < rows; ++i) {
    const bool on = i < count;
    FillTypeList(win, listId + i, on ? codes[i] : 'D', on);
    DialogSetEnabled(win, numberId + i, on);
  }
}

// A choice in one of the column's lists: its code read, the list focused.
bool ReadTypeColumn(const EVENT* ev, int listId, int rows, char* codes, int* focused) {
  const int id = ev->v.ctl.id;
  if (id < listId || id >= listId + rows) return false;
  ReadTypeList(ev->v.ctl.ci.win, &codes[id - listId]);
  *focused = id;
  return true;
}

// ---- Array Range & Type ----------------------------------------------------------
struct RangeTypeInfo {
  int dims;
  uint32_t range[ARRAY_EDIT_MAX_DIMS];
  int params;
  char code[ARRAY_EDIT_MAX_PARAMS];
  int focused;
  int result;  // ART_OK or ART_CANCEL
};

// On an OK confirmation the enabled range fields are checked first. If DialogNumbersRead rejects
// them, the handler returns before DialogCommonEvent, so result keeps its earlier value.
int32_t RangeTypeHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<RangeTypeInfo*>(xvt_vobj_get_data(win));
  if (info == nullptr) return 0;
  if (DialogConfirms(ev, ART_OK)) {
    DialogNumber fields[ARRAY_EDIT_MAX_DIMS];
    for (int i = 0; i < ARRAY_EDIT_MAX_DIMS; ++i) fields[i] = {ART_DIM_FIELD + i, true};
    if (!DialogNumbersRead(win, fields, std::clamp(info->dims, 0, ARRAY_EDIT_MAX_DIMS))) return 0;
  }
  if (ev->type == E_CREATE) {
    char text[16];
    for (int i = 0; i < ARRAY_EDIT_MAX_DIMS; ++i) {
      const bool on = i < info->dims;
      // Disabled rows get empty text; enabled ones show their range as an unsigned decimal.
      if (on) std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(info->range[i]));
      DialogSetText(win, ART_DIM_FIELD + i, on ? text : "");
      DialogSetEnabled(win, ART_DIM_NUMBER + i, on);
      DialogSetEnabled(win, ART_DIM_FIELD + i, on);
    }
    FillTypeColumn(win, ART_PARAM_LIST, ART_PARAM_NUMBER, info->code, info->params,
                   ARRAY_EDIT_MAX_PARAMS);
    info->focused = -1;
  } else if (ev->type == E_CONTROL) {
    const int id = ev->v.ctl.id;
    if (id >= ART_DIM_FIELD && id < ART_DIM_FIELD + ARRAY_EDIT_MAX_DIMS) {
      char text[32];
      xvt_vobj_get_title(ev->v.ctl.ci.win, text, sizeof text);
      // Only a whole number is taken (below 0 it is 0); OK says why not.
      int32_t n = 0;
      if (ReadWholeNumberText(text, &n) == NumberText::Number) info->range[id - ART_DIM_FIELD] = ArrayRangeFromText(text);
      info->focused = id;
    } else {
      // Any other control id is tried as a type list; ids outside that column are ignored.
      ReadTypeColumn(ev, ART_PARAM_LIST, ARRAY_EDIT_MAX_PARAMS, info->code, &info->focused);
    }
  }
  DialogCommonEvent(win, ev, ART_OK, ART_CANCEL, &info->result);
  return 0;
}

// ---- Array Type Editor -------------------------------------------------------------
struct TypeEditInfo {
  int params;
  char code[ARRAY_TYPES_MAX_PARAMS];
  int focused;
  int result;  // ART_OK or ART_CANCEL
};

// Has no OK-time check and shares the ART OK and Cancel ids with the range dialog.
int32_t TypeEditHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<TypeEditInfo*>(xvt_vobj_get_data(win));
  if (info == nullptr) return 0;
  if (ev->type == E_CREATE) {
    FillTypeColumn(win, ATE_PARAM_LIST, ATE_PARAM_NUMBER, info->code, info->params,
                   ARRAY_TYPES_MAX_PARAMS);
    info->focused = -1;
  } else if (ev->type == E_CONTROL) {
    ReadTypeColumn(ev, ATE_PARAM_LIST, ARRAY_TYPES_MAX_PARAMS, info->code, &info->focused);
  }
  DialogCommonEvent(win, ev, ART_OK, ART_CANCEL, &info->result);
  return 0;
}
}  // namespace

// Joins labels with tabs and stops at the first label that does not fit in size bytes. For
// example, with size 8, "abc" and "de" give "abc\tde" and use 7 bytes.
void ArrayLabelsJoin(const char (*labels)[20], int count, bool leadingTab, char* out, int size) {
  if (out == nullptr || size <= 0) return;
  out[0] = '\0';
  int used = 0;
  for (int i = 0; i < count; ++i) {
    const int len = static_cast<int>(std::strlen(labels[i]));
    const bool tab = leadingTab || i > 0;
    // The label and one more character must stay below size.
    if (used + len + 1 >= size) break;
    if (tab) out[used++] = '\t';
    std::memcpy(out + used, labels[i], static_cast<size_t>(len));
    used += len;
    out[used] = '\0';
  }
  while (used > 0 && out[used - 1] == '\t') out[--used] = '\0';
}

// Skips leading blanks, takes 0 for a leading '-', accepts one '+' and reads digits until the
// first non-digit. "  +42x" gives 42, no digits give 0, and anything above 4294967295 saturates
// there.
uint32_t ArrayRangeFromText(const char* text) {
  if (text == nullptr) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '-') return 0;
  if (*p == '+') ++p;
  uint64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + static_cast<uint64_t>(*p - '0');
    if (v > 0xFFFFFFFFull) return 0xFFFFFFFFu;
  }
  return static_cast<uint32_t>(v);
}

// labels is one tab-separated string with the parameter names first and then the dimension names;
// size bounds the rewritten string. The caller's string is unchanged unless OK is pressed.
bool EditArrayLabelsDialog(int nParams, int nDims, char* labels, int size) {
  if (labels == nullptr) return false;
  ArrayLabelInfo info = NewLabelInfo(nParams, nDims);
  // Large enough for the most parameters and dimensions the dialog can show.
  char all[ARRAY_EDIT_MAX_PARAMS + ARRAY_EDIT_MAX_DIMS][LABEL_SIZE] = {};
  const int total = info.params + info.dims;
  LabelStringSplit(labels, false, all, total);
  for (int i = 0; i < info.params; ++i) CopyLabel(info.paramLabel[i], all[i]);
  for (int i = 0; i < info.dims; ++i) CopyLabel(info.dimLabel[i], all[info.params + i]);
  if (!RunArrayLabelEditor(&info)) return false;
  for (int i = 0; i < info.params; ++i) CopyLabel(all[i], info.paramLabel[i]);
  for (int i = 0; i < info.dims; ++i) CopyLabel(all[info.params + i], info.dimLabel[i]);
  // No tab before the first label, so that the string reads back the same
  // way even without parameters.
  ArrayLabelsJoin(all, total, false, labels, size);
  return true;
}

// Parameters and dimensions come as two separate tab-separated strings, and each is rewritten
// within size bytes on OK.
bool EditArrayLabelsDialog2(int nParams, int nDims, char* params, char* dims, int size) {
  if (params == nullptr || dims == nullptr) return false;
  ArrayLabelInfo info = NewLabelInfo(nParams, nDims);
  LabelStringSplit(params, false, info.paramLabel, info.params);
  LabelStringSplit(dims, false, info.dimLabel, info.dims);
  if (!RunArrayLabelEditor(&info)) return false;
  ArrayLabelsJoin(info.paramLabel, info.params, false, params, size);
  ArrayLabelsJoin(info.dimLabel, info.dims, false, dims, size);
  return true;
}

// A null array makes its count 0. A null name inside an array reads as an empty label and is
// skipped when writing back.
bool EditParameterNamesDialog(int nParams, int nDims, char** paramNames, char** dimNames) {
  ArrayLabelInfo info = NewLabelInfo(paramNames != nullptr ? nParams : 0, dimNames != nullptr ? nDims : 0);
  for (int i = 0; i < info.params; ++i) CopyLabel(info.paramLabel[i], paramNames[i]);
  for (int i = 0; i < info.dims; ++i) CopyLabel(info.dimLabel[i], dimNames[i]);
  if (!RunArrayLabelEditor(&info)) return false;
  for (int i = 0; i < info.params; ++i)
    if (paramNames[i] != nullptr) CopyLabel(paramNames[i], info.paramLabel[i]);
  for (int i = 0; i < info.dims; ++i)
    if (dimNames[i] != nullptr) CopyLabel(dimNames[i], info.dimLabel[i]);
  return true;
}

// slots is a flat array of LABEL_SIZE-byte labels: ARRAY_FIXED_PARAM_SLOTS parameter slots, then
// the dimension slots.
bool EditFixedLabelSlotsDialog(int nParams, int nDims, char* slots) {
  if (slots == nullptr) return false;
  // Parameter names beyond the third would land on dimension slots.
  ArrayLabelInfo info = NewLabelInfo(std::min(nParams, ARRAY_FIXED_PARAM_SLOTS), nDims);
  auto slot = [slots](int i) { return slots + static_cast<ptrdiff_t>(i) * LABEL_SIZE; };
  for (int i = 0; i < info.params; ++i) CopyLabel(info.paramLabel[i], slot(i));
  for (int i = 0; i < info.dims; ++i)
    CopyLabel(info.dimLabel[i], slot(ARRAY_FIXED_PARAM_SLOTS + i));
  if (!RunArrayLabelEditor(&info)) return false;
  for (int i = 0; i < info.params; ++i) CopyLabel(slot(i), info.paramLabel[i]);
  for (int i = 0; i < info.dims; ++i) CopyLabel(slot(ARRAY_FIXED_PARAM_SLOTS + i), info.dimLabel[i]);
  return true;
}

// A null ranges or typeCodes array hides its column's rows. Both arrays are written back only on
// OK, and only up to the clamped counts.
bool EditArrayRangeTypeDialog(int nDims, uint32_t* ranges, int nParams, char* typeCodes) {
  RangeTypeInfo info{};
  info.dims = ranges != nullptr ? Clamp(nDims, ARRAY_EDIT_MAX_DIMS) : 0;
  info.params = typeCodes != nullptr ? Clamp(nParams, ARRAY_EDIT_MAX_PARAMS) : 0;
  for (int i = 0; i < info.dims; ++i) info.range[i] = ranges[i];
  for (int i = 0; i < info.params; ++i) info.code[i] = typeCodes[i];
  info.focused = -1;
  info.result = ART_CANCEL;
  if (!DialogRun(ARRAY_RANGE_TYPE_RESOURCE, RangeTypeHandler, &info) || info.result != ART_OK)
    return false;
  for (int i = 0; i < info.dims; ++i) ranges[i] = info.range[i];
  for (int i = 0; i < info.params; ++i) typeCodes[i] = info.code[i];
  return true;
}

// Copies up to ARRAY_TYPES_MAX_PARAMS codes into the dialog and back again only on OK.
bool EditArrayTypesDialog(int n, char* typeCodes) {
  if (typeCodes == nullptr) return false;
  TypeEditInfo info{};
  info.params = Clamp(n, ARRAY_TYPES_MAX_PARAMS);
  for (int i = 0; i < info.params; ++i) info.code[i] = typeCodes[i];
  info.focused = -1;
  info.result = ART_CANCEL;
  if (!DialogRun(ARRAY_TYPE_EDITOR_RESOURCE, TypeEditHandler, &info) || info.result != ART_OK)
    return false;
  for (int i = 0; i < info.params; ++i) typeCodes[i] = info.code[i];
  return true;
}
