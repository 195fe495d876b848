// Simulator panels: input panels where the user sets the inputs of the next
// step ("Signal") and whether they stay set ("Sticky"), and output panels
// that show one coloured box per signal (yellow 0, blue 1, red
// undetermined), paged when there are more signals than rows.
//
// Each panel comes in two forms: one builds its own window and shows it; the
// other adds the same widgets, shifted right by x0, into a parent window the
// caller holds open for adding. The computing code polls the panels. Own
// windows are normal ones, so that panels shown together all answer and each
// is raised on its own, and a later one is placed beside the earlier ones,
// or, where there is no room, cascaded so that their title bars and buttons
// stay in sight.
//
// Without a display no widget is made: input panels answer "QUIT", output
// panels keep their pages, names and colours.
#ifndef TREKGEN_VIEWER_SIMULATOR_H
#define TREKGEN_VIEWER_SIMULATOR_H

#include "bdd/bddpp.h"

#include <FL/Enumerations.H>
#include <FL/Fl_Widget.H>

#include <list>
#include <string>
#include <vector>

class Fl_Window;
class Fl_Box;
class Fl_Group;
class Fl_Browser;
class Fl_Check_Browser;

// The widgets and polling shared by both input panels.
class OFD_simulator_input_base {
 public:
  OFD_simulator_input_base(const OFD_simulator_input_base&) = delete;
  OFD_simulator_input_base& operator=(const OFD_simulator_input_base&) = delete;

  Fl_Window* window = nullptr;  // own or parent window; null without a display
  Fl_Widget* quit_button = nullptr;
  Fl_Widget* go_button = nullptr;
  Fl_Widget* init_button = nullptr;
  Fl_Check_Browser* signals = nullptr;
  Fl_Check_Browser* sticky = nullptr;

 protected:
  enum Read { none, quit, init, go };
  OFD_simulator_input_base(int h);
  OFD_simulator_input_base(Fl_Window* parent, int x0, int h);
  ~OFD_simulator_input_base();
  void build(int x0, int h);
  void add_item(const std::string& name);
  // One poll of the toolkit: the button read, "QUIT" for a hidden panel.
  Read poll();
  bool signal_checked(int item) const;
  bool sticky_checked(int item) const;
  void uncheck_signal(int item);
  void uncheck_all_signals();

  bool own_window_ = false;
};

class OFD_simulator_input : public OFD_simulator_input_base {
 public:
  explicit OFD_simulator_input(int h);
  OFD_simulator_input(Fl_Window* parent, int x0, int h);
  ~OFD_simulator_input();

  void add(const std::string& name);
  // Blocks until a button is pressed. "QUIT" sets *quit to 1; "INIT" clears
  // the signals and sets *init to 1; "GO" stores one value per name and
  // clears the signals that are not sticky.
  void check(int* init, int* quit, int* values);
  // One poll: "QUIT" sets *quit to 1; else the signals show the values.
  void eval(int* quit, int* values);

  std::list<std::string> names;
  int count = 0;
};

class OFD_bdd_simulator_input : public OFD_simulator_input_base {
 public:
  OFD_bdd_simulator_input(bddpp_manager* manager, int h);
  OFD_bdd_simulator_input(Fl_Window* parent, bddpp_manager* manager, int x0, int h);
  ~OFD_bdd_simulator_input();

  // f is one variable of the manager; a constant or a function of another
  // manager is refused with a message on the error stream.
  void add(bdd f);
  // One poll, no wait: "GO" gives the minterm of the checked and unchecked
  // variables; every other case the null handle.
  bdd check(int* init, int* quit);

  bddpp_manager* manager;
  int count = 0;
  std::list<long> variables;
};

// The widgets, paging and row colours shared by both output panels.
class OFD_simulator_output_base {
 public:
  OFD_simulator_output_base(const OFD_simulator_output_base&) = delete;
  OFD_simulator_output_base& operator=(const OFD_simulator_output_base&) = delete;

  void next_page();
  void previous_page();
  Fl_Widget* my_plus_button() { return plus_button; }
  Fl_Widget* my_moins_button() { return minus_button; }
  void check() {}

  // What the panel shows, kept also without a display.
  int page() const { return page_; }
  int rows() const { return rows_; }
  int count() const { return static_cast<int>(names.size()); }
  const std::vector<std::string>& shown_names() const { return shown_names_; }
  bool row_shown(int k) const { return k >= 0 && k < shown_rows_; }
  Fl_Color row_colour(int k) const;

  Fl_Window* window = nullptr;  // own or parent window; null without a display
  int x0;
  std::vector<std::string> names;
  std::list<std::string> name_list;
  std::vector<Fl_Box*> row_boxes;  // made as rows are first filled, never more than rows
  Fl_Browser* browser = nullptr;
  Fl_Widget* plus_button = nullptr;
  Fl_Widget* minus_button = nullptr;

 protected:
  OFD_simulator_output_base(int h, const char* title);
  OFD_simulator_output_base(Fl_Window* parent, int x0, int h, const char* title);
  virtual ~OFD_simulator_output_base();
  void build(int h);
  // The page buttons call these with the panel itself as user data.
  void connect(Fl_Callback* plus, Fl_Callback* minus, void* panel);
  // Appends a signal name and shows it, or moves to its page.
  void append(const std::string& name);
  void colour_row(int k, int value);
  // Called when row k is filled with a signal: the plain panel colours it
  // from its value, the BDD panel leaves it.
  virtual void filled(int k) = 0;

 private:
  void hide_rows();
  void show_row(int k);
  void refill();
  Fl_Box* row_box(int k);

  int page_ = 0;
  int rows_ = 1;
  int shown_rows_ = 0;
  std::vector<std::string> shown_names_;
  std::vector<Fl_Color> colours_;
  bool own_window_ = false;
  Fl_Group* group_ = nullptr;  // where the row boxes go
};

class OFD_simulator_output : public OFD_simulator_output_base {
 public:
  OFD_simulator_output(int h, const char* title);
  OFD_simulator_output(Fl_Window* parent, int x0, int h, const char* title);
  ~OFD_simulator_output() override;

  // A new signal, undetermined (red) until values are given.
  void add(const std::string& name);
  void internal_colorise(int k);
  // One value per signal, in the order added.
  void eval(int* values);

  std::vector<int> values;

 private:
  void filled(int k) override { internal_colorise(k); }
};

class OFD_bdd_simulator_output : public OFD_simulator_output_base {
 public:
  OFD_bdd_simulator_output(bddpp_manager* manager, int h, const char* title);
  OFD_bdd_simulator_output(Fl_Window* parent, bddpp_manager* manager, int x0, int h, const char* title);
  ~OFD_bdd_simulator_output() override;

  // f is one variable of the manager; a constant or a function of another
  // manager is refused with a message on the error stream.
  void add(bdd f);
  // Colours the shown rows from the state, a product of literals.
  void bdds_eval(bdd state);
  // 1 when the state and f can both hold.
  int bdd_true(bdd f);

  bddpp_manager* manager;
  bdd state;
  std::list<long> positions;

 private:
  void filled(int) override {}
};

void OFD_simulator_output_callback_plus(Fl_Widget*, void* panel);
void OFD_simulator_output_callback_moins(Fl_Widget*, void* panel);
void OFD_bdd_simulator_output_callback_plus(Fl_Widget*, void* panel);
void OFD_bdd_simulator_output_callback_moins(Fl_Widget*, void* panel);

#endif
