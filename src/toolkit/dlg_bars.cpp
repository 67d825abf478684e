// The status bar and toolbar controls, and the named pictures that toolbar
// buttons and icon controls show.
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>
#include <map>

#include "toolkit/dlg_impl.h"

// ---------------------------------------------------------------------------
// Pictures

namespace {

// Named images and an optional procedure that DlgPicture asks for names it does not have yet.
struct Pictures {
  std::map<std::string, QImage> images;
  XVT_PICTURE_PROC proc = nullptr;
};
// Function-local static: built on first use, then shared by every caller.
Pictures& Pics() {
  static Pictures p;
  return p;
}

}  // namespace

void xvt_res_set_picture(const char* name, XVT_IMAGE image) {
  // A null name or image, or one whose magic does not match, is ignored; a later image under the
  // same name replaces the earlier.
  if (!name || !image || image->magic != XVT_IMAGE_MAGIC) return;
  Pics().images[name] = image->image.copy();
}

bool xvt_res_has_picture(const char* name) {
  return name && Pics().images.count(name) != 0;
}

void xvt_res_set_picture_proc(XVT_PICTURE_PROC proc) { Pics().proc = proc; }

// On a miss the procedure is called with the name and the map is searched once more, so it has to
// register the picture through xvt_res_set_picture. An empty name never reaches the procedure, and
// a name still missing gives a null QImage; each later lookup of that name asks the procedure
// again.
QImage DlgPicture(const std::string& name) {
  Pictures& p = Pics();
  auto it = p.images.find(name);
  if (it == p.images.end() && p.proc && !name.empty()) {
    p.proc(name.c_str());
    it = p.images.find(name);
  }
  return it == p.images.end() ? QImage() : it->second;
}

// ---------------------------------------------------------------------------
// Status bar

namespace {

// The first field: a notice may be longer than the window is wide, and the
// fields after it (Running, Paused ...) must stay in view. It takes the room
// the others leave and shows what does not fit shortened in the middle, the
// whole text in its tooltip.
class FittedLabel : public QLabel {
 public:
  // The Ignored horizontal policy lets the layout make the label narrower than its text, which Fit
  // then shortens.
  FittedLabel() {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  // Called on every pointer move and tick: an unchanged text costs nothing.
  void SetWhole(const QString& text) {
    if (text == whole_) return;
    whole_ = text;
    Fit();
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QLabel::resizeEvent(e);
    Fit();
  }

 private:
  void Fit() {
    // A framed label keeps half an "x" clear on its text's side unless
    // told otherwise.
    const int clear = indent() >= 0 ? indent() : frameWidth() > 0 ? fontMetrics().horizontalAdvance('x') / 2 : 0;
    // Width left for text: the contents width less both margins and the clear space, never
    // negative.
    const int room = std::max(0, contentsRect().width() - 2 * margin() - clear);
    const QString shown = fontMetrics().elidedText(whole_, Qt::ElideMiddle, room);
    if (shown != text()) setText(shown);
    // The tooltip holds the whole text only while the shown text is shortened, and is empty
    // otherwise.
    const QString tip = shown == whole_ ? QString() : whole_;
    if (tip != toolTip()) setToolTip(tip);
  }
  QString whole_;
};

// text is the whole tab-separated text, fields its parts in order, box the widget holding one
// label per field.
struct StatusBar : XvtControl {
  QPointer<QWidget> box;
  std::string text;
  std::vector<std::string> fields;

