// Start-up registration of the control family: the Constant and the Switch
// enter the part class table.
#pragma once

void RegisterControlParts();
