/*
 * Shows a progress window holding a title, a framed blue bar and a percent text, created only once
 * the operation has run past a deadline. ProgressOpen allocates the shared state, sets the
 * deadline 2000 clock units ahead and shows the wait cursor. ProgressStep records counts that
 * advance by at least the step and creates the window once the deadline has passed. The window's
 * handler paints the frame and bar from that state. ProgressClose destroys the window, restores
 * the arrow cursor and frees the state.
 */
#include "support/progress.h"

#include <cstdio>

XVT_RES_WINDOW_F(PROGRESS_RESOURCE, "Progress", WRESF_MODELESS | WRESF_NO_CLOSE,
                 Text(10, "").W(310), Group(11, "").Size(310, 23), Text(12, "").W(310));

namespace {
int FilledWidth(const Progress* p) {
  return ProgressFilledWidth(ProgressPercent(p->current, p->total), p->frame.right - p->frame.left);
}

// The text follows the count at once; the bar is painted with the window.
void ShowPercent(WINDOW win, const Progress* p) {
  if (win == nullptr || FilledWidth(p) <= 0) return;
  char text[32];
  std::snprintf(text, sizeof text, "%d%% done", ProgressPercent(p->current, p->total));
  xvt_vobj_set_title(xvt_win_get_ctl(win, 12), text);
}

void DrawBar(WINDOW win, Progress* p) {
  if (win == nullptr) return;
  const int filled = FilledWidth(p);
  if (filled <= 0) return;
  p->bar.right = p->bar.left + filled;
  DRAW_CTOOLS saved, ct;
  xvt_dwin_get_draw_ctools(win, &saved);
  ct = saved;
  ct.pen.color = COLOR_BLUE;
  ct.brush.pat = PAT_SOLID;
  ct.brush.color = COLOR_BLUE;
  xvt_dwin_set_draw_ctools(win, &ct);
  xvt_dwin_draw_rect(win, &p->bar);
  xvt_dwin_set_draw_ctools(win, &saved);
}

void DrawFrame(WINDOW win, const Progress* p) {
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.brush.pat = PAT_HOLLOW;
  xvt_dwin_set_draw_ctools(win, &ct);
  xvt_dwin_draw_rect(win, &p->frame);
}

int32_t ProgressHandler(WINDOW win, EVENT* ev) {
  auto* p = static_cast<Progress*>(xvt_vobj_get_data(win));
  if (p == nullptr) return 0;
  const COLOR back = static_cast<COLOR>(xvt_vobj_get_attr(win, ATTR_BACK_COLOR));
  switch (ev->type) {
    case E_CREATE:
      xvt_vobj_set_title(xvt_win_get_ctl(win, 10), p->title);
      if (WINDOW f = xvt_win_get_ctl(win, 11)) xvt_vobj_get_outer_rect(f, &p->frame);
      // The bar sits one pixel inside the frame on each side, which is why ProgressFilledWidth
      // subtracts 2 from the frame width.
      p->bar = RCT{p->frame.top + 1, p->frame.left + 1, p->frame.bottom - 1, p->frame.right - 1};
      break;
    case E_UPDATE:
      xvt_dwin_clear(win, back);
      DrawFrame(win, p);
      DrawBar(win, p);
      break;
    default:
      break;
  }
  return 0;
}
}  // namespace

int ProgressPercent(int current, int total) {
  if (total <= 0) return 0;
  // Widened before multiplying, since a current of 30,000,000 times 100 would overflow a 32-bit
  // int. For example, 50 of 200 gives 25.
  return static_cast<int>(static_cast<long long>(current) * 100 / total);
}

int ProgressFilledWidth(int percent, int frameWidth) {
  const int inner = frameWidth - 2;
  if (inner <= 0 || percent <= 0) return 0;
  const long long w = static_cast<long long>(percent) * inner / 100;
  // Caps the fill at the frame's inside, so a count past the total still stays within the frame.
  // For example, a 310-wide frame at 25% fills 77 of its 308 inner pixels.
  return w > inner ? inner : static_cast<int>(w);
}

Progress* ProgressOpen(const char* title, int total) {
  auto* p = new Progress{};
  std::snprintf(p->title, sizeof p->title, "%.80s", title != nullptr ? title : "");
  p->total = total;
  p->current = 0;
  // With a total under 100 the step is 0, so every call whose count is at least the current one is
  // taken.
  p->step = total / 100;
  p->deadline = xvt_process_clock() + 2000;
  p->window = nullptr;
  xvt_win_set_cursor(xvt_app_task_window(), CURSOR_WAIT);
  return p;
}

void ProgressStep(Progress* p, int count) {
  if (p == nullptr || count < p->current + p->step) return;
  if (p->window == nullptr && xvt_process_clock() > p->deadline)
    p->window = xvt_win_create_res(PROGRESS_RESOURCE, xvt_app_task_window(), EM_ALL,
                                   ProgressHandler, p);
  p->current = count;
  if (p->window == nullptr) return;
  ShowPercent(p->window, p);
  xvt_dwin_invalidate_rect(p->window, nullptr);
}

void ProgressClose(Progress* p) {
  if (p == nullptr) return;
  if (p->window != nullptr) xvt_vobj_destroy(p->window);
  xvt_win_set_cursor(xvt_app_task_window(), CURSOR_ARROW);
  delete p;
}
