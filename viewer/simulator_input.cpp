// Simulator input panels: "Signal" and "Sticky" check lists with "GO",
// "INIT" and "QUIT", polled by the computing code.
#include "viewer/simulator.h"
#include "viewer/panel_parts.h"
#include "dialogs/formspp.h"
#include "utilities/Stringpp.h"
#include "utilities/g_time.h"

#include <FL/Fl.H>
#include <FL/Fl_Check_Browser.H>
#include <FL/Fl_Window.H>
#include <FL/forms.H>

OFD_simulator_input_base::OFD_simulator_input_base(int h)
{
  // Without a display, window stays null: poll then always answers quit, and each check helper
  // does nothing.
  if (fl_dialogs_headless())
    return;
  own_window_ = true;
  window = panel_parts::open_own_window(400, h);
  build(0, h);
  // The forms layer's own closing would turn the layout upside down (its
  // y axis points up): the positions here are from the top-left corner.
  window->end();
  panel_parts::show_own_window(window, "Inputs Pannel");
}

OFD_simulator_input_base::OFD_simulator_input_base(Fl_Window* parent, int x0, int h)
{
  if (fl_dialogs_headless())
    return;
  window = parent;
  build(x0, h);
}

OFD_simulator_input_base::~OFD_simulator_input_base()
{
  panel_parts::close_window(window, own_window_);
}

void OFD_simulator_input_base::build(int x0, int h)
{
  new Fl_FormsText(FL_NO_BOX, x0 + 80, 10, 40, 20, "Signal");
  new Fl_FormsText(FL_NO_BOX, x0 + 280, 10, 40, 20, "Sticky");
  // The lists take all but 70 pixels of the height. The 30 above hold the captions, and the 40
  // below hold the button row at h - 30.
  signals = new Fl_Check_Browser(x0 + 10, 30, 180, h - 70);
  signals->type(FL_MULTI_BROWSER);
  sticky = new Fl_Check_Browser(x0 + 210, 30, 180, h - 70);
  sticky->type(FL_MULTI_BROWSER);
  go_button = panel_parts::button(x0 + 180, h - 30, 60, 20, "GO");
  init_button = panel_parts::button(x0 + 10, h - 30, 60, 20, "INIT");
  quit_button = panel_parts::button(x0 + 330, h - 30, 60, 20, "QUIT");
}

void OFD_simulator_input_base::add_item(const std::string& name)
{
  if (!signals)
    return;
  // The same name goes into both lists, so item i of "Signal" and item i of "Sticky" always belong
  // to the same signal.
  char* copy = Stoa(name);
  signals->add(copy);
  sticky->add(copy);
  delete[] copy;
}

OFD_simulator_input_base::Read OFD_simulator_input_base::poll()
{
  // A panel closed through the window manager can never be answered again:
  // reading it as "QUIT" lets the simulation end instead of polling forever.
  if (!window || !window->shown())
    return quit;
  // Fl::check handles pending events without blocking. The window is tested again afterwards,
  // because it may have been closed during those events.
  Fl::check();
  Fl_Widget* read = Fl::readqueue();
  if (read == quit_button || !window->shown())
    return quit;
  if (read == init_button)
    return init;
  if (read == go_button)
    return go;
  return none;
}

// Items of a check browser are numbered from 1, so item i matches values[i - 1] and the i-th name
// added.
bool OFD_simulator_input_base::signal_checked(int item) const
{
  return signals && signals->checked(item) != 0;
}

bool OFD_simulator_input_base::sticky_checked(int item) const
{
  return sticky && sticky->checked(item) != 0;
}

void OFD_simulator_input_base::uncheck_signal(int item)
{
  if (signals)
    signals->checked(item, 0);
}

void OFD_simulator_input_base::uncheck_all_signals()
{
  if (signals)
    signals->check_none();
}

OFD_simulator_input::OFD_simulator_input(int h) : OFD_simulator_input_base(h) {}

