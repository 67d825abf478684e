/*
 * Checks the learner's parts for one lesson step against the reference parts. The step's reference
 * range runs from its `partMark` to the next step's mark. Each reference part is matched to the
 * first unused placed part of the same type, and function parts must also have the same choice.
 * Wires must join the reference end points. Reference wires and roads drawn in the other direction
 * are reversed to follow the learner's. Any mismatch goes to Decide, where the step's action picks
 * between passing, a one-button message and a two-button question.
 */
#include "circuit/lesson_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "circuit/circuit_records.h"
#include "core/catalog.h"
#include "core/workspace.h"
#include "parts/logic/function_table.h"
#include "support/part_symbols.h"
#include "toolkit/xvt.h"

// The two-button dialog: button 2 is the default and gives true from LessonAskTwo. The one-button
// dialog below only informs.
XVT_RES_WINDOW(LESSON_MESSAGE2_RESOURCE, "Message:", Text(3, "").Size(340, 70).Wrap(), Button(1, "").W(90),
               DefButton(2, "").W(240));
XVT_RES_WINDOW(LESSON_MESSAGE1_RESOURCE, "Message:", Text(3, "").Size(340, 70).Wrap(), DefButton(1, ""));

namespace {

// Wires are matched by pins, functions by choice and roads by end points. The date time type
// matters only for descriptions.
constexpr int kWire = 29;
constexpr int kFunction = 33;
constexpr int kDateTime = 34;
constexpr int kRoad = 63;

// Indexed by the article from LessonPartDescription (0 or 1). Index 2 is used for the plural
// "parts".
const char* const kArticles[] = {"a", "an", "the"};

struct NamedType {
  int type;
  const char* text;
};
// These types are described by this text followed by the part's type symbol.
constexpr NamedType kNamedTypes[] = {
    {47, " Integrated Circuit named: "}, {48, " Advanced Logic named: "}, {60, " Digital Car Icon named: "},
    {62, " Traffic Icon named: "},       {66, " Analog Car Icon named: "}, {67, " Sound named: "},
    {78, " Gate Icon named: "}};

// Holds one placed part: only the fields its type needs are filled. `used` marks it as already
// matched.
struct PlacedRecord {
  int type;
  RCT pin0, pin1;
  int choice;
  int firstX, firstY, lastX, lastY;
  bool used;
};

struct MessageInfo {
  const char* message;
  const char* first;
  const char* second;
  bool answeredSecond;
};

// The text area is 340 by 70 pixels: a longer message makes it, and the
// window, taller and moves the buttons down, so that no word is cut.
void FitMessage(WINDOW win) {
  WINDOW text = xvt_win_get_ctl(win, 3);
  RCT r;
  xvt_vobj_get_outer_rect(text, &r);
  // Worked example: text needing 100 pixels in the 70-pixel area gives extra 30. The area, both
  // buttons and the window all grow or move by 30.
  const int extra = xvt_ctl_get_text_height(text) - (r.bottom - r.top);
  if (extra <= 0) return;
  r.bottom = static_cast<short>(r.bottom + extra);
  xvt_vobj_move(text, &r);
  for (int id : {1, 2}) {
    WINDOW button = xvt_win_get_ctl(win, id);
    if (!button) continue;
    RCT b;
    xvt_vobj_get_outer_rect(button, &b);
    b.top = static_cast<short>(b.top + extra);
    b.bottom = static_cast<short>(b.bottom + extra);
    xvt_vobj_move(button, &b);
  }
  RCT outer;
  xvt_vobj_get_outer_rect(win, &outer);
  outer.bottom = static_cast<short>(outer.bottom + extra);
  xvt_vobj_move(win, &outer);
}

int32_t MessageHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<MessageInfo*>(xvt_vobj_get_data(win));
  if (!info) xvt_dm_post_fatal_exit("LessonMessageHandler Info zero");
  switch (ev->type) {
    case E_CREATE:
      xvt_vobj_set_title(xvt_win_get_ctl(win, 3), info->message);
      xvt_vobj_set_title(xvt_win_get_ctl(win, 1), info->first);
      if (info->second) xvt_vobj_set_title(xvt_win_get_ctl(win, 2), info->second);
      FitMessage(win);
      break;
    case E_CONTROL:
      if (ev->v.ctl.id == 2 && info->second) {
        info->answeredSecond = true;
        xvt_vobj_destroy(win);
      } else if (ev->v.ctl.id == 1) {
        xvt_vobj_destroy(win);
      }
      break;
    case E_CHAR:
      if (ev->v.chr.ch == K_ENTER) {
        // Enter chooses the second answer only when a second button exists.
        info->answeredSecond = info->second != nullptr;
        xvt_vobj_destroy(win);
      } else if (ev->v.chr.ch == K_ESC) {
        xvt_vobj_destroy(win);
      }
      break;
    case E_CLOSE:
      xvt_vobj_destroy(win);
      break;
    case E_UPDATE:
      xvt_dwin_clear(win, static_cast<COLOR>(xvt_vobj_get_attr(win, ATTR_BACK_COLOR)));
      break;
    default:
      break;
  }
  return 0;
}

