// The Time Settings dialog (resource 3741): real time or a fixed step, and
// the delay between steps with the ticks each timer event performs.
#include "core/run_control.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "support/dialog_common.h"
#include "toolkit/xvt.h"

namespace {

// Control ids of the dialog resource; the handler tells the radios and lists apart by these
// values.
constexpr int kTimeSettingsRes = 3741;
constexpr int kOk = 1, kCancel = 2, kRealTime = 5, kFixedStep = 9, kStepLabel = 16, kStepList = 17,
              kDelayLabel = 26, kDelayList = 27;

XVT_RES_WINDOW(kTimeSettingsRes, "Time Settings",
               Text(kDelayLabel, "Delay Between Steps:"), ListButton(kDelayList),
               Radio(kRealTime, "Run in Real Time").NewGroup(), Radio(kFixedStep, "Manual Step Size"),
               Text(kStepLabel, "Time Step Size:"), ListButton(kStepList),
               DefButton(kOk, "OK"), Button(kCancel, "Cancel"));

// The dialog's working copy. The handler edits choice in place, and the caller applies it only
// when result is kOk. result starts as kCancel, so closing the dialog any other way discards the
// edits.
struct TimeSettingsRecord {
  TimeSettingsChoice choice;
  int result;  // kOk or kCancel
};

// Checks the radio that matches fixedStep within the two-button group. It enables the step list
// only in fixed-step mode, so in real-time mode the stored stepRow is kept but cannot be changed.
void ShowMode(WINDOW dlg, const TimeSettingsRecord& r) {
  WINDOW radios[2] = {xvt_win_get_ctl(dlg, kRealTime), xvt_win_get_ctl(dlg, kFixedStep)};
  xvt_ctl_check_radio_button(radios[r.choice.fixedStep ? 1 : 0], radios, 2);
  DialogSetEnabled(dlg, kStepList, r.choice.fixedStep);
}

}  // namespace

int32_t TimeSettingsHandler(WINDOW win, EVENT* ev) {
  auto* r = static_cast<TimeSettingsRecord*>(xvt_vobj_get_data(win));
  if (!r) xvt_dm_post_fatal_exit("TimeSettingsHandler: no dialog record");
  switch (ev->type) {
    case E_CREATE: {
      WINDOW steps = xvt_win_get_ctl(win, kStepList);
      for (const TimeStepRow& row : kTimeStepTable) xvt_list_add(steps, -1, row.label);
      // The lists are filled in table order, so a list index is a row index of kTimeStepTable or
      // kTimeDelayTable; stepRow and delayRow are stored as such indices.
      xvt_list_set_sel(steps, r->choice.stepRow, true);
      WINDOW delays = xvt_win_get_ctl(win, kDelayList);
      for (const TimeDelayRow& row : kTimeDelayTable) xvt_list_add(delays, -1, row.label);
      xvt_list_set_sel(delays, r->choice.delayRow, true);
      ShowMode(win, *r);
      break;
    }
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kRealTime:
          r->choice.fixedStep = false;
          ShowMode(win, *r);
          break;
        case kFixedStep:
          r->choice.fixedStep = true;
          ShowMode(win, *r);
          break;
        case kStepList: {
          const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(win, kStepList));
          // A negative index, meaning nothing is selected, leaves the previous row in place.
          if (sel >= 0) r->choice.stepRow = sel;
          break;
        }
        case kDelayList: {
          const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(win, kDelayList));
          if (sel >= 0) r->choice.delayRow = sel;
          break;
        }
        default:
          break;
      }
      break;
    default:
      break;
  }
  // Every event, including those handled above, also goes to DialogCommonEvent with the OK and
  // Cancel ids and the result field.
  DialogCommonEvent(win, ev, kOk, kCancel, &r->result);
  return 0;
}

bool TimeSettingsDialog(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return false;
  TimeSettingsRecord r{TimeSettingsInitial(ws), kCancel};
  // The record lives in this stack frame, and r.result is read as soon as the call returns.
  xvt_win_create_res(kTimeSettingsRes, xvt_app_task_window(), EM_ALL, TimeSettingsHandler, &r);
  if (r.result != kOk) return false;
  TimeSettingsApply(ws, r.choice);
  return true;
}
