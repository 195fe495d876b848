// The waiting window: shown and drawn at once, never polled afterwards.
#include "dialogs/wait_form.h"
#include "dialogs/dialogs_fallback.h"
#include "utilities/Stringpp.h"
#include "utilities/g_time.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>
#include <FL/forms.H>
#include <FL/x.H>

#include <chrono>

namespace {

// The longest the constructor waits for the window to come up: a server
// that is slow to map it must not hold the caller's computation for long.
constexpr std::chrono::seconds drawn_within{5};

// Showing a window marks all of it damaged, and the toolkit draws it (and
// clears the marks) only once the server's first Expose event has come
// back: no mark left means the window has been drawn.
bool drawn(Fl_Window* window)
{
  return window->damage() == 0;
}

}  // namespace

OFD_wait_form::OFD_wait_form(const std::string& message)
{
  if (dialogs_fallback(message))
    return;
  window = new Fl_Window(600, 60);
  window->box(FL_NO_BOX);
  new Fl_Box(FL_UP_BOX, 0, 0, 600, 60, "");
  Fl_FormsText* shown = new Fl_FormsText(FL_NO_BOX, 10, 10, 580, 40);
  char* copy = Stoa(message);
  shown->copy_label(copy);  // the window's own copy: the caller may change its string
  delete[] copy;
  shown->align(FL_ALIGN_INSIDE);
  shown->labelsize(FL_NORMAL_SIZE);
  text = shown;
  // The forms layer's own closing would turn the layout upside down (its
  // y axis points up): the positions here are from the top-left corner.
  window->end();
  fl_show_form(window, 1, 2, "travail en cours ...");
  // One pass of the event loop is not enough for the window to be mapped
  // and drawn: the Expose event comes back later, and the caller will not
  // poll again while it computes. So poll until the window is drawn (or a
  // bounded time has gone), then push the drawing to the server.
  const auto deadline = std::chrono::steady_clock::now() + drawn_within;
  Fl::check();
  while (window->shown() && !drawn(window) && std::chrono::steady_clock::now() < deadline)
    Fl::wait(0.01);
  Fl::flush();
  XSync(fl_display, False);
  trekgen::usleep(1000);
}

OFD_wait_form::~OFD_wait_form()
{
  if (!window)
    return;
  window->hide();
  delete window;
  // The caller may go on computing without any X call: the window must go
  // now, not when the next request happens to empty the buffer.
  if (fl_display)
    XFlush(fl_display);
}
