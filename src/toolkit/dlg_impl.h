// Private to the control and dialog half of the toolkit layer: the control
// record behind every control WINDOW and the helpers that send the user's
// actions to a window's handler, shared by real input and test scripts.
#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "toolkit/dlg_test.h"
#include "toolkit/impl.h"
#include "toolkit/xvt_res.h"

// A text edit handle: the control it belongs to.
struct XvtTextEdit {
  WINDOW ctl = nullptr;
  QPointer<QPlainTextEdit> edit;
  bool emptyPar = false;  // an empty document holding one empty paragraph
};

// One control: its kind decides how text, lists and scroll bars map to the
// widget.
struct DlgControl : XvtControl {
  XvtCtlKind kind = XCTL_TEXT;
  int32_t group = -1;  // radio buttons: exclusive group within the window
  QPointer<QWidget> widget;
  std::unique_ptr<XvtTextEdit> tx;  // text edits: their handle

  void SetText(WINDOW self, const char* text) override;
  std::string GetText(WINDOW self) override;
  void SbarSetRange(WINDOW self, int32_t min, int32_t max) override;
  void SbarGetRange(WINDOW self, int32_t* min, int32_t* max) override;
  void SbarSetPos(WINDOW self, int32_t pos) override;
  int32_t SbarGetPos(WINDOW self) override;
  void SbarSetProportion(WINDOW self, int32_t proportion) override;
  int32_t SbarGetProportion(WINDOW self) override;
};

// The control record of a control window, or null.
DlgControl* DlgCtl(WINDOW ctl);
WIN_TYPE DlgKindToType(XvtCtlKind kind);

// Makes one control of kind on window w (rct in client coordinates).
XvtWindow* DlgMakeControl(XvtWindow* w, XvtCtlKind kind, int32_t id, const char* text,
                          uint16_t flags, const RCT& rct, int32_t group);

// While above zero, widget signals caused by the program send no events.
extern int gDlgQuiet;
struct DlgQuietScope {
  DlgQuietScope() { ++gDlgQuiet; }
  ~DlgQuietScope() { --gDlgQuiet; }
};

// The user's actions, as real input and scripts perform them. Each returns
// false when refused (control gone, disabled or hidden, no such entry).
bool DlgUserClick(WINDOW ctl);
bool DlgUserChoose(WINDOW ctl, int index, bool dbl);
// A press and release of the left button on list entry index, delivered as
// the pointer's events are, so the list's own mouse handling runs.
bool DlgUserClickEntry(WINDOW ctl, int index);
bool DlgUserSetText(WINDOW ctl, const std::string& text);
bool DlgUserScroll(WINDOW ctl, SCROLL_CONTROL what, int32_t pos);
void DlgSendControl(WINDOW ctl, SCROLL_CONTROL what = SC_NONE, int32_t pos = 0,
                    bool dbl = false);
// Escape (ev, an E_CHAR) to dialog win: its handler hears it first; a
// dialog still open afterwards is cancelled by its Cancel button, or closed
// as by its close box when it has none.
void DlgEscape(WINDOW win, EVENT& ev);
// Enter, Escape and Tab from the controls of a window reach its handler as
// E_CHAR; installed on every control widget.
void DlgInstallKeyFilter(QWidget* widget, WINDOW win);

// Snapshot of a control's state.
XvtCtlSnapshot DlgSnapshotCtl(WINDOW ctl);

// The automatic layout of a window at least minWidth wide.
XvtResLayoutResult XvtResLayoutAtLeast(std::span<const xres::Ctl> ctls, XvtTextMeasure measure, int32_t minWidth);

// The least width of a dialog whose title is title, so that the window
// manager shows the title whole beside its buttons.
inline constexpr int kTitleRoom = 130;
int DlgTitleWidth(const char* title);

// Pictures by name (null image when unknown).
QImage DlgPicture(const std::string& name);

// Test-mode picker answers.
struct DlgPickerAnswer {
  int32_t status = 0;
  std::string path;
  bool scripted = false;
};
DlgPickerAnswer DlgTakePickerAnswer(XvtPickerRecord rec);

// Page setup on a record through the dialog resource of the toolkit.
bool DlgRunPageSetup(PRINT_RCD* rcd);
// The PDF file a print writes under name: ".pdf" added unless the name ends
// so (in any case); an empty name stays empty.
std::string DlgPdfFileName(const std::string& name);
