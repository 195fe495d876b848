// A small window telling the user that a long computation runs. It is shown
// once by the constructor and not redrawn while the caller computes; the
// destructor takes it down. Without a display the message goes to the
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
