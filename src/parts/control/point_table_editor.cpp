// The "Function Table" editor and the deletion of table files.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "circuit/folders.h"
#include "parts/control/function_generator.h"
#include "parts/control/point_table.h"
#include "parts/logic/part_common.h"
#include "support/dialog_common.h"
#include "support/small_dialogs.h"

namespace {

// Control ids shared by the resource and EditorHandler; the OK and Cancel buttons use ids 1 and 2,
// which the handler tests as plain numbers.
constexpr int kNameEdit = 5, kClear = 3, kDescription = 6, kLines = 7, kScroll = 12;

XVT_RES_WINDOW(POINT_TABLE_EDITOR, "Function Table", Text(4, "Name:"), Edit(kNameEdit).W(220),
               Button(kClear, "Clear").Inline(), Button(kDescription, "Description...").Inline(),
               Text(8, "Input:"), Text(9, "Output:").SameRow(), TextEdit(kLines).Size(260, 300).NoWrap(),
               VScroll(kScroll).SameRow().H(300), DefButton(1, "OK"), Button(2, "Cancel"));

// The dialog's working data, reached in the handler through xvt_vobj_get_data; the edited table is
// a copy, so the catalog changes only through a successful save.
struct EditorRecord {
  PointTable table;  // points, count and description being edited
  std::string name;
  // True when the editor was opened on a catalog table; only then does a save also update the
  // catalog's loaded copy.
  bool existing;
  std::string saved;  // the file name written
  // Set while the code itself fills the name field, so the kNameEdit control event does not copy
  // that text back into name.
  bool refreshing;
  // 1 after a successful save, 2 for Cancel or close; EditPointTable starts it at 2.
  int result;
};

// Writes the edited table; false (with the message posted) when it could
// not be written, and the editor stays open.
bool SaveEdited(EditorRecord& r) {
  // The typed name gains the extension here, so "Ramp" is written as "Ramp.fun".
  const std::string fileName = r.name + ".fun";
  PointTable out = r.table;
  // snprintf may cut a long name short, but the usable test checks the full string's size, so a
  // cut name is never written.
  std::snprintf(out.fileName, sizeof out.fileName, "%s", fileName.c_str());
  // A name with a folder in it would leave the Funcgen folder.
  const bool usable = fileName.size() < sizeof out.fileName && fileName.find('/') == std::string::npos &&
                      fileName.find('\\') == std::string::npos && NameStaysInFolder(fileName.c_str());
  std::string why;
  if (!usable || !WritePointTable(out, &why)) {
    // The 2-point note is shown only for a usable name, because WritePointTable refuses a table of
    // fewer than 2 points.
    if (usable && r.table.count < 2)
      xvt_dm_post_error("Couldn't write file %s: a table needs at least 2 points.", fileName.c_str());
    else
      xvt_dm_post_error("Couldn't write file %s", fileName.c_str());
    return false;
  }
  // FindPointTable can match a name in another case, so the catalog copy is replaced only on an
  // exact match; it takes the written text parsed back, giving the same values a reread of the
  // file would give, and PointTableChanged drops its cached spline.
  if (PointTable* loaded = r.existing ? FindPointTable(fileName.c_str()) : nullptr) {
    PointTable check = out;
    if (std::strcmp(loaded->fileName, fileName.c_str()) == 0 && ParsePointTable(FormatPointTable(out), &check, &why)) {
      *loaded = check;
      PointTableChanged(loaded);
    }
  }
  r.saved = fileName;
  return true;
}

// Cuts at the last dot: "a.b.fun" gives "a.b"; a name with no dot is returned whole.
std::string NameWithoutExtension(const char* name) {
  std::string s = name;
  const size_t dot = s.rfind('.');
  return dot == std::string::npos ? s : s.substr(0, dot);
}

// Always yields POINT_TABLE_MAX lines joined by 99 newlines with none at the end; rows past count
// are empty, so a 3-point table shows 3 filled lines and 97 blank ones, matching the scroll range
// of 100.
std::string LinesText(const PointTable& t) {
  std::string text;
  // The file's own form: opening and closing the editor changes no value.
  for (int k = 0; k < POINT_TABLE_MAX; ++k) {
    if (k < t.count) text += FormatPointValue(t.input[k]) + '\t' + FormatPointValue(t.output[k]);
    if (k + 1 < POINT_TABLE_MAX) text += '\n';
  }
  return text;
}

// Reads the point lines; 0 when they are good, else the 1-based line of the
// fault with its note in *note.
int ParseLines(const std::string& text, PointTable* t, const char** note) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (n < POINT_TABLE_MAX && std::getline(in, line)) {
    const char* s = line.c_str();
    char* end = nullptr;
    // strtod skips leading blanks, so the tab between the two values needs no special handling.
    const double a = std::strtod(s, &end);
    // A line that does not start with a number, such as a blank one, ends the table; every later
    // line is ignored.
    if (end == s) break;
    const char* rest = end;
    const double b = std::strtod(rest, &end);
    if (end == rest) {
      *note = "Output value is missing on line %d.";
      return n + 1;
    }
    if (n > 0 && !(a > t->input[n - 1])) {
      *note = "Input did not increase on line %d.";
      return n + 1;
    }
    t->input[n] = a;
    t->output[n] = b;
    ++n;
  }
  t->count = n;
  return 0;
}

