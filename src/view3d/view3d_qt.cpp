/*
 * Hosts the 3D View in a Qt main window whose File, Options and Views menu actions pass command
 * numbers to View3DCommand. A central OpenGL widget forwards context creation, resizing, painting,
 * mouse and key events to the View's functions. At most one window exists, held by a guarded
 * pointer that empties itself when the window is deleted on close. The free functions open, raise,
 * retitle, close and schedule repaints of that window. Closing clears the runtime's owner and drag
 * state and marks the saved state closed.
 */
#include "view3d/view3d_qt.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QPointer>
#include <QSurfaceFormat>

#include "core/window_hooks.h"
#include "core/workspace.h"
#include "toolkit/window_owner.h"
#include "view3d/view3d.h"

namespace {

class SceneWidget : public QOpenGLWidget {
 public:
  // The compatibility profile is requested because Render3DScene issues fixed-function OpenGL 1.x
  // calls. Strong focus lets Escape reach keyPressEvent.
  explicit SceneWidget(QWidget* parent) : QOpenGLWidget(parent) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    setFormat(format);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  // Font display lists belong to the context, so they are built each time a context is created.
  void initializeGL() override { InitGLFont(); }
  void resizeGL(int w, int h) override { View3DResized(w, h); }
  void paintGL() override {
    const View3DRuntime& rt = View3DRuntimeGet();
    // The owner is looked up on every paint. Without a workspace, the scene renders with no parts
    // and the default canvas.
    Workspace* ws = WorkspaceOfWindow(rt.owner);
    // The viewport is in device pixels. For example, a saved width of 400 at ratio 2 gives 800.
    const double ratio = devicePixelRatioF();
    // The viewport is the saved outer size, larger than the picture.
    Render3DScene(ws ? ws->parts : nullptr, ws ? ws->partCount : 0,
                  static_cast<int>(View3DStateGet().width * ratio), static_cast<int>(View3DStateGet().height * ratio), ws);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton)
      View3DMouseDown(static_cast<uint16_t>(e->position().x()), static_cast<uint16_t>(e->position().y()));
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    View3DMouseMove(static_cast<uint16_t>(e->position().x()), static_cast<uint16_t>(e->position().y()));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) View3DMouseUp();
  }
  void keyPressEvent(QKeyEvent* e) override {
    // Escape closes the whole window, so it passes through closeEvent like a menu close.
    if (e->key() == Qt::Key_Escape)
      window()->close();
    else
      QOpenGLWidget::keyPressEvent(e);
  }
};

class ViewWindow : public QMainWindow {
 public:
  ViewWindow() {
    // The window is deleted on close, which empties g_window, so the next open builds a new
    // window.
    setAttribute(Qt::WA_DeleteOnClose);
    struct Item {
      int menu;
      int command;
      const char* text;
    };
    // The first column indexes the menus array: 0 File, 1 Options, 2 Views.
    static const Item kItems[] = {
        {0, VIEW3D_CMD_CLOSE, "Close"},
        {1, VIEW3D_CMD_BACKGROUND, "Set Background Color..."},
        {1, VIEW3D_CMD_LIGHTING, "Set Main Lighting..."},
        {2, VIEW3D_CMD_ORIGINAL, "Set Original View"},
        {2, VIEW3D_CMD_TOP, "Set Top View"},
        {2, VIEW3D_CMD_BOTTOM, "Set Bottom View"},
        {2, VIEW3D_CMD_FRONT, "Set Front View"},
        {2, VIEW3D_CMD_BACK, "Set Back View"},
        {2, VIEW3D_CMD_LEFT, "Set Left View"},
        {2, VIEW3D_CMD_RIGHT, "Set Right View"},
    };
    QMenu* menus[3] = {menuBar()->addMenu("File"), menuBar()->addMenu("Options"), menuBar()->addMenu("Views")};
    for (const Item& item : kItems) {
      QAction* a = menus[item.menu]->addAction(item.text);
      const int command = item.command;
      // Each action captures its own command number by value.
      QObject::connect(a, &QAction::triggered, this, [command] { View3DCommand(command); });
    }
    scene = new SceneWidget(this);
    setCentralWidget(scene);
  }
  SceneWidget* scene = nullptr;

 protected:
  // The runtime is reset before the base class completes the close.
  void closeEvent(QCloseEvent* e) override {
    View3DQtClosed();
    QMainWindow::closeEvent(e);
  }

 public:
  static void View3DQtClosed();
};

QPointer<ViewWindow> g_window;

void ViewWindow::View3DQtClosed() {
  View3DRuntime& rt = View3DRuntimeGet();
  rt.owner = nullptr;
  rt.dragging = false;
  View3DStateGet().open = 0;
}

}  // namespace

bool View3DQtOpen(WINDOW owner, const char* title, int x, int y, int clientWidth, int clientHeight) {
  // An already open window is returned as is, with no move, retitle or raise.
  if (g_window) return true;
  g_window = new ViewWindow();
  g_window->setWindowTitle(QString::fromUtf8(title));
  // Above its workspace and below its bars, so that Run stays in reach and
  // the scene in sight.
  RCT at{static_cast<short>(y), static_cast<short>(x), static_cast<short>(y + clientHeight),
         static_cast<short>(x + clientWidth)};
  // The rectangle may be adjusted here, and the move below uses its adjusted top-left corner.
  xvt_vobj_place_below_bars(owner, &at);
  XvtOwnForeignWindow(g_window, owner);
  g_window->move(at.left, at.top);
  // The menu bar's height is added so the area below it keeps the requested client size.
  g_window->resize(clientWidth, clientHeight + g_window->menuBar()->sizeHint().height());
  g_window->show();
  XvtBringUpForeign(g_window);
  return g_window != nullptr;
}

// The window counts as open only when it exists and is visible.
bool View3DQtIsOpen() { return !g_window.isNull() && g_window->isVisible(); }

void View3DQtRaise() {
  XvtBringUpForeign(g_window);
}

void View3DQtSetTitle(const char* title) {
  if (g_window) g_window->setWindowTitle(QString::fromUtf8(title));
}

void View3DQtClose() {
  if (g_window) g_window->close();
}

void View3DQtUpdate() {
  // This only schedules a paintGL, and Qt merges repeated requests before it paints.
  if (g_window) g_window->scene->update();
}
