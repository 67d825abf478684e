// Message boxes, timers, keys, string lists, clipboard, memory, file system
// and rectangles of the toolkit layer, with the test-mode recording.
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <list>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "toolkit/win_core.h"
#include "toolkit/xvt_test.h"

namespace fs = std::filesystem;

namespace {

// Formats into a 512-byte stack buffer first and allocates only when the text is longer. A null
// format or a formatting error (n < 0) gives an empty string.
std::string VFormat(const char* fmt, va_list ap) {
  if (!fmt) return {};
  va_list copy;
  // The first vsnprintf consumes the list it is given, so it works on a copy and the original ap
  // stays intact for the second pass.
  va_copy(copy, ap);
  char small[512];
  const int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return {};
  // n counts the characters without the terminator, so the text fits only when n is below 512;
  // exactly 512 characters already takes the long path.
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  // One byte more for the terminator that vsnprintf writes; the resize drops it. For a
  // 600-character message the string is made 601 long, filled, then cut to 600.
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), fmt, ap);
  out.resize(static_cast<size_t>(n));
  return out;
}

// What test mode records instead of showing boxes, and the answers scripted for the asks still to
// come.
struct TestState {
  std::vector<XvtTestMessage> messages;
  std::deque<int32_t> answers;        // -1: see answerTexts
  // Consumed in step with answers: each -1 pushed by xvt_test_push_ask_button has exactly one text
  // here, taken when that -1 is taken.
  std::deque<std::string> answerTexts;
  // When set, timeouts of the real QTimers deliver nothing, while xvt_test_fire_timer still
  // delivers.
  bool timersPaused = false;
};

// Made on the heap and never deleted, so it stays usable whatever order static objects are
// destroyed in at exit.
TestState& Test() {
  static auto* s = new TestState();
  return *s;
}

// Appends a plain message to the test log, with no buttons and no answer.
void Record(XVT_TEST_MSG_KIND kind, const std::string& text) {
  XvtTestMessage m;
  m.kind = kind;
  m.text = text;
  Test().messages.push_back(std::move(m));
}

// Without an application, or once a quit has been asked for, the text goes to stderr so that
// nothing blocks.
void ShowBox(QMessageBox::Icon icon, const char* title, const std::string& text) {
  if (!QCoreApplication::instance() || XvtQuitPending()) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return;
  }
  // On the heap: a window closed while the box runs takes its boxes along.
  QPointer<QMessageBox> box = new QMessageBox(icon, QString::fromUtf8(title), QString::fromUtf8(text.c_str()),
                                              QMessageBox::Ok, XvtBoxParent());
  // Plain text, so a message containing '<' or '&' is shown as written rather than taken as rich
  // text.
  box->setTextFormat(Qt::PlainText);
  {
    // The scope counts the box as a running modal and lists it, so a quit request can close it. On
    // leaving, it hands the focus back to the window that was active before.
    XvtModalScope scope(box);
    box->exec();
  }
  // The QPointer is null when the box went with its parent while it ran, and deleting null does
  // nothing.
  delete box.data();
}

// A box postponed by a burst, with all that Show needs later. title is kept as a pointer; every
// caller in this file passes a string literal.
struct HeldBox {
  XVT_TEST_MSG_KIND kind;
  QMessageBox::Icon icon;
  const char* title;
  std::string text;
};

// Boxes held by the open bursts, and where each open burst began.
struct Burst {
  // In posting order; Post drops a box whose kind and text are already held.
  std::vector<HeldBox> held;
  // A stack with one entry per open burst: held.size() at its begin. Its size is the nesting
  // depth, and empty means no burst is open.
  std::vector<size_t> starts;
};

Burst& TheBurst() {
  static auto* b = new Burst();
  return *b;
}

// Boxes on screen now: a repeat of one of them is not stacked on it.
std::vector<std::pair<XVT_TEST_MSG_KIND, std::string>>& OpenBoxes() {
  // Allocated once and never deleted, like the other registries here.
  static auto* v = new std::vector<std::pair<XVT_TEST_MSG_KIND, std::string>>();
  return *v;
}

// In test mode the box is only recorded. Otherwise the same kind and text already on screen is not
// shown again; that can happen because ShowBox runs an event loop in which other code may post.
void Show(XVT_TEST_MSG_KIND kind, QMessageBox::Icon icon, const char* title,
          const std::string& text) {
  if (XvtTestMode()) {
    Record(kind, text);
    return;
  }
  auto& open = OpenBoxes();
  const std::pair<XVT_TEST_MSG_KIND, std::string> box{kind, text};
  if (std::find(open.begin(), open.end(), box) != open.end()) return;
  // The box needs a QApplication; this makes one if the program has none yet.
  XvtTestEnsureApp();
  // Pushed before the box runs and removed after. The erase finds this entry because an equal pair
  // never gets in twice.
  open.push_back(box);
  ShowBox(icon, title, text);
  open.erase(std::find(open.begin(), open.end(), box));
}

