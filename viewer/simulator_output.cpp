// Simulator output panels: one coloured box per signal, paged.
#include "viewer/simulator.h"
#include "viewer/panel_parts.h"
#include "dialogs/formspp.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/forms.H>

#include <iostream>

namespace {

constexpr Fl_Color blue = 216;
constexpr Fl_Color yellow = 95;
constexpr Fl_Color red = 88;
constexpr Fl_Color black = 56;

// The vertical distance between two row boxes, and so between two lines.
constexpr int row_pitch = 16;

Fl_Color colour_of(int value)
{
  return value == 1 ? blue : value == 0 ? yellow : red;
}

// At least one row, whatever the height: the pages are counted by it.
int rows_for(int h)
{
  const int rows = (h - 85) / row_pitch;
  return rows < 1 ? 1 : rows;
}

int last_page(int count, int rows)
{
  return (count - 1) / rows;
}

void ignore_press(Fl_Widget*, void*) {}

// A browser whose lines are exactly one row pitch high, so that row box k
// stays beside line k down to the last row. A line's own height follows the
// font (17 pixels at the default size on common setups) and no font size
// gives 16 everywhere, so the height is set here and the text size is the
// largest, up to the normal size, whose text fits in it.
class Pitched_browser : public Fl_Browser {
 public:
  Pitched_browser(int x, int y, int w, int h) : Fl_Browser(x, y, w, h)
  {
    Fl_Fontsize size = FL_NORMAL_SIZE;
    for (; size > 8; --size) {
      fl_font(textfont(), size);
      if (fl_height() <= row_pitch)
        break;
    }
    textsize(size);
  }

 protected:
  int item_height(void* item) const override
  {
    return Fl_Browser::item_height(item) > 0 ? row_pitch : 0;  // a hidden line stays 0
  }
};

}  // namespace

OFD_simulator_output_base::OFD_simulator_output_base(int h, const char* title) : x0(0), rows_(rows_for(h))
{
  if (fl_dialogs_headless())
    return;
  own_window_ = true;
  window = panel_parts::open_own_window(240, h);
  plus_button = panel_parts::button(70, h - 30, 20, 20, "+");
  minus_button = panel_parts::button(30, h - 30, 20, 20, "-");
  build(h);
  // The forms layer's own closing would turn the layout upside down (its
  // y axis points up): the positions here are from the top-left corner.
  window->end();
  panel_parts::show_own_window(window, title);
}

OFD_simulator_output_base::OFD_simulator_output_base(Fl_Window* parent, int x0_, int h, const char* title)
    : x0(x0_), rows_(rows_for(h))
{
  if (fl_dialogs_headless())
    return;
  window = parent;
  Fl_FormsText* caption = new Fl_FormsText(FL_NO_BOX, x0 + 80, 10, 40, 20);
  caption->copy_label(title ? title : "");
  caption->align(FL_ALIGN_LEFT);
  plus_button = panel_parts::button(x0 + 150, h - 30, 20, 20, "+");
  minus_button = panel_parts::button(x0 + 70, h - 30, 20, 20, "-");
  build(h);
}

OFD_simulator_output_base::~OFD_simulator_output_base()
{
  // In a parent window the page buttons stay after the panel has gone: a
  // press must no longer reach it.
  for (Fl_Widget* button : {plus_button, minus_button})
    if (button)
      button->callback(ignore_press);
  panel_parts::close_window(window, own_window_);
}

void OFD_simulator_output_base::build(int h)
{
  browser = new Pitched_browser(x0 + 20, 30, 198, h - 68);
  group_ = Fl_Group::current();
}

// Row boxes are made as rows are first filled, so a very high panel costs
// boxes only for the signals it shows.
Fl_Box* OFD_simulator_output_base::row_box(int k)
{
  if (!group_)
    return nullptr;
  while (static_cast<int>(row_boxes.size()) <= k) {
    const int row = static_cast<int>(row_boxes.size());
    Fl_Box* box = new Fl_Box(FL_FLAT_BOX, x0 + 7, 34 + row_pitch * row, 10, 12, "");
    box->labelfont(FL_TIMES);
    box->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    box->hide();
    group_->add(box);
    row_boxes.push_back(box);
  }
  return row_boxes[static_cast<std::size_t>(k)];
}

void OFD_simulator_output_base::connect(Fl_Callback* plus, Fl_Callback* minus, void* panel)
{
  if (plus_button)
    plus_button->callback(plus, panel);
  if (minus_button)
    minus_button->callback(minus, panel);
}

Fl_Color OFD_simulator_output_base::row_colour(int k) const
{
  return k >= 0 && k < static_cast<int>(colours_.size()) ? colours_[static_cast<std::size_t>(k)]
                                                         : FL_BACKGROUND_COLOR;
}

void OFD_simulator_output_base::colour_row(int k, int value)
{
  const Fl_Color colour = colour_of(value);
  if (static_cast<int>(colours_.size()) <= k)
    colours_.resize(static_cast<std::size_t>(k) + 1, FL_BACKGROUND_COLOR);
  Fl_Color& kept = colours_[static_cast<std::size_t>(k)];
  if (kept == colour)
    return;
  kept = colour;
  if (Fl_Box* box = row_box(k)) {
    box->color(colour, black);
    box->redraw();
  }
}

void OFD_simulator_output_base::hide_rows()
{
  for (int k = 0; k < shown_rows_ && k < static_cast<int>(row_boxes.size()); ++k)
    row_boxes[static_cast<std::size_t>(k)]->hide();
  shown_rows_ = 0;
  shown_names_.clear();
  if (browser)
    browser->clear();
}

