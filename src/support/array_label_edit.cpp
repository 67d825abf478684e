#include "support/array_label_edit.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "arrays/arraylist.h"
#include "support/label_edit.h"
#include "toolkit/xvt.h"

namespace {
// "0)" .. "31)": row numbers of the dialogs (resource texts need static storage).
const char* RowNumber(int i) {
  static char numbers[ARRAY_EDIT_MAX_PARAMS][16];
  static const bool filled = [] {
    for (int k = 0; k < ARRAY_EDIT_MAX_PARAMS; ++k) std::snprintf(numbers[k], sizeof numbers[k], "%d)", k);
    return true;
  }();
  (void)filled;
  return numbers[i];
}

// Rows of 16 per column; a blank heading keeps the second column in line.
void AddRows(std::vector<xres::Ctl>& c, int first, int count, int numberId, int fieldId, bool list,
             int fieldWidth) {
  for (int i = first; i < first + count; ++i) {
    c.push_back(xres::Text(numberId + i, RowNumber(i)).W(30));
    c.push_back(list ? xres::ListButton(fieldId + i).W(fieldWidth) : xres::Edit(fieldId + i).W(fieldWidth));
  }
}

[[maybe_unused]] const bool gResources = [] {
  using namespace xres;
  std::vector<Ctl> c;
  c.push_back(Text(8, "Parameter Names:"));
  AddRows(c, 0, 16, ALE_PARAM_NUMBER, ALE_PARAM_FIELD, false, 150);
  c.push_back(NewColumn());
  c.push_back(Text(9, ""));
  AddRows(c, 16, 16, ALE_PARAM_NUMBER, ALE_PARAM_FIELD, false, 150);
  c.push_back(NewColumn());
  c.push_back(Text(10, "Dimension Names:"));
  AddRows(c, 0, 16, ALE_DIM_NUMBER, ALE_DIM_FIELD, false, 150);
  c.push_back(DefButton(ALE_OK, "OK"));
  c.push_back(Button(ALE_CANCEL, "Cancel"));
  XvtResAddWindow(ARRAY_LABEL_EDITOR_RESOURCE, "Array Label Editor", c);

  c.clear();
  c.push_back(Text(10, "Param. Types:"));
  AddRows(c, 0, 16, ART_PARAM_NUMBER, ART_PARAM_LIST, true, 90);
  c.push_back(NewColumn());
  c.push_back(Text(11, ""));
  AddRows(c, 16, 16, ART_PARAM_NUMBER, ART_PARAM_LIST, true, 90);
  c.push_back(NewColumn());
  c.push_back(Text(12, "Dim. Ranges:"));
  AddRows(c, 0, 16, ART_DIM_NUMBER, ART_DIM_FIELD, false, 90);
  c.push_back(DefButton(ART_OK, "OK"));
  c.push_back(Button(ART_CANCEL, "Cancel"));
  XvtResAddWindow(ARRAY_RANGE_TYPE_RESOURCE, "Array Range & Type", c);

  c.clear();
  c.push_back(Text(10, "Param. Types:"));
  AddRows(c, 0, 16, ATE_PARAM_NUMBER, ATE_PARAM_LIST, true, 90);
  c.push_back(DefButton(ART_OK, "OK"));
  c.push_back(Button(ART_CANCEL, "Cancel"));
  XvtResAddWindow(ARRAY_TYPE_EDITOR_RESOURCE, "Array Type Editor", c);
  return true;
}();

int Clamp(int n, int max) { return n < 0 ? 0 : (n > max ? max : n); }

void CopyLabel(char* dest, const char* src) {
  std::snprintf(dest, LABEL_SIZE, "%.19s", src != nullptr ? src : "");
}

void SetCtlText(WINDOW win, int id, const char* text) {
  if (WINDOW c = xvt_win_get_ctl(win, id)) xvt_vobj_set_title(c, text);
}

void SetCtlEnabled(WINDOW win, int id, bool on) {
  if (WINDOW c = xvt_win_get_ctl(win, id)) xvt_vobj_set_enabled(c, on);
}

void SelectField(WINDOW win, int id) {
  if (WINDOW c = xvt_win_get_ctl(win, id)) {
    xvt_scr_set_focus_vobj(c);
    xvt_ctl_set_text_sel(c, 0, 32767);
  }
}

void ClearToBackground(WINDOW win) {
  xvt_dwin_clear(win, static_cast<COLOR>(xvt_vobj_get_attr(win, ATTR_BACK_COLOR)));
}

bool RunDialog(int rid, EVENT_HANDLER handler, void* info) {
  if (xvt_win_create_res(rid, xvt_app_task_window(), EM_ALL, handler, info) == nullptr) {
    xvt_dm_post_error("Could not create a window.");
    return false;
  }
  return true;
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

void EndDialog(WINDOW win, int* result, int value) {
  *result = value;
  xvt_vobj_destroy(win);
}

int32_t ArrayLabelHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<ArrayLabelInfo*>(xvt_vobj_get_data(win));
  if (info == nullptr) return 0;
  switch (ev->type) {
    case E_CREATE:
      for (int i = 0; i < ARRAY_EDIT_MAX_PARAMS; ++i) {
        SetCtlText(win, ALE_PARAM_FIELD + i, info->paramLabel[i]);
        SetCtlEnabled(win, ALE_PARAM_NUMBER + i, i < info->params);
        SetCtlEnabled(win, ALE_PARAM_FIELD + i, i < info->params);
      }
      for (int i = 0; i < ARRAY_EDIT_MAX_DIMS; ++i) {
        SetCtlText(win, ALE_DIM_FIELD + i, info->dimLabel[i]);
        SetCtlEnabled(win, ALE_DIM_NUMBER + i, i < info->dims);
        SetCtlEnabled(win, ALE_DIM_FIELD + i, i < info->dims);
      }
      info->focused = -1;
      SelectField(win, ALE_PARAM_FIELD);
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
      } else if (id == ALE_OK) {
        EndDialog(win, &info->result, ALE_OK);
      } else if (id == ALE_CANCEL) {
        EndDialog(win, &info->result, ALE_CANCEL);
      }
      break;
    }
    case E_CHAR:
      if (ev->v.chr.ch == K_ENTER) {
        EndDialog(win, &info->result, ALE_OK);
      } else if (ev->v.chr.ch == K_ESC) {
        EndDialog(win, &info->result, ALE_CANCEL);
      } else if (ev->v.chr.ch == K_TAB && info->focused >= 0) {
        // Each column's fields in order; nothing after the last one.
        const int f = info->focused;
        if (f < kDimFocus - 1) {
          info->focused = f + 1;
          SelectField(win, ALE_PARAM_FIELD + f + 1);
        } else if (f >= kDimFocus && f < kDimFocus + ARRAY_EDIT_MAX_DIMS - 1) {
          info->focused = f + 1;
          SelectField(win, ALE_DIM_FIELD + f + 1 - kDimFocus);
        }
      }
      break;
    case E_CLOSE:
      EndDialog(win, &info->result, ALE_CANCEL);
      break;
    case E_UPDATE:
      ClearToBackground(win);
      break;
    default:
      break;
  }
  return 0;
}

