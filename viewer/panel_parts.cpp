// What the input and output panels build and check alike.
#include "viewer/panel_parts.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/forms.H>

#include <algorithm>
#include <iostream>
#include <vector>

namespace {

// The own windows of the panels shown and not yet closed, in showing order.
std::vector<Fl_Window*>& open_panels()
{
  static std::vector<Fl_Window*> panels;
  return panels;
}

// Room left between two panels placed side by side.
constexpr int gap = 10;

// The width of the panels' widest button: how far right a cascaded panel
// goes at least.
constexpr int button_width = 60;

struct Area {
  int x, y, w, h;
};

bool overlap(const Area& a, const Area& b)
{
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// What a later panel must leave uncovered of an open one, in screen
// coordinates: the title bar above its window (frame included), by which the
// user raises it, and each of its buttons.
void keep_in_sight(const Fl_Window* panel, std::vector<Area>& kept)
{
  using panel_parts::frame_border;
  using panel_parts::title_bar;
  kept.push_back({panel->x() - frame_border, panel->y() - title_bar, panel->w() + 2 * frame_border, title_bar});
  for (int i = 0; i < panel->children(); ++i) {
    const Fl_Widget* child = panel->child(i);
    if (child->visible() && dynamic_cast<const Fl_Button*>(child))
      kept.push_back({panel->x() + child->x(), panel->y() + child->y(), child->w(), child->h()});
  }
}

// Where a window of w by h whose left edge is asked at x goes: inside the
// work area.
int inside_x(int x, int w, const Area& screen)
{
  return std::max(screen.x, std::min(x, screen.x + screen.w - w));
}

// Where a window of height h whose top edge is asked at y goes: inside the
// work area with the title bar above it, unless the window is too high for
// both; then at the top of the work area.
int inside_y(int y, int h, const Area& screen)
{
  using panel_parts::title_bar;
  return std::max(screen.y, std::min(std::max(y, screen.y + title_bar), screen.y + screen.h - h));
}

// All that a window covers on the screen: the window, the title bar above it
// and the border of its frame.
Area footprint(const Area& window)
{
  using panel_parts::frame_border;
  using panel_parts::title_bar;
  return {window.x - frame_border, window.y - title_bar, window.w + 2 * frame_border,
          window.h + title_bar + frame_border};
}

// Where a new panel window of w by h goes when no place is free: as near as
// can be to a title bar lower and a button's width further right than the
// last panel shown, among the places inside the work area that cover no kept
// area (or, when every place covers some, the fewest). The new window covers
// its own title bar and frame as well. Only the places where one of the
// window's edges meets a kept area's edge, the work area's edge or the target
// are tried: a nearest place of the fewest covered areas is always one of
// them.
Area cascade(int w, int h, const Fl_Window* last, const std::vector<Area>& kept, const Area& screen)
{
  using panel_parts::title_bar;
  const int target_x = last->x() + button_width, target_y = last->y() + title_bar;
  std::vector<int> xs = {target_x, screen.x, screen.x + screen.w - w};
  std::vector<int> ys = {target_y, screen.y + title_bar, screen.y + screen.h - h};
  for (const Area& k : kept) {
    xs.push_back(k.x + k.w + panel_parts::frame_border);
    xs.push_back(k.x - w - panel_parts::frame_border);
    ys.push_back(k.y + k.h + title_bar);
    ys.push_back(k.y - h - panel_parts::frame_border);
  }
  Area best{};
  std::size_t best_covered = kept.size() + 1;
  long long best_distance = 0;
  for (int x : xs)
    for (int y : ys) {
      const Area a{inside_x(x, w, screen), inside_y(y, h, screen), w, h};
      const Area all = footprint(a);
      const std::size_t covered = static_cast<std::size_t>(
          std::count_if(kept.begin(), kept.end(), [&all](const Area& k) { return overlap(all, k); }));
      const long long dx = a.x - target_x, dy = a.y - target_y;
      const long long distance = dx * dx + dy * dy;
      if (covered < best_covered || (covered == best_covered && distance < best_distance)) {
        best = a;
        best_covered = covered;
        best_distance = distance;
      }
    }
  return best;
}

// Where a new panel window of w by h goes: centred under the mouse pointer;
// if that covers an open panel, the first place beside one (right of it or
// left of it, in showing order), then the first place below or above one,
// that covers none; every place moved inside the work area of the screen
// under the pointer. A panel covers the title bar above its window and the
// border of its frame too, and so does the new one: a place is free when the
// new panel covers none of an open panel, and its title bar stays inside the
// work area. A panel beside another has its title bar level with the other's;
// below or above one, it is 10 pixels away from the other's frame. When no
// place is free, cascaded from the last panel shown.
Area placement(int w, int h)
{
  using panel_parts::title_bar;
  int mx = 0, my = 0;
  Fl::get_mouse(mx, my);
  Area screen{};
  Fl::screen_work_area(screen.x, screen.y, screen.w, screen.h, mx, my);
  std::vector<Area> taken, kept;
  const Fl_Window* last = nullptr;
  for (Fl_Window* panel : open_panels())
    if (panel->shown()) {
      taken.push_back({panel->x(), panel->y(), panel->w(), panel->h()});
      keep_in_sight(panel, kept);
      last = panel;
    }
  std::vector<Area> places = {{mx - w / 2, my - h / 2, w, h}};
  for (const Area& t : taken) {
    places.push_back({t.x + t.w + gap, t.y, w, h});
    places.push_back({t.x - w - gap, t.y, w, h});
  }
  for (const Area& t : taken) {
    places.push_back({t.x, t.y + t.h + gap + title_bar, w, h});
    places.push_back({t.x, t.y - title_bar - gap - h, w, h});
  }
  for (const Area& place : places) {
    const Area a{inside_x(place.x, w, screen), inside_y(place.y, h, screen), w, h};
    const Area all = footprint(a);
    if (std::none_of(taken.begin(), taken.end(), [&all](const Area& t) { return overlap(all, footprint(t)); }))
      return a;
  }
  // Some panel is open, or the place under the pointer would have been free.
  return cascade(w, h, last, kept, screen);
}

// A panel's own window. The window manager is asked for its place however
// it was reached: the toolkit asks only for a position the window was moved
// to, and a new window already is at (0,0), so a panel placed in that corner
// would be left where the window manager likes.
class Panel_window : public Fl_Window {
 public:
  Panel_window(int w, int h) : Fl_Window(w, h, nullptr) {}

  void place(int x, int y)
  {
    position(x, y);
    force_position(1);
  }
};

}  // namespace

namespace panel_parts {

Fl_Window* open_own_window(int w, int h)
{
  // What the forms calls' frame is, in a window of our own.
  Fl_Window* window = new Panel_window(w, h);
  window->box(FL_NO_BOX);
  new Fl_Box(FL_FLAT_BOX, 0, 0, w, h, "");
  return window;
}

Fl_Widget* button(int x, int y, int w, int h, const char* label)
{
  Fl_Button* made = fl_add_button(FL_NORMAL_BUTTON, x, y, w, h, label);
  made->labelfont(FL_TIMES);
  made->labelsize(12);
  return made;
}

void show_own_window(Fl_Window* window, const char* title)
{
  // The window keeps its own copy: the caller's title may go away first.
  window->copy_label(title ? title : "");
  const Area a = placement(window->w(), window->h());
  if (Panel_window* own = dynamic_cast<Panel_window*>(window))
    own->place(a.x, a.y);
  else
    window->position(a.x, a.y);
  // A normal window: a non-modal one would be made transient for the window
  // shown before it, and the window manager would then keep it above that
  // one, even when the user raises the other, and minimise them together.
  window->show();
  open_panels().push_back(window);
}

void close_window(Fl_Window* window, bool own)
{
  if (!window)
    return;
  std::vector<Fl_Window*>& panels = open_panels();
  panels.erase(std::remove(panels.begin(), panels.end(), window), panels.end());
  window->hide();
  if (own)
    delete window;
}

void add_name(Fl_Browser* browser, const std::string& name)
{
  // The browser reads codes at the start of a line up to its end-of-codes
  // mark, the format character followed by '.', and shows the rest as is.
  // The browser keeps a copy of the line.
  const char mark = browser->format_char();
  if (mark && !name.empty() && name[0] == mark)
    browser->add((std::string{mark, '.'} + name).c_str());
  else
    browser->add(name.c_str());
}

long variable_position(bddpp_manager* manager, const bdd& f, const char* where)
{
  if (manager && f.manager_ref() == manager && f.node()) {
    const long position = manager->Bdd_if_index(f);
    if (position >= 0)
      return position;
  }
  std::cerr << where << ": not a variable of the panel's manager, ignored" << std::endl;
  return -1;
}

}  // namespace panel_parts
