/*
 * Runs a file-name dialog over a NamePromptInfo given as its window data. The handler copies edit
 * field 32 into info->name at each change and checks it again, enabling OK only for an acceptable
 * name and "Remove Bad Characters" only for an unacceptable one. PromptForName seeds the name from
 * the spec and the limit from FileNameRoom, reads the result once the window call returns, and
 * copies the name back only on OK.
 */
#include "support/name_prompt.h"

#include <cstdio>
#include <cstring>

#include "support/dialog_common.h"

XVT_RES_WINDOW(NAME_PROMPT_RESOURCE, "Enter a File Name.", Text(10, "").W(360),
               Text(11, "File Name:"), Edit(32).W(300), Button(3, "Remove Bad Characters").Inline(),
               DefButton(1, "OK"), Button(2, "Cancel"));

namespace {
struct NamePromptInfo {
  const char* prompt;
  char name[300];
  int maximum;
  int result;  // 1 OK, 2 Cancel
};

void Validate(WINDOW win, const NamePromptInfo* info) {
  const bool ok = NameAcceptable(info->name, info->maximum);
  DialogSetEnabled(win, 1, ok);
  DialogSetEnabled(win, 3, !ok);
}

int32_t NamePromptHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<NamePromptInfo*>(xvt_vobj_get_data(win));
  if (info == nullptr) xvt_dm_post_fatal_exit("name_handler Info zero");
  switch (ev->type) {
    case E_CREATE:
      DialogSetText(win, 10, info->prompt);
      DialogSetText(win, 32, info->name);
      DialogSelectField(win, 32);
      Validate(win, info);
      break;
    case E_CONTROL:
      if (ev->v.ctl.id == 32) {
        DialogGetText(win, 32, info->name, 300);
        Validate(win, info);
      } else if (ev->v.ctl.id == 3) {
        RemoveBadCharacters(info->name, info->maximum);
        DialogSetText(win, 32, info->name);
        Validate(win, info);
      }
      break;
    case E_CHAR:
      // Enter with an unacceptable name returns before DialogCommonEvent sees it.
      if (ev->v.chr.ch == K_ENTER && !NameAcceptable(info->name, info->maximum)) return 0;
      break;
    default:
      break;
  }
  DialogCommonEvent(win, ev, 1, 2, &info->result);
  return 0;
}
}  // namespace

// The terminator is excluded because strchr finds it in any string and would refuse '\0'.
bool IsRefusedNameChar(char c) { return c != '\0' && std::strchr("/\\:*?\"><|", c) != nullptr; }

// An empty name passes whenever maxLen is not negative.
bool NameAcceptable(const char* name, int maxLen) {
  if (static_cast<int>(std::strlen(name)) > maxLen) return false;
  for (const char* p = name; *p != '\0'; ++p)
    if (IsRefusedNameChar(*p)) return false;
  return true;
}

void RemoveBadCharacters(char* name, int maxLen) {
  char* out = name;
  for (const char* p = name; *p != '\0'; ++p)
    if (!IsRefusedNameChar(*p)) *out++ = *p;
  *out = '\0';
  // Example: "a:bcdef" with maxLen 5 becomes "abcdef" and, being 6 long, is cut to "abcd".
  if (maxLen >= 1 && static_cast<int>(std::strlen(name)) >= maxLen) name[maxLen - 1] = '\0';
}

int FileNameRoom() {
  DIRECTORY dir;
  char path[1024] = "";
  if (xvt_fsys_get_dir(&dir)) xvt_fsys_convert_dir_to_str(&dir, path, sizeof path);
  // Example: a current folder of "/home/u" (7 characters) leaves 249; if the folder cannot be read
  // the path stays empty and the room is 256.
  const int room = 256 - static_cast<int>(std::strlen(path));
  return room > 256 ? 256 : room;
}

int PromptForName(FILE_SPEC* spec, const char* prompt) {
  NamePromptInfo info{};
  info.prompt = prompt != nullptr ? prompt : "";
  std::snprintf(info.name, sizeof info.name, "%s", spec->name);
  info.maximum = FileNameRoom();
  const WINDOW w = xvt_win_create_res(NAME_PROMPT_RESOURCE, xvt_app_task_window(), EM_ALL,
                                      NamePromptHandler, &info);
  if (w == nullptr) return 0;
  if (info.result == 1) {
    std::snprintf(spec->name, sizeof spec->name, "%.255s", info.name);
    return 2;
  }
  // A result that is neither OK nor Cancel gives 0, the same as no window.
  return info.result == 2 ? 1 : 0;
}
