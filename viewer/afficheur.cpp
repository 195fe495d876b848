// The viewer window: paging, the go button and the modal loop.
#include "viewer/afficheur.h"
#include "dialogs/formspp.h"
#include "dialogs/widget_texts.h"
#include "utilities/Stringpp.h"
#include "utilities/g_time.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/forms.H>

#include <climits>
#include <iostream>
#include <sstream>

namespace {

// A browser line holds at most this many characters; a longer line goes on
// in the next browser lines, the character after each piece skipped.
constexpr std::string::size_type browser_line_length = 160;

// Begins every piece after the first of a long line: the same fixed-pitch
// font and size as the display prefix, then the browser's end-of-codes mark,
// so that the piece's text is shown literally even where it begins with '@'
// (the first piece's codes end at the prefix's space).
const char* const continuation_codes = "@f@S14@.";

Fl_Widget* labelled_button(int x, int y, int w, int h, const char* label)
{
  Fl_Button* button = fl_add_button(FL_NORMAL_BUTTON, x, y, w, h, label);
  button->labelfont(FL_TIMES);
  button->labelsize(14);
  return button;
}

}  // namespace

OFD_afficheur::OFD_afficheur(Fl_Window* parent_, int language_) : language(language_), parent(parent_)
{
  if (fl_dialogs_headless())
    return;
  window = fl_bgn_form(FL_NO_BOX, 920, 700);
  new Fl_Box(FL_UP_BOX, 0, 0, 930, 700, "");
  browser = new Fl_Browser(10, 50, 910, 570);
  browser->type(FL_HOLD_BROWSER);
  browser->box(FL_DOWN_BOX);
  browser->color(49);
  browser->labelfont(FL_TIMES);
  Fl_FormsText* title_text = new Fl_FormsText(FL_NO_BOX, 280, 20, 310, 20);
  title_text->labelsize(14);
  title_text->labelfont(FL_HELVETICA_BOLD);
  title_text->align(FL_ALIGN_INSIDE);
  title_text->labeltype(FL_NORMAL_LABEL);
  title = title_text;
  page_label = new Fl_FormsText(FL_NO_BOX, 80, 20, 120, 20);
  page_label->align(FL_ALIGN_LEFT);
  const bool french = language == 0;
  next_button = labelled_button(300, 630, 120, 20, french ? "page suivante" : "next page");
  previous_button = labelled_button(300, 660, 120, 20, french ? "page precedente" : "previous page");
  cancel_button = labelled_button(40, 630, 90, 50, french ? "ANNULER" : "CANCEL");
  pdf_button = labelled_button(500, 630, 100, 50, french ? "fichier pdf" : "pdf file");
  text_button = labelled_button(750, 630, 100, 50, french ? "fichier texte" : "text file");
  page_input = new Fl_Input(150, 645, 40, 20, "");
  page_input->type(FL_NORMAL_INPUT);
  go_button = fl_add_button(FL_NORMAL_BUTTON, 190, 645, 20, 20, "");
  // The forms layer's own closing would turn the layout upside down (its
  // y axis points up): the positions here are from the top-left corner.
  window->end();
}

OFD_afficheur::~OFD_afficheur()
{
  delete window;
}

std::string OFD_afficheur::say(const char* french, const char* english) const
{
  return language == 0 ? french : english;
}

void OFD_afficheur::activation(std::string* lines, int n, const std::string& title_,
                               const std::string& viewer)
{
  if (parent)
    parent->deactivate();
  if (!lines) {
    if (parent)
      parent->activate();
    return;
  }
  show(lines, n, title_, viewer);
}

void OFD_afficheur::activation(std::list<std::string>& lines, const std::string& title_,
                               const std::string& viewer)
{
  if (parent)
    parent->deactivate();
  if (lines.empty()) {
    if (parent)
      parent->activate();
    return;
  }
  // The copy stays until the next activation, so that the filters never
  // point to released lines.
  list_copy_.assign(lines.begin(), lines.end());
  show(list_copy_.data(), static_cast<int>(list_copy_.size()), title_, viewer);
}

void OFD_afficheur::show(std::string* lines, int n, const std::string& title_, const std::string& viewer)
{
  viewer_command = viewer;
  current_page = 0;
  display.reset(new OFD_afficheur_filtre_affichage(lines, n));
  print.reset(new OFD_afficheur_filtre_impression(lines, n));
  text.reset(new OFD_afficheur_filtre_texte(lines, n));
  visu_page();
  title_text_ = title_.substr(0, 81);
  if (!window || fl_dialogs_headless()) {
    std::ostringstream shown;
    shown << title_ << '\n';
    text->imprime(shown);
    std::cerr << shown.str();
    std::cerr.flush();
  } else {
    fl_set_object_Slabel(title, title_, 81);
    fl_show_form(window, 1, 2, "");
    poll();
    window->hide();
  }
  if (parent)
    parent->activate();
}

void OFD_afficheur::poll()
{
  for (;;) {
    Fl::check();
    Fl_Widget* pressed = Fl::readqueue();
    trekgen::usleep(1000);
    if (pressed == previous_button) {
      page_precedente();
    } else if (pressed == next_button) {
      page_suivante();
    } else if (pressed == pdf_button) {
      fichier_pdf();
    } else if (pressed == text_button) {
      fichier_texte();
    } else if (pressed == go_button) {
      // Any text is read as a number; one that names no page changes nothing.
      const long page = Stol(page_input->value()) - 1;
      if (page >= 0 && page <= INT_MAX)
        page_numero(static_cast<int>(page));
    }
    // Closing through the window manager hides the window without any
    // button: it ends the activation as "cancel" does.
    if (pressed == cancel_button || !window->shown())
      return;
  }
}

void OFD_afficheur::visu_page()
{
  if (!display)
    return;
  const std::string page = display->visu_page(current_page);
  browser_lines_.clear();
  std::string::size_type start = 0;
  while (start < page.size()) {
    std::string::size_type end = page.find('\n', start);
    if (end == std::string::npos)
      end = page.size();
    const std::string line = page.substr(start, end - start);
    std::string::size_type piece = 0;
    do {
      browser_lines_.push_back((piece > 0 ? continuation_codes : "") + line.substr(piece, browser_line_length));
      piece += browser_line_length + 1;
    } while (piece < line.size());
    start = end + 1;
  }
  page_label_text_ = ("page " + unslong2S(static_cast<unsigned long>(current_page + 1)) + " / " +
                      unslong2S(static_cast<unsigned long>(display->nb_pages() + 1)) + "    ")
                         .substr(0, 25);
  page_input_text_ = unslong2S(static_cast<unsigned long>(current_page + 1));
  if (!window || fl_dialogs_headless())
    return;
  browser->clear();
  for (const std::string& line : browser_lines_)
    fl_add_browser_Sline(browser, line);
  browser->show();
  fl_set_object_Slabel(page_label, page_label_text_, 25);
  fl_set_Sinput(page_input, page_input_text_);
}

void OFD_afficheur::page_precedente()
{
  if (display && current_page > 0) {
    --current_page;
    visu_page();
  }
}

void OFD_afficheur::page_suivante()
{
  if (display && current_page < display->nb_pages()) {
    ++current_page;
    visu_page();
  }
}

void OFD_afficheur::page_numero(int page)
{
  if (display && page >= 0 && page <= display->nb_pages()) {
    current_page = page;
    visu_page();
  }
}
