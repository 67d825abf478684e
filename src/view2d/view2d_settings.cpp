// The settings block of a 2D View: its defaults in the settings store, the
// reset before a circuit file is read into it, and the block kept from the
// last circuit file loaded.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "circuit/circuit_fields.h"
#include "core/workspace.h"
#include "support/settings.h"
#include "view2d/view2d.h"

namespace {

// The kind fixes how many bytes Put writes at the field: 4 for Color (uint32), 2 for Flag
// (uint16), 4 for Size (int32) and 8 for Real (double).
enum class Kind : uint8_t { Color, Flag, Size, Real };

// key, field, kind, default of the settings store, value of a reset block
// (kKeep: the reset leaves the field alone).
constexpr double kKeep = -12345.0;
// One row ties a settings-store key to a field by byte offset; both defaults are kept as double so
// a single table can carry every kind, and Put converts them back.
struct SettingRow {
  const char* key;
  size_t offset;
  Kind kind;
  double loadDefault;
  double resetValue;
};

#define V2(f) offsetof(View2DSettings, f)
// Colour words stay below 2^53, so they pass through a double exactly and come back unchanged in
// Put.
constexpr double kBlack = 0x07000000;
// Load2DViewSettings uses loadDefault and Default2DViewSettings uses resetValue; the reset column
// sets colours to kBlack, turns every axis, label, tic and grid flag off, and zeroes sizes, scales
// and spacings.
const SettingRow kRows[] = {
    {"VIEW_BACKGROUND_COLOR", V2(backgroundColor), Kind::Color, 0x0AC0C0C0, kBlack},
    {"VIEW_2D_H_AXIS_COLOR", V2(XAxisColor), Kind::Color, kBlack, kBlack},
    {"VIEW_2D_V_AXIS_COLOR", V2(YAxisColor), Kind::Color, kBlack, kBlack},
    {"VIEW_2D_H_AXIS_ENABLE", V2(showXAxis), Kind::Flag, 1, 0},
    {"VIEW_2D_V_AXIS_ENABLE", V2(showYAxis), Kind::Flag, 1, 0},
    {"VIEW_2D_H_AXIS_OFFSET", V2(XAxisOffset), Kind::Real, 0, 0},
    {"VIEW_2D_V_AXIS_OFFSET", V2(YAxisOffset), Kind::Real, 0, 0},
    {"VIEW_2D_H_LABEL_COLOR", V2(XLabelColor), Kind::Color, kBlack, kBlack},
    {"VIEW_2D_V_LABEL_COLOR", V2(YLabelColor), Kind::Color, kBlack, kBlack},
    {"VIEW_2D_H_LABEL_ENABLE", V2(showXLabel), Kind::Flag, 0, 0},
    {"VIEW_2D_V_LABEL_ENABLE", V2(showYLabel), Kind::Flag, 0, 0},
    {"VIEW_2D_H_TICS_MAJOR_COLOR", V2(XMajorTicColor), Kind::Color, kBlack, kBlack},
    {"VIEW_2D_H_TICS_MINOR_COLOR", V2(XMinorTicColor), Kind::Color, kBlack, kBlack},
    {"VIEW_2D_H_TICS_MAJOR_ENABLE", V2(showXMajorTic), Kind::Flag, 0, 0},
    {"VIEW_2D_H_TICS_MINOR_ENABLE", V2(showXMinorTic), Kind::Flag, 0, 0},
    {"VIEW_2D_V_TICS_MAJOR_COLOR", V2(YMajorTicColor), Kind::Color, kBlack, kBlack},
    {"VIEW_2D_V_TICS_MINOR_COLOR", V2(YMinorTicColor), Kind::Color, kBlack, kBlack},
    {"VIEW_2D_V_TICS_MAJOR_ENABLE", V2(showYMajorTic), Kind::Flag, 0, 0},
    {"VIEW_2D_V_TICS_MINOR_ENABLE", V2(showYMinorTic), Kind::Flag, 0, 0},
    {"VIEW_2D_H_GRIDS_MAJOR_COLOR", V2(XMajorGridColor), Kind::Color, kBlack, kBlack},
    {"VIEW_2D_H_GRIDS_MINOR_COLOR", V2(XMinorGridColor), Kind::Color, kBlack, kBlack},
    {"VIEW_2D_H_GRIDS_MAJOR_ENABLE", V2(showXMajorGrid), Kind::Flag, 0, 0},
    {"VIEW_2D_H_GRIDS_MINOR_ENABLE", V2(showXMinorGrid), Kind::Flag, 0, 0},
    {"VIEW_2D_V_GRIDS_MAJOR_COLOR", V2(YMajorGridColor), Kind::Color, kBlack, kBlack},
    {"VIEW_2D_V_GRIDS_MINOR_COLOR", V2(YMinorGridColor), Kind::Color, kBlack, kBlack},
    {"VIEW_2D_V_GRIDS_MAJOR_ENABLE", V2(showYMajorGrid), Kind::Flag, 0, 0},
    {"VIEW_2D_V_GRIDS_MINOR_ENABLE", V2(showYMinorGrid), Kind::Flag, 0, 0},
    {"VIEW_2D_H_LABEL_SIZE", V2(XLabelSize), Kind::Size, 12, 0},
    {"VIEW_2D_V_LABEL_SIZE", V2(YLabelSize), Kind::Size, 12, 0},
    {"VIEW_2D_H_TICS_MAJOR_SIZE", V2(XMajorTicSize), Kind::Size, 4, 0},
    {"VIEW_2D_H_TICS_MINOR_SIZE", V2(XMinorTicSize), Kind::Size, 2, 0},
    {"VIEW_2D_V_TICS_MAJOR_SIZE", V2(YMajorTicSize), Kind::Size, 4, 0},
    {"VIEW_2D_V_TICS_MINOR_SIZE", V2(YMinorTicSize), Kind::Size, 2, 0},
    {"VIEW_2D_H_SCALE", V2(XScale), Kind::Real, 1.0, 0},
    {"VIEW_2D_V_SCALE", V2(YScale), Kind::Real, 1.0, 0},
    {"VIEW_2D_H_LABEL_SPACING", V2(XLabelSpacing), Kind::Real, 100.0, 0},
    {"VIEW_2D_V_LABEL_SPACING", V2(YLabelSpacing), Kind::Real, 100.0, 0},
    {"VIEW_2D_H_TICS_MAJOR_SPACING", V2(XMajorTicSpacing), Kind::Real, 50.0, 0},
    {"VIEW_2D_H_TICS_MINOR_SPACING", V2(XMinorTicSpacing), Kind::Real, 10.0, 0},
    {"VIEW_2D_V_TICS_MAJOR_SPACING", V2(YMajorTicSpacing), Kind::Real, 50.0, 0},
    {"VIEW_2D_V_TICS_MINOR_SPACING", V2(YMinorTicSpacing), Kind::Real, 10.0, 0},
    {"VIEW_2D_H_GRIDS_MAJOR_SPACING", V2(XMajorGridSpacing), Kind::Real, 10.0, 0},
    {"VIEW_2D_H_GRIDS_MINOR_SPACING", V2(XMinorGridSpacing), Kind::Real, 5.0, 0},
    {"VIEW_2D_V_GRIDS_MAJOR_SPACING", V2(YMajorGridSpacing), Kind::Real, 10.0, 0},
    {"VIEW_2D_V_GRIDS_MINOR_SPACING", V2(YMinorGridSpacing), Kind::Real, 5.0, 0},
    {"VIEW_2D_MAP_LAND_COLOR", V2(mapLandColor), Kind::Color, 0x0200FF00, kBlack},
    {"VIEW_2D_MAP_OUTLINE_COLOR", V2(mapOutlineColor), Kind::Color, 0x09808080, kBlack},
    {"VIEW_2D_MAP_WORLD_BACKGROUND", V2(mapBackground), Kind::Size, 0, 0},
};
#undef V2

// Writes v into the field through memcpy at the row's offset, converting it to the kind's width,
// so no typed pointer into the struct is needed.
void Put(View2DSettings* s, const SettingRow& r, double v) {
  auto* base = reinterpret_cast<unsigned char*>(s) + r.offset;
  switch (r.kind) {
    case Kind::Color: {
      // The int64 step lets negative values wrap into 32 bits: a stored int of -16777216 becomes
      // 0xFF000000.
      const uint32_t c = static_cast<uint32_t>(static_cast<int64_t>(v));
      std::memcpy(base, &c, sizeof c);
      break;
    }
    case Kind::Flag: {
      // Any nonzero value counts as set, so 0.5 writes 1.
      const uint16_t f = v != 0.0 ? 1 : 0;
      std::memcpy(base, &f, sizeof f);
      break;
    }
    case Kind::Size: {
      // The conversion truncates toward zero, so 12.9 writes 12.
      const int32_t n = static_cast<int32_t>(v);
      std::memcpy(base, &n, sizeof n);
      break;
    }
    case Kind::Real: std::memcpy(base, &v, sizeof v); break;
  }
}

}  // namespace

