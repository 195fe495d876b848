// The long-text window: a list of the text's lines with "save" and "Quit",
// polled here until the user is done with it.
#include "dialogs/formspp.h"
#include "dialogs/dialogs_fallback.h"
#include "utilities/Stringpp.h"
#include "utilities/g_time.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Multi_Browser.H>
#include <FL/Fl_Window.H>
#include <FL/forms.H>

#include <fstream>

namespace {

// The list takes a leading '@' as the start of formatting codes; "@." tells
// it to show the rest of the line as it is.
void add_line(Fl_Browser* list, const std::string& line)
{
  char* copy = Stoa(line[0] == '@' ? "@." + line : line);
  list->add(copy);
  delete[] copy;
}

// Cuts at every newline: the first line is always listed, so an empty text
// gives one empty line, two newlines in a row give an empty line, and a
// final newline adds no empty line.
void fill(Fl_Browser* list, const std::string& text)
{
  std::string::size_type start = 0;
  for (;;) {
    std::string::size_type end = text.find('\n', start);
    if (end == std::string::npos) {
      add_line(list, text.substr(start));
      return;
    }
    add_line(list, text.substr(start, end - start));
    start = end + 1;
    if (start == text.size())
      return;
  }
}

// Writes the text exactly as it was given. A file that cannot be written is
// reported, and the window stays up so the user can try another name.
void save(const std::string& text)
{
  const char* name = fl_show_file_selector("save message", "", "*.txt", "");
  if (!name)
    return;
  const std::string file_name = name;
  std::ofstream file(file_name, std::ios::binary | std::ios::trunc);
  if (file)
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (file)
    file.close();
  if (!file)
    fl_show_Salert("cannot save the message in " + file_name);
}

}  // namespace

void fl_show_Sbigmessages(const std::string& text, int width)
{
  if (dialogs_fallback(text))
    return;
  Fl_Window* window = new Fl_Window(6 * width + 10, 570, "Messages");
  Fl_Multi_Browser* list = new Fl_Multi_Browser(5, 10, 6 * width, 500);
  Fl_Button* quit = new Fl_Button(250, 530, 50, 30, "Quit");
  Fl_Button* save_button = new Fl_Button(80, 530, 50, 30, "save");
  window->end();
  window->set_modal();
  fill(list, text);
  window->show();
  for (;;) {
    Fl::check();
    Fl_Widget* activated = Fl::readqueue();
    if (activated == save_button)
      save(text);
    trekgen::usleep(1000);
    // A window closed by the window manager (or Escape) is hidden without
    // "Quit" ever being pressed: waiting for "Quit" would never end.
    if (activated == quit || !window->shown())
      break;
  }
  delete window;
}