// Outside any burst the box is shown at once. Inside one it is held, unless an equal box is
// already held.
void Post(XVT_TEST_MSG_KIND kind, QMessageBox::Icon icon, const char* title,
          const std::string& text) {
  Burst& b = TheBurst();
  if (b.starts.empty()) {
    Show(kind, icon, title, text);
    return;
  }
  for (const HeldBox& h : b.held)
    if (h.kind == kind && h.text == text) return;
  b.held.push_back(HeldBox{kind, icon, title, text});
}

// Drops each '&' that marks a mnemonic and keeps the character after it, so "&Cancel" gives
// "Cancel" and "A&&B" gives "A&B". A lone '&' at the end is dropped.
std::string StripMnemonic(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) {
      out.push_back(s[++i]);
    } else if (s[i] != '&') {
      out.push_back(s[i]);
    }
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Message boxes

void xvt_dm_post_error(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const std::string t = VFormat(fmt, ap);
  va_end(ap);
  // Goes through Post, so inside a burst the error waits for xvt_dm_burst_end. The same holds for
  // messages, notes and warnings below.
  Post(XVT_MSG_ERROR, QMessageBox::Critical, "Error", t);
}

void xvt_dm_post_message(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const std::string t = VFormat(fmt, ap);
  va_end(ap);
  Post(XVT_MSG_MESSAGE, QMessageBox::NoIcon, "Message", t);
}

void xvt_dm_post_note(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const std::string t = VFormat(fmt, ap);
  va_end(ap);
  Post(XVT_MSG_NOTE, QMessageBox::Information, "Note", t);
}

void xvt_dm_post_warning(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const std::string t = VFormat(fmt, ap);
  va_end(ap);
  Post(XVT_MSG_WARNING, QMessageBox::Warning, "Warning", t);
}

// Bursts nest; each begin remembers where its own boxes will start in held.
void xvt_dm_burst_begin() {
  Burst& b = TheBurst();
  b.starts.push_back(b.held.size());
}

// Closes the innermost burst. With show false, only the boxes posted since its begin are dropped.
// Example: begin (start 0), post A, begin (start 1), post B, end(false) leaves [A], and end(true)
// then shows A.
void xvt_dm_burst_end(bool show) {
  Burst& b = TheBurst();
  // An end without a matching begin is ignored.
  if (b.starts.empty()) return;
  const size_t start = b.starts.back();
  b.starts.pop_back();
  // min guards against held being shorter than the recorded start.
  if (!show) b.held.resize(std::min(start, b.held.size()));
  // An inner burst leaves its kept boxes to the outer one; only the outermost end shows them.
  if (!b.starts.empty()) return;
  // Shown from a copy: a box's event loop may start another burst.
  std::vector<HeldBox> held;
  // The swap empties held before any box runs, so boxes posted from inside a box's loop go to a
  // fresh list.
  held.swap(b.held);
  // Show rather than Post, so a burst begun inside one of these boxes does not hold back the rest
  // of them.
  for (const HeldBox& h : held) Show(h.kind, h.icon, h.title, h.text);
}

// The text always goes to stderr and is flushed before exit. It is also recorded in test mode, or
// shown in a box when an application exists. Every path ends in exit(1).
void xvt_dm_post_fatal_exit(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const std::string t = VFormat(fmt, ap);
  va_end(ap);
  std::fprintf(stderr, "%s\n", t.c_str());
  std::fflush(stderr);
  if (XvtTestMode()) {
    Record(XVT_MSG_FATAL, t);
  } else if (QCoreApplication::instance()) {
    ShowBox(QMessageBox::Critical, "Fatal Error", t);
  }
  std::exit(1);
}

