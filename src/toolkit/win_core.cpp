// Application object, event loop, windows and their events.
#include "toolkit/win_core.h"
#include "toolkit/dlg_impl.h"
#include "toolkit/window_owner.h"
#include "toolkit/window_state.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QWindowStateChangeEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <tuple>
#include <unordered_map>

#include "toolkit/xvt_test.h"

namespace {

// The one state of the application layer. Every live window record is owned by windows, so a
// handle is valid only while its address is a key there.
struct AppState {
  QApplication* app = nullptr;
  // Only an application made by NewApplication is deleted at the end of xvt_app_create.
  bool ownApp = false;
  XvtWindow* task = nullptr;
  XvtWindow* screen = nullptr;
  // Serial numbers tell a new record at a reused address from an old one.
  std::unordered_map<XvtWindow*, std::unique_ptr<XvtWindow>> windows;
  XvtWindow* lastFound = nullptr;  // the window XvtWin found last; cleared when it goes
  // Records destroyed but not yet freed. Code still holding one reads its zero magic, and
  // FlushGraveyard frees them from the event loop.
  std::vector<std::unique_ptr<XvtWindow>> graveyard;
  // At most one flush is queued at a time.
  bool flushPosted = false;
  bool releasePending = false;  // free heap memory goes back after the flush
  // Set only while xvt_app_create's loop runs, so xvt_app_destroy can end it.
  QEventLoop* mainLoop = nullptr;
  bool destroyed = false;
  // Values of xvt_vobj_set_attr, one set for the whole application rather than per window.
  std::map<int32_t, intptr_t> attrs;
  int testMode = -1;  // -1: decided by the platform
  WINDOW focus = nullptr;
  int beeps = 0;
  QSocketNotifier* sigNotifier = nullptr;
  int modalDepth = 0;       // boxes, pickers and modal windows running now
  bool quitPending = false; // a quit signal came; E_QUIT waits for the modals to end
  // Guarded pointers, so a box deleted elsewhere reads as null and is skipped.
  std::vector<QPointer<QWidget>> modalWidgets;
  // Inside a repaint-only step of a wait: events for the program other than
  // drawing are held and delivered in their order once the wait is over.
  int paintOnly = 0;
  // Each held event keeps its window's serial from the moment it was held, so it never reaches
  // another window at the same address.
  std::vector<std::tuple<XvtWindow*, uint64_t, EVENT>> held;
  bool heldPosted = false;
  // Top-level windows brought up so far, and the one brought up last: a
  // focus given back later must not cover a window asked for meanwhile.
  uint64_t broughtUp = 0;
  // Read by xvt_test_front_window; cleared when that window is hidden or destroyed.
  XvtWindow* front = nullptr;
};

AppState& App() {
  static AppState* state = new AppState();  // lives to the end of the process
  return *state;
}

// A self-pipe: the signal handler writes one byte, and a socket notifier in the event loop reads
// it, so the quit itself runs outside the signal handler. -1 means not open.
int g_sigPipe[2] = {-1, -1};
// The signals that end the program in order: a kill, the terminal it was
// started from closing, Ctrl+C and Ctrl+\ in that terminal.
constexpr int kQuitSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
// The dispositions found before StartQuitSignals, indexed like kQuitSignals and restored by
// StopQuitSignals.
struct sigaction g_oldQuit[std::size(kQuitSignals)];
// Event loops that run or are about to (the application's from its start).
// Without one a quit request would never be read: the signal then ends the
// process as it would have by default.
volatile sig_atomic_t g_loopsRunning = 0;



// Does only what a signal handler may: a write to the pipe and the restore of errno. With no loop
// running it restores the default action and raises the signal again, so the process ends as if
// there were no handler.
extern "C" void OnQuitSignal(int sig) {
  if (g_loopsRunning == 0) {
    signal(sig, SIG_DFL);
    raise(sig);
    return;
  }
  // The write may change errno, and the interrupted code may be about to read it.
  const int saved = errno;
  const char c = 1;
  if (g_sigPipe[1] >= 0) {
    // The pipe is non-blocking, so a full pipe drops the byte instead of hanging the handler; a
    // byte already waiting brings the quit anyway.
    ssize_t r = write(g_sigPipe[1], &c, 1);
    (void)r;
  }
  errno = saved;
}

// The arguments for an application made without the program's own. QApplication keeps a reference
// to argc, so these must outlive it.
int g_argc = 1;
char g_arg0[] = "vorlanix";
char* g_argv[] = {g_arg0, nullptr};

// Windows destroyed inside a handler that a wait interrupted may still be on
// its stack: they go only after the wait.
void FlushGraveyard() {
  AppState& a = App();
  // The retry uses a timer, which the paint-only step does not run, so the records are freed only
  // after the wait.
  if (a.paintOnly > 0) {
    QTimer::singleShot(1, qApp, [] { FlushGraveyard(); });
    return;
  }
  a.flushPosted = false;
  a.graveyard.clear();
  if (a.releasePending) {
    a.releasePending = false;
    // Every window draws its icons anew under new keys of the pixmap cache,
    // which would keep them all up to its limit.
    QPixmapCache::clear();
    // glibc's malloc_trim hands free heap memory back to the system.
    malloc_trim(0);
  }
}

void PostFlush() {
  AppState& a = App();
  // Nothing to do, a flush already queued, or no application to run one: no post.
  if (a.flushPosted || (a.graveyard.empty() && !a.releasePending) || !QCoreApplication::instance()) return;
  a.flushPosted = true;
  // A zero timer, so the flush runs only once the current handler chain has returned to the loop.
  QTimer::singleShot(0, qApp, [] { FlushGraveyard(); });
}

void DeliverHeld() {
  AppState& a = App();
  // The flag is cleared and the list emptied before delivery, so events held during it go to a
  // fresh list with a delivery of their own. Events for windows gone or replaced are dropped by
  // XvtWinSame.
  a.heldPosted = false;
  std::vector<std::tuple<XvtWindow*, uint64_t, EVENT>> events;
  events.swap(a.held);
  for (auto& [w, serial, ev] : events)
    if (XvtWinSame(w, serial)) XvtDispatch(w, &ev);
}

// A timer, so that it cannot run before the wait ends (waits run no timers).
void Hold(XvtWindow* w, const EVENT& ev) {
  AppState& a = App();
  a.held.emplace_back(w, w->serial, ev);
  if (a.heldPosted) return;
  a.heldPosted = true;
  // One delivery serves every event held before it runs.
  QTimer::singleShot(1, qApp, [] { DeliverHeld(); });
}

// The types XvtWinNew makes. The task and screen come from MakeTaskWindow, pixmaps from
// XvtWinNewDrawable and controls from XvtCtlNew.
bool IsTopType(WIN_TYPE t) {
  return t == W_DOC || t == W_PLAIN || t == W_DBL || t == W_NO_BORDER || t == W_MODAL ||
         t == W_MODELESS;
}

int ScrollExtent(QWidget* w) { return w->style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

// A bar of fixed height (minimum equal to maximum) keeps it; others take their size hint. No bar
// takes no space.
int BarHeight(QWidget* bar) {
  if (!bar) return 0;
  if (bar->minimumHeight() > 0 && bar->minimumHeight() == bar->maximumHeight())
    return bar->minimumHeight();
  return bar->sizeHint().height();
}

// The range stays 0 to 0 until the program sets one. The bar is the context of both connections,
// so they end with it, and the XvtWin checks cover a window destroyed while its bar still waits
// for deletion.
void SetupScrollBar(XvtWindow* w, QScrollBar* bar, int which) {
  bar->setRange(0, 0);
  QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [w, bar, which](int action) {
    if (!XvtWin(w)) return;
    EVENT ev;
    ev.type = which == HSCROLL ? E_HSCROLL : E_VSCROLL;
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub: ev.v.scroll.what = SC_LINE_UP; break;
      case QAbstractSlider::SliderSingleStepAdd: ev.v.scroll.what = SC_LINE_DOWN; break;
      case QAbstractSlider::SliderPageStepSub: ev.v.scroll.what = SC_PAGE_UP; break;
      case QAbstractSlider::SliderPageStepAdd: ev.v.scroll.what = SC_PAGE_DOWN; break;
      case QAbstractSlider::SliderMove: ev.v.scroll.what = SC_THUMBTRACK; break;
      // Other actions, such as jumps to either end, are not reported.
      default: return;
    }
    // Read before the reset below, so the event carries where the user moved the thumb.
    ev.v.scroll.pos = bar->sliderPosition();
    // The window decides where the bar goes (xvt_sbar_set_pos); keep it put
    // until then, except while the thumb is dragged.
    if (action != QAbstractSlider::SliderMove) bar->setSliderPosition(w->sbPos[which]);
    XvtDispatch(w, &ev);
  });
  QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [w, bar, which] {
    if (!XvtWin(w)) return;
    EVENT ev;
    ev.type = which == HSCROLL ? E_HSCROLL : E_VSCROLL;
    // Releasing the thumb reports its final place as SC_THUMB, after the SC_THUMBTRACK events of
    // the drag.
    ev.v.scroll.what = SC_THUMB;
    ev.v.scroll.pos = bar->sliderPosition();
    XvtDispatch(w, &ev);
  });
}

// Qt's maximum is the last top position: the window's maximum minus the visible proportion, never
// below the minimum. With min 0, max 1000 and proportion 200, the bar ranges from 0 to 800 with a
// page of 200. Signals are blocked, so these settings send no scroll events.
void ApplyBarRange(XvtWindow* w, int which) {
  QScrollBar* bar = which == HSCROLL ? w->hbar.data() : w->vbar.data();
  if (!bar) return;
  const int32_t top = std::max(w->sbMin[which], w->sbMax[which] - w->sbProp[which]);
  const QSignalBlocker block(bar);
  bar->setRange(w->sbMin[which], top);
  bar->setPageStep(std::max<int32_t>(1, w->sbProp[which]));
  bar->setSingleStep(20);
  bar->setValue(w->sbPos[which]);
}

