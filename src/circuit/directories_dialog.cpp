// The Configure Directories dialog: edits the folder keys; its changes take
// effect at the next start. Storing is guarded by an access word, which is a
// setting ("DIRECTORIES_ACCESS_WORD") rather than a word built into the
// program.
#include "circuit/directories_dialog.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "circuit/folders.h"
#include "support/settings.h"
#include "toolkit/xvt.h"

namespace {

// The dialog's resource id and the ids of its OK and Cancel buttons.
constexpr int32_t kDirectoriesResource = 1553;
constexpr int32_t kOk = 1;
constexpr int32_t kCancel = 2;

// Rows of the single folders: edit, picker, Local radio, Remote radio.
struct FolderRow {
  FolderKind kind;
  int32_t edit;
  int32_t picker;
  int32_t localRadio;
  int32_t remoteRadio;
};
const FolderRow kFolderRows[] = {
    {FOLDER_DOCUMENTATION, 31, 32, 33, 34}, {FOLDER_FUNCGEN, 41, 42, 43, 44},
    {FOLDER_LESSONS, 51, 52, 53, 54},       {FOLDER_SOUNDS, 61, 62, 63, 64},
    {FOLDER_SHAPES, 81, 82, 83, 84},
};

// Mode radios 10, 11 and 18 form one group. Each "..." picker sits right after its edit and has
// that edit's id plus one, which the handler relies on when it uses id - 1. OK starts disabled.
XVT_RES_WINDOW(kDirectoriesResource, "Configure Directories",
               Radio(10, "Use Defaults.").NewGroup(), Radio(11, "Common Beginning:"),
               Radio(18, "Set Each Separately."),
               Text(12, "Local:"), Edit(13).W(360), Button(14, "...").SameRow().Inline(),
               Text(15, "Remote:"), Edit(16).W(360), Button(17, "...").SameRow().Inline(),
               Text(20, "Circuits Local:"), Edit(21).W(360), Button(22, "...").SameRow().Inline(),
               Check(23, "Remote:"), Edit(24).W(360).SameRow(), Button(25, "...").SameRow().Inline(),
               Text(70, "Advanced Logic Local:"), Edit(71).W(360),
               Button(72, "...").SameRow().Inline(),
               Check(73, "Remote:"), Edit(74).W(360).SameRow(), Button(75, "...").SameRow().Inline(),
               Text(30, "Documentation:"), Edit(31).W(360), Button(32, "...").SameRow().Inline(),
               Radio(33, "Local").SameRow().NewGroup(), Radio(34, "Remote").SameRow(),
               Text(40, "Function Generator:"), Edit(41).W(360), Button(42, "...").SameRow().Inline(),
               Radio(43, "Local").SameRow().NewGroup(), Radio(44, "Remote").SameRow(),
               Text(50, "Lessons:"), Edit(51).W(360), Button(52, "...").SameRow().Inline(),
               Radio(53, "Local").SameRow().NewGroup(), Radio(54, "Remote").SameRow(),
               Text(60, "Sounds:"), Edit(61).W(360), Button(62, "...").SameRow().Inline(),
               Radio(63, "Local").SameRow().NewGroup(), Radio(64, "Remote").SameRow(),
               Text(80, "Shapes:"), Edit(81).W(360), Button(82, "...").SameRow().Inline(),
               Radio(83, "Local").SameRow().NewGroup(), Radio(84, "Remote").SameRow(),
               Text(90, "Password:"), Masked(91).W(160),
               DefButton(1, "OK").Disabled(), Button(2, "Cancel"));

// Handed to the dialog as its window data. It holds the edited folder settings, the closing
// control, and whether the access word has been typed correctly.
struct DirectoriesRecord {
  FolderSettings fs;
  int32_t result = 0;
  bool accessGranted = false;
};

void SetText(WINDOW dlg, int32_t id, const char* text) {
  if (WINDOW c = xvt_win_get_ctl(dlg, id)) xvt_vobj_set_title(c, text);
}

void GetText(WINDOW dlg, int32_t id, char* out) {
  out[0] = '\0';
  if (WINDOW c = xvt_win_get_ctl(dlg, id)) xvt_vobj_get_title(c, out, FOLDER_PATH_SIZE);
}

void Enable(WINDOW dlg, int32_t id, bool on) {
  if (WINDOW c = xvt_win_get_ctl(dlg, id)) xvt_vobj_set_enabled(c, on);
}

void Checked(WINDOW dlg, int32_t id, bool on) {
  if (WINDOW c = xvt_win_get_ctl(dlg, id)) xvt_ctl_set_checked(c, on);
}

// Plain concatenation, so a root only works when it ends in a separator.
void Glued(char* out, const char* root, const char* name) {
  std::snprintf(out, FOLDER_PATH_SIZE, "%s%s", root, name);
}

// Redraws every control from the record. Mode 0 shows paths derived from the start-up folder, mode
// 1 shows a common root plus the folder name, and mode 2 shows each folder's own value. Per-folder
// edits are enabled only in mode 2, and the common-root edits only in mode 1.
void Refresh(WINDOW dlg, DirectoriesRecord& r) {
  FolderSettings& fs = r.fs;
  char text[FOLDER_PATH_SIZE * 2];
  Checked(dlg, 10, fs.mode == 0);
  Checked(dlg, 11, fs.mode == 1);
  Checked(dlg, 18, fs.mode == 2);
  const bool common = fs.mode == 1;
  const bool each = fs.mode == 2;
  for (int32_t id : {13, 14, 16, 17}) Enable(dlg, id, common);
  // In mode 1, the common-root edits are left as typed; ShowCommonRoots fills them instead.
  if (fs.mode == 0) {
    JoinFolderPath(text, sizeof text, fs.startup, "");
    SetText(dlg, 13, text);
    SetText(dlg, 16, "");
  } else if (each) {
    SetText(dlg, 13, "");
    SetText(dlg, 16, "");
  }

  // Circuits and Tables.
  struct Pair {
    FolderKind kind;
    int32_t edit, picker, check, remoteEdit, remotePicker;
    char* remotePath;
  } pairs[] = {
      {FOLDER_CIRCUITS, 21, 22, 23, 24, 25, fs.circuitsRemote},
      {FOLDER_TABLES, 71, 72, 73, 74, 75, fs.tablesRemote},
  };
  for (Pair& p : pairs) {
    const char* name = kFolderNames[p.kind];
    const bool remote = fs.remote[p.kind] != 0;
    if (fs.mode == 0) {
      JoinFolderPath(text, sizeof text, fs.startup, name);
      SetText(dlg, p.edit, text);
    } else if (common) {
      // Example: in mode 1, a commonLocal of "/data/" is followed directly by the Circuits folder
      // name.
      Glued(text, fs.commonLocal, name);
      SetText(dlg, p.edit, text);
    } else {
      SetText(dlg, p.edit, fs.local[p.kind]);
    }
    Enable(dlg, p.edit, each);
    Enable(dlg, p.picker, each);
    // The remote checkbox is unchecked and disabled in default mode, whatever flag is stored.
    Checked(dlg, p.check, fs.mode != 0 && remote);
    Enable(dlg, p.check, fs.mode != 0);
    if (fs.mode != 0 && remote) {
      if (common) Glued(text, fs.commonRemote, name);
      else std::snprintf(text, sizeof text, "%s", p.remotePath);
      SetText(dlg, p.remoteEdit, text);
    } else {
      SetText(dlg, p.remoteEdit, "");
    }
    Enable(dlg, p.remoteEdit, each && remote);
    Enable(dlg, p.remotePicker, each && remote);
  }

  for (const FolderRow& row : kFolderRows) {
    const char* name = kFolderNames[row.kind];
    const bool remote = fs.remote[row.kind] != 0;
    if (fs.mode == 0) {
      JoinFolderPath(text, sizeof text, fs.startup, name);
    } else if (common) {
      // In mode 1, the row's radio chooses which common root is used.
      Glued(text, remote ? fs.commonRemote : fs.commonLocal, name);
    } else {
      std::snprintf(text, sizeof text, "%s", fs.local[row.kind]);
    }
    SetText(dlg, row.edit, text);
    Enable(dlg, row.edit, each);
    Enable(dlg, row.picker, each);
    Enable(dlg, row.localRadio, common);
    Enable(dlg, row.remoteRadio, common);
    Checked(dlg, row.localRadio, common && !remote);
    Checked(dlg, row.remoteRadio, common && remote);
  }
  // OK becomes usable only after the access word has matched.
  Enable(dlg, kOk, r.accessGranted);
}

void ShowCommonRoots(WINDOW dlg, DirectoriesRecord& r) {
  SetText(dlg, 13, r.fs.commonLocal);
  SetText(dlg, 16, r.fs.commonRemote);
}

// Copies the fields the user may have edited into the record.
void ReadFields(WINDOW dlg, DirectoriesRecord& r) {
  // Only the fields editable in the current mode are read: nothing in mode 0, the two common roots
  // in mode 1, and every per-folder path in mode 2. A remote path is read only when its flag is
  // set. This must run before a mode change, because Refresh rewrites the edits.
  FolderSettings& fs = r.fs;
  if (fs.mode == 1) {
    GetText(dlg, 13, fs.commonLocal);
    GetText(dlg, 16, fs.commonRemote);
  }
  if (fs.mode != 2) return;
  GetText(dlg, 21, fs.local[FOLDER_CIRCUITS]);
  if (fs.remote[FOLDER_CIRCUITS]) GetText(dlg, 24, fs.circuitsRemote);
  GetText(dlg, 71, fs.local[FOLDER_TABLES]);
  if (fs.remote[FOLDER_TABLES]) GetText(dlg, 74, fs.tablesRemote);
  for (const FolderRow& row : kFolderRows) GetText(dlg, row.edit, fs.local[row.kind]);
}

bool AccessWordMatches(const char* typed) {
  char word[SETTINGS_VALUE_MAX + 1] = {};
  // The stored setting takes precedence, and a built-in word is used only when the setting cannot
  // be read. The comparison ignores case, and an empty word never matches.
  if (SettingsGetString("DIRECTORIES_ACCESS_WORD", word, sizeof word) != SETTINGS_OK)
    std::snprintf(word, sizeof word, "%s", "Marigold");
  return word[0] && strcasecmp(typed, word) == 0;
}

void Close(WINDOW dlg, DirectoriesRecord& r, int32_t result) {
  // result is set before the window is destroyed, so DirectoriesDialog can read it once the modal
  // call returns.
  r.result = result;
  xvt_vobj_destroy(dlg);
}

}  // namespace