// Runs the dialog on info (labels filled in); true on OK.
bool RunArrayLabelEditor(ArrayLabelInfo* info) {
  info->focused = -1;
  info->result = ALE_CANCEL;
  if (!RunDialog(ARRAY_LABEL_EDITOR_RESOURCE, ArrayLabelHandler, info)) return false;
  return info->result == ALE_OK;
}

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
  const int row = xvt_list_get_sel_index(list);
  if (row >= 0 && row < ARRAY_TYPE_COUNT) *code = ArrayTypeTable[row].code;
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

int32_t RangeTypeHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<RangeTypeInfo*>(xvt_vobj_get_data(win));
  if (info == nullptr) return 0;
  switch (ev->type) {
    case E_CREATE: {
      char text[16];
      for (int i = 0; i < ARRAY_EDIT_MAX_DIMS; ++i) {
        const bool on = i < info->dims;
        if (on) std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(info->range[i]));
        SetCtlText(win, ART_DIM_FIELD + i, on ? text : "");
        SetCtlEnabled(win, ART_DIM_NUMBER + i, on);
        SetCtlEnabled(win, ART_DIM_FIELD + i, on);
      }
      for (int i = 0; i < ARRAY_EDIT_MAX_PARAMS; ++i) {
        const bool on = i < info->params;
        FillTypeList(win, ART_PARAM_LIST + i, on ? info->code[i] : 'D', on);
        SetCtlEnabled(win, ART_PARAM_NUMBER + i, on);
      }
      info->focused = -1;
      break;
    }
    case E_CONTROL: {
      const int id = ev->v.ctl.id;
      if (id >= ART_DIM_FIELD && id < ART_DIM_FIELD + ARRAY_EDIT_MAX_DIMS) {
        char text[32];
        xvt_vobj_get_title(ev->v.ctl.ci.win, text, sizeof text);
        info->range[id - ART_DIM_FIELD] = ArrayRangeFromText(text);
        info->focused = id;
      } else if (id >= ART_PARAM_LIST && id < ART_PARAM_LIST + ARRAY_EDIT_MAX_PARAMS) {
        ReadTypeList(ev->v.ctl.ci.win, &info->code[id - ART_PARAM_LIST]);
        info->focused = id;
      } else if (id == ART_OK) {
        EndDialog(win, &info->result, ART_OK);
      } else if (id == ART_CANCEL) {
        EndDialog(win, &info->result, ART_CANCEL);
      }
      break;
    }
    case E_CHAR:
      if (ev->v.chr.ch == K_ENTER) EndDialog(win, &info->result, ART_OK);
      else if (ev->v.chr.ch == K_ESC) EndDialog(win, &info->result, ART_CANCEL);
      break;
    case E_CLOSE:
      EndDialog(win, &info->result, ART_CANCEL);
      break;
    case E_UPDATE:
      ClearToBackground(win);
      break;
    default:
      break;
  }
  return 0;
}