// Several shapes share the cross, and any unknown cursor is the arrow.
Qt::CursorShape CursorShape(CURSOR c) {
  switch (c) {
    case CURSOR_IBEAM: return Qt::IBeamCursor;
    case CURSOR_CROSS: return Qt::CrossCursor;
    case CURSOR_PLUS: return Qt::CrossCursor;
    case CURSOR_WAIT: return Qt::WaitCursor;
    case CURSOR_HAND: return Qt::PointingHandCursor;
    case CURSOR_PLACE: return Qt::CrossCursor;
    default: return Qt::ArrowCursor;
  }
}

// Serials only grow and are never reused within the process; that is what XvtWinSame compares.
XvtWindow* Register(std::unique_ptr<XvtWindow> rec) {
  XvtWindow* w = rec.get();
  static uint64_t serials = 0;
  w->serial = ++serials;
  App().windows.emplace(w, std::move(rec));
  return w;
}

// Without a canvas the stored size is kept.
void FillClient(XvtWindow* w) {
  w->clientW = w->canvas ? w->canvas->width() : w->clientW;
  w->clientH = w->canvas ? w->canvas->height() : w->clientH;
}

// Left is 0, right 1 and middle 2. With several buttons down, left wins, then right; none gives 0.
int16_t MouseButton(Qt::MouseButtons b) {
  if (b & Qt::LeftButton) return 0;
  if (b & Qt::RightButton) return 1;
  if (b & Qt::MiddleButton) return 2;
  return 0;
}

// The position is in the canvas's coordinates, the window's client area.
void SendMouse(XvtWindow* w, EVENT_TYPE type, QMouseEvent* e, Qt::MouseButtons buttons) {
  EVENT ev;
  ev.type = type;
  const QPoint p = e->position().toPoint();
  ev.v.mouse.where.h = p.x();
  ev.v.mouse.where.v = p.y();
  ev.v.mouse.button = MouseButton(buttons);
  ev.v.mouse.shift = (e->modifiers() & Qt::ShiftModifier) != 0;
  ev.v.mouse.control = (e->modifiers() & Qt::ControlModifier) != 0;
  ev.v.mouse.alt = (e->modifiers() & Qt::AltModifier) != 0;
  ev.v.mouse.dbl = type == E_MOUSE_DBL;
  XvtDispatch(w, &ev);
}

// Waits while any box or modal window runs. The flag is cleared first, so one request sends one
// E_QUIT, and none is sent once the application is destroyed or without a task window.
void DeliverQuit() {
  AppState& a = App();
  if (!a.quitPending || a.modalDepth > 0) return;
  a.quitPending = false;
  if (a.task && !a.destroyed) {
    EVENT ev;
    ev.type = E_QUIT;
    XvtDispatch(a.task, &ev);
  }
}

// Closes every box and modal window as Cancel; the quit follows when the
// outermost of them has returned, so no caller goes on after the quit.
void RequestQuit() {
  AppState& a = App();
  a.quitPending = true;
  // Iterates over a copy, because closing a box can run code that changes the list.
  for (const QPointer<QWidget>& box : std::vector<QPointer<QWidget>>(a.modalWidgets)) {
    if (!box) continue;
    if (auto* dlg = qobject_cast<QDialog*>(box.data()))
      dlg->reject();
    else
      box->close();
  }
  // Collected first, because E_CLOSE handlers may create or destroy windows and so change the map.
  std::vector<XvtWindow*> modals;
  for (auto& [p, rec] : a.windows)
    if (p->modalRunning && p->modalLoop) modals.push_back(p);
  for (XvtWindow* w : modals) {
    if (!XvtWin(w)) continue;
    EVENT ev;
    ev.type = E_CLOSE;
    XvtDispatch(w, &ev);
    // A modal window whose handler did not close it on E_CLOSE is destroyed, which quits its loop.
    if (XvtWin(w) && w->modalLoop) xvt_vobj_destroy(w);
  }
  // With boxes or modal loops still on the stack this waits; the last XvtModalScope to end posts
  // the quit.
  DeliverQuit();
}

