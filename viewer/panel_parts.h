// What the input and output panels build and check alike: their own
// window's frame and its end, their buttons, the names they list, and the
// variable that a BDD panel is given.
#ifndef TREKGEN_VIEWER_PANEL_PARTS_H
#define TREKGEN_VIEWER_PANEL_PARTS_H

#include "bdd/bddpp.h"

#include <string>

class Fl_Browser;
class Fl_Widget;
class Fl_Window;

namespace panel_parts {

// A window w by h, without a box of its own, covered by a flat box with an
// empty label, open for adding widgets.
Fl_Window* open_own_window(int w, int h);

// A normal button in Times of size 12.
Fl_Widget* button(int x, int y, int w, int h, const char* label);

// The height kept free above a panel's own window for the window manager's
// title bar.
constexpr int title_bar = 32;

// The width kept free on the other sides of a panel's own window for the
// border of the window manager's frame.
constexpr int frame_border = 4;

// Shows a panel's own window with its title: under the mouse pointer, or,
// where it would cover a panel window already open, beside, below or above
// one of them. A panel counts with the title bar and frame that the window
// manager puts around it, and the window manager is always asked for the
// place.
// Where no place is free, the panels are cascaded: the new one goes a title
// bar lower and a button wider to the right of the last one, moved as little
// as it takes to leave the title bar and the buttons of every open panel
// uncovered. Always within the screen's work area.
//
// The window is a normal one, neither modal nor transient for another: the
// panels are used side by side, each must answer while the others are open,
// and the user raises or minimises each on its own.
void show_own_window(Fl_Window* window, const char* title);

// Appends a name to a browser's lines, shown as it is: a name that begins
// with the browser's format character would otherwise be read as codes.
void add_name(Fl_Browser* browser, const std::string& name);

// Hides the panel's window and releases it when it is the panel's own.
void close_window(Fl_Window* window, bool own);

// The position of a variable of the manager, or -1 (with a message naming
// where) for a constant, a null handle or a function of another manager.
long variable_position(bddpp_manager* manager, const bdd& f, const char* where);

}  // namespace panel_parts

#endif
