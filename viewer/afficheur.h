// The paged table viewer: a modal window that shows a text written in the
// viewer line markup (viewer/markup.h) one page at a time, and exports it as
// a PDF or a plain-text file; its print filter also writes the same pages as
// PostScript.
//
// Without a display the viewer writes its title and the plain-text form of
// the lines on the standard error stream and returns; page operations and
// exports still work.
#ifndef TREKGEN_VIEWER_AFFICHEUR_H
#define TREKGEN_VIEWER_AFFICHEUR_H

#include <list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class Fl_Window;
class Fl_Widget;
class Fl_Browser;
class Fl_Input;

// Turns markup lines into the lines shown in the viewer's browser. The
// column layout is state: it is the one of the header line read last, in the
// order in which pages are asked for.
class OFD_afficheur_filtre_affichage {
 public:
  OFD_afficheur_filtre_affichage(std::string* lines, int count);

  int typeligne(const std::string& line);
  // Number of the last page; 0 for no line.
  int nb_pages();
  // The display line of one markup line; a header line changes the layout
  // and shows as the empty string.
  std::string visu_ligne(const std::string& line);
  // The display lines of a page, each followed by a newline; empty for a
  // page that does not exist.
  std::string visu_page(int page);

  std::string page_text;
  int widths[15] = {};
  char flags[15] = {};
  int count;
  std::string* lines;  // the caller's, not owned

 private:
  const std::vector<int>& starts();
  std::vector<int> starts_;  // first line of every page, found once
};

// Writes the whole text as PDF or PostScript pages of up to 77 counted lines
// in 7-point Times-Roman, with the rules the markup asks for.
class OFD_afficheur_filtre_impression {
 public:
  OFD_afficheur_filtre_impression(std::string* lines, int count);

  int typeligne(const std::string& line);

  // PDF: the head up to the first content stream; one markup line; a page
  // break (the int is not used); the last page, the cross-reference section
  // and the trailer. imprime_pdf writes the whole document.
  void begin_pdf(std::ostream& out);
  void pdf(std::ostream& out, const std::string& line);
  void next_page_pdf(std::ostream& out, int page);
  void end_pdf(std::ostream& out);
  void imprime_pdf(std::ostream& out);

  // PostScript: the same pages 20 points higher; page is the number of the
  // page that begins, from 1.
  void begin_postscript(std::ostream& out);
  void postscript(std::ostream& out, const std::string& line);
  void next_page_postscript(std::ostream& out, int page);
  void end_postscript(std::ostream& out);
  void imprime_postscript(std::ostream& out);

  std::string* lines;  // the caller's, not owned
  int count;
  int top_postscript = 800;
  int top_pdf = 780;
  int pdf_pages = 0;  // pages opened after the first
  int margin = 40;
  int widths[15] = {};
  char flags[15] = {};
  int current_line = 1;
  int block_start = 1;

 private:
  void emit(std::ostream& out, const std::string& text);
  void object_offset(int number);
  void close_content(std::ostream& out);
  void pdf_vertical_rules(const std::string& indent);
  std::string ps_vertical_rules() const;
  void walk(std::ostream& out, void (OFD_afficheur_filtre_impression::*write_line)(std::ostream&, const std::string&),
            void (OFD_afficheur_filtre_impression::*break_page)(std::ostream&, int));

  long written_ = 0;            // bytes of the PDF document written so far
  std::vector<long> offsets_;   // by object number, -1 for an object not written
  std::string content_;         // the open page's content stream
};

// Writes the text as it is, rows unchanged and headers and rules as dashes.
class OFD_afficheur_filtre_texte {
 public:
  OFD_afficheur_filtre_texte(std::string* lines, int count);

  int typeligne(const std::string& line);
  void imprime_ligne(std::ostream& out, const std::string& line);
  void imprime(std::ostream& out);

  int count;
  std::string* lines;  // the caller's, not owned
};

class OFD_afficheur {
 public:
  // language 0 French, any other value English. The parent may be null.
  OFD_afficheur(Fl_Window* parent, int language);
  ~OFD_afficheur();
  OFD_afficheur(const OFD_afficheur&) = delete;
  OFD_afficheur& operator=(const OFD_afficheur&) = delete;

  // Shows the lines (kept alive by the caller) and returns when the user
  // closes the window. Nothing to show (a null array, an empty list) returns
  // at once. viewer names the program that opens the exported PDF; empty,
  // the PDF stays in the working folder as tmp.pdf.
  void activation(std::string* lines, int n, const std::string& title, const std::string& viewer);
  void activation(std::list<std::string>& lines, const std::string& title, const std::string& viewer);

  void visu_page();
  void page_precedente();
  void page_suivante();
  void page_numero(int page);

  // Writes tmp.pdf and tells so, or with a viewer program opens a private
  // copy with it and deletes it afterwards.
  void fichier_pdf();
  void imprime_tmp_pdf();
  // Writes tmp.txt and tells so.
  void fichier_texte();
  // Opens tmp.ps with the ghostview program, then deletes it.
  void imprime_tmp_ps();

  // What the window shows, kept also without a display.
  const std::vector<std::string>& browser_lines() const { return browser_lines_; }
  const std::string& page_label_text() const { return page_label_text_; }
  const std::string& page_input_text() const { return page_input_text_; }
  const std::string& title_text() const { return title_text_; }

  int language;
  int current_page = 0;
  std::unique_ptr<OFD_afficheur_filtre_affichage> display;
  std::unique_ptr<OFD_afficheur_filtre_impression> print;
  std::unique_ptr<OFD_afficheur_filtre_texte> text;
  std::string viewer_command;
  Fl_Window* window = nullptr;  // null without a display
  Fl_Window* parent;
  Fl_Widget* title = nullptr;
  Fl_Widget* page_label = nullptr;
  Fl_Browser* browser = nullptr;
  Fl_Widget* next_button = nullptr;
  Fl_Widget* previous_button = nullptr;
  Fl_Widget* cancel_button = nullptr;
  Fl_Widget* pdf_button = nullptr;
  Fl_Widget* text_button = nullptr;
  Fl_Input* page_input = nullptr;
  Fl_Widget* go_button = nullptr;

 private:
  void show(std::string* lines, int n, const std::string& title, const std::string& viewer);
  void poll();
  std::string say(const char* french, const char* english) const;

  std::vector<std::string> list_copy_;  // the lines of the list form
  std::vector<std::string> browser_lines_;
  std::string page_label_text_;
  std::string page_input_text_;
  std::string title_text_;
};

#endif