// Runs once; an open pipe means it has already run. O_NONBLOCK keeps both the handler's write and
// the drain below from blocking. O_CLOEXEC keeps the pipe out of spawned programs, and SA_RESTART
// resumes system calls the signal interrupts.
void StartQuitSignals() {
  if (g_sigPipe[0] >= 0) return;
  if (pipe2(g_sigPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnQuitSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (size_t k = 0; k < std::size(kQuitSignals); ++k) {
    sigaction(kQuitSignals[k], nullptr, &g_oldQuit[k]);
    // Started with nohup, or in the background of a shell without job
    // control: the terminal's signals were meant to pass it by.
    if (kQuitSignals[k] != SIGTERM && g_oldQuit[k].sa_handler == SIG_IGN) continue;
    sigaction(kQuitSignals[k], &sa, nullptr);
  }
  App().sigNotifier = new QSocketNotifier(g_sigPipe[0], QSocketNotifier::Read);
  QObject::connect(App().sigNotifier, &QSocketNotifier::activated, [] {
    char buf[64];
    // Every waiting byte is read, so a burst of signals makes one request.
    while (read(g_sigPipe[0], buf, sizeof buf) > 0) {
    }
    RequestQuit();
  });
}

// The old handlers come back before the pipe closes, so a late signal never writes to a closed
// descriptor.
void StopQuitSignals() {
  if (g_sigPipe[0] < 0) return;
  for (size_t k = 0; k < std::size(kQuitSignals); ++k) sigaction(kQuitSignals[k], &g_oldQuit[k], nullptr);
  delete App().sigNotifier;
  App().sigNotifier = nullptr;
  close(g_sigPipe[0]);
  close(g_sigPipe[1]);
  g_sigPipe[0] = g_sigPipe[1] = -1;
}

// The screen record is made once, sized as the primary screen, or left at its default size without
// one. The task window is a record only, with no frame, sized like the screen; each call makes a
// new one.
void MakeTaskWindow(EVENT_HANDLER eh, const char* title) {
  AppState& a = App();
  if (!a.screen) {
    auto s = std::make_unique<XvtWindow>();
    s->type = W_SCREEN;
    if (QScreen* scr = QGuiApplication::primaryScreen()) {
      s->clientW = scr->geometry().width();
      s->clientH = scr->geometry().height();
    }
    a.screen = Register(std::move(s));
  }
  auto t = std::make_unique<XvtWindow>();
  t->type = W_TASK;
  t->handler = eh;
  t->title = title ? title : "";
  t->clientW = a.screen->clientW;
  t->clientH = a.screen->clientH;
  a.task = Register(std::move(t));
}

// Top-level means no parent, or the task or screen as parent. They are collected first because
// destroying changes the map. The task goes last, so its handler hears E_DESTROY after every other
// window.
void DestroyAll() {
  AppState& a = App();
  // Children go with their parents; destroy the top-level ones in order.
  std::vector<XvtWindow*> tops;
  for (auto& [p, rec] : a.windows) {
    if (p != a.task && p != a.screen && (!p->parent || p->parent == a.task || p->parent == a.screen))
      tops.push_back(p);
  }
  for (XvtWindow* w : tops) xvt_vobj_destroy(w);
  if (a.task) xvt_vobj_destroy(a.task);
}

// The QApplication, with the Qt settings the toolkit relies on. Those are
// process-wide, so they are made once here rather than at each use.
void NewApplication(int& argc, char** argv) {
  // argc is passed by reference because QApplication keeps it.
  App().app = new QApplication(argc, argv);
  App().ownApp = true;
  // Qt's picture decoders refuse a buffer past the limit a picture's header
  // is checked against before decoding.
  QImageReader::setAllocationLimit(static_cast<int>(XVT_IMAGE_READ_MAX_BYTES >> 20));
  // Dialogs are cleared to light grey (192); the style's disabled text (190)
  // would vanish on it, so a disabled label is drawn in a darker grey.
  QPalette palette = QApplication::palette();
  // Only the disabled colours of the three text roles change; the rest of the palette is the
  // style's.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, QColor(112, 112, 112));
  QApplication::setPalette(palette);
}

}  // namespace

// ---------------------------------------------------------------------------

XvtModalScope::XvtModalScope(QWidget* shown) : before_(QApplication::activeWindow()) {
  // Counts as a running modal and as a running loop, so a quit signal meanwhile goes through the
  // pipe rather than ending the process. before_ is the window active before, to be given the
  // focus back.
  AppState& a = App();
  ++a.modalDepth;
  g_loopsRunning = g_loopsRunning + 1;
  if (shown) a.modalWidgets.emplace_back(shown);
}

XvtModalScope::~XvtModalScope() {
  AppState& a = App();
  --a.modalDepth;
  g_loopsRunning = g_loopsRunning - 1;
  // Boxes already deleted are pruned here.
  std::erase_if(a.modalWidgets, [](const QPointer<QWidget>& p) { return p.isNull(); });
  // Posted rather than called, so the code that ran this modal returns before E_QUIT is sent.
  if (a.quitPending && a.modalDepth == 0) QTimer::singleShot(0, qApp, [] { DeliverQuit(); });
  if (before_) XvtGiveBackFocus(before_);
}

// Deferred to the loop and tied to the count of windows brought up so far. If any window was
// brought up meanwhile, or a modal, quit or popup is active, it does nothing.
void XvtGiveBackFocus(QWidget* frame) {
  if (!frame) return;
  QTimer::singleShot(0, qApp, [f = QPointer<QWidget>(frame), broughtUp = App().broughtUp] {
    AppState& a = App();
    // A window the user asked for as the box or menu closed (File > New,
    // Internal View...) stays in front.
    if (!f || a.broughtUp != broughtUp || a.modalDepth > 0 || a.quitPending || QApplication::activePopupWidget())
      return;
    XvtWindow* w = nullptr;
    for (auto& [p, rec] : a.windows)
      if (p->frame == f && !p->destroying) w = p;
    if (!w || !w->canvas || !w->visible) return;
    // front follows even in test mode; activation happens only for a real frame on screen.
    a.front = w;
    if (XvtTestMode() || !f->isVisible()) return;
    if (QApplication::activeWindow() != f) f->activateWindow();
    QWidget* had = f->focusWidget();
    // The canvas takes the focus only when no usable control holds it, so a field the user was
    // typing in keeps it.
    if (!had || had == f || qobject_cast<QMenuBar*>(had) || !had->isVisible() || !had->isEnabled())
      w->canvas->setFocus(Qt::OtherFocusReason);
  });
}

bool XvtQuitPending() { return App().quitPending; }

XvtLoopScope::XvtLoopScope() { g_loopsRunning = g_loopsRunning + 1; }
XvtLoopScope::~XvtLoopScope() { g_loopsRunning = g_loopsRunning - 1; }

// The active window, if visible and neither being destroyed nor in the graveyard. An active window
// with no record, such as a plain Qt dialog, is used as it is. Null makes the box top-level.
QWidget* XvtBoxParent() {
  QWidget* active = QApplication::activeWindow();
  if (!active || !active->isVisible()) return nullptr;
  for (auto& [p, rec] : App().windows)
    if (p->frame == active) return p->destroying ? nullptr : active;
  // A frame no longer registered is in the graveyard.
  for (auto& rec : App().graveyard)
    if (rec->frame == active) return nullptr;
  return active;
}

// An explicit setting wins; otherwise the offscreen platform, named in the environment or running,
// means test mode.
bool XvtTestMode() {
  AppState& a = App();
  if (a.testMode >= 0) return a.testMode != 0;
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (qpa && std::strcmp(qpa, "offscreen") == 0) return true;
  return QGuiApplication::instance() && QGuiApplication::platformName() == "offscreen";
}

void xvt_test_set_enabled(bool on) { App().testMode = on ? 1 : 0; }
bool xvt_test_enabled() { return XvtTestMode(); }

// Makes the application with the fallback arguments and the same numeric locale and quit rule as
// xvt_app_create, but runs no loop.
void XvtTestEnsureApp() {
  if (QCoreApplication::instance()) return;
  NewApplication(g_argc, g_argv);
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setQuitOnLastWindowClosed(false);
}

// Ignored while a task window exists. It forces test mode unless the mode was set explicitly, and
// runs no loop: tests drive events themselves.
void xvt_test_start(EVENT_HANDLER task_handler) {
  AppState& a = App();
  if (a.task) return;
  if (a.testMode < 0) a.testMode = 1;
  XvtTestEnsureApp();
  MakeTaskWindow(task_handler, "");
  StartQuitSignals();
  // The application and its windows stay to the end of the process: Qt's own
  // globals may already be gone when exit handlers run, so nothing is torn
  // down then (all of it stays reachable). Once, though tests start again.
  static const bool stopAtExit = std::atexit([] { StopQuitSignals(); }) == 0;
  (void)stopAtExit;
  EVENT ev;
  ev.type = E_CREATE;
  XvtDispatch(a.task, &ev);
}

// Runs the program to its end and always returns 0. The program's own arguments are used when
// given, kept in statics that outlive the application.
int xvt_app_create(int argc, char** argv, uint32_t, EVENT_HANDLER eh, const XVT_CONFIG* config) {
  AppState& a = App();
  static int s_argc = 1;
  static char** s_argv = g_argv;
  if (argc > 0 && argv) {
    s_argc = argc;
    s_argv = argv;
  }
  if (!QCoreApplication::instance()) NewApplication(s_argc, s_argv);
  // Qt sets the user's locale; numbers in files are always written with '.'.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setQuitOnLastWindowClosed(false);
  if (config && config->appl_name) QCoreApplication::setApplicationName(config->appl_name);
  a.destroyed = false;
  a.quitPending = false;
  // The scope covers E_CREATE too, so a quit signal during start-up is queued rather than fatal.
  XvtLoopScope running;
  MakeTaskWindow(eh, config ? config->taskwin_title : "");
  StartQuitSignals();

  EVENT ev;
  ev.type = E_CREATE;
  XvtDispatch(a.task, &ev);
  // E_CREATE may already have called xvt_app_destroy; then no loop runs.
  if (!a.destroyed) {
    QEventLoop loop;
    a.mainLoop = &loop;
    loop.exec();
    a.mainLoop = nullptr;
  }
  // The loop can end without xvt_app_destroy; the windows are destroyed here then.
  if (!a.destroyed) {
    a.destroyed = true;
    DestroyAll();
  }
  StopQuitSignals();
  // Runs the deferred deletions of frames and widgets now, as no loop will run them later.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  a.graveyard.clear();
  a.task = nullptr;
  // Only with its own application are the records dropped; under a borrowed one the screen and the
  // windows stay.
  if (a.ownApp) {
    delete a.app;
    a.app = nullptr;
    a.ownApp = false;
    a.screen = nullptr;
    a.windows.clear();
    a.lastFound = nullptr;
  }
  return 0;
}

// Runs once. It destroys every window and then ends the main loop, after which xvt_app_create
// returns.
void xvt_app_destroy() {
  AppState& a = App();
  if (a.destroyed) return;
  a.destroyed = true;
  DestroyAll();
  if (a.mainLoop) a.mainLoop->quit();
}

void xvt_app_process_pending_events() {
  if (!QCoreApplication::instance()) return;
  // Posted events go first, then everything waiting, input included.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void xvt_app_process_paint_events() {
  if (!QCoreApplication::instance()) return;
  // The window system's events too (exposed areas, a closed dialog leaving
  // the screen), but no input and no timers; what would reach the program
  // besides drawing is held by XvtDispatch.
  AppState& a = App();
  // A counter, so a nested call leaves the outer step paint-only until it ends.
  ++a.paintOnly;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers |
                                  QEventLoop::X11ExcludeTimers);
  --a.paintOnly;
}

WINDOW xvt_app_task_window() { return App().task; }

namespace {
// The start of the process clock; xvt_test_reset sets it again.
std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();
bool g_clockFixed = false;
int32_t g_clockMs = 0;
int32_t g_clockStepMs = 0;
}  // namespace

// A fixed clock returns its value and then steps it: set to 1000 with step 10, it reads 1000,
// 1010, 1020. Otherwise milliseconds since the start, masked to 31 bits so the value stays
// non-negative; it wraps after about 24.8 days.
int32_t xvt_process_clock() {
  if (g_clockFixed) {
    const int32_t now = g_clockMs;
    g_clockMs += g_clockStepMs;
    return now;
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - g_start)
                      .count();
  return static_cast<int32_t>(ms & 0x7FFFFFFF);
}

void xvt_test_set_clock(int32_t ms) {
  g_clockFixed = true;
  g_clockMs = ms;
}
void xvt_test_advance_clock(int32_t ms) {
  // A clock not yet fixed is fixed at the current real time first, so an advance continues from
  // now.
  if (!g_clockFixed) xvt_test_set_clock(xvt_process_clock());
  g_clockMs += ms;
}
void xvt_test_set_clock_step(int32_t ms) { g_clockStepMs = ms; }
void xvt_test_release_clock() {
  // The step is cleared too, so a later fixed clock starts without one.
  g_clockFixed = false;
  g_clockStepMs = 0;
}

// Up to 8 rounds, because handlers may open new windows while theirs go; the screen stays.
// Deferred deletions run before the graveyard is freed, and the other modules reset last.
void xvt_test_reset() {
  AppState& a = App();
  // The windows go first, while their handlers still find their state; a
  // handler may open another as its window goes.
  for (int round = 0; round < 8; ++round) {
    std::vector<XvtWindow*> left;
    for (auto& [p, rec] : a.windows)
      if (p != a.screen) left.push_back(p);
    if (left.empty()) break;
    DestroyAll();
    for (XvtWindow* w : left) xvt_vobj_destroy(w);
  }
  if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  a.graveyard.clear();
  a.task = nullptr;
  a.lastFound = nullptr;
  a.destroyed = false;
  a.attrs.clear();
  a.testMode = -1;
  a.focus = nullptr;
  a.front = nullptr;
  a.broughtUp = 0;
  a.beeps = 0;
  a.quitPending = false;
  a.modalWidgets.clear();
  // A delivery still posted finds nothing; the next hold posts its own, in
  // case this one never runs (the application object gone).
  a.held.clear();
  a.heldPosted = false;
  g_start = std::chrono::steady_clock::now();
  xvt_test_release_clock();
  g_clockMs = 0;
  XvtServicesResetForTests();
  XvtDialogsResetForTests();
  XvtPickersResetForTests();
  XvtMenusResetForTests();
  XvtPrintResetForTests();
  XvtOpenDocumentResetForTests();
}

// ---------------------------------------------------------------------------
// Widgets

XvtFrame::XvtFrame(XvtWindow* w, QWidget* parent, Qt::WindowFlags f)
    : QWidget(parent, f), win(w) {}

void XvtFrame::closeEvent(QCloseEvent* e) {
  // Qt never closes the frame itself: the program decides on E_CLOSE, typically by destroying the
  // window.
  e->ignore();
  if (!XvtWin(win)) return;
  EVENT ev;
  ev.type = E_CLOSE;
  XvtDispatch(win, &ev);
}

namespace {

// The window manager's frame around a client area, as last seen around a
// shown window; a guess until one is.
QMargins g_frameMargins(8, 40, 8, 8);

// The margins are the frame geometry minus the window geometry, learned only on a shown framed
// window. Equal geometries, which mean the window manager has not framed it yet, negative margins
// and a top of 200 or more are refused.
bool LearnFrameMargins(QWidget* frame) {
  if (!frame->isWindow() || !frame->isVisible() || (frame->windowFlags() & Qt::FramelessWindowHint)) return false;
  const QRect inner = frame->geometry(), outer = frame->frameGeometry();
  const QMargins m(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                   outer.bottom() - inner.bottom());
  if (outer == inner || m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0 || m.top() >= 200)
    return false;
  g_frameMargins = m;
  return true;
}

}  // namespace

