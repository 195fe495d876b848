// Standard strings handed to toolkit widgets.
#include "dialogs/widget_texts.h"
#include "utilities/Stringpp.h"

#include <FL/Fl_Browser.H>
#include <FL/Fl_Input_.H>
#include <FL/fl_draw.H>
#include <FL/forms.H>

#include <cstring>

// The cast is not checked: any widget that is not an Fl_Input_ is misused here.
void fl_set_Sinput(Fl_Widget* input, const std::string& text)
{
  char* copy = Stoa(text);
  // The field keeps its own copy, so the temporary copy is freed right away.
  static_cast<Fl_Input_*>(input)->value(copy);
  delete[] copy;
}

Fl_Widget* fl_add_Stext(Fl_Boxtype box, int x, int y, int w, int h, const std::string& label)
{
  Fl_FormsText* text = new Fl_FormsText(box, x, y, w, h);
  // The widget owns its copy, so the label outlives the caller's string and
  // goes with the widget.
  char* copy = Stoa(label);
  text->copy_label(copy);
  delete[] copy;
  text->align(FL_ALIGN_LEFT);
  return text;
}

void fl_add_browser_Sline(Fl_Widget* browser, const std::string& line)
{
  char* copy = Stoa(line);
  static_cast<Fl_Browser*>(browser)->add(copy);
  delete[] copy;
}

void fl_replace_browser_Sline(Fl_Widget* browser, int n, const std::string& line)
{
  char* copy = Stoa(line);
  static_cast<Fl_Browser*>(browser)->text(n, copy);
  delete[] copy;
}

int fl_add_browser_Sline_if_new(Fl_Browser* browser, const std::string& line)
{
  const int size = browser->size();
  for (int i = 1; i <= size; ++i) {
    const char* text = browser->text(i);
    if (!text)
      text = "";
    // Lengths are compared first, so "ab" does not match "abc" on a shared prefix; two empty
    // strings match with a zero-length memcmp.
    if (std::strlen(text) == line.size() && std::memcmp(text, line.data(), line.size()) == 0)
      return 0;
  }
  fl_add_browser_Sline(browser, line);
  return 1;
}

void fl_set_object_Slabel(Fl_Widget* w, const std::string& label, int max)
{
  // A negative max never cuts. With "hello", max 3 gives "hel"; max 5 or more keeps the whole
  // label.
  const bool cut = max >= 0 && static_cast<std::string::size_type>(max) < label.size();
  char* copy = Stoa(cut ? label.substr(0, static_cast<std::string::size_type>(max)) : label);
  w->copy_label(copy);
  delete[] copy;
}

void fl_drw_String(unsigned int align, int x, int y, int w, int h, unsigned int colour, int size,
                   int font, const std::string& text)
{
  char* copy = Stoa(text);
  fl_font(static_cast<Fl_Font>(font), static_cast<Fl_Fontsize>(size));
  fl_color(static_cast<Fl_Color>(colour));
  // The final 1 lets '@' sequences draw as symbols; the font and colour stay current after the
  // call.
  fl_draw(copy, x, y, w, h, static_cast<Fl_Align>(align), nullptr, 1);
  delete[] copy;
}
