// The waiting window: shown at once, never polled afterwards.
#include "dialogs/wait_form.h"
#include "dialogs/dialogs_fallback.h"
#include "utilities/Stringpp.h"
#include "utilities/g_time.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>
#include <FL/forms.H>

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
  Fl::check();
  trekgen::usleep(1000);
}

OFD_wait_form::~OFD_wait_form()
{
  if (!window)
    return;
  window->hide();
  delete window;
}