// Takes the screen holding the centre, else the primary. The rectangle is shrunk to the available
// area less the margins, then moved inside it. With an area of 1920x1040, margins 8, 40, 8, 8 and
// g at (1800,100) sized 400x300, left becomes min(1800, 1920-8-400) = 1512, and top stays 100.
QRect XvtFitOnScreen(const QRect& g, bool framed) {
  QScreen* screen = QGuiApplication::screenAt(g.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return g;
  const QRect area = screen->availableGeometry();
  const QMargins m = framed ? g_frameMargins : QMargins();
  const int width = std::max(1, std::min(g.width(), area.width() - m.left() - m.right()));
  const int height = std::max(1, std::min(g.height(), area.height() - m.top() - m.bottom()));
  const int left = std::max(area.left() + m.left(), std::min(g.left(), area.right() + 1 - m.right() - width));
  const int top = std::max(area.top() + m.top(), std::min(g.top(), area.bottom() + 1 - m.bottom() - height));
  return QRect(left, top, width, height);
}

// Moves the rectangle down just far enough that its title bar starts at the owner's client area,
// keeping its height. Owner frame top 100, canvas y 30 and margin top 40 give 170, so a top of 120
// moves down 50.
void xvt_vobj_place_below_bars(WINDOW owner, RCT* rct) {
  XvtWindow* o = XvtWin(owner);
  if (!rct || !o || !o->frame || !o->canvas || !o->frame->isWindow()) return;
  // The window's title bar starts where the owner's client area does.
  const int below = o->frame->geometry().top() + o->canvas->y() + g_frameMargins.top();
  if (rct->top >= below) return;
  const int down = below - rct->top;
  rct->top = static_cast<short>(rct->top + down);
  rct->bottom = static_cast<short>(rct->bottom + down);
}

// Fits the window once, as soon as the real margins are known; a maximized or full-screen window
// is left alone.
void XvtFrame::FitOnceFramed() {
  if (!fitWhenFramed || !LearnFrameMargins(this)) return;
  fitWhenFramed = false;
  if (isMaximized() || isFullScreen()) return;
  const QRect fitted = XvtFitOnScreen(geometry(), true);
  if (fitted != geometry()) setGeometry(fitted);
}

void XvtFrame::resizeEvent(QResizeEvent*) {
  FitOnceFramed();
  // FitOnceFramed may move the frame, and the relayout then sizes the canvas to it.
  if (XvtWin(win)) XvtWinRelayout(win);
}

void XvtFrame::moveEvent(QMoveEvent*) { FitOnceFramed(); }

void XvtFrame::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // Maximizing may report the new size before the new state: the window
  // hears of its size again once the state is known.
  if (e->type() != QEvent::WindowStateChange) return;
  const Qt::WindowStates sizes = Qt::WindowMaximized | Qt::WindowFullScreen;
  // Only changes in the maximized or full-screen bits count.
  if (((static_cast<QWindowStateChangeEvent*>(e)->oldState() ^ windowState()) & sizes) == 0) return;
  if (XvtWin(win) && win->created && win->canvas) {
    // -1 forces the E_SIZE even when the size has not changed.
    win->sizeSentW = win->sizeSentH = -1;
    QTimer::singleShot(0, qApp, [w = win] {
      if (XvtWin(w)) XvtWinClientResized(w);
    });
  }
}

// Mouse tracking reports moves with no button held. The canvas paints its whole area from an
// image, so Qt need not clear it first.
XvtCanvas::XvtCanvas(XvtWindow* w, QWidget* parent) : QWidget(parent), win(w) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// A pending update runs first, sending E_UPDATE to the program unless one is already running; then
// the back image is drawn, or composed with the overlay when the overlay is in use.
void XvtCanvas::paintEvent(QPaintEvent*) {
  if (!XvtWin(win)) return;
  if (win->dirty && !win->inUpdate) {
    XvtWinDoUpdate(win);
    if (!XvtWin(win)) return;
  }
  QPainter p(this);
  if (win->overlayUsed) {
    p.drawImage(0, 0, XvtComposeWindow(win));
  } else {
    XvtEndPainting(win);
    p.drawImage(0, 0, win->back.image);
  }
}

void XvtCanvas::mousePressEvent(QMouseEvent* e) {
  if (XvtWin(win)) SendMouse(win, E_MOUSE_DOWN, e, e->button());
}
void XvtCanvas::mouseReleaseEvent(QMouseEvent* e) {
  if (XvtWin(win)) SendMouse(win, E_MOUSE_UP, e, e->button());
}
void XvtCanvas::mouseMoveEvent(QMouseEvent* e) {
  if (XvtWin(win)) SendMouse(win, E_MOUSE_MOVE, e, e->buttons());
}
void XvtCanvas::mouseDoubleClickEvent(QMouseEvent* e) {
  if (XvtWin(win)) SendMouse(win, E_MOUSE_DBL, e, e->button());
}

void XvtCanvas::keyPressEvent(QKeyEvent* e) {
  if (!XvtWin(win)) return;
  const int32_t code = XvtMapKey(e->key(), static_cast<int>(e->modifiers()), e->text());
  // Keys with no code go on to Qt, which may pass them to the parent widget.
  if (code == 0) {
    QWidget::keyPressEvent(e);
    return;
  }
  EVENT ev;
  ev.type = E_CHAR;
  ev.v.chr.ch = code;
  ev.v.chr.shift = (e->modifiers() & Qt::ShiftModifier) != 0;
  ev.v.chr.control = (e->modifiers() & Qt::ControlModifier) != 0;
  ev.v.chr.alt = (e->modifiers() & Qt::AltModifier) != 0;
  ev.v.chr.virtual_key = code > 255;
  // Escape in a window inside a dialog (a colour chooser, a table grid)
  // cancels the dialog, as it does in the dialog's controls.
  if (code == K_ESC && win->frame && !win->frame->isWindow()) {
    XvtWindow* top = win;
    // Climbs to the topmost window below the task or screen.
    while (XvtWindow* up = XvtWin(top->parent)) {
      if (up->type == W_TASK || up->type == W_SCREEN) break;
      top = up;
    }
    if (top->type == W_MODAL || top->type == W_MODELESS) {
      DlgEscape(top, ev);
      return;
    }
  }
  XvtDispatch(win, &ev);
}

void XvtCanvas::focusInEvent(QFocusEvent*) {
  if (!XvtWin(win)) return;
  // The application's focus follows the canvas before the window hears of it.
  App().focus = win;
  EVENT ev;
  ev.type = E_FOCUS;
  ev.v.active = true;
  XvtDispatch(win, &ev);
}

void XvtCanvas::focusOutEvent(QFocusEvent*) {
  if (!XvtWin(win)) return;
  EVENT ev;
  ev.type = E_FOCUS;
  ev.v.active = false;
  XvtDispatch(win, &ev);
}

// ---------------------------------------------------------------------------
// Records

XvtWindow* XvtWin(WINDOW win) {
  // Returns the record only while it is registered and its magic is set; null gives null.
  if (!win) return nullptr;
  AppState& a = App();
  // A running circuit asks for the same window at every changed part.
  if (win == a.lastFound) return win->magic == XVT_WINDOW_MAGIC ? win : nullptr;
  auto it = a.windows.find(win);
  if (it == a.windows.end()) return nullptr;
  a.lastFound = win;
  return win->magic == XVT_WINDOW_MAGIC ? win : nullptr;
}

// Null unless the window is alive and still the same record as when the serial was taken.
XvtWindow* XvtWinSame(XvtWindow* w, uint64_t serial) {
  XvtWindow* found = XvtWin(w);
  return found && found->serial == serial ? found : nullptr;
}

bool xvt_vobj_is_valid(WINDOW win) { return XvtWin(win) != nullptr; }

// The menu bar and tool bar stack from the top, and the status bar takes the bottom. Scroll bars
// take the right and bottom edges, and the canvas the rest, at least 1x1. Frame 400x300, menu 24,
// status 20 and a vertical bar 16 wide leave the canvas at y 24, sized 384x256.
void XvtWinRelayout(XvtWindow* w) {
  if (!w->frame) return;
  XvtFrame* f = w->frame;
  const int fw = f->width();
  const int fh = f->height();
  int y = 0;
  int bottom = fh;
  if (w->menuBar) {
    const int h = BarHeight(w->menuBar);
    w->menuBar->setGeometry(0, y, fw, h);
    y += h;
  }
  if (w->toolBar) {
    const int h = BarHeight(w->toolBar);
    // A toolbar wider than the window runs off its right edge rather than
    // squeezing its buttons over each other.
    const int bw = std::max(fw, w->toolBar->minimumSizeHint().width());
    w->toolBar->setGeometry(0, y, bw, h);
    y += h;
  }
  if (w->statusBar) {
    const int h = BarHeight(w->statusBar);
    bottom -= h;
    w->statusBar->setGeometry(0, bottom, fw, h);
  }
  int right = fw;
  if (w->vbar) right -= ScrollExtent(f);
  if (w->hbar) {
    bottom -= ScrollExtent(f);
    w->hbar->setGeometry(0, bottom, std::max(0, right), ScrollExtent(f));
  }
  if (w->vbar) w->vbar->setGeometry(right, y, ScrollExtent(f), std::max(0, bottom - y));
  if (w->canvas) w->canvas->setGeometry(0, y, std::max(1, right), std::max(1, bottom - y));
  XvtWinClientResized(w);
}