// ---- Array Type Editor -------------------------------------------------------------
struct TypeEditInfo {
  int params;
  char code[ARRAY_TYPES_MAX_PARAMS];
  int focused;
  int result;  // ART_OK or ART_CANCEL
};

int32_t TypeEditHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<TypeEditInfo*>(xvt_vobj_get_data(win));
  if (info == nullptr) return 0;
  switch (ev->type) {
    case E_CREATE:
      for (int i = 0; i < ARRAY_TYPES_MAX_PARAMS; ++i) {
        const bool on = i < info->params;
        FillTypeList(win, ATE_PARAM_LIST + i, on ? info->code[i] : 'D', on);
        SetCtlEnabled(win, ATE_PARAM_NUMBER + i, on);
      }
      info->focused = -1;
      break;
    case E_CONTROL: {
      const int id = ev->v.ctl.id;
      if (id >= ATE_PARAM_LIST && id < ATE_PARAM_LIST + ARRAY_TYPES_MAX_PARAMS) {
        ReadTypeList(ev->v.ctl.ci.win, &info->code[id - ATE_PARAM_LIST]);
        info->focused = id;
      } else if (id == ART_OK) {
        EndDialog(win, &info->result, ART_OK);
      } else if (id == ART_CANCEL) {
        EndDialog(win, &info->result, ART_CANCEL);
      }
      break;
    }
    case E_CHAR:
      if (ev->v.chr.ch == K_ENTER) EndDialog(win, &info->result, ART_OK);
      else if (ev->v.chr.ch == K_ESC) EndDialog(win, &info->result, ART_CANCEL);
      break;
    case E_CLOSE:
      EndDialog(win, &info->result, ART_CANCEL);
      break;
    case E_UPDATE:
      ClearToBackground(win);
      break;
    default:
      break;
  }
  return 0;
}
}  // namespace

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

bool EditArrayLabelsDialog(int nParams, int nDims, char* labels, int size) {
  if (labels == nullptr) return false;
  ArrayLabelInfo info = NewLabelInfo(nParams, nDims);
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

bool EditArrayRangeTypeDialog(int nDims, uint32_t* ranges, int nParams, char* typeCodes) {
  RangeTypeInfo info{};
  info.dims = ranges != nullptr ? Clamp(nDims, ARRAY_EDIT_MAX_DIMS) : 0;
  info.params = typeCodes != nullptr ? Clamp(nParams, ARRAY_EDIT_MAX_PARAMS) : 0;
  for (int i = 0; i < info.dims; ++i) info.range[i] = ranges[i];
  for (int i = 0; i < info.params; ++i) info.code[i] = typeCodes[i];
  info.focused = -1;
  info.result = ART_CANCEL;
  if (!RunDialog(ARRAY_RANGE_TYPE_RESOURCE, RangeTypeHandler, &info) || info.result != ART_OK)
    return false;
  for (int i = 0; i < info.dims; ++i) ranges[i] = info.range[i];
  for (int i = 0; i < info.params; ++i) typeCodes[i] = info.code[i];
  return true;
}

bool EditArrayTypesDialog(int n, char* typeCodes) {
  if (typeCodes == nullptr) return false;
  TypeEditInfo info{};
  info.params = Clamp(n, ARRAY_TYPES_MAX_PARAMS);
  for (int i = 0; i < info.params; ++i) info.code[i] = typeCodes[i];
  info.focused = -1;
  info.result = ART_CANCEL;
  if (!RunDialog(ARRAY_TYPE_EDITOR_RESOURCE, TypeEditHandler, &info) || info.result != ART_OK)
    return false;
  for (int i = 0; i < info.params; ++i) typeCodes[i] = info.code[i];
  return true;
}