void Load2DViewSettings(View2DWindow* view) {
  if (!view) return;
  for (const SettingRow& r : kRows) {
    // Real rows are read as floats; every other kind is read as an int whose default passes
    // through int64 first, matching Put.
    if (r.kind == Kind::Real)
      Put(&view->settings, r, SettingsGetFloat(r.key, r.loadDefault));
    else
      Put(&view->settings, r, SettingsGetInt(r.key, static_cast<int>(static_cast<int64_t>(r.loadDefault))));
  }
  // The map extent is set to fixed values on every load and is not read from the store.
  view->mapExtent[0] = 5340;
  view->mapExtent[1] = -10800;
  view->mapExtent[2] = -5340;
  view->mapExtent[3] = 10800;
  view->mapProjection = SettingsGetInt("VIEW_2D_MAP_PROJECTION", 5);
}

// Applies the reset column to every row except those whose resetValue is kKeep.
void Default2DViewSettings(View2DSettings* s) {
  if (!s) return;
  for (const SettingRow& r : kRows)
    if (r.resetValue != kKeep) Put(s, r, r.resetValue);
}

bool View2DSettingsFromFile(const Workspace* ws, View2DSettings* s) {
  // An empty view block leaves s untouched and reports false.
  if (!ws || !s || ws->viewBlock[0] == '\0') return false;
  Default2DViewSettings(s);
  // The field defaults come after the reset, so they win for every field that kViewFields covers.
  FieldsSetDefaults(kViewFields, kViewFieldCount, s);
  const char* block = ws->viewBlock;
  for (int i = 0; i < kViewFieldCount; ++i) {
    const FieldRow& row = kViewFields[i];
    char open[80];
    std::snprintf(open, sizeof open, "<%s>", row.name);
    // Only the first "<name>" tag in the block counts; a missing tag leaves that field at its
    // default.
    const char* at = std::strstr(block, open);
    if (!at) continue;
    at += std::strlen(open);
    double v = 0.0;
    // A Bool field is 1 only when its text starts with "true"; anything else gives 0, and numeric
    // text that strtod cannot parse also gives 0.
    if (row.form == FieldForm::Bool)
      v = std::strncmp(at, "true", 4) == 0 ? 1.0 : 0.0;
    else
      v = std::strtod(at, nullptr);
    FieldSet(row, s, v);
  }
  return true;
}

// Writes one field back to the settings store, chosen by its byte offset; an offset that matches
// no row writes nothing.
void Store2DViewSetting(const View2DSettings& s, size_t offset) {
  for (const SettingRow& r : kRows) {
    if (r.offset != offset) continue;
    const auto* base = reinterpret_cast<const unsigned char*>(&s) + r.offset;
    switch (r.kind) {
      case Kind::Color: {
        uint32_t c = 0;
        std::memcpy(&c, base, sizeof c);
        // A colour with its top bit set is stored as a negative int, for example 0xFF000000 as
        // -16777216, and Put's int64 step turns it back into the same word.
        SettingsSetInt(r.key, static_cast<int>(c));
        break;
      }
      case Kind::Flag: {
        uint16_t f = 0;
        std::memcpy(&f, base, sizeof f);
        SettingsSetInt(r.key, f);
        break;
      }
      case Kind::Size: {
        int32_t n = 0;
        std::memcpy(&n, base, sizeof n);
        SettingsSetInt(r.key, n);
        break;
      }
      case Kind::Real: {
        double v = 0;
        std::memcpy(&v, base, sizeof v);
        SettingsSetFloat(r.key, v);
        break;
      }
    }
  }
}