  void SetText(WINDOW, const char* t) override {
    // Splits at each tab: "Ready\tRunning" gives "Ready" and "Running", an empty or null text
    // gives one empty field, a trailing tab an empty last field.
    text = t ? t : "";
    fields.clear();
    size_t start = 0;
    for (;;) {
      size_t tab = text.find('\t', start);
      fields.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    // Without a box only text and fields change, so the field queries still answer.
    if (!box) return;
    auto* lay = static_cast<QHBoxLayout*>(box->layout());
    // Reuse the labels; the first field takes the spare room.
    while (lay->count() < static_cast<int>(fields.size())) {
      // Label 0 is always a FittedLabel, which the static_cast below relies on; it alone gets
      // stretch 1.
      auto* l = lay->count() == 0 ? new FittedLabel : new QLabel;
      l->setTextFormat(Qt::PlainText);
      l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      lay->addWidget(l, lay->count() == 0 ? 1 : 0);
    }
    // Labels beyond the field count are hidden, not deleted, and are reused when more fields come
    // back.
    for (int i = 0; i < lay->count(); ++i) {
      auto* l = qobject_cast<QLabel*>(lay->itemAt(i)->widget());
      if (!l) continue;
      bool used = i < static_cast<int>(fields.size());
      const QString field = used ? QString::fromUtf8(fields[static_cast<size_t>(i)].c_str()) : QString();
      if (i == 0) static_cast<FittedLabel*>(l)->SetWhole(field);
      else if (l->text() != field) l->setText(field);
      l->setVisible(used);
    }
  }
  std::string GetText(WINDOW) override { return text; }
};

// Null unless bar is a live window of type WC_STATUSBAR whose control is a StatusBar.
StatusBar* Status(WINDOW bar) {
  XvtWindow* w = XvtWin(bar);
  return w && w->type == WC_STATUSBAR ? dynamic_cast<StatusBar*>(w->control.get()) : nullptr;
}

}  // namespace

// Builds the bar's row of labels empty; the first statbar_set_title creates them. Null when parent
// is unknown or the control cannot be made.
WINDOW statbar_create(WINDOW parent, int32_t cid) {
  XvtWindow* w = XvtWin(parent);
  if (!w) return nullptr;
  auto* box = new QWidget;
  auto* lay = new QHBoxLayout(box);
  lay->setContentsMargins(2, 1, 2, 1);
  lay->setSpacing(4);
  box->setFixedHeight(22);
  auto ctl = std::make_unique<StatusBar>();
  ctl->box = box;
  RCT r{0, 0, 22, 100};
  XvtWindow* c = XvtCtlNew(w, WC_STATUSBAR, cid, box, std::move(ctl), &r);
  if (!c) return nullptr;
  XvtWinSetStatusBar(w, box);
  return c;
}

void statbar_set_title(WINDOW bar, const char* text) {
  if (StatusBar* s = Status(bar)) s->SetText(bar, text);
}

// The field as set, before any shortening; statbar_get_field_shown gives the label's text, which
// for field 0 may be shortened in the middle.
std::string statbar_get_field(WINDOW bar, int index) {
  StatusBar* s = Status(bar);
  if (!s || index < 0 || index >= static_cast<int>(s->fields.size())) return {};
  return s->fields[static_cast<size_t>(index)];
}

int statbar_field_count(WINDOW bar) {
  StatusBar* s = Status(bar);
  return s ? static_cast<int>(s->fields.size()) : 0;
}

namespace {

// Layout item i is field i's label, since labels are only ever appended in field order.
QLabel* FieldLabel(WINDOW bar, int index) {
  StatusBar* s = Status(bar);
  if (!s || !s->box || index < 0 || index >= static_cast<int>(s->fields.size())) return nullptr;
  QLayoutItem* item = s->box->layout()->itemAt(index);
  return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

}  // namespace

std::string statbar_get_field_shown(WINDOW bar, int index) {
  QLabel* l = FieldLabel(bar, index);
  return l ? l->text().toStdString() : std::string();
}

// The RCT is top, left, bottom, right in the bar's own coordinates; an empty RCT when there is no
// such field.
RCT statbar_get_field_rect(WINDOW bar, int index) {
  QLabel* l = FieldLabel(bar, index);
  if (!l) return RCT{};
  // Places the fields also while the window is not shown.
  if (QLayout* lay = l->parentWidget()->layout()) lay->activate();
  const QRect g = l->geometry();
  return RCT{g.top(), g.left(), g.top() + g.height(), g.left() + g.width()};
}

// ---------------------------------------------------------------------------
// Toolbar

namespace {

// One entry per added control, separators included; ctl is a copy whose picture and help pointers
// are cleared, their strings being kept in picture and help.
struct Tool {
  TOOLBAR_CTL ctl;
  std::string picture;
  std::string help;
  bool pressed = false;
  QPointer<QWidget> widget;
  WINDOW list = nullptr;    // the embedded list's control window
  WINDOW window = nullptr;  // a button's own control window
};

// self is the bar's own control window; tools keep the order in which they were added.
struct ToolBar : XvtControl {
  QPointer<QWidget> box;
  WINDOW self = nullptr;
  std::vector<Tool> tools;
};

ToolBar* Bar(WINDOW bar) {
  XvtWindow* w = XvtWin(bar);
  return w && w->type == WC_TOOLBAR ? dynamic_cast<ToolBar*>(w->control.get()) : nullptr;
}

// Separators are never found; with duplicate ids the first added tool wins.
Tool* FindTool(ToolBar* tb, int32_t id) {
  if (!tb) return nullptr;
  for (Tool& t : tb->tools)
    if (t.ctl.id == id && t.ctl.kind != TB_SEPARATOR) return &t;
  return nullptr;
}

// Without a picture the button shows its id as text. The checked state always follows pressed, the
// program's record.
void ShowPicture(Tool& t) {
  auto* b = qobject_cast<QToolButton*>(t.widget.data());
  if (!b) return;
  QImage img = DlgPicture(t.picture);
  if (img.isNull()) {
    b->setIcon(QIcon());
    b->setText(QString::number(t.ctl.id));
  } else {
    b->setIcon(QIcon(QPixmap::fromImage(img)));
    b->setIconSize(img.size());
  }
  DlgQuietScope quiet;
  b->setChecked(t.pressed);
}

// Keeps the bar as wide as its buttons need, at least as wide as its window:
// what does not fit runs off the window's right edge.
void FitToolBar(ToolBar* tb) {
  QWidget* box = tb->box;
  if (!box || !box->parentWidget()) return;
  // Example: a parent 300 wide and buttons needing 420 give a box 420 wide.
  const int width = std::max(box->parentWidget()->width(), box->minimumSizeHint().width());
  if (width != box->width()) box->resize(width, box->height());
}

// The pointer over a tool reaches the event hook as mouse moves of the tool's
// own window, so that the program's hint manager follows it there as over
// any other window; leaving the tool is a move over the bar.
class ToolPointer : public QObject {
 public:
  // tool is the window whose events the tool's pointer becomes; bar gets the move when the pointer
  // leaves.
  ToolPointer(WINDOW tool, WINDOW bar, QObject* parent) : QObject(parent), tool_(tool), bar_(bar) {}