// Null buttons are skipped, so the answer counts only the given ones, and no buttons gives a
// single "OK". Example: "Yes", null, "Cancel" become [Yes, Cancel], and Cancel answers 1.
ASK_RESPONSE xvt_dm_post_ask(const char* btn1, const char* btn2, const char* btn3,
                             const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const std::string text = VFormat(fmt, ap);
  va_end(ap);
  std::vector<std::string> buttons;
  for (const char* b : {btn1, btn2, btn3}) {
    if (b) buttons.emplace_back(b);
  }
  if (buttons.empty()) buttons.emplace_back("OK");
  // Test mode answers from the scripted queue, or with RESP_DEFAULT when nothing is queued; the
  // message records whether the answer was scripted.
  if (XvtTestMode()) {
    TestState& s = Test();
    XvtTestMessage m;
    m.kind = XVT_MSG_ASK;
    m.text = text;
    m.buttons = buttons;
    int32_t answer = RESP_DEFAULT;
    m.scripted = !s.answers.empty();
    if (m.scripted) {
      answer = s.answers.front();
      s.answers.pop_front();
      // A negative entry is a button text: it matches a button's text as given or with its
      // mnemonic stripped. With several matches the last one wins, and with none the answer is
      // RESP_NONE.
      if (answer < 0) {
        const std::string want = s.answerTexts.front();
        s.answerTexts.pop_front();
        answer = RESP_NONE;
        for (size_t i = 0; i < buttons.size(); ++i) {
          if (buttons[i] == want || StripMnemonic(buttons[i]) == want)
            answer = static_cast<int32_t>(i);
        }
      }
      // A numeric answer other than RESP_NONE that falls outside the buttons becomes RESP_NONE.
      // For example, 5 with two buttons gives RESP_NONE.
      if (answer != RESP_NONE && (answer < 0 || answer >= static_cast<int32_t>(buttons.size())))
        answer = RESP_NONE;
    }
    m.answer = answer;
    s.messages.push_back(std::move(m));
    return static_cast<ASK_RESPONSE>(answer);
  }
  XvtTestEnsureApp();
  // Closed by a quit request: the answer is Cancel where there is one.
  auto cancelled = [&buttons] {
    for (size_t i = 0; i < buttons.size(); ++i)
      if (StripMnemonic(buttons[i]) == "Cancel") return static_cast<ASK_RESPONSE>(i);
    return RESP_NONE;
  };
  // With a quit pending, no box is shown and the answer comes at once.
  if (XvtQuitPending()) return cancelled();
  QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Question, QStringLiteral("Question"),
                                              QString::fromUtf8(text.c_str()), QMessageBox::NoButton,
                                              XvtBoxParent());
  box->setTextFormat(Qt::PlainText);
  std::vector<QPushButton*> made;
  for (const std::string& b : buttons) {
    // All buttons share one role. The answer is found by comparing the clicked button with made,
    // not by role.
    made.push_back(box->addButton(QString::fromUtf8(b.c_str()), QMessageBox::ActionRole));
  }
  // The first given button is the default, taken by Enter.
  box->setDefaultButton(made.front());
  for (size_t i = 0; i < buttons.size(); ++i) {
    // Escape presses a Cancel button; when there are several, the last one set wins.
    if (StripMnemonic(buttons[i]) == "Cancel") box->setEscapeButton(made[i]);
  }
  {
    XvtModalScope scope(box);
    box->exec();
  }
  // The box was deleted with its parent, or a quit came while it ran: answered as a cancel.
  if (!box || XvtQuitPending()) {
    delete box.data();
    return cancelled();
  }
  ASK_RESPONSE answer = RESP_NONE;
  // A box closed without any of these buttons being clicked leaves the answer at RESP_NONE.
  for (size_t i = 0; i < made.size(); ++i) {
    if (box->clickedButton() == made[i]) answer = static_cast<ASK_RESPONSE>(i);
  }
  delete box.data();
  return answer;
}

const std::vector<XvtTestMessage>& xvt_test_messages() { return Test().messages; }
void xvt_test_clear_messages() { Test().messages.clear(); }

// The newest message of that kind, or an empty string when there is none.
std::string xvt_test_last_message(XVT_TEST_MSG_KIND kind) {
  const auto& ms = Test().messages;
  for (auto it = ms.rbegin(); it != ms.rend(); ++it) {
    if (it->kind == kind) return it->text;
  }
  return {};
}

void xvt_test_push_ask_answer(int32_t answer) {
  // Negative answers are stored as RESP_NONE.
  Test().answers.push_back(answer < 0 ? RESP_NONE : answer);
}

void xvt_test_push_ask_button(const std::string& text) {
  // The -1 marker and its text are taken together by the next ask.
  Test().answers.push_back(-1);
  Test().answerTexts.push_back(text);
}

// Counts scripted answers of both kinds, numbers and button texts.
int xvt_test_pending_ask_answers() { return static_cast<int>(Test().answers.size()); }

// ---------------------------------------------------------------------------
// Timers

namespace {

// Owns its QTimer. Timers() maps each id to its record, and the map is the only place an id is
// known.
struct TimerRec {
  int32_t id = 0;
  WINDOW win = nullptr;
  std::unique_ptr<QTimer> timer;
};

std::map<int32_t, TimerRec>& Timers() {
  static auto* m = new std::map<int32_t, TimerRec>();
  return *m;
}

// The next id to hand out; ids start at 1.
int32_t g_nextTimer = 1;

// Returns false when the id or its window is gone. The E_TIMER goes through XvtDispatch, so the
// window's event mask and the event hook apply to it.
bool Deliver(int32_t id) {
  auto it = Timers().find(id);
  if (it == Timers().end()) return false;
  XvtWindow* w = XvtWin(it->second.win);
  if (!w) return false;
  EVENT ev;
  ev.type = E_TIMER;
  ev.v.timer.id = id;
  XvtDispatch(w, &ev);
  return true;
}

}  // namespace