void ShowLines(WINDOW dlg, EditorRecord& r) {
  r.refreshing = true;
  DialogSetText(dlg, kLines, LinesText(r.table).c_str());
  r.refreshing = false;
}

int32_t EditorHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<EditorRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  switch (ev->type) {
    case E_CREATE:
      r->refreshing = true;
      DialogSetText(dlg, kNameEdit, r->name.c_str());
      r->refreshing = false;
      ShowLines(dlg, *r);
      // One scroll step per point line, 0 to POINT_TABLE_MAX.
      xvt_sbar_set_range(xvt_win_get_ctl(dlg, kScroll), HVSCROLL, 0, POINT_TABLE_MAX);
      DialogSelectField(dlg, kNameEdit);
      return 0;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kNameEdit:
          if (!r->refreshing) {
            char text[POINT_TABLE_NAME];
            DialogGetText(dlg, kNameEdit, text, sizeof text);
            r->name = text;
          }
          return 0;
        case kScroll: DialogScrollText(dlg, kLines, ev); return 0;
        // The description is edited in place in the working table, bounded by its buffer size.
        case kDescription: RunTextDialog(r->table.description, sizeof r->table.description); return 0;
        case kClear:
          // Clear empties points, description and name; the field is then blanked under refreshing
          // so name stays empty.
          r->table = PointTable{};
          r->name.clear();
          ShowLines(dlg, *r);
          r->refreshing = true;
          DialogSetText(dlg, kNameEdit, "");
          r->refreshing = false;
          return 0;
        case 1: {
          if (r->name.empty()) {
            xvt_dm_post_note("Please enter a file name.");
            return 0;
          }
          // A 64 KiB buffer holds the lines text; the resize trims it at the first NUL the dialog
          // left.
          std::string text(64 * 1024, '\0');
          DialogGetText(dlg, kLines, text.data(), static_cast<int>(text.size()));
          text.resize(std::strlen(text.c_str()));
          // Parsing into a copy leaves the working table as it was when a line is refused; the
          // description carries over from the copy.
          PointTable parsed = r->table;
          const char* note = nullptr;
          if (const int bad = ParseLines(text, &parsed, &note)) {
            // note is a format with one %d, filled with the 1-based line number of the fault.
            xvt_dm_post_note(note, bad);
            return 0;
          }
          r->table = parsed;
          // A failed save has already posted its message; the editor stays open so the user can
          // correct the name.
          if (!SaveEdited(*r)) return 0;
          DialogEnd(dlg, &r->result, 1);
          return 0;
        }
        case 2: DialogEnd(dlg, &r->result, 2); return 0;
        default: break;
      }
      break;
    case E_CLOSE: DialogEnd(dlg, &r->result, 2); return 0;
    default: break;
  }
  return 0;
}

}  // namespace

// name is both input and output: on OK it receives the saved file name with ".fun", cut to size;
// false on Cancel, close or bad arguments. An existing name not found in the catalog still opens
// as "Untitled" with an empty table.
bool EditPointTable(char* name, int size, bool existing) {
  if (!name || size <= 0) return false;
  auto r = std::make_unique<EditorRecord>();
  r->result = 2;
  r->existing = existing;
  const PointTable* found = existing ? FindPointTable(name) : nullptr;
  if (found) {
    r->table = *found;
    r->name = NameWithoutExtension(name);
  } else {
    r->name = "Untitled";
  }
  PartRunDialog(POINT_TABLE_EDITOR, EditorHandler, r.get());
  if (r->result != 1) return false;
  std::snprintf(name, static_cast<size_t>(size), "%s", r->saved.c_str());
  return true;
}

bool DeletePointTableFile(const char* name) {
  if (!name || !*name) return false;
  const std::string shown = NameWithoutExtension(name);
  // RESP_2 is the second button, "Delete"; any other answer keeps the file.
  if (xvt_dm_post_ask("Cancel", "Delete", nullptr,
                      "Are you sure you want to permanently delete Function File named \"%s\"",
                      shown.c_str()) != RESP_2)
    return false;
  std::error_code ec;
  // std::filesystem::remove returns false for a missing file, so that also reports an error; the
  // catalog is not changed here.
  if (!NameStaysInFolder(name) || !std::filesystem::remove(FolderPath(FOLDER_FUNCGEN) / name, ec)) {
    xvt_dm_post_error("Error - file not deleted.");
    return false;
  }
  return true;
}
