// What the input and output panels build and check alike: their own
// window's frame and its end, their buttons, and the variable that a BDD
// panel is given.
#ifndef TREKGEN_VIEWER_PANEL_PARTS_H
#define TREKGEN_VIEWER_PANEL_PARTS_H

#include "bdd/bddpp.h"

class Fl_Widget;
class Fl_Window;

namespace panel_parts {

// A window w by h, without a box of its own, covered by a flat box with an
// empty label, open for adding widgets.
Fl_Window* open_own_window(int w, int h);

// A normal button in Times of size 12.
Fl_Widget* button(int x, int y, int w, int h, const char* label);

// Shows a panel's own window with its title: under the mouse pointer, or,
// where it would cover a panel window already open, beside one of them,
// always within the screen's work area. The window is not modal: panels are
// used side by side, and each must answer while the others are open.
void show_own_window(Fl_Window* window, const char* title);

// Hides the panel's window and releases it when it is the panel's own.
void close_window(Fl_Window* window, bool own);

// The position of a variable of the manager, or -1 (with a message naming
// where) for a constant, a null handle or a function of another manager.
long variable_position(bddpp_manager* manager, const bdd& f, const char* where);

}  // namespace panel_parts

#endif