// On a new size the back image is remade, keeping the old content at the top left with the new
// area white, and the overlay is cleared. E_SIZE goes only to a created window, and only when the
// size differs from the last one sent; then the whole window is invalidated.
void XvtWinClientResized(XvtWindow* w) {
  if (!w->canvas) return;
  FillClient(w);
  const QSize size(w->clientW, w->clientH);
  if (w->back.image.size() != size) {
    XvtEndPainting(w);
    QImage nb(size, QImage::Format_RGB32);
    nb.fill(0xFFFFFFFFu);
    if (!w->back.image.isNull()) {
      QPainter p(&nb);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(0, 0, w->back.image);
    }
    w->back.image = std::move(nb);
    QImage no(size, QImage::Format_RGB32);
    no.fill(0u);
    w->overlay.image = std::move(no);
    w->overlayUsed = false;
    w->back.stateDirty = w->overlay.stateDirty = true;
  }
  if (w->created && (w->sizeSentW != w->clientW || w->sizeSentH != w->clientH)) {
    w->sizeSentW = w->clientW;
    w->sizeSentH = w->clientH;
    EVENT ev;
    ev.type = E_SIZE;
    ev.v.size.width = w->clientW;
    ev.v.size.height = w->clientH;
    XvtDispatch(w, &ev);
    // The size handler may have destroyed the window.
    if (!XvtWin(w)) return;
    xvt_dwin_invalidate_rect(w, nullptr);
  }
}

// Makes the window without E_CREATE. A missing or empty rectangle gives 400x300 at (40,40), and
// the parent defaults to the task. Under a real window with a canvas, the frame is a plain widget
// on that canvas.
XvtWindow* XvtWinNew(WIN_TYPE type, const RCT* rct, const char* title, int32_t menu_rid,
                     WINDOW parent, uint32_t win_flags, EVENT_MASK mask, EVENT_HANDLER eh,
                     void* app_data) {
  if (!IsTopType(type)) return nullptr;
  XvtTestEnsureApp();
  AppState& a = App();
  XvtWindow* par = XvtWin(parent);
  if (!par) par = a.task;
  auto rec = std::make_unique<XvtWindow>();
  XvtWindow* w = rec.get();
  w->type = type;
  w->parent = par;
  w->handler = eh;
  w->mask = mask;
  w->data = app_data;
  w->title = title ? title : "";
  w->flags = win_flags;
  w->menuRid = menu_rid;
  w->enabled = (win_flags & WSF_DISABLED) == 0;

  int cw = 400, ch = 300, left = 40, top = 40;
  if (rct && rct->right > rct->left && rct->bottom > rct->top) {
    cw = rct->right - rct->left;
    ch = rct->bottom - rct->top;
    left = rct->left;
    top = rct->top;
  }
  const bool child = par && par != a.task && par != a.screen && par->canvas;
  QWidget* parentWidget = child ? static_cast<QWidget*>(par->canvas.data()) : nullptr;
  Qt::WindowFlags qf = Qt::Widget;
  if (!child) {
    qf = (type == W_MODAL || type == W_MODELESS) ? Qt::Dialog : Qt::Window;
    // W_NO_BORDER, and W_PLAIN without a menu bar, get no frame from the window manager.
    if (type == W_NO_BORDER || (type == W_PLAIN && (win_flags & WSF_NO_MENUBAR)))
      qf |= Qt::FramelessWindowHint;
    // A plain window that takes no input (a hint) shows over the others
    // without taking the focus from the window it stands beside.
    if (type == W_PLAIN && (win_flags & WSF_NO_MENUBAR) && (win_flags & WSF_DISABLED))
      qf = Qt::ToolTip | Qt::FramelessWindowHint;
  }
  w->frame = new XvtFrame(w, parentWidget, qf);
  // A hint shows without taking the focus from the window it stands beside.
  if ((qf & Qt::WindowType_Mask) == Qt::ToolTip) w->frame->setAttribute(Qt::WA_ShowWithoutActivating);
  // Set before the first show: Qt ignores a change on a visible window.
  if (type == W_MODAL) w->frame->setWindowModality(Qt::ApplicationModal);
  w->frame->setWindowTitle(QString::fromUtf8(w->title.c_str()));
  // Only W_DOC, or a window with WSF_SIZE, keeps the maximize button.
  if (!child && !(win_flags & WSF_SIZE) && type != W_DOC)
    w->frame->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  w->canvas = new XvtCanvas(w, w->frame);
  // Keys typed into a new window reach its client area without a click first.
  if (!child) w->canvas->setFocus();
  if (win_flags & WSF_HSCROLL) {
    w->hbar = new QScrollBar(Qt::Horizontal, w->frame);
    SetupScrollBar(w, w->hbar, HSCROLL);
  }
  if (win_flags & WSF_VSCROLL) {
    w->vbar = new QScrollBar(Qt::Vertical, w->frame);
    SetupScrollBar(w, w->vbar, VSCROLL);
  }
  // A top-level window's rectangle is its client area; a child's bars lie
  // inside its rectangle.
  const int extraW = w->vbar && !child ? ScrollExtent(w->frame) : 0;
  const int extraH = w->hbar && !child ? ScrollExtent(w->frame) : 0;
  QRect g(left, top, cw + extraW, ch + extraH);
  // On screen the window is fitted at once with the guessed margins and refitted once the real
  // ones are known.
  if (!child && !XvtTestMode()) {
    g = XvtFitOnScreen(g, !(qf & Qt::FramelessWindowHint));
    w->frame->fitWhenFramed = !(qf & Qt::FramelessWindowHint);
  }
  w->frame->setGeometry(g);
  if (!w->enabled) w->frame->setEnabled(false);
  Register(std::move(rec));
  // The parent's children list is what xvt_vobj_destroy walks to take children along.
  par->children.push_back(w);
  // Sizes the canvas and back image; no E_SIZE is sent, because created is still false.
  XvtWinRelayout(w);
  return w;
}

// A record with no frame or canvas that draws into the device when one is given, else into its own
// white image. Null when the image cannot be made; it belongs to no parent's children.
XvtWindow* XvtWinNewDrawable(WIN_TYPE type, QPaintDevice* device, int32_t width,
                             int32_t height) {
  auto rec = std::make_unique<XvtWindow>();
  rec->type = type;
  rec->back.device = device;
  rec->clientW = width;
  rec->clientH = height;
  if (!device) {
    rec->back.image = QImage(width, height, QImage::Format_RGB32);
    if (rec->back.image.isNull()) return nullptr;
    rec->back.image.fill(0xFFFFFFFFu);
  }
  rec->created = true;
  return Register(std::move(rec));
}

// created is set only after E_CREATE, so no E_SIZE goes out during it. The serial check drops the
// first size event if the window has gone or been replaced by then.
void XvtWinSendCreate(XvtWindow* w) {
  EVENT ev;
  ev.type = E_CREATE;
  XvtDispatch(w, &ev);
  if (!XvtWin(w)) return;
  w->created = true;
  // The first size event follows from the event loop, as it does when a
  // window appears on screen.
  QTimer::singleShot(0, qApp, [w, serial = w->serial] {
    if (!XvtWinSame(w, serial)) return;
    XvtWinClientResized(w);
  });
  xvt_dwin_invalidate_rect(w, nullptr);
}

// A window made with WSF_INVISIBLE stays hidden until xvt_vobj_set_visible. In test mode nothing
// is shown; only the flags change.
void XvtWinShow(XvtWindow* w) {
  if (w->flags & WSF_INVISIBLE) return;
  w->visible = true;
  if (!w->frame) return;
  if (!XvtTestMode()) {
    if (w->maximized) w->frame->showMaximized();
    else w->frame->show();
    w->maximized = false;  // from now on the window manager knows
    // The window manager tells the frame's size a moment after the window shows.
    if (w->frame->fitWhenFramed)
      QTimer::singleShot(500, w->frame, [f = QPointer<XvtFrame>(w->frame.data())] {
        if (f) f->FitOnceFramed();
      });
  }
  XvtBringUp(w);
}

void (*XvtTestModalHook)(WINDOW win) = nullptr;

// Not while a modal, popup or mouse grab is active. The move goes only to an enabled canvas of a
// live window.
void XvtPointerRestsHere() {
  if (App().modalDepth > 0 || QApplication::activePopupWidget() || QWidget::mouseGrabber()) return;
  auto* canvas = dynamic_cast<XvtCanvas*>(QApplication::widgetAt(QCursor::pos()));
  if (!canvas || !XvtWin(canvas->win) || !canvas->isEnabled()) return;
  const QPoint p = canvas->mapFromGlobal(QCursor::pos());
  const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
  EVENT ev;
  ev.type = E_MOUSE_MOVE;
  ev.v.mouse.where.h = p.x();
  ev.v.mouse.where.v = p.y();
  ev.v.mouse.button = MouseButton(QGuiApplication::mouseButtons());
  ev.v.mouse.shift = (mods & Qt::ShiftModifier) != 0;
  ev.v.mouse.control = (mods & Qt::ControlModifier) != 0;
  ev.v.mouse.alt = (mods & Qt::AltModifier) != 0;
  XvtDispatch(canvas->win, &ev);
}

// In test mode or with a quit pending, no loop runs: the test hook, then E_CLOSE, then destruction
// if the window is still there, and the call returns at once. Otherwise it runs a nested loop
// until xvt_vobj_destroy quits it.
void XvtWinRunModal(XvtWindow* w) {
  if (!XvtWin(w)) return;
  if (XvtTestMode() || XvtQuitPending()) {
    if (XvtTestModalHook && !XvtQuitPending()) XvtTestModalHook(w);
    if (XvtWin(w)) {
      EVENT ev;
      ev.type = E_CLOSE;
      XvtDispatch(w, &ev);
    }
    if (XvtWin(w)) xvt_vobj_destroy(w);
    return;
  }
  {
    // The scope lists no widget; RequestQuit finds this window through its modalLoop instead.
    XvtModalScope scope;
    QEventLoop loop;
    w->modalLoop = &loop;
    w->modalRunning = true;
    if (w->frame) {
      w->frame->show();
      w->visible = true;
    }
    loop.exec();
  }
  // The window under a pointer that rests where the box was hears a move, as
  // when the pointer moves there: a part placed from the box follows it.
  QTimer::singleShot(0, qApp, [] { XvtPointerRestsHere(); });
}

