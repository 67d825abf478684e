#include "view2d/view2d_parts.h"
void RegisterView2DPartTypes() {}
