// Start-up registration of the logic family: gates, arithmetic parts and the
// Integrator enter the part class table and the engine's reset hooks.
#pragma once

void RegisterLogicParts();

#include "core/dispatch.h"

// A class record of a type whose status line the engine composes: the
// eight slots the dispatchers call, everything else empty.
PartClass LogicRow(PartDrawFn draw, PartLayoutFn layout, PartDialogFn dialog, PartOutlineFn outline,
                   PartCreateFn create, PartHitTestFn hit, PartPropagateFn propagate);