// Returns 0 without a valid window or an application. Intervals under 20 ms get a precise timer,
// and any interval below 1 runs at 1 ms.
int32_t xvt_timer_create(WINDOW win, int32_t interval_ms) {
  if (!XvtWin(win) || !QCoreApplication::instance()) return 0;
  const int32_t id = g_nextTimer++;
  // Keeps ids positive, so 0 stays the failure result.
  if (g_nextTimer <= 0) g_nextTimer = 1;
  TimerRec rec;
  rec.id = id;
  rec.win = win;
  rec.timer = std::make_unique<QTimer>();
  rec.timer->setTimerType(interval_ms < 20 ? Qt::PreciseTimer : Qt::CoarseTimer);
  rec.timer->setInterval(std::max(1, interval_ms));
  // Captures only the id and looks it up on each timeout, so a timeout of a timer already
  // destroyed finds nothing and delivers nothing.
  QObject::connect(rec.timer.get(), &QTimer::timeout, [id] {
    if (!Test().timersPaused) Deliver(id);
  });
  rec.timer->start();
  Timers().emplace(id, std::move(rec));
  return id;
}

void xvt_timer_destroy(int32_t id) {
  auto it = Timers().find(id);
  if (it == Timers().end()) return;
  // The timer may be the one whose timeout is running: let Qt delete it.
  it->second.timer->stop();
  // Ownership passes to Qt's deferred deletion while the entry goes at once, so the id is no
  // longer found even if this timer's timeout is still on the stack.
  it->second.timer.release()->deleteLater();
  Timers().erase(it);
}

// The ids are collected first because xvt_timer_destroy erases from the map being walked.
void XvtTimersDestroyFor(WINDOW win) {
  std::vector<int32_t> ids;
  for (auto& [id, rec] : Timers()) {
    if (rec.win == win) ids.push_back(id);
  }
  for (int32_t id : ids) xvt_timer_destroy(id);
}

// Delivers up to times timeouts and stops at the first one that fails. It returns the count
// delivered, so 0 means the timer or its window is gone.
int xvt_test_fire_timer(int32_t id, int times) {
  int n = 0;
  for (int i = 0; i < times; ++i) {
    if (!Deliver(id)) break;
    ++n;
  }
  return n;
}

// A null window lists every timer.
std::vector<int32_t> xvt_test_timers(WINDOW win) {
  std::vector<int32_t> ids;
  for (auto& [id, rec] : Timers()) {
    if (!win || rec.win == win) ids.push_back(id);
  }
  return ids;
}

// The list is read again each round, so timers made or destroyed by the handlers count from the
// next round. Each round fires each timer once.
int xvt_test_fire_window_timers(WINDOW win, int rounds) {
  int n = 0;
  for (int r = 0; r < rounds; ++r) {
    for (int32_t id : xvt_test_timers(win)) n += xvt_test_fire_timer(id, 1);
  }
  return n;
}

void xvt_test_pause_real_timers(bool paused) { Test().timersPaused = paused; }

// ---------------------------------------------------------------------------
// Keys: one table from Qt keys to the toolkit's codes.