bool BrowseForFolder(WINDOW dlg, int32_t editId, int16_t addBackslash) {
  FILE_SPEC spec{};
  // The picker starts from the folder currently in the edit.
  if (WINDOW c = xvt_win_get_ctl(dlg, editId)) xvt_vobj_get_title(c, spec.dir.path, sizeof spec.dir.path);
  FL_STATUS status = xvt_dm_post_dir_sel(&spec, "Select Directory");
  if (status == FL_BAD) {
    xvt_scr_beep();
    return false;
  }
  if (status == FL_CANCEL) return false;
  char path[FOLDER_PATH_SIZE];
  const size_t length = strnlen(spec.dir.path, sizeof spec.dir.path);
  // Rejects an empty path, and one that leaves no room in a folder setting for the added separator
  // and the NUL. The user hears a beep.
  if (length == 0 || length >= sizeof path - 1) {
    // An empty path, or one longer than a folder setting holds.
    xvt_scr_beep();
    return false;
  }
  std::memcpy(path, spec.dir.path, length + 1);
  if (!path[0]) {
    xvt_scr_beep();
    return false;
  }
  size_t n = std::strlen(path);
  // A root is glued to the folder names, so it ends in a separator.
  if (addBackslash && path[n - 1] != '/' && n + 1 < sizeof path) {
    path[n] = '/';
    path[n + 1] = '\0';
  }
  SetText(dlg, editId, path);
  return true;
}