// Wraps a Qt widget as a child record on the parent's canvas, positioned by rct when one is given.
// A later control with the same id takes its place in controls.
XvtWindow* XvtCtlNew(XvtWindow* parent, WIN_TYPE type, int32_t id, QWidget* widget,
                     std::unique_ptr<XvtControl> control, const RCT* rct) {
  if (!XvtWin(parent) || !widget) return nullptr;
  auto rec = std::make_unique<XvtWindow>();
  XvtWindow* c = rec.get();
  c->type = type;
  c->parent = parent;
  c->ctlId = id;
  c->widget = widget;
  c->control = std::move(control);
  c->created = true;
  c->visible = true;
  if (parent->canvas) widget->setParent(parent->canvas);
  if (rct) widget->setGeometry(rct->left, rct->top, rct->right - rct->left, rct->bottom - rct->top);
  c->clientW = widget->width();
  c->clientH = widget->height();
  widget->show();
  Register(std::move(rec));
  parent->children.push_back(c);
  parent->controls[id] = c;
  return c;
}

void XvtWinSetMenuBar(XvtWindow* w, QWidget* bar) {
  if (!w->frame) return;
  // The bar moves onto the frame, and the relayout takes its height from the canvas; the tool and
  // status bars below work the same way.
  if (bar) bar->setParent(w->frame);
  w->menuBar = bar;
  if (bar) bar->show();
  XvtWinRelayout(w);
}
void XvtWinSetToolBar(XvtWindow* w, QWidget* bar) {
  if (!w->frame) return;
  if (bar) bar->setParent(w->frame);
  w->toolBar = bar;
  if (bar) bar->show();
  XvtWinRelayout(w);
}
void XvtWinSetStatusBar(XvtWindow* w, QWidget* bar) {
  if (!w->frame) return;
  if (bar) bar->setParent(w->frame);
  w->statusBar = bar;
  if (bar) bar->show();
  XvtWinRelayout(w);
}

// Checks run in order: a live window, the paint-only hold, the event hook, which can swallow the
// event or destroy the window, the mask, and then the handler. It returns the handler's result,
// else 0.
int32_t XvtDispatch(XvtWindow* w, EVENT* ev) {
  if (!XvtWin(w) || !ev) return 0;
  // A window resized meanwhile takes its size at once: its new area is drawn
  // by the update that follows, not left blank until the wait ends.
  if (App().paintOnly > 0 && ev->type != E_UPDATE && ev->type != E_SIZE && ev->type != E_CREATE &&
      ev->type != E_DESTROY) {
    Hold(w, *ev);
    return 0;
  }
  auto it = App().attrs.find(ATTR_EVENT_HOOK);
  if (it != App().attrs.end() && it->second) {
    auto hook = reinterpret_cast<XVT_EVENT_HOOK>(it->second);
    if (!hook(w, ev)) return 0;
    if (!XvtWin(w)) return 0;
  }
  // The mask bit is taken from the event type modulo 32.
  if (w->mask != EM_ALL && (w->mask & (1 << (ev->type & 31))) == 0) return 0;
  if (!w->handler) return 0;
  const int32_t r = w->handler(w, ev);
  // Records destroyed during the handler are freed from the loop, never under the handler.
  PostFlush();
  return r;
}

// A W_MODAL returns only after its modal loop ends, usually null, since ending the loop destroys
// it.
WINDOW xvt_win_create(WIN_TYPE type, const RCT* rct, const char* title, int32_t menu_rid,
                      WINDOW parent, uint32_t win_flags, EVENT_MASK mask, EVENT_HANDLER eh,
                      void* app_data) {
  XvtWindow* w = XvtWinNew(type, rct, title, menu_rid, parent, win_flags, mask, eh, app_data);
  if (!w) return nullptr;
  XvtWinSendCreate(w);
  if (!XvtWin(w)) return nullptr;
  XvtWinShow(w);
  if (type == W_MODAL) {
    XvtWinRunModal(w);
    return XvtWin(w);
  }
  return w;
}

// The destroying flag stops reentry, and the screen is never destroyed. Windows of the remaining
// types hear E_DESTROY before their children go; controls, pixmaps and print records hear nothing.
// Then come the timers, the parent's lists, the focus, any modal loop and the widgets. The record
// moves to the graveyard.
void xvt_vobj_destroy(WINDOW win) {
  XvtWindow* w = XvtWin(win);
  if (!w || w->destroying || w->type == W_SCREEN) return;
  AppState& a = App();
  w->destroying = true;
  if (w->type != W_PIXMAP && w->type != W_PRINT && w->type < WC_PUSHBUTTON) {
    EVENT ev;
    ev.type = E_DESTROY;
    XvtDispatch(w, &ev);
  }
  // A copy, because each child erases itself from this list.
  const std::vector<WINDOW> kids = w->children;
  for (WINDOW k : kids) xvt_vobj_destroy(k);
  XvtTimersDestroyFor(w);
  if (XvtWindow* p = XvtWin(w->parent)) {
    std::erase(p->children, w);
    auto it = p->controls.find(w->ctlId);
    if (it != p->controls.end() && it->second == w) p->controls.erase(it);
  }
  if (a.focus == w) a.focus = nullptr;
  if (a.front == w) a.front = nullptr;
  if (w->modalLoop) {
    w->modalLoop->quit();
    w->modalLoop = nullptr;
  }
  XvtEndPainting(w);
  if (w->frame) {
    w->frame->hide();
    w->frame->deleteLater();
  }
  if (w->widget) {
    w->widget->hide();
    w->widget->deleteLater();
  }
  // A zero magic makes XvtWin refuse the record even through its cache.
  w->magic = 0;
  XvtMenuForget(w);
  if (a.task == w) a.task = nullptr;
  auto it = a.windows.find(w);
  if (it != a.windows.end()) {
    a.graveyard.push_back(std::move(it->second));
    a.windows.erase(it);
    if (a.lastFound == w) a.lastFound = nullptr;
  }
  PostFlush();
}

void xvt_mem_release_unused() {
  // The work happens in the next flush.
  App().releasePending = true;
  PostFlush();
}

WIN_TYPE xvt_vobj_get_type(WINDOW win) {
  XvtWindow* w = XvtWin(win);
  return w ? w->type : W_NONE;
}

WINDOW xvt_vobj_get_parent(WINDOW win) {
  XvtWindow* w = XvtWin(win);
  return w ? w->parent : nullptr;
}

void* xvt_vobj_get_data(WINDOW win) {
  XvtWindow* w = XvtWin(win);
  return w ? w->data : nullptr;
}

void xvt_vobj_set_data(WINDOW win, void* data) {
  if (XvtWindow* w = XvtWin(win)) w->data = data;
}

char* xvt_vobj_get_title(WINDOW win, char* buf, int size) {
  XvtWindow* w = XvtWin(win);
  if (!w || !buf || size <= 0) return nullptr;
  // A control answers through its own GetText, a plain widget through the default control, and a
  // window with its stored title. snprintf cuts the text to size - 1 characters.
  std::string t = w->control ? w->control->GetText(w) : w->title;
  if (!w->control && w->widget) {
    XvtControl plain;
    t = plain.GetText(w);
  }
  std::snprintf(buf, static_cast<size_t>(size), "%s", t.c_str());
  return buf;
}

void xvt_vobj_set_title(WINDOW win, const char* title) {
  XvtWindow* w = XvtWin(win);
  if (!w) return;
  const char* t = title ? title : "";
  if (w->control) {
    w->control->SetText(w, t);
  } else if (w->widget) {
    XvtControl plain;
    plain.SetText(w, t);
  } else {
    w->title = t;
    if (w->frame) w->frame->setWindowTitle(QString::fromUtf8(t));
  }
}

int xvt_win_title_width(const char* title) {
  // Window managers draw the title in a bold face of the desktop's title
  // font, beside the frame's icon and its three buttons.
  constexpr int kFrameButtons = 100;
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(QString::fromUtf8(title ? title : "")) + kFrameButtons;
}

// Showing clears WSF_INVISIBLE. A maximize asked for before the first show is applied then, and a
// top-level window that newly appears is brought up. In test mode a top-level frame is never
// shown.
void xvt_vobj_set_visible(WINDOW win, bool visible) {
  XvtWindow* w = XvtWin(win);
  if (!w) return;
  const bool appears = visible && !w->visible;
  w->visible = visible;
  if (visible) w->flags &= ~WSF_INVISIBLE;
  if (w->widget) {
    w->widget->setVisible(visible);
  } else if (w->frame) {
    const bool child = w->frame->parentWidget() != nullptr;
    if (!child && visible && w->maximized && !XvtTestMode()) {
      w->frame->showMaximized();
      w->maximized = false;
    } else if (child || !XvtTestMode()) w->frame->setVisible(visible);
    if (appears && !child) XvtBringUp(w);
  }
  if (!visible && App().front == w) App().front = nullptr;
}

bool xvt_vobj_is_visible(WINDOW win) {
  XvtWindow* w = XvtWin(win);
  return w && w->visible;
}

void xvt_vobj_set_enabled(WINDOW win, bool enabled) {
  XvtWindow* w = XvtWin(win);
  if (!w) return;
  w->enabled = enabled;
  if (w->widget) w->widget->setEnabled(enabled);
  else if (w->frame) w->frame->setEnabled(enabled);
}

bool xvt_vobj_is_enabled(WINDOW win) {
  XvtWindow* w = XvtWin(win);
  return w && w->enabled;
}