// Letters are checked without regard to case, and any other letter, such as 'O', is treated as
// optional.
bool IsNone(char a) { return a == 'N' || a == 'n'; }
bool IsRequired(char a) { return a == 'R' || a == 'r'; }

// The common ending of every mismatch.
bool Decide(char action, const char* required, const char* optional, const char* letDo) {
  // True means the step may go on: either no action is needed, or the learner chose `letDo`.
  if (IsNone(action)) return true;
  if (IsRequired(action)) {
    LessonTellOne(required, "I'll do it.");
    return false;
  }
  return LessonAskTwo(optional, "I'll do it.", letDo);
}

double Distance(int x0, int y0, int x1, int y1) { return std::hypot(double(x0 - x1), double(y0 - y1)); }

// The point count is clamped to the arrays, and the middle point of an odd count stays in place.
void ReversePoints(Part& p) {
  const int n = std::clamp(p.pointCount, 0, MAX_POINTS);
  for (int i = 0; i < n / 2; ++i) {
    std::swap(p.x[i], p.x[n - 1 - i]);
    std::swap(p.y[i], p.y[n - 1 - i]);
  }
}

// Left and top edges are inside the rectangle; right and bottom edges are outside.
bool Holds(const RCT& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

bool LessonAskTwo(const char* message, const char* first, const char* second) {
  MessageInfo info{message, first, second, false};
  xvt_win_create_res(LESSON_MESSAGE2_RESOURCE, xvt_app_task_window(), EM_ALL, MessageHandler, &info);
  return info.answeredSecond;
}

void LessonTellOne(const char* message, const char* button) {
  MessageInfo info{message, button, nullptr, false};
  xvt_win_create_res(LESSON_MESSAGE1_RESOURCE, xvt_app_task_window(), EM_ALL, MessageHandler, &info);
}

// `article` is 1 ("an") only when the description starts with an uppercase vowel or X. Function,
// date time and named descriptions start with a space and so take "a". An unknown name gives an
// empty text and "a".
std::string LessonPartDescription(int type, int choice, int* article) {
  std::string d;
  if (type == kFunction) {
    const char* name = FunctionName(choice);
    d = std::string(" ") + (name ? name : "") + " function ";
  } else if (type == kDateTime) {
    d = " date time ";
  } else {
    for (const NamedType& n : kNamedTypes)
      if (n.type == type) d = std::string(n.text) + PartTypeSymbol(type);
    if (d.empty()) {
      const char* name = PartTypeName(type);
      d = name ? name : "";
    }
  }
  *article = !d.empty() && std::strchr("AEIOUX", d[0]) ? 1 : 0;
  return d;
}

bool CheckLessonStep(Workspace* ws) {
  LessonState& L = ws->lesson;
  const int s = L.currentStep;  // 1-based
  if (s < 1 || s > L.stepCount || !L.steps) return true;
  const int refCount = L.referenceParts ? L.referenceCount : 0;
  // Example with marks {0,2,5} and 7 reference parts: step s = 2 covers parts 2 to 4, so start is
  // 2, end is 5 and expected is 3.
  const int start = std::clamp(L.steps[s - 1].partMark, 0, refCount);
  const int end = s < L.stepCount ? std::clamp(L.steps[s].partMark, start, refCount) : refCount;
  const int expected = end - start;
  const char action = L.steps[s - 1].action;
  char text[400];

  // The learner has placed nothing for this step. A step with no parts passes; one part is named,
  // and several are called "the parts".
  if (ws->partCount <= start) {
    if (end <= start) return true;
    int article = 2;
    std::string description = "parts";
    if (end > start + 1) {
      article = 2;
    } else {
      const Part& ref = L.referenceParts[start];
      description = LessonPartDescription(ref.type, ref.choice, &article);
    }
    std::snprintf(text, sizeof text, "You have not placed %s %s as instructed.", kArticles[article],
                  description.c_str());
    char optional[400];
    std::snprintf(optional, sizeof optional,
                  "You have not placed %s %s as instructed. You can do it yourself or let Vorlanix do it.",
                  kArticles[article], description.c_str());
    return Decide(action, text, optional, "Let Vorlanix do it.");
  }

  PlacedRecord records[LESSON_CHECK_RECORDS];
  int n = 0;
  // At most LESSON_CHECK_RECORDS placed parts are recorded, and any beyond that count as neither
  // matched nor extra.
  for (int i = start; i < ws->partCount && n < LESSON_CHECK_RECORDS; ++i, ++n) {
    const Part& p = ws->parts[i];
    PlacedRecord& r = records[n];
    r = PlacedRecord{};
    r.type = p.type;
    if (p.type == kWire) {
      r.pin0 = p.pinRect[0];
      r.pin1 = p.pinRect[1];
    } else if (p.type == kFunction) {
      r.choice = p.choice;
    } else if (p.type == kRoad) {
      const int last = std::clamp(p.pointCount, 1, MAX_POINTS) - 1;
      r.firstX = p.x[0];
      r.firstY = p.y[0];
      r.lastX = p.x[last];
      r.lastY = p.y[last];
    }
  }
  int matched = 0, wires = 0, correctWires = 0;
  for (int m = start; m < end; ++m) {
    Part& ref = L.referenceParts[m];
    PlacedRecord* found = nullptr;
    // Matching is greedy, so the first fitting unused placed part is taken.
    for (int k = 0; k < n && !found; ++k)
      if (!records[k].used && records[k].type == ref.type && (ref.type != kFunction || records[k].choice == ref.choice))
        found = &records[k];
    if (!found) continue;
    ++matched;
    found->used = true;
    const int last = std::clamp(ref.pointCount, 1, MAX_POINTS) - 1;
    if (ref.type == kWire) {
      ++wires;
      // Reference end points are shifted by the workspace scroll before being tested against the
      // placed wire's pin rectangles.
      const int fx = ref.x[0] - ws->hScroll, fy = ref.y[0] - ws->vScroll;
      const int lx = ref.x[last] - ws->hScroll, ly = ref.y[last] - ws->vScroll;
      if (Holds(found->pin0, fx, fy) && Holds(found->pin1, lx, ly)) {
        ++correctWires;
      } else if (Holds(found->pin0, lx, ly) && Holds(found->pin1, fx, fy)) {
        ++correctWires;
        ReversePoints(ref);
      }
    } else if (ref.type == kRoad) {
      // Compares the summed end distances for both pairings and reverses the reference road when
      // the crossed pairing is closer. Example: placed (0,0)→(100,0) against reference
      // (100,0)→(0,0) gives d1 = 200 and d2 = 0, so the reference is reversed.
      const double d1 = Distance(found->firstX, found->firstY, ref.x[0], ref.y[0]) +
                        Distance(found->lastX, found->lastY, ref.x[last], ref.y[last]);
      const double d2 = Distance(found->lastX, found->lastY, ref.x[0], ref.y[0]) +
                        Distance(found->firstX, found->firstY, ref.x[last], ref.y[last]);
      if (d1 > d2) ReversePoints(ref);
    }
  }
  // Every placed part left unmatched counts as extra.
  const int extra = n - matched;
  if (matched == expected && extra == 0) {
    // Wire connections are judged only when the parts themselves match exactly.
    if (correctWires == wires) return true;
    return Decide(action, "You placed a wire but it is not connected correctly.",
                  "You placed a wire but it is not connected correctly. You can connect it yourself or let "
                  "Vorlanix do it.",
                  "Let Vorlanix do it.");
  }
  // Missing parts are reported before extra ones.
  if (matched < expected) {
    const bool one = expected == 1;
    return Decide(action,
                  one ? "You have not placed the requested part. You must try again."
                      : "You have not placed the requested parts. You must try again.",
                  one ? "You have not placed the requested part. You can try again yourself or let Vorlanix do it."
                      : "You have not placed the requested parts. You can try again yourself or let Vorlanix do "
                        "it.",
                  "Let Vorlanix do it.");
  }
  if (extra == 1)
    return Decide(action, "You placed an extra part. You must delete it.",
                  "You placed an extra part. You can delete it yourself or let Vorlanix delete it.",
                  "Let Vorlanix delete it.");
  char required[200], optional[200];
  std::snprintf(required, sizeof required, "You placed %d extra parts. You must delete them.", extra);
  std::snprintf(optional, sizeof optional,
                "You placed %d extra parts. You can delete them yourself or let Vorlanix delete them.", extra);
  return Decide(action, required, optional, "Let Vorlanix delete them.");
}