int32_t XvtMapKey(int qtKey, int qtModifiers, const QString& text) {
  // The order of the checks decides. Control or Shift combinations come first, then the table, the
  // plain editing keys, function keys, the typed text and last Control with a letter. So Ctrl+Left
  // gives K_WLEFT but Left gives K_LEFT, and Shift+Delete gives K_CUT but Delete gives K_DEL.
  const auto mods = Qt::KeyboardModifiers(qtModifiers);
  const bool ctrl = mods & Qt::ControlModifier;
  const bool shift = mods & Qt::ShiftModifier;
  static const struct {
    int qt;
    int32_t code;
  } kTable[] = {
      {Qt::Key_Backspace, K_BS},  {Qt::Key_Tab, K_TAB},       {Qt::Key_Backtab, K_BTAB},
      {Qt::Key_Return, K_ENTER},  {Qt::Key_Enter, K_ENTER},   {Qt::Key_Escape, K_ESC},
      {Qt::Key_Up, K_UP},         {Qt::Key_Down, K_DOWN},     {Qt::Key_PageUp, K_PREV},
      {Qt::Key_PageDown, K_NEXT}, {Qt::Key_Help, K_HELP},     {Qt::Key_Clear, K_CLEAR},
      {Qt::Key_Copy, K_COPY},     {Qt::Key_Cut, K_CUT},       {Qt::Key_Paste, K_PASTE},
  };
  // With both Control and Shift held, neither set of shortcuts applies.
  if (ctrl && !shift) {
    if (qtKey == Qt::Key_C || qtKey == Qt::Key_Insert) return K_COPY;
    if (qtKey == Qt::Key_X) return K_CUT;
    if (qtKey == Qt::Key_V) return K_PASTE;
    if (qtKey == Qt::Key_Left) return K_WLEFT;
    if (qtKey == Qt::Key_Right) return K_WRIGHT;
    if (qtKey == Qt::Key_Home) return K_HOME;
    if (qtKey == Qt::Key_End) return K_END;
  }
  if (shift && !ctrl) {
    if (qtKey == Qt::Key_Delete) return K_CUT;
    if (qtKey == Qt::Key_Insert) return K_PASTE;
  }
  for (const auto& e : kTable) {
    if (e.qt == qtKey) return e.code;
  }
  switch (qtKey) {
    case Qt::Key_Delete: return K_DEL;
    case Qt::Key_Left: return K_LEFT;
    case Qt::Key_Right: return K_RIGHT;
    case Qt::Key_Home: return K_LHOME;
    case Qt::Key_End: return K_LEND;
    case Qt::Key_Insert: return K_INS;
    default: break;
  }
  // Qt numbers F1 to F24 consecutively, so F3 gives K_F1 + 2.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return K_F1 + (qtKey - Qt::Key_F1);
  if (!text.isEmpty()) {
    const char16_t c = text.at(0).unicode();
    // Only the first UTF-16 unit counts. Codes 1 to 255 are returned as the character, and
    // anything else gives 0, which the canvas hands on to Qt.
    if (c > 0 && c < 256) return static_cast<int32_t>(c);
    return 0;
  }
  // Control with a letter gives its control character, as terminals do.
  if (ctrl && qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey - Qt::Key_A + 1;
  return 0;
}

int32_t xvt_test_map_key(int qt_key, int qt_modifiers, const std::string& text) {
  return XvtMapKey(qt_key, qt_modifiers, QString::fromUtf8(text.c_str()));
}

// ---------------------------------------------------------------------------
// Test input

int32_t xvt_test_send_mouse(WINDOW win, EVENT_TYPE type, PNT where, int button, bool shift,
                            bool control) {
  EVENT ev;
  ev.type = type;
  ev.v.mouse.where = where;
  ev.v.mouse.button = static_cast<int16_t>(button);
  ev.v.mouse.shift = shift;
  ev.v.mouse.control = control;
  ev.v.mouse.dbl = type == E_MOUSE_DBL;
  return XvtDispatch(XvtWin(win), &ev);
}

int32_t xvt_test_send_char(WINDOW win, int32_t key, bool shift, bool control) {
  EVENT ev;
  ev.type = E_CHAR;
  ev.v.chr.ch = key;
  ev.v.chr.shift = shift;
  ev.v.chr.control = control;
  // Codes above 255 are the toolkit's key codes rather than characters, the same rule
  // keyPressEvent applies.
  ev.v.chr.virtual_key = key > 255;
  return XvtDispatch(XvtWin(win), &ev);
}

int32_t xvt_test_send_command(WINDOW win, int32_t tag) {
  EVENT ev;
  ev.type = E_COMMAND;
  ev.v.cmd.tag = tag;
  return XvtDispatch(XvtWin(win), &ev);
}

// Changes the frame by the difference between the wanted and the current client size, so the bars
// around the canvas keep their size. Example: a frame of 420x340 around a 400x300 client, asked
// for 500x300, becomes 520x340.
void xvt_test_resize(WINDOW win, int32_t width, int32_t height) {
  XvtWindow* w = XvtWin(win);
  if (!w || !w->frame || width < 1 || height < 1) return;
  const QSize f = w->frame->size();
  w->frame->resize(f.width() + width - w->clientW, f.height() + height - w->clientH);
  // The window is checked again because the resize may run its handlers, and the explicit relayout
  // covers a frame whose resize event has not arrived.
  if (XvtWin(w)) XvtWinRelayout(w);
}

int32_t xvt_test_close(WINDOW win) {
  EVENT ev;
  ev.type = E_CLOSE;
  return XvtDispatch(XvtWin(win), &ev);
}

// Runs a nested loop for ms milliseconds. It is counted as a running loop, so a quit signal
// arriving meanwhile becomes a quit request instead of ending the process.
void xvt_test_run_events(int32_t ms) {
  if (!QCoreApplication::instance()) return;
  XvtLoopScope counted;
  QEventLoop loop;
  QTimer::singleShot(std::max(0, ms), &loop, &QEventLoop::quit);
  loop.exec();
}

// ---------------------------------------------------------------------------
// String lists

struct XvtSlistElt {
  // self is the element's own list position, so a handle gives its neighbour, inserts after it or
  // erases it without a search; std::list positions stay valid while other elements come and go.
  std::string text;
  intptr_t data = 0;
  std::list<XvtSlistElt>::iterator self;
};

struct XvtSlist {
  std::list<XvtSlistElt> items;
};

namespace {

// The lists now alive. List() accepts only a handle found here, so a destroyed list's handle is
// refused.
std::unordered_set<XvtSlist*>& Lists() {
  static auto* s = new std::unordered_set<XvtSlist*>();
  return *s;
}

XvtSlist* List(SLIST l) { return l && Lists().count(l) ? l : nullptr; }

// Compares byte by byte with tolower, and a shorter prefix sorts first: "ab" against "ABC" gives
// -1, "abc" against "ABC" gives 0.
int CompareNoCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void InsertBefore(XvtSlist* l, std::list<XvtSlistElt>::iterator at, const char* text,
                  intptr_t data) {
  // The element is inserted first because its own position is known only afterwards; null text is
  // stored as an empty string.
  auto it = l->items.insert(at, XvtSlistElt{});
  it->text = text ? text : "";
  it->data = data;
  it->self = it;
}

}  // namespace

SLIST xvt_slist_create() {
  auto* l = new XvtSlist();
  Lists().insert(l);
  return l;
}

void xvt_slist_destroy(SLIST list) {
  XvtSlist* l = List(list);
  if (!l) return;
  Lists().erase(l);
  delete l;
}

bool xvt_slist_is_valid(SLIST list) { return List(list) != nullptr; }

int xvt_slist_count(SLIST list) {
  XvtSlist* l = List(list);
  return l ? static_cast<int>(l->items.size()) : 0;
}

SLIST_ELT xvt_slist_get_first(SLIST list) {
  XvtSlist* l = List(list);
  return l && !l->items.empty() ? &l->items.front() : nullptr;
}

SLIST_ELT xvt_slist_get_next(SLIST list, SLIST_ELT elt) {
  XvtSlist* l = List(list);
  if (!l || !elt) return nullptr;
  auto next = std::next(elt->self);
  return next == l->items.end() ? nullptr : &*next;
}

char* xvt_slist_get(SLIST list, SLIST_ELT elt, intptr_t* data) {
  if (!List(list) || !elt) return nullptr;
  if (data) *data = elt->data;
  return elt->text.data();
}

intptr_t* xvt_slist_get_data(SLIST_ELT elt) { return elt ? &elt->data : nullptr; }

// Inserts just after elt, or at the front when elt is null.
bool xvt_slist_add_at_elt(SLIST list, SLIST_ELT elt, const char* text, intptr_t data) {
  XvtSlist* l = List(list);
  if (!l) return false;
  InsertBefore(l, elt ? std::next(elt->self) : l->items.begin(), text, data);
  return true;
}

// A pos from 0 to size - 1 inserts before that item; any other pos, negative or too large,
// appends. With 3 items, pos 1 makes the new item index 1, and pos 3 or -1 puts it last.
bool xvt_slist_add_at_pos(SLIST list, int pos, const char* text, intptr_t data) {
  XvtSlist* l = List(list);
  if (!l) return false;
  auto at = l->items.end();
  if (pos >= 0 && pos < static_cast<int>(l->items.size())) at = std::next(l->items.begin(), pos);
  InsertBefore(l, at, text, data);
  return true;
}

// Inserts before the first item greater than the text, so an equal text goes after those already
// present. With unique set, an equal item anywhere makes it return false.
bool xvt_slist_add_sorted(SLIST list, const char* text, intptr_t data, bool unique,
                          bool case_sensitive) {
  XvtSlist* l = List(list);
  if (!l) return false;
  const std::string t = text ? text : "";
  auto at = l->items.begin();
  for (; at != l->items.end(); ++at) {
    const int c = case_sensitive ? t.compare(at->text) : CompareNoCase(t, at->text);
    if (c == 0 && unique) return false;
    if (c < 0) break;
  }
  // The list need not be in this order, for items placed by position or sorted under the other
  // case rule, so the rest is searched for an equal item as well.
  if (unique) {
    for (auto it = at; it != l->items.end(); ++it) {
      if ((case_sensitive ? t.compare(it->text) : CompareNoCase(t, it->text)) == 0) return false;
    }
  }
  InsertBefore(l, at, t.c_str(), data);
  return true;
}

bool xvt_slist_rem(SLIST list, SLIST_ELT elt) {
  XvtSlist* l = List(list);
  if (!l || !elt) return false;
  // The element's handle is not usable afterwards.
  l->items.erase(elt->self);
  return true;
}

// The first item equal to the text, compared exactly and case sensitively.
SLIST_ELT xvt_slist_find_str(SLIST list, const char* text) {
  XvtSlist* l = List(list);
  if (!l || !text) return nullptr;
  for (auto& e : l->items) {
    if (e.text == text) return &e;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Clipboard

namespace {
// open and writing are set by xvt_cb_open; buffer is the memory xvt_cb_alloc hands out. got keeps
// the last text read, so the pointer from xvt_cb_get_data stays valid until the next read, open,
// close or free.
struct CbState {
  bool open = false;
  bool writing = false;
  std::vector<char> buffer;
  QByteArray got;
};
CbState& Cb() {
  static auto* s = new CbState();
  return *s;
}
}  // namespace

// Always succeeds, and drops whatever an earlier open left in the buffers.
bool xvt_cb_open(bool writing) {
  XvtTestEnsureApp();
  CbState& c = Cb();
  c.open = true;
  c.writing = writing;
  c.buffer.clear();
  c.got.clear();
  return true;
}

// Returns whether the clipboard was open.
bool xvt_cb_close() {
  CbState& c = Cb();
  const bool was = c.open;
  c.open = false;
  c.buffer.clear();
  c.got.clear();
  return was;
}

char* xvt_cb_alloc(size_t size) {
  CbState& c = Cb();
  if (!c.open || !c.writing) return nullptr;
  // Zero-filled with one byte more than asked, so text that fills all size bytes is still
  // terminated.
  c.buffer.assign(size + 1, '\0');
  return c.buffer.data();
}

// Only text is taken. It stops at the first NUL or after size bytes, whichever comes first; with
// size 10 and "abc" followed by a NUL, "abc" goes to the clipboard, read as UTF-8.
bool xvt_cb_put_data(CB_FORMAT format, const char*, size_t size, char* data) {
  CbState& c = Cb();
  if (!c.open || !c.writing || format != CB_TEXT || !data) return false;
  const size_t n = strnlen(data, size);
  QGuiApplication::clipboard()->setText(QString::fromUtf8(data, static_cast<qsizetype>(n)));
  return true;
}

// Needs no open clipboard, only an application; any non-empty clipboard text counts.
bool xvt_cb_has_format(CB_FORMAT format, const char*) {
  if (format != CB_TEXT) return false;
  XvtTestEnsureApp();
  return !QGuiApplication::clipboard()->text().isEmpty();
}

char* xvt_cb_get_data(CB_FORMAT format, const char*, size_t* size) {
  CbState& c = Cb();
  if (!c.open || format != CB_TEXT) return nullptr;
  c.got = QGuiApplication::clipboard()->text().toUtf8();
  // The size leaves out the terminator that QByteArray keeps after its data.
  if (size) *size = static_cast<size_t>(c.got.size());
  return c.got.data();
}

void xvt_cb_free_data() {
  Cb().buffer.clear();
  Cb().got.clear();
}

// Timers go through xvt_timer_destroy, so their QTimers are deleted from the loop rather than
// here.
void XvtServicesResetForTests() {
  Test() = TestState{};
  TheBurst() = Burst{};
  OpenBoxes().clear();
  for (int32_t id : xvt_test_timers(nullptr)) xvt_timer_destroy(id);
  g_nextTimer = 1;
  Cb() = CbState{};
}

// ---------------------------------------------------------------------------
// Memory

void* xvt_mem_alloc(size_t size) { return std::malloc(size ? size : 1); }
// A size of 0 becomes 1 here as in xvt_mem_alloc, so realloc to 0 keeps a one-byte block instead
// of freeing it.
void* xvt_mem_zalloc(size_t size) { return std::calloc(1, size ? size : 1); }
void* xvt_mem_realloc(void* block, size_t size) { return std::realloc(block, size ? size : 1); }
void xvt_mem_free(void* block) { std::free(block); }

// ---------------------------------------------------------------------------
// File system

namespace {

// All or nothing: the string and its terminator must fit, so a five-character string needs a size
// of 6.
bool CopyOut(const std::string& s, char* buf, size_t size) {
  if (!buf || size == 0 || s.size() + 1 > size) return false;
  std::memcpy(buf, s.c_str(), s.size() + 1);
  return true;
}

// On a mismatch it returns to the last '*' and lets it take one more character. For "a*c" against
// "abxc", the '*' takes "b" and then "bx" before 'c' matches. Trailing stars are skipped, and the
// match holds only when the whole pattern is used up.
bool WildMatch(const char* p, const char* s) {
  // Iterative "*" / "?" matching, case ignored.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*s) {
    if (*p == '?' || (*p && *p != '*' &&
                      std::tolower(static_cast<unsigned char>(*p)) ==
                          std::tolower(static_cast<unsigned char>(*s)))) {
      ++p;
      ++s;
    } else if (*p == '*') {
      star = p++;
      resume = s;
    } else if (star) {
      p = star + 1;
      s = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == '\0';
}

}  // namespace

bool xvt_fsys_get_dir(DIRECTORY* dir) {
  if (!dir) return false;
  std::error_code ec;
  const fs::path p = fs::current_path(ec);
  if (ec) return false;
  return CopyOut(p.string(), dir->path, sizeof dir->path);
}

// An empty path is refused before the directory is changed.
bool xvt_fsys_set_dir(const DIRECTORY* dir) {
  if (!dir || !dir->path[0]) return false;
  std::error_code ec;
  fs::current_path(fs::path(dir->path), ec);
  return !ec;
}

// Backslashes become slashes. The path is made absolute against the current directory and
// normalized, and it must name an existing directory. A trailing slash is removed except on the
// root, so "docs\sub/" gives the current directory followed by "/docs/sub".
bool xvt_fsys_convert_str_to_dir(const char* path, DIRECTORY* dir) {
  if (!path || !*path || !dir) return false;
  std::string s = path;
  std::replace(s.begin(), s.end(), '\\', '/');
  std::error_code ec;
  const fs::path p = fs::absolute(fs::path(s), ec).lexically_normal();
  if (ec || !fs::is_directory(p, ec)) return false;
  std::string text = p.string();
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return CopyOut(text, dir->path, sizeof dir->path);
}

bool xvt_fsys_convert_dir_to_str(const DIRECTORY* dir, char* buf, int size) {
  if (!dir || size <= 0) return false;
  return CopyOut(dir->path, buf, static_cast<size_t>(size));
}

// Reads the current directory; the result is null only when that cannot be read. type filters
// files by extension, where a leading dot is ignored and "*" or none means any. Directories are
// listed only when dirs is set, filtered by the pattern but not by the extension. Names come
// sorted case-insensitively.
SLIST xvt_fsys_list_files(const char* type, const char* pattern, bool dirs) {
  std::error_code ec;
  fs::directory_iterator it(fs::current_path(ec), ec);
  if (ec) return nullptr;
  const std::string pat = pattern && *pattern ? pattern : "*";
  std::string ext = type ? type : "";
  if (ext == "*") ext.clear();
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  SLIST list = xvt_slist_create();
  if (dirs) {
    for (const char* dot : {".", ".."}) {
      if (WildMatch(pat.c_str(), dot)) xvt_slist_add_sorted(list, dot, 0, false, false);
    }
  }
  for (const fs::directory_entry& e : it) {
    const std::string name = e.path().filename().string();
    std::error_code ec2;
    // An entry whose kind cannot be read is treated as a file.
    const bool isDir = e.is_directory(ec2);
    if (isDir) {
      if (dirs && WildMatch(pat.c_str(), name.c_str()))
        xvt_slist_add_sorted(list, name.c_str(), 0, false, false);
      continue;
    }
    if (!ext.empty()) {
      const std::string fe = e.path().extension().string();
      // extension() includes the dot, so "a.TXT" matches type "txt". A file without an extension,
      // or whose extension is only ".", is skipped.
      if (fe.size() < 2 || CompareNoCase(fe.substr(1), ext) != 0) continue;
    }
    if (WildMatch(pat.c_str(), name.c_str())) xvt_slist_add_sorted(list, name.c_str(), 0, false, false);
  }
  return list;
}

// ---------------------------------------------------------------------------
// Rectangles

bool xvt_rect_has_point(const RCT* rct, PNT p) {
  // Half-open: a point on the right or bottom edge is outside, and a null rectangle holds nothing.
  return rct && p.h >= rct->left && p.h < rct->right && p.v >= rct->top && p.v < rct->bottom;
}

// Touching rectangles do not overlap: (0,0,10,10) and (10,0,20,10) give left 10 and right 10, so
// the result is false and dest is zeroed.
bool xvt_rect_intersect(RCT* dest, const RCT* a, const RCT* b) {
  if (!a || !b) return false;
  RCT r;
  r.left = std::max(a->left, b->left);
  r.top = std::max(a->top, b->top);
  r.right = std::min(a->right, b->right);
  r.bottom = std::min(a->bottom, b->bottom);
  const bool overlap = r.left < r.right && r.top < r.bottom;
  if (dest) *dest = overlap ? r : RCT{};
  return overlap;
}

void xvt_rect_offset(RCT* rct, int32_t dh, int32_t dv) {
  if (!rct) return;
  rct->left += dh;
  rct->right += dh;
  rct->top += dv;
  rct->bottom += dv;
}

// A null rectangle counts as empty, as does one with no width or no height.
bool xvt_rect_is_empty(const RCT* rct) {
  return !rct || rct->right <= rct->left || rct->bottom <= rct->top;
}