void xvt_vobj_raise(WINDOW win) {
  if (XvtWindow* w = XvtWin(win)) XvtBringUp(w);
}

void XvtBringUp(XvtWindow* w) {
  // Hints, which are tooltips, never come to the front. The count and front are kept in test mode
  // too.
  if (!w->frame || !w->frame->isWindow() || !w->visible) return;
  if ((w->frame->windowFlags() & Qt::WindowType_Mask) == Qt::ToolTip) return;  // a hint
  AppState& a = App();
  // Any XvtGiveBackFocus still pending stands down.
  ++a.broughtUp;
  a.front = w;
  if (XvtTestMode()) return;
  w->frame->raise();
  w->frame->activateWindow();
}

WINDOW xvt_test_front_window() { return XvtWin(App().front); }

void xvt_test_type_key(WINDOW win, int qt_key, int qt_modifiers) {
  XvtWindow* w = XvtWin(win);
  if (!w || !w->canvas) return;
  // The event carries no text, so only keys in the table or Control with a letter give a code; a
  // plain letter gives 0.
  QKeyEvent press(QEvent::KeyPress, qt_key, Qt::KeyboardModifiers(qt_modifiers));
  QApplication::sendEvent(w->canvas, &press);
}

namespace {

// The platform tells the window manager of the relation when the window is
// shown, and only of a window of the dialog type.
void KeepAbove(QWidget* top, XvtWindow* o) {
  // winId forces the native window. The kind is Dialog with an owner and Window without; a null
  // owner clears the relation.
  QWindow* above = nullptr;
  if (o && o->frame) {
    o->frame->winId();  // the native window the relation names
    above = o->frame->windowHandle();
  }
  const bool shown = top->isVisible();
  if (shown) top->hide();
  const Qt::WindowFlags flags = top->windowFlags();
  const Qt::WindowFlags kind = above ? Qt::Dialog : Qt::Window;
  if ((flags & Qt::WindowType_Mask) != kind) top->setWindowFlags((flags & ~Qt::WindowType_Mask) | kind);
  top->winId();
  if (QWindow* h = top->windowHandle()) h->setTransientParent(above);
  if (shown) top->show();
}

}  // namespace

// The owner is stored even in test mode; only the window manager's relation is skipped there.
void xvt_vobj_set_owner(WINDOW win, WINDOW owner) {
  XvtWindow* w = XvtWin(win);
  if (!w) return;
  XvtWindow* o = XvtWin(owner);
  w->owner = o;
  if (w->frame && !XvtTestMode()) KeepAbove(w->frame, o);
}

void XvtOwnForeignWindow(QWidget* top, WINDOW owner) {
  if (top && !XvtTestMode()) KeepAbove(top, XvtWin(owner));
}

void XvtBringUpForeign(QWidget* top) {
  if (!top || XvtTestMode()) return;
  // Counted like XvtBringUp, so a pending focus hand-back does not cover this window.
  ++App().broughtUp;
  top->raise();
  top->activateWindow();
}

WINDOW xvt_vobj_get_owner(WINDOW win) {
  XvtWindow* w = XvtWin(win);
  return w ? XvtWin(w->owner) : nullptr;
}

// Origin 0,0, sized by the widget or the stored client size; an invalid window gives a zero
// rectangle.
RCT* xvt_vobj_get_client_rect(WINDOW win, RCT* rct) {
  if (!rct) return nullptr;
  *rct = RCT{};
  XvtWindow* w = XvtWin(win);
  if (!w) return rct;
  if (w->widget) {
    rct->right = w->widget->width();
    rct->bottom = w->widget->height();
  } else {
    rct->right = w->clientW;
    rct->bottom = w->clientH;
  }
  return rct;
}

// A child's rectangle is in its parent's coordinates, a top-level frame's in the screen's, and a
// frameless record's at 0,0.
RCT* xvt_vobj_get_outer_rect(WINDOW win, RCT* rct) {
  if (!rct) return nullptr;
  *rct = RCT{};
  XvtWindow* w = XvtWin(win);
  if (!w) return rct;
  QRect g;
  if (w->widget) g = w->widget->geometry();
  else if (w->frame) g = w->frame->geometry();
  else g = QRect(0, 0, w->clientW, w->clientH);
  rct->left = g.left();
  rct->top = g.top();
  rct->right = g.left() + g.width();
  rct->bottom = g.top() + g.height();
  return rct;
}

// Width and height are at least 1, and a top-level window off-screen is fitted back on.
void xvt_vobj_move(WINDOW win, const RCT* rct) {
  XvtWindow* w = XvtWin(win);
  if (!w || !rct) return;
  const QRect g(rct->left, rct->top, std::max(1, rct->right - rct->left),
                std::max(1, rct->bottom - rct->top));
  if (w->widget) {
    w->widget->setGeometry(g);
    w->clientW = g.width();
    w->clientH = g.height();
  } else if (w->frame) {
    const bool top = w->frame->isWindow();
    w->frame->setGeometry(top && !XvtTestMode()
                              ? XvtFitOnScreen(g, !(w->frame->windowFlags() & Qt::FramelessWindowHint))
                              : g);
    XvtWinRelayout(w);
  }
}

// Polls every 50 ms until the window is exposed, at most 40 tries (2 s), then maximizes anyway.
void xvt_vobj_maximize(WINDOW win) {
  XvtWindow* w = XvtWin(win);
  if (!w || !w->frame || !w->frame->isWindow()) return;
  w->frame->fitWhenFramed = false;
  if (XvtTestMode()) {
    w->maximized = true;
  } else if (w->visible) {
    // Asked once the window manager shows the window: a request made
    // before that may be lost.
    auto* timer = new QTimer(w->frame);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, f = w->frame, tries = 0]() mutable {
      QWindow* handle = f ? f->windowHandle() : nullptr;
      if (handle && !handle->isExposed() && ++tries < 40) return;
      timer->deleteLater();
      if (f) f->showMaximized();
    });
    timer->start(50);
  } else {
    w->maximized = true;  // when it is shown
  }
}

bool xvt_vobj_is_maximized(WINDOW win) {
  XvtWindow* w = XvtWin(win);
  if (!w || !w->frame || !w->frame->isWindow()) return false;
  return XvtTestMode() ? w->maximized : w->frame->isMaximized();
}

// Maps through global coordinates; a missing window on either side counts as global coordinates.
void xvt_vobj_translate_points(WINDOW from, WINDOW to, PNT* pnts, int count) {
  if (!pnts || count <= 0) return;
  auto widgetOf = [](WINDOW x) -> QWidget* {
    XvtWindow* w = XvtWin(x);
    if (!w) return nullptr;
    if (w->widget) return w->widget;
    return w->canvas;
  };
  QWidget* a = widgetOf(from);
  QWidget* b = widgetOf(to);
  for (int i = 0; i < count; ++i) {
    QPoint p(pnts[i].h, pnts[i].v);
    if (a) p = a->mapToGlobal(p);
    if (b) p = b->mapFromGlobal(p);
    pnts[i].h = p.x();
    pnts[i].v = p.y();
  }
}

intptr_t xvt_vobj_get_attr(WINDOW win, int32_t attr) {
  AppState& a = App();
  switch (attr) {
    case ATTR_TASK_WINDOW: return reinterpret_cast<intptr_t>(a.task);
    // Without a screen record, the task window stands for the screen.
    case ATTR_SCREEN_WINDOW: return reinterpret_cast<intptr_t>(a.screen ? a.screen : a.task);
    case ATTR_CTL_LINE_HEIGHT: return 22;
    case ATTR_SCREEN_HRES:
    case ATTR_SCREEN_VRES: {
      XvtWindow* w = XvtWin(win);
      if (w && w->back.device) {
        return attr == ATTR_SCREEN_HRES ? w->back.device->logicalDpiX()
                                        : w->back.device->logicalDpiY();
      }
      QScreen* s = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
      return s ? static_cast<intptr_t>(s->logicalDotsPerInch()) : 96;
    }
    case ATTR_PRINTER_HRES:
    case ATTR_PRINTER_VRES: {
      XvtWindow* w = XvtWin(win);
      if (w && w->back.device) {
        return attr == ATTR_PRINTER_HRES ? w->back.device->logicalDpiX()
                                         : w->back.device->logicalDpiY();
      }
      auto it = a.attrs.find(attr);
      // A printer resolution not set defaults to 300.
      return it != a.attrs.end() ? it->second : 300;
    }
    default: break;
  }
  if (attr == ATTR_BACK_COLOR) {
    auto it = a.attrs.find(attr);
    if (it != a.attrs.end()) return it->second;
    return static_cast<intptr_t>(COLOR_LTGRAY);
  }
  auto it = a.attrs.find(attr);
  return it != a.attrs.end() ? it->second : 0;
}

// The window is ignored: attributes are shared by the whole application.
void xvt_vobj_set_attr(WINDOW, int32_t attr, intptr_t value) { App().attrs[attr] = value; }

void xvt_scr_set_focus_vobj(WINDOW win) {
  XvtWindow* w = XvtWin(win);
  if (!w) return;
  // The focus is recorded even in test mode, where no widget actually takes it.
  App().focus = w;
  if (w->frame && w->frame->isWindow()) XvtBringUp(w);
  if (XvtTestMode()) return;
  if (w->widget) {
    w->widget->setFocus();
  } else if (w->canvas) {
    if (w->frame) w->frame->activateWindow();
    w->canvas->setFocus();
  }
}

WINDOW xvt_scr_get_focus_vobj() { return XvtWin(App().focus); }

void XvtRecordBeep() { ++App().beeps; }

void xvt_scr_beep() {
  XvtRecordBeep();
  if (!XvtTestMode() && QCoreApplication::instance()) QApplication::beep();
}

int xvt_test_beep_count() { return App().beeps; }

