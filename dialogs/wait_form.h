// A small window telling the user that a long computation runs. The
// constructor returns once the window is on screen and drawn (after a few
// seconds at most, should the server be slow); it is not redrawn while the
// caller computes. The destructor takes it off the screen at once. Without a display the message goes to the
// standard error stream instead.
#ifndef TREKGEN_DIALOGS_WAIT_FORM_H
#define TREKGEN_DIALOGS_WAIT_FORM_H

#include <string>

class Fl_Window;
class Fl_Widget;

class OFD_wait_form {
 public:
  explicit OFD_wait_form(const std::string& message);
  ~OFD_wait_form();
  OFD_wait_form(const OFD_wait_form&) = delete;
  OFD_wait_form& operator=(const OFD_wait_form&) = delete;

  Fl_Window* window = nullptr;  // null without a display
  Fl_Widget* text = nullptr;    // the message widget, owning its copy of the message
};

#endif
