// Controls: buttons, check boxes, radio buttons, edits, text edits, lists,
// list buttons, combo boxes, scroll bars, static texts, group boxes and
// icons as Qt widgets behind control WINDOWs, and the control calls.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>
#include <cstring>

#include "toolkit/dlg_impl.h"

// Nonzero while the program makes its own changes: every signal handler connected in this file
// then returns without reporting.
int gDlgQuiet = 0;

namespace {

// Truncates to size - 1 bytes and always terminates: "hello" into 4 bytes gives "hel". A null buf
// or size of 0 or less writes nothing.
void CopyOut(const std::string& s, char* buf, int size) {
  if (!buf || size <= 0) return;
  size_t n = std::min(s.size(), static_cast<size_t>(size - 1));
  std::memcpy(buf, s.data(), n);
  buf[n] = '\0';
}

// A null text reads as empty.
QString Q(const char* s) { return QString::fromUtf8(s ? s : ""); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

QWidget* W(WINDOW ctl) {
  DlgControl* c = DlgCtl(ctl);
  return c ? c->widget.data() : nullptr;
}

template <class T>
T* As(WINDOW ctl) {
  return qobject_cast<T*>(W(ctl));
}

// User actions are refused unless the control's window is enabled and visible and its widget still
// exists.
bool Usable(WINDOW ctl) {
  XvtWindow* c = XvtWin(ctl);
  return c && W(ctl) && c->enabled && c->visible;
}

// The next (or previous) widget of from's window that takes the focus by Tab.
void MoveFocus(QWidget* from, bool forward) {
  QWidget* top = from->window();
  QWidget* w = from;
  for (;;) {
    w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    // Stops without moving when the chain ends or comes back round to from.
    if (!w || w == from) return;
    if (w->window() == top && w != top && w->isVisibleTo(top) && w->isEnabled() &&
        (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy())
      break;
  }
  w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// Turns Enter, Escape, Tab and Backtab into E_CHAR for the window given, the dialog that holds the
// control; all other keys pass to Qt.
class KeyFilter : public QObject {
 public:
  KeyFilter(QObject* parent, WINDOW win) : QObject(parent), win_(win) {}

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    int32_t code = 0;
    switch (k->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (qobject_cast<QPlainTextEdit*>(obj)) return false;  // a new paragraph
        code = K_ENTER;
        break;
      case Qt::Key_Escape: code = K_ESC; break;
      case Qt::Key_Tab: code = (k->modifiers() & Qt::ShiftModifier) ? K_BTAB : K_TAB; break;
      case Qt::Key_Backtab: code = K_BTAB; break;
      default: return false;
    }
    XvtWindow* w = XvtWin(win_);
    if (!w) return false;
    QWidget* focusBefore = QApplication::focusWidget();
    EVENT ev;
    ev.type = E_CHAR;
    ev.v.chr.ch = code;
    ev.v.chr.shift = (k->modifiers() & Qt::ShiftModifier) != 0;
    ev.v.chr.control = (k->modifiers() & Qt::ControlModifier) != 0;
    // K_ codes above 255 are flagged as virtual keys.
    ev.v.chr.virtual_key = code > 255;
    // Tells whether the handler destroyed the widget that received the key.
    QPointer<QObject> guard(obj);
    // Escape is always consumed and goes through DlgEscape.
    if (code == K_ESC) {
      DlgEscape(win_, ev);
      return true;
    }
    XvtDispatch(w, &ev);
    // Tab moves the focus on unless the handler moved it itself. The event
    // is consumed here: left to Qt it would climb to the dialog and reach
    // the handler again at each level that has this filter.
    if ((code == K_TAB || code == K_BTAB) && guard && XvtWin(win_) &&
        QApplication::focusWidget() == focusBefore)
      if (auto* from = qobject_cast<QWidget*>(obj)) MoveFocus(from, code == K_TAB);
    return true;
  }

 private:
  WINDOW win_;
};

}  // namespace

namespace {

// The dialog's Cancel button: a push button whose text reads "Cancel".
WINDOW CancelButton(XvtWindow* w) {
  // Mnemonic marks & and ~ are stripped and the text trimmed, so "&Cancel" matches; the first
  // match in child order wins.
  for (WINDOW child : w->children) {
    DlgControl* c = DlgCtl(child);
    if (!c || c->kind != XCTL_BUTTON) continue;
    QString text = Q(c->GetText(child).c_str());
    text.remove(QLatin1Char('&')).remove(QLatin1Char('~'));
    if (text.trimmed().compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0) return child;
  }
  return nullptr;
}

}  // namespace

// The handler sees Escape first. The window is looked up again because the handler may have
// destroyed it, and only modal and modeless dialogs go on.
void DlgEscape(WINDOW win, EVENT& ev) {
  XvtWindow* w = XvtWin(win);
  if (!w) return;
  XvtDispatch(w, &ev);
  // A dialog whose handler lets Escape pass is cancelled the standard way:
  // by its Cancel button (none while that is off), else as by its close box.
  w = XvtWin(win);
  if (!w || (w->type != W_MODAL && w->type != W_MODELESS)) return;
  if (WINDOW cancel = CancelButton(w)) {
    DlgUserClick(cancel);
  } else if (w->flags & WSF_CLOSE) {
    EVENT close;
    close.type = E_CLOSE;
    XvtDispatch(w, &close);
  }
}

void DlgInstallKeyFilter(QWidget* widget, WINDOW win) {
  // The filter is parented to the widget and goes with it.
  if (widget) widget->installEventFilter(new KeyFilter(widget, win));
}

DlgControl* DlgCtl(WINDOW ctl) {
  XvtWindow* w = XvtWin(ctl);
  // Control window types start at WC_PUSHBUTTON; null too for controls that are not a DlgControl,
  // such as the status bar.
  if (!w || w->type < WC_PUSHBUTTON) return nullptr;
  return dynamic_cast<DlgControl*>(w->control.get());
}

// The inverse of the mapping in xvt_ctl_create; default buttons come out as WC_PUSHBUTTON here and
// are retyped after creation.
WIN_TYPE DlgKindToType(XvtCtlKind kind) {
  switch (kind) {
    case XCTL_BUTTON: return WC_PUSHBUTTON;
    case XCTL_CHECKBOX: return WC_CHECKBOX;
    case XCTL_RADIO: return WC_RADIOBUTTON;
    case XCTL_EDIT: return WC_EDIT;
    case XCTL_MASKED: return WC_MASKEDIT;
    case XCTL_TEXTEDIT: return WC_TEXTEDIT;
    case XCTL_LISTBOX: return WC_LBOX;
    case XCTL_LISTBUTTON: return WC_LISTBUTTON;
    case XCTL_COMBO: return WC_LISTEDIT;
    case XCTL_HSCROLL: return WC_HSCROLL;
    case XCTL_VSCROLL: return WC_VSCROLL;
    case XCTL_TEXT: return WC_TEXT;
    case XCTL_GROUPBOX: return WC_GROUPBOX;
    case XCTL_ICON: return WC_ICON;
    default: return W_NONE;
  }
}

// ---------------------------------------------------------------------------
// Text and scroll bars by kind

void DlgControl::SetText(WINDOW, const char* text) {
  // Chooses by widget class. A list button selects the entry with that exact text and stays
  // unchanged when none matches; an icon reads the text as a picture name and keeps its old
  // picture for an unknown one. List boxes and scroll bars ignore the text.
  QWidget* w = widget.data();
  if (!w) return;
  DlgQuietScope quiet;
  QString t = Q(text);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
  else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
  else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(t);
  else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (c->isEditable()) c->setEditText(t);
    else {
      int i = c->findText(t);
      if (i >= 0) c->setCurrentIndex(i);
    }
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(t);
  else if (auto* l = qobject_cast<QLabel*>(w)) {
    if (kind == XCTL_ICON) {
      QImage img = DlgPicture(text ? text : "");
      if (!img.isNull()) l->setPixmap(QPixmap::fromImage(img));
    } else {
      l->setText(t);
    }
  }
}

// A list box reports its current entry only while it is selected; scroll bars give an empty text.
std::string DlgControl::GetText(WINDOW) {
  QWidget* w = widget.data();
  if (!w) return {};
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return S(b->text());
  if (auto* e = qobject_cast<QLineEdit*>(w)) return S(e->text());
  if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return S(p->toPlainText());
  if (auto* c = qobject_cast<QComboBox*>(w)) return S(c->currentText());
  if (auto* g = qobject_cast<QGroupBox*>(w)) return S(g->title());
  if (auto* l = qobject_cast<QLabel*>(w)) return S(l->text());
  if (auto* lb = qobject_cast<QListWidget*>(w)) {
    QListWidgetItem* it = lb->currentItem();
    return it && it->isSelected() ? S(it->text()) : std::string();
  }
  return {};
}

// Bounds given the wrong way round are swapped: (100, 0) sets 0..100.
void DlgControl::SbarSetRange(WINDOW, int32_t min, int32_t max) {
  if (auto* s = qobject_cast<QScrollBar*>(widget.data())) {
    DlgQuietScope quiet;
    s->setRange(std::min(min, max), std::max(min, max));
  }
}
void DlgControl::SbarGetRange(WINDOW, int32_t* min, int32_t* max) {
  auto* s = qobject_cast<QScrollBar*>(widget.data());
  if (min) *min = s ? s->minimum() : 0;
  if (max) *max = s ? s->maximum() : 0;
}
// Qt keeps the value inside the range; the slider position is then aligned with that value.
void DlgControl::SbarSetPos(WINDOW, int32_t pos) {
  if (auto* s = qobject_cast<QScrollBar*>(widget.data())) {
    DlgQuietScope quiet;
    s->setValue(pos);
    s->setSliderPosition(s->value());
  }
}
int32_t DlgControl::SbarGetPos(WINDOW) {
  auto* s = qobject_cast<QScrollBar*>(widget.data());
  return s ? s->value() : 0;
}
void DlgControl::SbarSetProportion(WINDOW, int32_t proportion) {
  // Never below 1.
  if (auto* s = qobject_cast<QScrollBar*>(widget.data())) s->setPageStep(std::max(1, proportion));
}
int32_t DlgControl::SbarGetProportion(WINDOW) {
  auto* s = qobject_cast<QScrollBar*>(widget.data());
  return s ? s->pageStep() : 0;
}

// ---------------------------------------------------------------------------
// The user's actions

void DlgSendControl(WINDOW ctl, SCROLL_CONTROL what, int32_t pos, bool dbl) {
  // E_CONTROL goes to the control's parent window. Both the scroll and the list fields are filled
  // whatever the kind; item is the current row or index, -1 when there is none.
  XvtWindow* c = XvtWin(ctl);
  if (!c) return;
  XvtWindow* parent = XvtWin(c->parent);
  if (!parent) return;
  EVENT ev;
  ev.type = E_CONTROL;
  ev.v.ctl.id = c->ctlId;
  ev.v.ctl.ci.type = c->type;
  ev.v.ctl.ci.win = ctl;
  ev.v.ctl.ci.sbar.what = what;
  ev.v.ctl.ci.sbar.pos = pos;
  ev.v.ctl.ci.lbox.dbl_click = dbl;
  if (auto* l = As<QListWidget>(ctl)) ev.v.ctl.ci.item = l->currentRow();
  else if (auto* cb = As<QComboBox>(ctl)) ev.v.ctl.ci.item = cb->currentIndex();
  XvtDispatch(parent, &ev);
}

// Check boxes toggle; a radio button checks itself and unchecks the others of its group among the
// parent's controls, while group -1 unchecks nothing. Push buttons only report. Other kinds
// refuse.
bool DlgUserClick(WINDOW ctl) {
  DlgControl* c = DlgCtl(ctl);
  if (!c || !Usable(ctl)) return false;
  QWidget* w = c->widget.data();
  if (c->kind == XCTL_CHECKBOX) {
    DlgQuietScope quiet;
    auto* b = static_cast<QAbstractButton*>(w);
    b->setChecked(!b->isChecked());
  } else if (c->kind == XCTL_RADIO) {
    DlgQuietScope quiet;
    static_cast<QAbstractButton*>(w)->setChecked(true);
    XvtWindow* parent = XvtWin(XvtWin(ctl)->parent);
    if (parent && c->group >= 0) {
      for (auto& [id, other] : parent->controls) {
        DlgControl* o = DlgCtl(other);
        if (o && other != ctl && o->kind == XCTL_RADIO && o->group == c->group && o->widget)
          static_cast<QAbstractButton*>(o->widget.data())->setChecked(false);
      }
    }
  } else if (c->kind != XCTL_BUTTON) {
    return false;
  }
  DlgSendControl(ctl);
  return true;
}

// Scrolls the entry into view and sends a press and release at its centre, so Qt selects it as for
// a real click and the selection signal connected in DlgMakeControl reports it.
bool DlgUserClickEntry(WINDOW ctl, int index) {
  auto* l = As<QListWidget>(ctl);
  if (!l || !Usable(ctl) || index < 0 || index >= l->count()) return false;
  QListWidgetItem* item = l->item(index);
  l->scrollToItem(item);
  const QPointF at = l->visualItemRect(item).center();
  const QPointF global = l->viewport()->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(l->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(l->viewport(), &release);
  return true;
}

bool DlgUserChoose(WINDOW ctl, int index, bool dbl) {
  DlgControl* c = DlgCtl(ctl);
  if (!c || !Usable(ctl)) return false;
  // -1 clears the selection, but not with a double click; indexes past the last entry are refused.
  if (xvt_list_count_all(ctl) <= index || index < -1) return false;
  if (index < 0 && dbl) return false;
  xvt_list_set_sel(ctl, index, index >= 0);
  DlgSendControl(ctl, SC_NONE, 0, dbl);
  return true;
}

// Only edit kinds that are not read-only. SetText reports nothing itself, so exactly one E_CONTROL
// follows.
bool DlgUserSetText(WINDOW ctl, const std::string& text) {
  DlgControl* c = DlgCtl(ctl);
  if (!c || !Usable(ctl)) return false;
  switch (c->kind) {
    case XCTL_EDIT: case XCTL_MASKED: case XCTL_COMBO: case XCTL_TEXTEDIT: break;
    default: return false;
  }
  if (auto* e = As<QLineEdit>(ctl); e && e->isReadOnly()) return false;
  if (auto* p = As<QPlainTextEdit>(ctl); p && p->isReadOnly()) return false;
  c->SetText(ctl, text.c_str());
  DlgSendControl(ctl);
  return true;
}

bool DlgUserScroll(WINDOW ctl, SCROLL_CONTROL what, int32_t pos) {
  DlgControl* c = DlgCtl(ctl);
  if (!c || !Usable(ctl)) return false;
  auto* s = As<QScrollBar>(ctl);
  if (!s) return false;
  // The thumb reports the asked position clamped to the range (range 0..100, 150 gives 100); line
  // and page steps report the current value. The bar does not move here; the handler places it.
  if (what == SC_THUMB || what == SC_THUMBTRACK) {
    pos = std::clamp(pos, s->minimum(), s->maximum());
  } else {
    pos = s->value();
  }
  DlgSendControl(ctl, what, pos);
  return true;
}

// ---------------------------------------------------------------------------
// Making controls

XvtWindow* DlgMakeControl(XvtWindow* w, XvtCtlKind kind, int32_t id, const char* text,
                          uint16_t flags, const RCT& rct, int32_t group) {
  // group is only used for radio buttons; xvt_ctl_create passes -1.
  if (!w) return nullptr;
  QWidget* widget = nullptr;
  QString t = Q(text);
  switch (kind) {
    case XCTL_BUTTON: {
      auto* b = new QPushButton(t);
      // No button becomes the default on focus; only CTLF_DEFAULT makes one.
      b->setAutoDefault(false);
      if (flags & CTLF_DEFAULT) b->setDefault(true);
      widget = b;
      break;
    }
    case XCTL_CHECKBOX: widget = new QCheckBox(t); break;
    case XCTL_RADIO: {
      auto* r = new QRadioButton(t);
      // Qt's own exclusivity is off; DlgUserClick unchecks the group.
      r->setAutoExclusive(false);
      widget = r;
      break;
    }
    case XCTL_EDIT:
    case XCTL_MASKED: {
      auto* e = new QLineEdit(t);
      if (kind == XCTL_MASKED) e->setEchoMode(QLineEdit::Password);
      if (flags & CTLF_READONLY) e->setReadOnly(true);
      widget = e;
      break;
    }
    case XCTL_TEXTEDIT: {
      auto* p = new QPlainTextEdit(t);
      if (flags & CTLF_READONLY) p->setReadOnly(true);
      p->setLineWrapMode((flags & CTLF_NO_WRAP) ? QPlainTextEdit::NoWrap
                                                : QPlainTextEdit::WidgetWidth);
      widget = p;
      break;
    }
    case XCTL_LISTBOX: widget = new QListWidget; break;
    case XCTL_LISTBUTTON:
    case XCTL_COMBO: {
      auto* c = new QComboBox;
      c->setEditable(kind == XCTL_COMBO);
      if (kind == XCTL_COMBO) {
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
      }
      c->setMaxVisibleItems(20);
      widget = c;
      if (kind == XCTL_COMBO && *text) c->setEditText(t);
      break;
    }
    case XCTL_HSCROLL:
    case XCTL_VSCROLL: {
      auto* s = new QScrollBar(kind == XCTL_HSCROLL ? Qt::Horizontal : Qt::Vertical);
      s->setRange(0, 100);
      widget = s;
      break;
    }
    case XCTL_TEXT: {
      auto* l = new QLabel(t);
      l->setTextFormat(Qt::PlainText);
      const Qt::Alignment vertical = (flags & CTLF_WRAP) ? Qt::AlignTop : Qt::AlignVCenter;
      l->setAlignment(((flags & CTLF_CENTERED) ? Qt::AlignHCenter : Qt::AlignLeft) | vertical);
      l->setWordWrap((flags & CTLF_WRAP) != 0);
      widget = l;
      break;
    }
    case XCTL_GROUPBOX: widget = new QGroupBox(t); break;
    case XCTL_ICON: {
      auto* l = new QLabel;
      QImage img = DlgPicture(text ? text : "");
      if (!img.isNull()) l->setPixmap(QPixmap::fromImage(img));
      widget = l;
      break;
    }
    default: return nullptr;
  }
  auto control = std::make_unique<DlgControl>();
  control->kind = kind;
  control->group = group;
  control->widget = widget;
  DlgControl* cp = control.get();
  XvtWindow* c = XvtCtlNew(w, DlgKindToType(kind), id, widget, std::move(control), &rct);
  if (!c) return nullptr;
  // Done after creation because DlgKindToType maps every button to WC_PUSHBUTTON.
  if (kind == XCTL_BUTTON && (flags & CTLF_DEFAULT)) c->type = WC_DEFPUSHBUTTON;
  WINDOW cw = c;
  if (flags & CTLF_DISABLED) xvt_vobj_set_enabled(cw, false);
  if (flags & CTLF_INVISIBLE) xvt_vobj_set_visible(cw, false);
  // Keys are reported to the parent window w, not to the control.
  DlgInstallKeyFilter(widget, w);
  // A window with a vertical scroll-bar control of its own scrolls its text
  // edits by it: their own bars would stand beside it.
  if (kind == XCTL_VSCROLL) {
    // Whichever of the two is made first, the later one switches the text edits' own bars off.
    for (WINDOW sibling : w->children)
      if (auto* p = As<QPlainTextEdit>(sibling)) p->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(widget)) {
    for (WINDOW sibling : w->children)
      if (As<QScrollBar>(sibling) && DlgCtl(sibling) && DlgCtl(sibling)->kind == XCTL_VSCROLL)
        p->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  if (kind == XCTL_TEXTEDIT) {
    cp->tx = std::make_unique<XvtTextEdit>();
    cp->tx->ctl = cw;
    cp->tx->edit = qobject_cast<QPlainTextEdit*>(widget);
  }

  // Real input reaches the same actions as the test scripts.
  if (auto* b = qobject_cast<QAbstractButton*>(widget)) {
    // Real clicks take the same path as DlgUserClick from a script.
    QObject::connect(b, &QAbstractButton::clicked, b, [cw, kind, b](bool) {
      if (gDlgQuiet) return;
      DlgControl* dc = DlgCtl(cw);
      if (!dc) return;
      // Qt has toggled it already; the action toggles again from the old state.
      if (kind == XCTL_CHECKBOX) {
        DlgQuietScope q;
        b->setChecked(!b->isChecked());
      }
      DlgUserClick(cw);
    });
  } else if (auto* e = qobject_cast<QLineEdit*>(widget)) {
    QObject::connect(e, &QLineEdit::textEdited, e, [cw](const QString&) {
      if (!gDlgQuiet) DlgSendControl(cw);
    });
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(widget)) {
    // Every change the user makes reaches the handler, as an edit field's
    // does; the program's own changes are quiet.
    QObject::connect(p, &QPlainTextEdit::textChanged, p, [cw]() {
      if (!gDlgQuiet) DlgSendControl(cw);
    });
  } else if (auto* l = qobject_cast<QListWidget*>(widget)) {
    // A click makes the row current before it selects it: the handler is
    // told once the selection has followed, so it reads the new entry.
    QObject::connect(l, &QListWidget::itemSelectionChanged, l, [cw]() {
      if (!gDlgQuiet) DlgSendControl(cw);
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l, [cw](QListWidgetItem*) {
      if (!gDlgQuiet) DlgSendControl(cw, SC_NONE, 0, true);
    });
  } else if (auto* cb = qobject_cast<QComboBox*>(widget)) {
    QObject::connect(cb, &QComboBox::activated, cb, [cw](int) {
      if (!gDlgQuiet) DlgSendControl(cw);
    });
    if (cb->lineEdit()) {
      QObject::connect(cb->lineEdit(), &QLineEdit::textEdited, cb, [cw](const QString&) {
        if (!gDlgQuiet) DlgSendControl(cw);
      });
    }
  } else if (auto* s = qobject_cast<QScrollBar*>(widget)) {
    // Actions not listed, such as jumps to the ends, are not reported.
    QObject::connect(s, &QScrollBar::actionTriggered, s, [cw, s](int action) {
      if (gDlgQuiet) return;
      SCROLL_CONTROL what = SC_NONE;
      switch (action) {
        case QAbstractSlider::SliderSingleStepSub: what = SC_LINE_UP; break;
        case QAbstractSlider::SliderSingleStepAdd: what = SC_LINE_DOWN; break;
        case QAbstractSlider::SliderPageStepSub: what = SC_PAGE_UP; break;
        case QAbstractSlider::SliderPageStepAdd: what = SC_PAGE_DOWN; break;
        case QAbstractSlider::SliderMove: what = SC_THUMBTRACK; break;
        default: return;
      }
      // Read before the reset below, so the handler sees where Qt would have moved.
      int32_t pos = s->sliderPosition();
      // The handler decides where the bar goes; keep Qt's own step out.
      if (what != SC_THUMBTRACK) s->setSliderPosition(s->value());
      DlgUserScroll(cw, what, pos);
    });
    // Ending a drag reports the final position as SC_THUMB.
    QObject::connect(s, &QScrollBar::sliderReleased, s, [cw, s] {
      if (!gDlgQuiet) DlgUserScroll(cw, SC_THUMB, s->sliderPosition());
    });
  }
  return c;
}

// Maps the window type to a control kind; WC_DEFPUSHBUTTON adds CTLF_DEFAULT, other types give
// null. Controls made here have no radio group.
WINDOW xvt_ctl_create(WINDOW parent, WIN_TYPE type, int32_t cid, const RCT* rct,
                      const char* text, uint16_t ctl_flags) {
  XvtCtlKind kind;
  switch (type) {
    case WC_PUSHBUTTON: kind = XCTL_BUTTON; break;
    case WC_DEFPUSHBUTTON: kind = XCTL_BUTTON; ctl_flags |= CTLF_DEFAULT; break;
    case WC_CHECKBOX: kind = XCTL_CHECKBOX; break;
    case WC_RADIOBUTTON: kind = XCTL_RADIO; break;
    case WC_EDIT: kind = XCTL_EDIT; break;
    case WC_MASKEDIT: kind = XCTL_MASKED; break;
    case WC_TEXTEDIT: kind = XCTL_TEXTEDIT; break;
    case WC_LBOX: kind = XCTL_LISTBOX; break;
    case WC_LISTBUTTON: kind = XCTL_LISTBUTTON; break;
    case WC_LISTEDIT: kind = XCTL_COMBO; break;
    case WC_HSCROLL: kind = XCTL_HSCROLL; break;
    case WC_VSCROLL: kind = XCTL_VSCROLL; break;
    case WC_TEXT: kind = XCTL_TEXT; break;
    case WC_GROUPBOX: kind = XCTL_GROUPBOX; break;
    case WC_ICON: kind = XCTL_ICON; break;
    default: return nullptr;
  }
  // Default rectangle: top 0, left 0, bottom 24, right 80.
  RCT r = rct ? *rct : RCT{0, 0, 24, 80};
  return DlgMakeControl(XvtWin(parent), kind, cid, text, ctl_flags, r, -1);
}

// ---------------------------------------------------------------------------
// Control calls

WINDOW xvt_win_get_ctl(WINDOW win, int32_t cid) {
  XvtWindow* w = XvtWin(win);
  if (!w) return nullptr;
  auto it = w->controls.find(cid);
  // An entry whose window no longer exists gives null.
  return it == w->controls.end() || !XvtWin(it->second) ? nullptr : it->second;
}

int32_t xvt_ctl_get_id(WINDOW ctl) {
  XvtWindow* c = XvtWin(ctl);
  // 0 for windows that are not controls.
  return c && c->type >= WC_PUSHBUTTON ? c->ctlId : 0;
}

// Only checkable buttons change; no event is sent.
void xvt_ctl_set_checked(WINDOW ctl, bool checked) {
  if (auto* b = As<QAbstractButton>(ctl); b && b->isCheckable()) {
    DlgQuietScope quiet;
    b->setChecked(checked);
  }
}

// Wrapped labels give their height at the current width; others one font height per line, so
// "a\nb" gives two. Non-label controls give 0.
int32_t xvt_ctl_get_text_height(WINDOW ctl) {
  DlgControl* d = DlgCtl(ctl);
  auto* l = d ? qobject_cast<QLabel*>(d->widget.data()) : nullptr;
  if (!l) return 0;
  if (l->wordWrap()) return l->heightForWidth(l->width());
  const QFontMetrics fm(l->font());
  return fm.height() * (static_cast<int>(l->text().count(QLatin1Char('\n'))) + 1);
}

bool xvt_ctl_is_checked(WINDOW ctl) {
  auto* b = As<QAbstractButton>(ctl);
  return b && b->isCheckable() && b->isChecked();
}

// Unchecks the others in group, then checks ctl; no event is sent.
void xvt_ctl_check_radio_button(WINDOW ctl, const WINDOW* group, int count) {
  for (int i = 0; group && i < count; ++i)
    if (group[i] != ctl) xvt_ctl_set_checked(group[i], false);
  xvt_ctl_set_checked(ctl, true);
}

void xvt_ctl_set_text_sel(WINDOW ctl, int first, int last) {
  if (auto* e = As<QLineEdit>(ctl)) {
    int n = static_cast<int>(e->text().size());
    first = std::clamp(first, 0, n);
    last = std::clamp(last, first, n);
    e->setSelection(first, last - first);
  } else if (auto* c = As<QComboBox>(ctl); c && c->lineEdit()) {
    int n = static_cast<int>(c->lineEdit()->text().size());
    first = std::clamp(first, 0, n);
    last = std::clamp(last, first, n);
    c->lineEdit()->setSelection(first, last - first);
  } else if (DlgControl* d = DlgCtl(ctl); d && d->tx) {
    xvt_tx_set_sel(d->tx.get(), 0, first, 1 << 30, last);
  }
}

// ---------------------------------------------------------------------------
// Lists

bool xvt_list_add(WINDOW ctl, int index, const char* text) {
  // A negative index or one past the end appends.
  DlgQuietScope quiet;
  if (auto* l = As<QListWidget>(ctl)) {
    int n = l->count();
    l->insertItem(index < 0 || index > n ? n : index, Q(text));
    return true;
  }
  if (auto* c = As<QComboBox>(ctl)) {
    int n = c->count();
    QString keep = c->isEditable() ? c->currentText() : QString();
    c->insertItem(index < 0 || index > n ? n : index, Q(text));
    // A list button shows no entry until one is chosen; a combo keeps its text.
    if (c->isEditable()) c->setEditText(keep);
    else if (n == 0) c->setCurrentIndex(-1);
    return true;
  }
  return false;
}

bool xvt_list_rem(WINDOW ctl, int index) {
  DlgQuietScope quiet;
  if (auto* l = As<QListWidget>(ctl)) {
    if (index < 0 || index >= l->count()) return false;
    delete l->takeItem(index);
    return true;
  }
  if (auto* c = As<QComboBox>(ctl)) {
    if (index < 0 || index >= c->count()) return false;
    c->removeItem(index);
    return true;
  }
  return false;
}

// An editable combo keeps its typed text after its entries go.
void xvt_list_clear(WINDOW ctl) {
  DlgQuietScope quiet;
  if (auto* l = As<QListWidget>(ctl)) l->clear();
  else if (auto* c = As<QComboBox>(ctl)) {
    QString keep = c->isEditable() ? c->currentText() : QString();
    c->clear();
    if (c->isEditable()) c->setEditText(keep);
  }
}

// For a list box a negative index clears the selection and current row; other out-of-range indexes
// do nothing. Deselecting affects only that entry. A list button loses its choice only when the
// index is negative or the current one.
void xvt_list_set_sel(WINDOW ctl, int index, bool select) {
  DlgQuietScope quiet;
  if (auto* l = As<QListWidget>(ctl)) {
    if (index < 0 || index >= l->count()) {
      if (index < 0) {
        l->clearSelection();
        l->setCurrentRow(-1);
      }
      return;
    }
    if (select) l->setCurrentRow(index);
    else l->item(index)->setSelected(false);
  } else if (auto* c = As<QComboBox>(ctl)) {
    if (index >= c->count()) return;
    if (select) c->setCurrentIndex(index);
    else if (c->currentIndex() == index || index < 0) c->setCurrentIndex(-1);
  }
}

// -1 when nothing is selected.
int xvt_list_get_sel_index(WINDOW ctl) {
  if (auto* l = As<QListWidget>(ctl)) {
    QListWidgetItem* it = l->currentItem();
    return it && it->isSelected() ? l->currentRow() : -1;
  }
  if (auto* c = As<QComboBox>(ctl)) {
    int i = c->currentIndex();
    // A combo whose typed text matches no entry has no selection.
    if (c->isEditable() && i >= 0 && c->itemText(i) != c->currentText()) return -1;
    return i;
  }
  return -1;
}

// Entries longer than size - 1 bytes are cut; false for a bad index or a control without entries.
bool xvt_list_get_elt(WINDOW ctl, int index, char* buf, int size) {
  QString t;
  if (auto* l = As<QListWidget>(ctl)) {
    if (index < 0 || index >= l->count()) return false;
    t = l->item(index)->text();
  } else if (auto* c = As<QComboBox>(ctl)) {
    if (index < 0 || index >= c->count()) return false;
    t = c->itemText(index);
  } else {
    return false;
  }
  CopyOut(S(t), buf, size);
  return true;
}

int xvt_list_count_all(WINDOW ctl) {
  if (auto* l = As<QListWidget>(ctl)) return l->count();
  if (auto* c = As<QComboBox>(ctl)) return c->count();
  return 0;
}

// Stops repainting until xvt_list_resume, for filling a list in many steps.
void xvt_list_suspend(WINDOW ctl) {
  if (QWidget* w = W(ctl)) w->setUpdatesEnabled(false);
}
void xvt_list_resume(WINDOW ctl) {
  if (QWidget* w = W(ctl)) w->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------------------
// Snapshots

XvtCtlSnapshot DlgSnapshotCtl(WINDOW ctl) {
  // A window that is not a DlgControl, or has lost its widget, gives a default snapshot. Entries
  // are read through a 1024-byte buffer, so longer ones are cut to 1023 bytes. pos is a text
  // edit's first line, otherwise the scroll position, 0 for non-bars. textFits is set only for
  // labels with text.
  XvtCtlSnapshot s;
  XvtWindow* c = XvtWin(ctl);
  DlgControl* d = DlgCtl(ctl);
  if (!c || !d || !d->widget) return s;
  s.id = c->ctlId;
  s.type = c->type;
  s.text = d->GetText(ctl);
  s.checked = xvt_ctl_is_checked(ctl);
  s.enabled = c->enabled;
  s.visible = c->visible;
  s.sel = xvt_list_get_sel_index(ctl);
  int n = xvt_list_count_all(ctl);
  char buf[1024];
  for (int i = 0; i < n; ++i)
    if (xvt_list_get_elt(ctl, i, buf, sizeof buf)) s.items.emplace_back(buf);
  s.pos = d->tx ? xvt_tx_get_first_line(d->tx.get()) : d->SbarGetPos(ctl);
  xvt_vobj_get_outer_rect(ctl, &s.rect);
  if (auto* p = qobject_cast<QPlainTextEdit*>(d->widget.data()))
    s.ownBar = p->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
  if (auto* l = qobject_cast<QLabel*>(d->widget.data()); l && !l->text().isEmpty()) {
    const QFontMetrics fm(l->font());
    const int w = l->width(), h = l->height();
    s.textFits = l->wordWrap() ? l->heightForWidth(w) <= h
                               : fm.horizontalAdvance(l->text()) <= w && fm.height() <= h;
  }
  return s;
}

XvtCtlSnapshot xvt_test_snapshot_ctl(WINDOW ctl) { return DlgSnapshotCtl(ctl); }
