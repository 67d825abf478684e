#include "support/file_entry.h"

#include <cstdio>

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
  auto finish = [&](int result) {
    if (result == 6) xvt_vobj_get_title(xvt_win_get_ctl(win, 9), info->name, 255);
    info->result = result;
    xvt_vobj_destroy(win);
  };
  switch (ev->type) {
    case E_CREATE:
      if (WINDOW e = xvt_win_get_ctl(win, 9)) {
        xvt_vobj_set_title(e, info->name);
        xvt_scr_set_focus_vobj(e);
        xvt_ctl_set_text_sel(e, 0, 32767);
      }
      break;
    case E_CONTROL:
      if (ev->v.ctl.id == 6 || ev->v.ctl.id == 7) finish(ev->v.ctl.id);
      break;
    case E_CHAR:
      if (ev->v.chr.ch == K_ENTER) finish(6);
      else if (ev->v.chr.ch == K_ESC) finish(7);
      break;
    case E_CLOSE:
      finish(7);
      break;
    case E_UPDATE:
      xvt_dwin_clear(win, static_cast<COLOR>(xvt_vobj_get_attr(win, ATTR_BACK_COLOR)));
      break;
    default:
      break;
  }
  return 0;
}
}  // namespace

bool EnterNewFileNameDialog(char* name, int size) {
  FileEntryInfo info{7, {}};
  std::snprintf(info.name, sizeof info.name, "%.255s", name);
  const WINDOW w = xvt_win_create_res(FILE_ENTRY_RESOURCE, xvt_app_task_window(), EM_ALL,
                                      FileEntryHandler, &info);
  if (w == nullptr || info.result != 6 || size <= 0) return false;
  std::snprintf(name, static_cast<size_t>(size), "%s", info.name);
  return true;
}