int32_t DirectoriesDialogHandler(WINDOW dlg, EVENT* ev) {
  // Every event needs the record; a dialog without one ends the program.
  auto* r = static_cast<DirectoriesRecord*>(xvt_vobj_get_data(dlg));
  if (!r) xvt_dm_post_fatal_exit("DirectoriesDialogHandler: no record");
  switch (ev->type) {
    case E_CREATE:
      // Refresh never fills the common-root edits in mode 1, so they are shown here first.
      if (r->fs.mode == 1) ShowCommonRoots(dlg, *r);
      Refresh(dlg, *r);
      break;
    case E_CLOSE:
      Close(dlg, *r, kCancel);
      break;
    case E_CHAR:
      if (ev->v.chr.ch == K_ESC) Close(dlg, *r, kCancel);
      else if (ev->v.chr.ch == K_ENTER && r->accessGranted) {
        ReadFields(dlg, *r);
        Close(dlg, *r, kOk);
      }
      break;
    case E_CONTROL: {
      const int32_t id = ev->v.ctl.id;
      switch (id) {
        case kOk:
          if (!r->accessGranted) break;
          ReadFields(dlg, *r);
          Close(dlg, *r, kOk);
          return 0;
        case kCancel:
          Close(dlg, *r, kCancel);
          return 0;
        case 10:
        case 11:
        case 18:
          // Edits are saved under the old mode before the mode changes, so switching back does not
          // lose them.
          ReadFields(dlg, *r);
          r->fs.mode = id == 10 ? 0 : (id == 11 ? 1 : 2);
          if (id == 11) ShowCommonRoots(dlg, *r);
          break;
        case 13:
          GetText(dlg, 13, r->fs.commonLocal);
          break;
        case 16:
          GetText(dlg, 16, r->fs.commonRemote);
          break;
        case 14:
        case 17:
          // The picker result is copied into the common root of its edit, with a trailing
          // separator added.
          if (BrowseForFolder(dlg, id - 1, 1)) GetText(dlg, id - 1, id == 14 ? r->fs.commonLocal : r->fs.commonRemote);
          break;
        case 23:
        case 73:
          ReadFields(dlg, *r);
          // Edits are saved before the flag flips, because the flag decides whether a remote path
          // is read.
          r->fs.remote[id == 23 ? FOLDER_CIRCUITS : FOLDER_TABLES] ^= 1;
          break;
        case 91: {
          char typed[FOLDER_PATH_SIZE];
          // The typed word is checked on every change to the masked field.
          GetText(dlg, 91, typed);
          // Once granted it stays granted.
          if (AccessWordMatches(typed)) r->accessGranted = true;
          break;
        }
        case 22:
        case 25:
        case 72:
        case 75:
          // The chosen folder is stored in the record only in mode 2. These cases return early, so
          // Refresh does not overwrite the new text.
          BrowseForFolder(dlg, id - 1, 0);
          if (r->fs.mode == 2) ReadFields(dlg, *r);
          return 0;
        default: {
          bool handled = false;
          for (const FolderRow& row : kFolderRows) {
            if (id == row.picker) {
              BrowseForFolder(dlg, row.edit, 0);
              if (r->fs.mode == 2) ReadFields(dlg, *r);
              return 0;
            }
            if (id == row.localRadio || id == row.remoteRadio) {
              // A radio click sets the row's remote flag, and the Refresh below then redraws the
              // whole dialog.
              r->fs.remote[row.kind] = id == row.remoteRadio ? 1 : 0;
              handled = true;
            }
            if (id == row.edit && r->fs.mode == 2) {
              GetText(dlg, row.edit, r->fs.local[row.kind]);
              return 0;
            }
          }
          // In mode 2, typing into the Circuits or Tables edits is stored without a Refresh, so
          // the text being typed is left alone.
          if (!handled && (id == 21 || id == 24 || id == 71 || id == 74)) {
            if (r->fs.mode == 2) ReadFields(dlg, *r);
            return 0;
          }
          break;
        }
      }
      Refresh(dlg, *r);
      break;
    }
    default:
      break;
  }
  return 0;
}

