/*
 * Runs the "Enter New File Name" dialog. A FileEntryInfo on the caller's stack carries the
 * starting name in and the edited name and chosen button out, through the window's data. The
 * caller's buffer changes only when OK ended the dialog.
 */
#include "support/file_entry.h"

#include <cstdio>

#include "support/dialog_common.h"
#include "toolkit/xvt.h"

XVT_RES_WINDOW(FILE_ENTRY_RESOURCE, "Enter New File Name", Text(8, "File Name:"), Edit(9).W(300),
               DefButton(6, "OK"), Button(7, "Cancel"));

namespace {
struct FileEntryInfo {
  int result;  // 6 OK, 7 Cancel
  char name[256];
};

int32_t FileEntryHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<FileEntryInfo*>(xvt_vobj_get_data(win));
  if (info == nullptr) xvt_dm_post_fatal_exit("newname_handler Info zero");
  if (ev->type == E_CREATE) {
    DialogSetText(win, 9, info->name);
    DialogSelectField(win, 9);
  } else if (DialogConfirms(ev, 6)) {
    // The field is read before DialogCommonEvent, which destroys the window on OK or Enter.
    DialogGetText(win, 9, info->name, 255);
  }
  DialogCommonEvent(win, ev, 6, 7, &info->result);
  return 0;
}
}  // namespace

bool EnterNewFileNameDialog(char* name, int size) {
  // Starts as 7 so a dialog closed without OK counts as Cancel; the starting name is cut to 255
  // characters.
  FileEntryInfo info{7, {}};
  std::snprintf(info.name, sizeof info.name, "%.255s", name);
  const WINDOW w = xvt_win_create_res(FILE_ENTRY_RESOURCE, xvt_app_task_window(), EM_ALL,
                                      FileEntryHandler, &info);
  if (w == nullptr || info.result != 6 || size <= 0) return false;
  std::snprintf(name, static_cast<size_t>(size), "%s", info.name);
  return true;
}