OFD_simulator_input::OFD_simulator_input(Fl_Window* parent, int x0, int h)
    : OFD_simulator_input_base(parent, x0, h)
{
}

OFD_simulator_input::~OFD_simulator_input() = default;

void OFD_simulator_input::add(const std::string& name)
{
  names.push_back(name);
  ++count;
  add_item(name);
}

void OFD_simulator_input::check(int* init_flag, int* quit_flag, int* values)
{
  for (;;) {
    // Every pass answers: one that reads no button clears both flags.
    const Read read = poll();
    if (read == quit) {
      *quit_flag = 1;
    } else {
      *quit_flag = 0;
      if (read == init) {
        uncheck_all_signals();
        *init_flag = 1;
      } else {
        *init_flag = 0;
        // The loop runs only on "GO", and values must hold count entries. For example, with three
        // signals where items 1 and 3 are checked and only 3 is sticky, values becomes {1, 0, 1}.
        // Item 1 is then unchecked and item 3 stays checked.
        for (int item = 1; read == go && item <= count; ++item) {
          values[item - 1] = signal_checked(item) ? 1 : 0;
          if (!sticky_checked(item))
            uncheck_signal(item);
        }
      }
    }
    // The 1 ms pause keeps the loop from spinning, and it is taken on the returning pass too.
    trekgen::usleep(1000);
    if (read != none)
      return;
  }
}

void OFD_simulator_input::eval(int* quit_flag, int* values)
{
  if (poll() == quit) {
    *quit_flag = 1;
  } else {
    *quit_flag = 0;
    // This is the reverse of "GO": a nonzero values[i - 1] checks item i, and zero unchecks it.
    for (int item = 1; signals && item <= count; ++item)
      signals->checked(item, values[item - 1] != 0 ? 1 : 0);
  }
  trekgen::usleep(1000);
}

OFD_bdd_simulator_input::OFD_bdd_simulator_input(bddpp_manager* manager_, int h)
    : OFD_simulator_input_base(h), manager(manager_)
{
}

OFD_bdd_simulator_input::OFD_bdd_simulator_input(Fl_Window* parent, bddpp_manager* manager_, int x0, int h)
    : OFD_simulator_input_base(parent, x0, h), manager(manager_)
{
}

OFD_bdd_simulator_input::~OFD_bdd_simulator_input() = default;

void OFD_bdd_simulator_input::add(bdd f)
{
  const long position = panel_parts::variable_position(manager, f, "OFD_bdd_simulator_input::add()");
  // A refused function adds nothing, so count, variables and the list items stay in step.
  if (position < 0)
    return;
  variables.push_back(position);
  ++count;
  add_item(manager->Name_var_by_index(position));
}

bdd OFD_bdd_simulator_input::check(int* init_flag, int* quit_flag)
{
  const Read read = poll();
  if (read == quit) {
    *quit_flag = 1;
    // Quit, init and no press all return the null handle, so the caller tells them apart by the
    // flags.
    return bdd();
  }
  *quit_flag = 0;
  if (read == init) {
    uncheck_all_signals();
    *init_flag = 1;
    return bdd();
  }
  *init_flag = 0;
  if (read != go)
    return bdd();
  // Starting from the constant one, each variable is ANDed in as itself when checked and negated
  // otherwise. For example, with variables a and b and only a checked, the result is a AND NOT b.
  bdd result = manager->Bdd_one();
  int item = 1;
  for (long position : variables) {
    const bdd variable = manager->Bdd_var_by_index(position);
    if (signal_checked(item)) {
      result = manager->Bdd_and(result, variable);
      if (!sticky_checked(item))
        uncheck_signal(item);
    } else {
      result = manager->Bdd_and(result, manager->Bdd_not(variable));
    }
    ++item;
  }
  // After this pass only sticky items stay checked, so the next "GO" starts from them alone.
  for (int i = 1; i <= count; ++i)
    if (!sticky_checked(i))
      uncheck_signal(i);
  return result;
}