void OFD_simulator_output_base::show_row(int k)
{
  const std::string& name = names[static_cast<std::size_t>(page_) * rows_ + k];
  shown_names_.push_back(name);
  if (browser) {
    panel_parts::add_name(browser, name);
    if (Fl_Box* box = row_box(k))
      box->show();
  }
  shown_rows_ = k + 1;
  filled(k);
}

void OFD_simulator_output_base::refill()
{
  for (int k = 0; k < rows_ && static_cast<long>(page_) * rows_ + k < count(); ++k)
    show_row(k);
}

void OFD_simulator_output_base::next_page()
{
  hide_rows();
  if (page_ < last_page(count(), rows_))
    ++page_;
  refill();
}

void OFD_simulator_output_base::previous_page()
{
  hide_rows();
  if (page_ > 0)
    --page_;
  refill();
}

// A signal that lands on the page shown is added to it alone; one that
// begins a new page moves the panel there. Either way a page is rebuilt at
// most once per page of signals.
void OFD_simulator_output_base::append(const std::string& name)
{
  names.push_back(name);
  name_list.push_back(name);
  const int last = last_page(count(), rows_);
  if (page_ < last)
    next_page();
  else if (page_ == last)
    show_row(count() - 1 - page_ * rows_);
}

OFD_simulator_output::OFD_simulator_output(int h, const char* title) : OFD_simulator_output_base(h, title)
{
  connect(OFD_simulator_output_callback_plus, OFD_simulator_output_callback_moins, this);
}

OFD_simulator_output::OFD_simulator_output(Fl_Window* parent, int x0_, int h, const char* title)
    : OFD_simulator_output_base(parent, x0_, h, title)
{
  connect(OFD_simulator_output_callback_plus, OFD_simulator_output_callback_moins, this);
}

OFD_simulator_output::~OFD_simulator_output() = default;

void OFD_simulator_output::add(const std::string& name)
{
  values.push_back(2);
  append(name);
}

void OFD_simulator_output::internal_colorise(int k)
{
  const long n = static_cast<long>(page()) * rows() + k;
  if (k >= 0 && k < rows() && n < count())
    colour_row(k, values[static_cast<std::size_t>(n)]);
}

void OFD_simulator_output::eval(int* given)
{
  for (int i = 0; i < count(); ++i)
    values[static_cast<std::size_t>(i)] = given[i];
  for (int k = 0; k < rows() && row_shown(k); ++k)
    internal_colorise(k);
}

OFD_bdd_simulator_output::OFD_bdd_simulator_output(bddpp_manager* manager_, int h, const char* title)
    : OFD_simulator_output_base(h, title), manager(manager_), state(manager_->Bdd_one())
{
  connect(OFD_bdd_simulator_output_callback_plus, OFD_bdd_simulator_output_callback_moins, this);
}

OFD_bdd_simulator_output::OFD_bdd_simulator_output(Fl_Window* parent, bddpp_manager* manager_, int x0_, int h,
                                                   const char* title)
    : OFD_simulator_output_base(parent, x0_, h, title), manager(manager_), state(manager_->Bdd_one())
{
  connect(OFD_bdd_simulator_output_callback_plus, OFD_bdd_simulator_output_callback_moins, this);
}

OFD_bdd_simulator_output::~OFD_bdd_simulator_output() = default;

void OFD_bdd_simulator_output::add(bdd f)
{
  const long position = panel_parts::variable_position(manager, f, "OFD_bdd_simulator_output::add()");
  if (position < 0)
    return;
  positions.push_back(position);
  append(manager->Name_var_by_index(position));
}

void OFD_bdd_simulator_output::bdds_eval(bdd given)
{
  state = given;
  std::vector<int> literals(static_cast<std::size_t>(manager->variables_number), 2);
  if (state.manager_ref() != manager || !state.node()) {
    std::cerr << "OFD_bdd_simulator_output::bdds_eval(): the state is not a function of the panel's manager"
              << std::endl;
  } else if (!manager->Bdd_is_one_tautologic(state) && !literals.empty()) {
    manager->Bdd_to_literals(state, literals.data());
  }
  for (int k = 0; k < rows() && row_shown(k); ++k) {
    const long n = static_cast<long>(page()) * rows() + k;
    if (n >= manager->variables_number)
      continue;
    const long position = manager->Index_var_by_name(names[static_cast<std::size_t>(n)]);
    colour_row(k, position >= 0 ? literals[static_cast<std::size_t>(position)] : 2);
  }
}

int OFD_bdd_simulator_output::bdd_true(bdd f)
{
  return manager->Bdd_is_tautology(manager->Bdd_and(state, f), 0) ? 0 : 1;
}

void OFD_simulator_output_callback_plus(Fl_Widget*, void* panel)
{
  static_cast<OFD_simulator_output*>(panel)->next_page();
}

void OFD_simulator_output_callback_moins(Fl_Widget*, void* panel)
{
  static_cast<OFD_simulator_output*>(panel)->previous_page();
}

void OFD_bdd_simulator_output_callback_plus(Fl_Widget*, void* panel)
{
  static_cast<OFD_bdd_simulator_output*>(panel)->next_page();
}

void OFD_bdd_simulator_output_callback_moins(Fl_Widget*, void* panel)
{
  static_cast<OFD_bdd_simulator_output*>(panel)->previous_page();
}
