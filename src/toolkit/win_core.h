// Private widgets of the window core: the top-level frame and the client
// area that shows a window's picture and turns Qt input into toolkit events.
#pragma once

#include <QWidget>

#include "toolkit/impl.h"

class XvtFrame : public QWidget {
 public:
  XvtFrame(XvtWindow* w, QWidget* parent, Qt::WindowFlags f);
  XvtWindow* win;
  bool fitWhenFramed = false;
  // Placed with a guess of its frame, a window is placed again once it has
  // the real one.
  void FitOnceFramed();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void changeEvent(QEvent* e) override;
};

// A top-level window's client rectangle g moved and shrunk so that the
// window with its frame lies inside the available area of its screen.
QRect XvtFitOnScreen(const QRect& g, bool framed);

class XvtCanvas : public QWidget {
 public:
  XvtCanvas(XvtWindow* w, QWidget* parent);
  XvtWindow* win;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool focusNextPrevChild(bool) override { return false; }
};

// Window core internals shared by the toolkit's own files.
void XvtWinDoUpdate(XvtWindow* w);       // runs the pending E_UPDATE
// A canvas under the resting pointer gets E_MOUSE_MOVE at it (a box that
// covered it has gone): what the pointer's first move would report.
void XvtPointerRestsHere();
// A shown top-level window comes up in front and active (not a hint).
void XvtBringUp(XvtWindow* w);
void XvtWinClientResized(XvtWindow* w);  // client size changed: buffers, E_SIZE
void XvtTimersDestroyFor(WINDOW win);    // the window's timers die with it
void XvtRecordBeep();
QImage XvtComposeWindow(XvtWindow* w);   // back buffer with the overlay applied
void XvtTestEnsureApp();                 // a QApplication for tests and tools
