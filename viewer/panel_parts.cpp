// What the input and output panels build and check alike.
#include "viewer/panel_parts.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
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

struct Area {
  int x, y, w, h;
};

bool overlap(const Area& a, const Area& b)
{
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Where a new panel window of w by h goes: centred under the mouse pointer;
// if that covers an open panel, the first place right of, left of, below or
// above an open panel (in showing order) that covers none; every place
// moved inside the work area of the screen under the pointer. When no place
// is free, the one under the pointer.
Area placement(int w, int h)
{
  int mx = 0, my = 0;
  Fl::get_mouse(mx, my);
  int sx = 0, sy = 0, sw = 0, sh = 0;
  Fl::screen_work_area(sx, sy, sw, sh, mx, my);
  auto inside = [&](Area a) {
    a.x = std::max(sx, std::min(a.x, sx + sw - a.w));
    a.y = std::max(sy, std::min(a.y, sy + sh - a.h));
    return a;
  };
  std::vector<Area> taken;
  for (Fl_Window* panel : open_panels())
    if (panel->shown())
      taken.push_back({panel->x(), panel->y(), panel->w(), panel->h()});
  std::vector<Area> places = {{mx - w / 2, my - h / 2, w, h}};
  for (const Area& t : taken) {
    places.push_back({t.x + t.w + gap, t.y, w, h});
    places.push_back({t.x - w - gap, t.y, w, h});
    places.push_back({t.x, t.y + t.h + gap, w, h});
    places.push_back({t.x, t.y - h - gap, w, h});
  }
  for (const Area& place : places) {
    const Area a = inside(place);
    if (std::none_of(taken.begin(), taken.end(), [&a](const Area& t) { return overlap(a, t); }))
      return a;
  }
  return inside(places.front());
}

}  // namespace

namespace panel_parts {

Fl_Window* open_own_window(int w, int h)
{
  Fl_Window* window = fl_bgn_form(FL_NO_BOX, w, h);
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
  window->position(a.x, a.y);
  // Kept above the program's windows like the forms layer's transient
  // windows, but without taking the events of the others.
  window->set_non_modal();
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
