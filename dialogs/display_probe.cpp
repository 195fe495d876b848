// Decides once whether the dialogs can open windows.
//
// The toolkit ends the process when it cannot connect to the X server, so the
// connection is tried here first with Xlib itself. When it succeeds the same
// connection is handed to the toolkit, which then never opens a second one.
#include "dialogs/formspp.h"
#include "dialogs/dialogs_fallback.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <iostream>

namespace {

bool forced_headless = false;

bool display_missing()
{
  static const bool missing = [] {
    if (fl_display)
      return false;
    Display* connection = XOpenDisplay(nullptr);
    if (!connection)
      return true;
    fl_open_display(connection);
    return false;
  }();
  return missing;
}

}  // namespace

bool fl_dialogs_headless()
{
  return forced_headless || display_missing();
}

void fl_dialogs_force_headless(bool on)
{
  forced_headless = on;
}

bool dialogs_fallback(const std::string& text)
{
  if (!fl_dialogs_headless())
    return false;
  std::cerr << text << '\n';
  std::cerr.flush();
  return true;
}