void xvt_win_set_event_mask(WINDOW win, EVENT_MASK mask) {
  if (XvtWindow* w = XvtWin(win)) w->mask = mask;
}

// An E_UPDATE sent by the program draws at once, clipped to the client area, and saves and
// restores the state of any update it nests in. A rectangle wholly outside gives 0 without
// dispatch.
int32_t xvt_win_dispatch_event(WINDOW win, EVENT* ev) {
  XvtWindow* w = XvtWin(win);
  if (!w || !ev) return 0;
  if (ev->type != E_UPDATE || !w->canvas) return XvtDispatch(w, ev);
  // An update sent by the program: draw now, limited to its rectangle.
  RCT client{0, 0, w->clientH, w->clientW};
  RCT r;
  if (!xvt_rect_intersect(&r, &ev->v.update.rct, &client)) return 0;
  const bool was = w->inUpdate;
  const RCT wasRect = w->updateRect;
  w->inUpdate = true;
  w->updateRect = r;
  w->back.stateDirty = w->overlay.stateDirty = true;
  const int32_t res = XvtDispatch(w, ev);
  if (!XvtWin(w)) return res;
  w->inUpdate = was;
  w->updateRect = wasRect;
  w->back.stateDirty = w->overlay.stateDirty = true;
  if (w->canvas) w->canvas->update();
  return res;
}

void XvtWinDoUpdate(XvtWindow* w) {
  if (!w->dirty || w->inUpdate) return;
  // Cleared first, so an invalidation during the handler marks the window dirty again.
  w->dirty = false;
  RCT client{0, 0, w->clientH, w->clientW};
  RCT r;
  if (!xvt_rect_intersect(&r, &w->dirtyRect, &client)) return;
  EVENT ev;
  ev.type = E_UPDATE;
  ev.v.update.rct = r;
  w->inUpdate = true;
  w->updateRect = r;
  w->back.stateDirty = w->overlay.stateDirty = true;
  XvtDispatch(w, &ev);
  if (!XvtWin(w)) return;
  w->inUpdate = false;
  w->back.stateDirty = w->overlay.stateDirty = true;
  if (w->canvas) w->canvas->update();
}

void xvt_win_post_event(WINDOW win, const EVENT* ev) {
  if (!XvtWin(win) || !ev || !QCoreApplication::instance()) return;
  const EVENT copy = *ev;
  // The event is copied now and delivered from the loop, only if the window is still the same
  // record.
  QTimer::singleShot(0, qApp, [win, serial = win->serial, copy] {
    EVENT e = copy;
    if (XvtWindow* w = XvtWinSame(win, serial)) XvtDispatch(w, &e);
  });
}

void xvt_win_set_cursor(WINDOW win, CURSOR cursor) {
  XvtWindow* w = XvtWin(win);
  if (!w) return;
  w->cursor = cursor;
  if (w->canvas) w->canvas->setCursor(CursorShape(cursor));
}

void xvt_win_trap_pointer(WINDOW win) {
  XvtWindow* w = XvtWin(win);
  // No grab in test mode.
  if (w && w->canvas && !XvtTestMode()) w->canvas->grabMouse();
}

void xvt_win_release_pointer() {
  if (QWidget* g = QWidget::mouseGrabber()) g->releaseMouse();
}

// ---------------------------------------------------------------------------
// Scroll bars

void xvt_sbar_set_range(WINDOW win, SCROLL_TYPE type, int32_t min, int32_t max) {
  // HVSCROLL means the window is itself a scroll bar control, handled by its control. The maximum
  // is kept at least the minimum.
  XvtWindow* w = XvtWin(win);
  if (!w) return;
  if (type == HVSCROLL) {
    if (w->control) w->control->SbarSetRange(w, min, max);
    return;
  }
  const int i = type == HSCROLL ? 0 : 1;
  w->sbMin[i] = min;
  w->sbMax[i] = std::max(min, max);
  ApplyBarRange(w, i);
}

void xvt_sbar_get_range(WINDOW win, SCROLL_TYPE type, int32_t* min, int32_t* max) {
  XvtWindow* w = XvtWin(win);
  int32_t lo = 0, hi = 0;
  if (w && type == HVSCROLL && w->control) {
    w->control->SbarGetRange(w, &lo, &hi);
  } else if (w && type != HVSCROLL) {
    const int i = type == HSCROLL ? 0 : 1;
    lo = w->sbMin[i];
    hi = w->sbMax[i];
  }
  if (min) *min = lo;
  if (max) *max = hi;
}

void xvt_sbar_set_pos(WINDOW win, SCROLL_TYPE type, int32_t pos) {
  XvtWindow* w = XvtWin(win);
  if (!w) return;
  if (type == HVSCROLL) {
    if (w->control) w->control->SbarSetPos(w, pos);
    return;
  }
  const int i = type == HSCROLL ? 0 : 1;
  w->sbPos[i] = pos;
  ApplyBarRange(w, i);
}

int32_t xvt_sbar_get_pos(WINDOW win, SCROLL_TYPE type) {
  XvtWindow* w = XvtWin(win);
  if (!w) return 0;
  if (type == HVSCROLL) return w->control ? w->control->SbarGetPos(w) : 0;
  return w->sbPos[type == HSCROLL ? 0 : 1];
}

void xvt_sbar_set_proportion(WINDOW win, SCROLL_TYPE type, int32_t proportion) {
  XvtWindow* w = XvtWin(win);
  if (!w) return;
  if (type == HVSCROLL) {
    if (w->control) w->control->SbarSetProportion(w, proportion);
    return;
  }
  const int i = type == HSCROLL ? 0 : 1;
  // A proportion below 1 is stored as 1.
  w->sbProp[i] = std::max<int32_t>(1, proportion);
  ApplyBarRange(w, i);
}

int32_t xvt_sbar_get_proportion(WINDOW win, SCROLL_TYPE type) {
  XvtWindow* w = XvtWin(win);
  if (!w) return 0;
  if (type == HVSCROLL) return w->control ? w->control->SbarGetProportion(w) : 0;
  return w->sbProp[type == HSCROLL ? 0 : 1];
}

int32_t xvt_test_sbar_shown_pos(WINDOW win, SCROLL_TYPE type) {
  XvtWindow* w = XvtWin(win);
  if (!w || type == HVSCROLL) return 0;
  const QScrollBar* bar = type == HSCROLL ? w->hbar.data() : w->vbar.data();
  // What the Qt bar shows, which can differ from sbPos while the thumb is dragged.
  return bar ? bar->value() : 0;
}

// ---------------------------------------------------------------------------
// Default control behaviour: the text of the common Qt widgets.

void XvtControl::SetText(WINDOW self, const char* text) {
  // A non-editable combo box, or an unknown widget, is left unchanged.
  QWidget* wd = self ? self->widget.data() : nullptr;
  const QString t = QString::fromUtf8(text ? text : "");
  if (auto* b = qobject_cast<QAbstractButton*>(wd)) b->setText(t);
  else if (auto* l = qobject_cast<QLabel*>(wd)) l->setText(t);
  else if (auto* e = qobject_cast<QLineEdit*>(wd)) e->setText(t);
  else if (auto* g = qobject_cast<QGroupBox*>(wd)) g->setTitle(t);
  else if (auto* c = qobject_cast<QComboBox*>(wd)) {
    if (c->isEditable()) c->setEditText(t);
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(wd)) p->setPlainText(t);
}

std::string XvtControl::GetText(WINDOW self) {
  // An unknown widget gives an empty string.
  QWidget* wd = self ? self->widget.data() : nullptr;
  QString t;
  if (auto* b = qobject_cast<QAbstractButton*>(wd)) t = b->text();
  else if (auto* l = qobject_cast<QLabel*>(wd)) t = l->text();
  else if (auto* e = qobject_cast<QLineEdit*>(wd)) t = e->text();
  else if (auto* g = qobject_cast<QGroupBox*>(wd)) t = g->title();
  else if (auto* c = qobject_cast<QComboBox*>(wd)) t = c->currentText();
  else if (auto* p = qobject_cast<QPlainTextEdit*>(wd)) t = p->toPlainText();
  return t.toStdString();
}

void XvtControl::SbarSetRange(WINDOW self, int32_t min, int32_t max) {
  if (auto* s = qobject_cast<QAbstractSlider*>(self ? self->widget.data() : nullptr))
    s->setRange(min, std::max(min, max));
}
void XvtControl::SbarGetRange(WINDOW self, int32_t* min, int32_t* max) {
  auto* s = qobject_cast<QAbstractSlider*>(self ? self->widget.data() : nullptr);
  if (min) *min = s ? s->minimum() : 0;
  if (max) *max = s ? s->maximum() : 0;
}
void XvtControl::SbarSetPos(WINDOW self, int32_t pos) {
  if (auto* s = qobject_cast<QAbstractSlider*>(self ? self->widget.data() : nullptr)) {
    // Signals are blocked, so setting the value sends no change.
    const QSignalBlocker block(s);
    s->setValue(pos);
  }
}
int32_t XvtControl::SbarGetPos(WINDOW self) {
  auto* s = qobject_cast<QAbstractSlider*>(self ? self->widget.data() : nullptr);
  return s ? s->value() : 0;
}
void XvtControl::SbarSetProportion(WINDOW self, int32_t proportion) {
  if (auto* s = qobject_cast<QAbstractSlider*>(self ? self->widget.data() : nullptr))
    s->setPageStep(std::max<int32_t>(1, proportion));
}
int32_t XvtControl::SbarGetProportion(WINDOW self) {
  auto* s = qobject_cast<QAbstractSlider*>(self ? self->widget.data() : nullptr);
  return s ? s->pageStep() : 0;
}

std::vector<WINDOW> xvt_test_windows() {
  std::vector<WINDOW> out;
  // Every window but the screen, in the map's unspecified order.
  for (auto& [p, rec] : App().windows) {
    if (p->type != W_SCREEN) out.push_back(p);
  }
  return out;
}
