// The astronomy part types: their ids and slot functions.
#pragma once

#include "core/part.h"
#include "toolkit/xvt_types.h"

inline constexpr int SUNRISESET_TYPE = 119;
inline constexpr int MOONRISESET_TYPE = 120;
inline constexpr int PLANETPOSITION_TYPE = 121;
inline constexpr int MOONPHASE_TYPE = 122;
inline constexpr int MOONPOSITION_TYPE = 123;
inline constexpr int SUNPOSITION_TYPE = 125;
inline constexpr int HORIZONTALCOORDS_TYPE = 126;
inline constexpr int EQUATORIALCOORDS_TYPE = 127;
inline constexpr int ECLIPTICALCOORDS_TYPE = 128;
inline constexpr int PLANETSTATISTICS_TYPE = 165;
inline constexpr int TIDEHEIGHT_TYPE = 203;

#define VX_ASTRO_SLOTS(stem)                                          \
  void stem##Create(WINDOW win, int variant);                         \
  void stem##Layout(WINDOW win, int i);                               \
  void stem##Draw(WINDOW win, int i, const RCT* clip);                \
  void stem##Outline(WINDOW win, int i);                              \
  int stem##Dialog(WINDOW win, int i);                                \
  int stem##HitTest(WINDOW win, int i, PNT p);                        \
  void stem##Propagate(WINDOW win, Part* parts, int count, int i);

VX_ASTRO_SLOTS(MoonPhase)
VX_ASTRO_SLOTS(MoonPosition)
VX_ASTRO_SLOTS(SunPosition)
VX_ASTRO_SLOTS(SunriseSunset)
VX_ASTRO_SLOTS(MoonriseMoonset)
VX_ASTRO_SLOTS(PlanetPosition)
VX_ASTRO_SLOTS(PlanetStatistics)
VX_ASTRO_SLOTS(EquatorialToHorizontalCoordinates)
VX_ASTRO_SLOTS(EclipticalToEquatorialCoordinates)
VX_ASTRO_SLOTS(EquatorialToEclipticalCoordinates)
VX_ASTRO_SLOTS(TideHeight)
#undef VX_ASTRO_SLOTS

// The Sun seen from the Earth's centre: longitude, latitude (radians),
// radius (AU); the Earth's terms must be loaded.
struct PlanetCoordinates;
void GeocentricSun(double t, PlanetCoordinates* out);
// Named creation without placing mode, as the dialogs create.
int TideHeightCreateNamed(WINDOW win, const char* name, bool interactive);