 protected:
  // Always returns false, so Qt still handles every event after it is reported.
  bool eventFilter(QObject* obj, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w) return false;
    switch (e->type()) {
      case QEvent::Enter:
        Send(tool_, E_MOUSE_MOVE, static_cast<QEnterEvent*>(e)->position().toPoint());
        break;
      case QEvent::MouseMove:
        Send(tool_, E_MOUSE_MOVE, static_cast<QMouseEvent*>(e)->position().toPoint());
        break;
      case QEvent::MouseButtonPress:
        Send(tool_, E_MOUSE_DOWN, static_cast<QMouseEvent*>(e)->position().toPoint());
        break;
      case QEvent::Leave:
        // The cursor is mapped into the bar's widget so the move reads as one over the bar.
        if (XvtWindow* b = XvtWin(bar_); b && b->widget)
          Send(bar_, E_MOUSE_MOVE, b->widget->mapFromGlobal(QCursor::pos()));
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // Positions are in the tool widget's coordinates, narrowed to short; PNT takes v before h. No
  // button or modifier is reported.
  static void Send(WINDOW win, EVENT_TYPE type, QPoint p) {
    XvtWindow* x = XvtWin(win);
    if (!x) return;
    EVENT ev;
    ev.type = type;
    ev.v.mouse.where = PNT{static_cast<short>(p.y()), static_cast<short>(p.x())};
    ev.v.mouse.button = 0;
    ev.v.mouse.shift = false;
    ev.v.mouse.control = false;
    ev.v.mouse.dbl = false;
    XvtDispatch(x, &ev);
  }
  WINDOW tool_;
  WINDOW bar_;
};

// Sends E_USER to the bar's parent window: id is the toolbar's own control id and ptr the tool's
// data, so a handler tells the tools apart by data.
void SendTool(WINDOW bar, int32_t id) {
  ToolBar* tb = Bar(bar);
  Tool* t = FindTool(tb, id);
  XvtWindow* w = XvtWin(bar);
  if (!t || !w) return;
  XvtWindow* parent = XvtWin(w->parent);
  if (!parent) return;
  EVENT ev;
  ev.type = E_USER;
  ev.v.user.id = w->ctlId;
  ev.v.user.ptr = t->ctl.data;
  XvtDispatch(parent, &ev);
}

}  // namespace

// The trailing stretch packs tools to the left; new tools are inserted before it. Height defaults
// to 30.
WINDOW toolbar_create(WINDOW parent, int32_t cid, int32_t height) {
  XvtWindow* w = XvtWin(parent);
  if (!w) return nullptr;
  auto* box = new QWidget;
  auto* lay = new QHBoxLayout(box);
  lay->setContentsMargins(2, 1, 2, 1);
  lay->setSpacing(1);
  lay->addStretch(1);
  box->setFixedHeight(height > 0 ? height : 30);
  auto ctl = std::make_unique<ToolBar>();
  ToolBar* tb = ctl.get();
  tb->box = box;
  RCT r{0, 0, box->height(), 100};
  XvtWindow* c = XvtCtlNew(w, WC_TOOLBAR, cid, box, std::move(ctl), &r);
  if (!c) return nullptr;
  tb->self = c;
  XvtWinSetToolBar(w, box);
  return c;
}

WINDOW toolbar_add_control(WINDOW bar, const TOOLBAR_CTL& ctl) {
  ToolBar* tb = Bar(bar);
  if (!tb || !tb->box) return nullptr;
  auto* lay = static_cast<QHBoxLayout*>(tb->box->layout());
  Tool t;
  t.ctl = ctl;
  t.picture = ctl.picture ? ctl.picture : "";
  t.help = ctl.help ? ctl.help : "";
  // Cleared because the strings now live in t; the caller's pointers need not outlive this call.
  t.ctl.picture = nullptr;
  t.ctl.help = nullptr;
  WINDOW result = bar;
  // The stretch is always the last item, so at is its position.
  const int at = lay->count() - 1;  // before the closing stretch
  switch (ctl.kind) {
    case TB_SEPARATOR: {
      auto* gap = new QWidget;
      gap->setFixedWidth(ctl.width > 0 ? ctl.width : 10);
      lay->insertWidget(at, gap);
      t.widget = gap;
      break;
    }
    case TB_LISTBUTTON: {
      auto* combo = new QComboBox;
      combo->setMaxVisibleItems(30);
      if (ctl.width > 0) combo->setFixedWidth(ctl.width);
      auto dc = std::make_unique<DlgControl>();
      dc->kind = XCTL_LISTBUTTON;
      dc->widget = combo;
      // The list's control window belongs to the bar's parent window, under the tool's id, and is
      // what this call returns.
      XvtWindow* owner = XvtWin(XvtWin(bar)->parent);
      RCT r{0, 0, 24, ctl.width > 0 ? ctl.width : 120};
      XvtWindow* lc = XvtCtlNew(owner, WC_LISTBUTTON, ctl.id, combo, std::move(dc), &r);
      if (!lc) return nullptr;
      lay->insertWidget(at, combo);
      t.widget = combo;
      t.list = lc;
      result = lc;
      combo->installEventFilter(new ToolPointer(lc, bar, combo));
      int32_t id = ctl.id;
      // A chosen entry is reported as the tool's E_USER, not as the list's own control event.
      QObject::connect(combo, &QComboBox::activated, combo, [bar, id](int) {
        if (!gDlgQuiet) SendTool(bar, id);
      });
      break;
    }
    default: {
      // Buttons and toggles; only TB_TOGGLE can show a checked state.
      auto* b = new QToolButton;
      b->setAutoRaise(true);
      b->setCheckable(ctl.kind == TB_TOGGLE);
      b->setFixedWidth(ctl.width > 0 ? ctl.width : 24);
      b->setMouseTracking(true);
      // Hints come from the program (its hint manager), not from Qt.
      auto dc = std::make_unique<DlgControl>();
      dc->kind = XCTL_BUTTON;
      dc->widget = b;
      // In the bar first: a button without a parent would show as a window.
      lay->insertWidget(at, b);
      // The button's control window is a child of the bar; if it cannot be made, the tool stays
      // and the bar itself is returned.
      XvtWindow* bw = XvtCtlNew(XvtWin(bar), WC_PUSHBUTTON, ctl.id, b, std::move(dc), nullptr);
      t.widget = b;
      t.window = bw;
      if (bw) {
        result = bw;
        b->installEventFilter(new ToolPointer(bw, bar, b));
      }
      int32_t id = ctl.id;
      QObject::connect(b, &QToolButton::clicked, b, [bar, id](bool) {
        if (gDlgQuiet) return;
        // The program decides the pressed state; undo Qt's own toggle.
        if (Tool* tl = FindTool(Bar(bar), id)) ShowPicture(*tl);
        SendTool(bar, id);
      });
      break;
    }
  }
  tb->tools.push_back(std::move(t));
  // The widget pointer travelled with the move, so the picture and pressed state are applied to
  // the stored entry.
  ShowPicture(tb->tools.back());
  FitToolBar(tb);
  return result;
}

// Tools with a control window are destroyed through it, others by deleteLater; hiding makes each
// disappear at once. Tools whose window has already gone are hidden only.
void toolbar_del_controls(WINDOW bar) {
  ToolBar* tb = Bar(bar);
  if (!tb) return;
  for (Tool& t : tb->tools) {
    if (t.list && XvtWin(t.list)) xvt_vobj_destroy(t.list);
    else if (t.window && XvtWin(t.window)) xvt_vobj_destroy(t.window);
    else if (t.widget) t.widget->deleteLater();
    if (t.widget) t.widget->hide();
  }
  tb->tools.clear();
}

// Width the given controls would take, without building them: margins, each width or its default,
// and one spacing between neighbours. Example: margins 2 + 2, a button, a separator and a 150-wide
// list give 4 + 24 + 11 + 151 = 190.
int toolbar_width_for(WINDOW bar, const TOOLBAR_CTL* ctls, int count) {
  ToolBar* tb = Bar(bar);
  QMargins margins(2, 1, 2, 1);
  int spacing = 1;
  if (tb && tb->box && tb->box->layout()) {
    margins = tb->box->layout()->contentsMargins();
    spacing = tb->box->layout()->spacing();
  }
  int width = margins.left() + margins.right();
  for (int k = 0; ctls && k < count; ++k) {
    const TOOLBAR_CTL& c = ctls[k];
    const int fallback = c.kind == TB_SEPARATOR ? 10 : (c.kind == TB_LISTBUTTON ? 120 : 24);
    width += (c.width > 0 ? c.width : fallback) + (k > 0 ? spacing : 0);
  }
  return width;
}

int toolbar_count(WINDOW bar) {
  ToolBar* tb = Bar(bar);
  return tb ? static_cast<int>(tb->tools.size()) : 0;
}

void toolbar_set_pressed(WINDOW bar, int32_t id, bool pressed) {
  if (Tool* t = FindTool(Bar(bar), id)) {
    t->pressed = pressed;
    ShowPicture(*t);
  }
}

bool toolbar_is_pressed(WINDOW bar, int32_t id) {
  Tool* t = FindTool(Bar(bar), id);
  return t && t->pressed;
}

void toolbar_set_picture(WINDOW bar, int32_t id, const char* picture) {
  if (Tool* t = FindTool(Bar(bar), id)) {
    t->picture = picture ? picture : "";
    ShowPicture(*t);
  }
}

std::string toolbar_get_picture(WINDOW bar, int32_t id) {
  Tool* t = FindTool(Bar(bar), id);
  return t ? t->picture : std::string();
}

std::string toolbar_get_help(WINDOW bar, int32_t id) {
  Tool* t = FindTool(Bar(bar), id);
  return t ? t->help : std::string();
}

// In the bar's coordinates, top, left, bottom, right; empty for an unknown id or a separator.
RCT toolbar_get_rect(WINDOW bar, int32_t id) {
  ToolBar* tb = Bar(bar);
  Tool* t = FindTool(tb, id);
  if (!t || !t->widget) return RCT{};
  // Places the buttons also while the window is not shown.
  if (tb->box && tb->box->layout()) tb->box->layout()->activate();
  QRect g = t->widget->geometry();
  return RCT{g.top(), g.left(), g.top() + g.height(), g.left() + g.width()};
}

// A list button's window for list tools, else the button's window, which is null if it could not
// be made.
WINDOW toolbar_get_window(WINDOW bar, int32_t id) {
  Tool* t = FindTool(Bar(bar), id);
  if (!t) return nullptr;
  return t->list ? t->list : t->window;
}

// where is in the tool's coordinates. Enter and then a mouse move go through Qt, so ToolPointer
// turns them into E_MOUSE_MOVE as for a real pointer; the widget is checked again because a
// handler of the first event may have destroyed it.
bool xvt_test_hover_tool(WINDOW toolbar, int32_t id, PNT where) {
  Tool* t = FindTool(Bar(toolbar), id);
  if (!t || !t->widget) return false;
  const QPointF local(where.h, where.v);
  const QPointF global = t->widget->mapToGlobal(local);
  QEnterEvent enter(local, local, global);
  QApplication::sendEvent(t->widget, &enter);
  QMouseEvent move(QEvent::MouseMove, local, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  if (t->widget) QApplication::sendEvent(t->widget, &move);
  return true;
}

std::string xvt_test_tool_tooltip(WINDOW toolbar, int32_t id) {
  Tool* t = FindTool(Bar(toolbar), id);
  return t && t->widget ? t->widget->toolTip().toStdString() : std::string();
}

// A disabled tool is refused. For a list button the entry is selected first and the handler then
// receives E_USER; pressed does not change.
bool xvt_test_press_tool(WINDOW toolbar, int32_t id, int32_t index) {
  Tool* t = FindTool(Bar(toolbar), id);
  if (!t || (t->widget && !t->widget->isEnabled())) return false;
  if (t->ctl.kind == TB_LISTBUTTON) {
    if (index < 0 || index >= xvt_list_count_all(t->list)) return false;
    xvt_list_set_sel(t->list, index, true);
  }
  SendTool(toolbar, id);
  return true;
}
