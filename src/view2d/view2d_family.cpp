// Registration of the 2D View: the services the core and the circuit files
// call, and the 2D part types with their view-draw entries and mouse rows.
#include "view2d/view2d.h"
#include "view2d/view2d_parts.h"

void InstallView2DServices();

void RegisterView2DParts() {
  InstallView2DServices();
  RegisterView2DPartTypes();
}
