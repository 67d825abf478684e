// Start-up registration of the logic family: gates, arithmetic parts and the
// Integrator enter the part class table and the engine's reset hooks.
#pragma once

void RegisterLogicParts();
