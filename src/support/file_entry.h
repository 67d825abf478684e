// "Enter New File Name": a plain entry of a new file name.
#pragma once

inline constexpr int FILE_ENTRY_RESOURCE = 2434;

bool EnterNewFileNameDialog(char* name, int size);
