// The astronomy family's registration: one row per part type.
#include "astro/astro_part_frame.h"
#include "astro/astro_parts.h"
#include "astro/tide_files.h"
#include "astro/world_map.h"
#include "core/family_hooks.h"

// Pastes the stem onto each hook name, so SunriseSunset yields SunriseSunsetDraw,
// SunriseSunsetLayout and so on. The lambda is invoked at once, and its function-local static
// PartClass is built on first use only, so each row keeps a pointer that stays valid after
// registration returns.
#define VX_ASTRO_ROW(type, stem)                                                                            \
  {type, [] {                                                                                                \
     static const PartClass c = AstroPartClass(stem##Draw, stem##Layout, stem##Dialog, stem##Outline,        \
                                               stem##Create, stem##HitTest, stem##Propagate, type);          \
     return &c;                                                                                              \
   }()}

void RegisterAstronomyParts() {
  const PartFamilyEntry rows[] = {
      VX_ASTRO_ROW(SUNRISESET_TYPE, SunriseSunset),
      VX_ASTRO_ROW(MOONRISESET_TYPE, MoonriseMoonset),
      VX_ASTRO_ROW(PLANETPOSITION_TYPE, PlanetPosition),
      VX_ASTRO_ROW(MOONPHASE_TYPE, MoonPhase),
      VX_ASTRO_ROW(MOONPOSITION_TYPE, MoonPosition),
      VX_ASTRO_ROW(SUNPOSITION_TYPE, SunPosition),
      VX_ASTRO_ROW(HORIZONTALCOORDS_TYPE, EquatorialToHorizontalCoordinates),
      VX_ASTRO_ROW(EQUATORIALCOORDS_TYPE, EclipticalToEquatorialCoordinates),
      VX_ASTRO_ROW(ECLIPTICALCOORDS_TYPE, EquatorialToEclipticalCoordinates),
      VX_ASTRO_ROW(PLANETSTATISTICS_TYPE, PlanetStatistics),
      VX_ASTRO_ROW(TIDEHEIGHT_TYPE, TideHeight),
  };
  RegisterPartFamily(rows);
  // Besides the part rows, the tide data folder entry is installed into the engine services and
  // the world maps are set up.
  EngineServicesGet().EnterTideDataFolder = EnterTideDataFolder;
  InstallWorldMaps();
}
