// The services behind a workspace window's menu commands, keys and
// run-mode mouse that live outside the window module: Open, Find a
// Component, Description, About, the digit keys, the Switch and Keypad keys,
// the controls of interactive parts, and the part menus' items that store a
// family's default before creating its part. The window's create event
// installs them; an entry another module has filled already is kept.
#pragma once

void InstallEditingServices();