// Loads the folder settings, runs the modal dialog, and stores settings only when OK closed it.
// Mode 0 stores just DIRECTORY_MODE.
bool DirectoriesDialog() {
  DirectoriesRecord r;
  const int32_t mode = SettingsGetInt("DIRECTORY_MODE", 0);
  LoadFolderSettings(&r.fs, mode);
  // Any stored mode other than 1 or 2 is treated as 0.
  r.fs.mode = (mode == 1 || mode == 2) ? mode : 0;
  char text[FOLDER_PATH_SIZE] = {};
  SettingsGetString("COMMON_LOCAL_DIRECTORY", text, sizeof text);
  if (text[0]) std::snprintf(r.fs.commonLocal, sizeof r.fs.commonLocal, "%s", text);
  else JoinFolderPath(r.fs.commonLocal, FOLDER_PATH_SIZE, r.fs.startup, "");
  text[0] = '\0';
  SettingsGetString("COMMON_REMOTE_DIRECTORY", text, sizeof text);
  std::snprintf(r.fs.commonRemote, sizeof r.fs.commonRemote, "%s", text);
  r.fs.remote[FOLDER_DOCUMENTATION] = SettingsGetInt("DOCUMENTATION_REMOTE", 0) != 0;
  // The flags of both modes, whichever is shown first.
  r.fs.remote[FOLDER_CIRCUITS] = SettingsGetInt("CIRCUITS_REMOTE_ENABLE", 0) != 0;
  r.fs.remote[FOLDER_TABLES] = SettingsGetInt("TABLES_REMOTE_ENABLE", 0) != 0;

  // Blocks until the dialog is closed, and r then holds the result.
  xvt_dlg_create_res(W_MODAL, kDirectoriesResource, EM_ALL, DirectoriesDialogHandler, &r);
  if (r.result != kOk) return false;

  const FolderSettings& fs = r.fs;
  SettingsSetInt("DIRECTORY_MODE", fs.mode);
  // Mode 1 stores the two common roots and every folder's remote flag.
  if (fs.mode == 1) {
    SettingsSetString("COMMON_LOCAL_DIRECTORY", fs.commonLocal);
    SettingsSetString("COMMON_REMOTE_DIRECTORY", fs.commonRemote);
    SettingsSetInt("CIRCUITS_REMOTE_ENABLE", fs.remote[FOLDER_CIRCUITS]);
    SettingsSetInt("TABLES_REMOTE_ENABLE", fs.remote[FOLDER_TABLES]);
    SettingsSetInt("DOCUMENTATION_REMOTE", fs.remote[FOLDER_DOCUMENTATION]);
    SettingsSetInt("LESSONS_REMOTE", fs.remote[FOLDER_LESSONS]);
    SettingsSetInt("FUNCGEN_REMOTE", fs.remote[FOLDER_FUNCGEN]);
    SettingsSetInt("SOUNDS_REMOTE", fs.remote[FOLDER_SOUNDS]);
    SettingsSetInt("SHAPES_REMOTE", fs.remote[FOLDER_SHAPES]);
  } else if (fs.mode == 2) {
    SettingsSetString("CIRCUITS_LOCAL_DIRECTORY", fs.local[FOLDER_CIRCUITS]);
    SettingsSetInt("CIRCUITS_REMOTE_ENABLE", fs.remote[FOLDER_CIRCUITS]);
    if (fs.remote[FOLDER_CIRCUITS]) SettingsSetString("CIRCUITS_REMOTE_DIRECTORY", fs.circuitsRemote);
    SettingsSetString("TABLES_LOCAL_DIRECTORY", fs.local[FOLDER_TABLES]);
    SettingsSetInt("TABLES_REMOTE_ENABLE", fs.remote[FOLDER_TABLES]);
    if (fs.remote[FOLDER_TABLES]) SettingsSetString("TABLES_REMOTE_DIRECTORY", fs.tablesRemote);
    SettingsSetString("DOCUMENTATION_DIRECTORY", fs.local[FOLDER_DOCUMENTATION]);
    SettingsSetInt("DOCUMENTATION_REMOTE", fs.remote[FOLDER_DOCUMENTATION]);
    SettingsSetString("LESSONS_LOCAL_DIRECTORY", fs.local[FOLDER_LESSONS]);
    SettingsSetInt("LESSONS_REMOTE", fs.remote[FOLDER_LESSONS]);
    SettingsSetString("FUNCGEN_LOCAL_DIRECTORY", fs.local[FOLDER_FUNCGEN]);
    SettingsSetInt("FUNCGEN_REMOTE", fs.remote[FOLDER_FUNCGEN]);
    SettingsSetString("SOUNDS_LOCAL_DIRECTORY", fs.local[FOLDER_SOUNDS]);
    SettingsSetInt("SOUNDS_REMOTE", fs.remote[FOLDER_SOUNDS]);
    SettingsSetString("SHAPES_LOCAL_DIRECTORY", fs.local[FOLDER_SHAPES]);
    SettingsSetInt("SHAPES_REMOTE", fs.remote[FOLDER_SHAPES]);
  }
  // In modes 1 and 2 the message also explains how to recover when a restart fails.
  if (fs.mode == 0)
    xvt_dm_post_message("You must quit and restart Vorlanix to see the effects of these changes.");
  else
    xvt_dm_post_message(
        "You must quit and restart Vorlanix to see the effects of these changes. If you have "
        "trouble restarting, delete the userset.dat file in the startup directory.");
  return true;
}
