/*
 * Calls the registration function of each of nineteen part families, from buss and wire parts
 * through display, logic, date, control, integrated circuit, astronomy, array, string, view, file,
 * image, communication and simulation parts. It returns nothing and checks no result, so a family
 * whose call is absent from this list is never registered.
 */
#include "core/part_families.h"

#include "astro/astro_part_frame.h"
#include "circuit/integrated_circuit.h"
#include "core/buss.h"
#include "core/buss_part.h"
#include "core/wire.h"
#include "parts/arraybuild/arraybuild_parts.h"
#include "parts/arraybuild/string_parts.h"
#include "parts/arraybuild/array_search_parts.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/display/display_parts.h"
#include "parts/image/image_parts.h"
#include "parts/comm/comm_parts.h"
#include "parts/control/control_family.h"
#include "parts/files/files_parts.h"
#include "parts/logic/date_parts.h"
#include "parts/logic/logic_family.h"
#include "sim/sim.h"
#include "view2d/view2d.h"
#include "view3d/view3d.h"

// One line per family, in any order: each registers its rows and hooks.
void RegisterAllPartFamilies() {
  RegisterBussParts();
  RegisterBussPartWindows();
  RegisterWireParts();
  RegisterDisplayParts();
  RegisterLogicParts();
  RegisterDateParts();
  RegisterControlParts();
  RegisterIntegratedCircuitParts();
  RegisterAstronomyParts();
  RegisterArrayBuildParts();
  RegisterStringParts();
  RegisterArraySearchParts();
  RegisterArrayMathParts();
  RegisterView2DParts();
  RegisterView3DParts();
  RegisterFilesParts();
  RegisterImageParts();
  RegisterCommParts();
  RegisterSimParts();
}
