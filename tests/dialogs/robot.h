// Drives modal windows from a toolkit timeout: the modal loops of the dialogs
// run the timeout, which finds the window shown at the moment and acts on it
// as a user would (types into a field, presses a button, closes it).
#ifndef TREKGEN_TESTS_DIALOGS_ROBOT_H
#define TREKGEN_TESTS_DIALOGS_ROBOT_H

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace robot {

// Depth-first search of a window's widgets.
inline Fl_Widget* find(Fl_Group* group, const std::function<bool(Fl_Widget*)>& wanted)
{
  for (int i = 0; i < group->children(); ++i) {
    Fl_Widget* child = group->child(i);
    if (wanted(child))
      return child;
    if (Fl_Group* inner = child->as_group())
      if (Fl_Widget* found = find(inner, wanted))
        return found;
  }
  return nullptr;
}

inline bool labelled(Fl_Widget* w, const char* label)
{
  return w->label() && std::strcmp(w->label(), label) == 0;
}

inline Fl_Button* button(Fl_Group* window, const char* label)
{
  return dynamic_cast<Fl_Button*>(find(window, [label](Fl_Widget* w) {
    return w->visible() && dynamic_cast<Fl_Button*>(w) && labelled(w, label);
  }));
}

inline Fl_Input_* field(Fl_Group* window)
{
  return dynamic_cast<Fl_Input_*>(find(window, [](Fl_Widget* w) {
    return w->visible() && dynamic_cast<Fl_Input_*>(w) != nullptr;
  }));
}

template <class T>
T* widget(Fl_Group* window)
{
  return dynamic_cast<T*>(find(window, [](Fl_Widget* w) { return dynamic_cast<T*>(w) != nullptr; }));
}

// Labels of the visible buttons, in widget order.
inline std::vector<std::string> button_labels(Fl_Group* window)
{
  std::vector<std::string> labels;
  find(window, [&labels](Fl_Widget* w) {
    if (w->visible() && dynamic_cast<Fl_Button*>(w) && w->label())
      labels.push_back(w->label());
    return false;
  });
  return labels;
}

// True when some widget of the window carries exactly this label.
inline bool shows(Fl_Group* window, const std::string& text)
{
  return find(window, [&text](Fl_Widget* w) { return w->label() && text == w->label(); }) != nullptr;
}

namespace detail {

// While an action of a script runs: the windows its user has in sight, by
// their server window (a window hidden and shown again is a new one).
inline const std::set<Window>* in_sight = nullptr;

}  // namespace detail

// The shown window that has a visible button with this label (the dialogs
// are told apart by their buttons), or the shown window with this window
// label. An action of a script only finds a window that its user has seen:
// one drawn in an earlier pass of the event loop (see Script).
inline Fl_Window* window_with(const char* label)
{
  for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
    if (!w->shown())
      continue;
    if (detail::in_sight && detail::in_sight->count(fl_xid(w)) == 0)
      continue;
    if (labelled(w, label) || button(w, label))
      return w;
  }
  return nullptr;
}

inline void press(Fl_Button* b)
{
  b->do_callback();
}

// A click of the first mouse button at (x, y) of the window, handed to the
// toolkit as its event loop hands over one from the server: it goes to the
// widget under the pointer, and a modal window elsewhere keeps it from
// reaching this one.
inline void click(Fl_Window* window, int x, int y)
{
  Fl::e_x = x;
  Fl::e_y = y;
  Fl::e_x_root = window->x() + x;
  Fl::e_y_root = window->y() + y;
  Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
  Fl::e_clicks = 0;
  Fl::e_is_click = 1;
  Fl::e_state = FL_BUTTON1;
  Fl::handle(FL_PUSH, window);
  Fl::e_state = 0;
  Fl::handle(FL_RELEASE, window);
}

// A click in the middle of a widget of a top-level window.
inline void click(Fl_Widget* w)
{
  click(w->window(), w->x() + w->w() / 2, w->y() + w->h() / 2);
}

