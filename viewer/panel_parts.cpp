// What the input and output panels build and check alike.
#include "viewer/panel_parts.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/forms.H>

#include <iostream>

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

void close_window(Fl_Window* window, bool own)
{
  if (!window)
    return;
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