// Polls the toolkit until the window is shown and drawn (the toolkit draws
// it once the server has exposed it, and then clears its damage), for at
// most the given time; tells whether it is.
inline bool drawn_within(Fl_Window* window, double seconds)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!(window->shown() && !window->damage())) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    Fl::wait(0.01);
  }
  return true;
}

// A queue of actions, each tried at every tick until it reports that it
// acted. When one waits too long, or a dialog is still running long after the
// last action, every window is hidden, then and at every later tick, so that
// a failing test ends instead of hanging; timed_out() then tells the test.
//
// Like a user, an action sees through window_with() only the windows drawn
// in an earlier pass of the event loop than the one its tick runs in. The
// code that shows a window may run the event loop before it is done with
// it: the toolkit's file chooser does, once or twice, while it opens, and
// then gives its field the focus, which shows the window again. A press in
// one of those passes hides a window that comes straight back, and the
// chooser then waits for a press that already came.
class Script {
public:
  using Action = std::function<bool()>;

  // Each action may wait patience_ticks ticks.
  explicit Script(std::deque<Action> actions, int patience_ticks = 500)
      : actions_(std::move(actions)), patience_ticks_(patience_ticks)
  {
    Fl::add_timeout(tick_seconds, tick, this);
    Fl::add_check(pass, this);
  }
  ~Script()
  {
    Fl::remove_timeout(tick, this);
    Fl::remove_check(pass, this);
  }
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  bool finished() const { return actions_.empty(); }
  bool timed_out() const { return timed_out_; }

private:
  static constexpr double tick_seconds = 0.02;

  // Counts the passes of the toolkit's event loop.
  static void pass(void* data) { ++static_cast<Script*>(data)->passes_; }

  static void tick(void* data)
  {
    Script* self = static_cast<Script*>(data);
    // A tick that comes late makes the next one due at once, and the
    // toolkit runs it in the same pass: an action then waits until the loop
    // of the window has gone round once, and seen what the last one did.
    const bool settled = self->passes_ != self->acted_at_;
    const std::set<Window> in_sight = self->look();
    detail::in_sight = &in_sight;
    const bool acted = settled && !self->actions_.empty() && self->actions_.front()();
    detail::in_sight = nullptr;
    // Ticks only come while a modal loop waits, so once the actions are done
    // every tick is a dialog that should have returned already.
    if (acted) {
      self->actions_.pop_front();
      self->acted_at_ = self->passes_;
      self->waited_ = 0;
    } else if (++self->waited_ > self->patience_ticks_) {
      self->timed_out_ = true;
      self->actions_.clear();
    }
    // Once timed out, the ticks go on hiding every window: a dialog that a
    // late action led to, shown after the time ran out, ends as well.
    if (self->timed_out_)
      while (Fl_Window* w = Fl::first_window())
        w->hide();
    Fl::repeat_timeout(tick_seconds, tick, data);
  }

  // Notes the pass in which each shown window is first found drawn (no
  // damage left), forgets the windows no longer shown, and tells those drawn
  // before this pass.
  std::set<Window> look()
  {
    std::map<Window, long> drawn;
    std::set<Window> in_sight;
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
      if (!w->shown())
        continue;
      const Window id = fl_xid(w);
      const auto known = drawn_in_.find(id);
      if (known == drawn_in_.end() && w->damage())
        continue;
      const long pass = known != drawn_in_.end() ? known->second : passes_;
      drawn.emplace(id, pass);
      if (pass != passes_)
        in_sight.insert(id);
    }
    drawn_in_.swap(drawn);
    return in_sight;
  }

  std::deque<Action> actions_;
  int patience_ticks_;
  std::map<Window, long> drawn_in_;  // the pass in which a window was first drawn
  long passes_ = 0;
  long acted_at_ = -1;  // passes_ when the last action acted
  int waited_ = 0;
  bool timed_out_ = false;
};

}  // namespace robot

#endif
