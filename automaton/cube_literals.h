// Cubes read off their nodes: their literals as functions, and their
// product text without asking the engine for a cover. Shared by the input
// sensitivity, the symbolic evaluation and the test generator.
#ifndef TREKGEN_AUTOMATON_CUBE_LITERALS_H
#define TREKGEN_AUTOMATON_CUBE_LITERALS_H

#include "bdd/bddpp.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

// The literals of a cube, top variable first, each as a function.
inline std::vector<bdd> cube_literals(bddpp_manager* m, bdd cube)
{
  std::vector<bdd> literals;
  while (!m->Bdd_is_one_tautologic(cube) && !m->Bdd_is_zero_tautologic(cube)) {
    const bdd variable = m->Bdd_if(cube);
    const bdd high = m->Bdd_then(cube);
    if (m->Bdd_is_zero_tautologic(high)) {
      literals.push_back(m->Bdd_not(variable));
      cube = m->Bdd_else(cube);
    } else {
      literals.push_back(variable);
      cube = high;
    }
  }
  return literals;
}

// The cube of the first `count` entries of a value array (0 a negative,
// 1 a positive literal, any other value none): the function the manager's
// Literals_to_bdd gives for those entries, built from the bottom so that
// each literal joins in one step (from the top, every literal would rebuild
// the whole cube above it).
template <class Value>
bdd cube_of_entries(bddpp_manager* m, const Value* values, long count)
{
  bdd cube = m->Bdd_one();
  for (long p = count - 1; p >= 0; --p) {
    if (values[p] == 1)
      cube = m->Bdd_and(m->Bdd_var_by_index(p), cube);
    else if (values[p] == 0)
      cube = m->Bdd_and(m->Bdd_not(m->Bdd_var_by_index(p)), cube);
  }
  return cube;
}

// The node of the literal at `position` (positive or negative) over the
// cube (rest, rest_link) below it, the other side 0, as a conjunction makes
// it; `rest_link` becomes the result's link type.
inline bdd_node* literal_above(bddpp_manager* m, long position, bool positive, bdd_node* rest,
                               int& rest_link)
{
  bdd_node* const one = m->constant_node;
  int link = 1;
  bdd_node* x = positive ? m->Find_or_create_bdd_node(position, rest_link, -1, rest, one, link)
                         : m->Find_or_create_bdd_node(position, -1, rest_link, one, rest, link);
  rest_link = link;
  return x;
}

// f AND g where both are cubes (the constant 1 is the cube without a
// literal): the conjunction that the engine's Bdd_and gives, made of the
// same nodes, made in the same order (bottom up, each new node of the
// result once), so that no global id differs; only the walk is shorter,
// with no computed table to ask on the way. The null handle, for the
// caller to ask Bdd_and, when the walk meets a node of f or g that is no
// cube's (one of the functions ending above it is still conjoined right) or
// a function of another manager.
inline bdd cube_and(bddpp_manager* m, const bdd& f, const bdd& g)
{
  bdd_node* x = f.node();
  bdd_node* y = g.node();
  if (!x || !y || x->manager() != m || y->manager() != m)
    return bdd();
  bdd_node* const one = m->constant_node;
  int a = f.link_type();
  int b = g.link_type();
  struct literal {
    long position;
    bool positive;
  };
  thread_local std::vector<literal> path;
  path.clear();
  // The live side of a cube's node under link `link`: true for the then
  // side; false, with `ok` cleared, when both sides or neither are 0.
  const auto then_lives = [one](const bdd_node* n, int link, bool& ok) {
    const bool then_zero = n->then_node == one && link == -1;
    const bool else_zero = n->else_node == one && link * n->else_link_type == -1;
    ok = then_zero != else_zero;
    return else_zero;
  };
  const auto position = [m](const bdd_node* n) { return m->positions[n->var_id]; };
  // What is left below the literals walked, by the conjunction's terminal
  // rules: the rest of one cube when the other one ends, 0 on a clash.
  bdd_node* rest;
  int rest_link;
  for (;;) {
    if (x == one) {
      rest = a == 1 ? y : one;
      rest_link = a == 1 ? b : -1;
      break;
    }
    if (y == one) {
      rest = b == 1 ? x : one;
      rest_link = b == 1 ? a : -1;
      break;
    }
    if (x == y) {
      rest = a == b ? x : one;
      rest_link = a == b ? a : -1;
      break;
    }
    const long px = position(x), py = position(y);
    bool ok_x = true, ok_y = true;
    const bool x_then = px <= py && then_lives(x, a, ok_x);
    const bool y_then = py <= px && then_lives(y, b, ok_y);
    if (!ok_x || !ok_y)
      return bdd();
    if (px == py && x_then != y_then)
      return bdd(m, -1, one);  // x and not x
    path.push_back({px < py ? px : py, px <= py ? x_then : y_then});
    if (px <= py) {
      if (!x_then)
        a *= x->else_link_type;
      x = x_then ? x->then_node : x->else_node;
    }
    if (py <= px) {
      if (!y_then)
        b *= y->else_link_type;
      y = y_then ? y->then_node : y->else_node;
    }
  }
  if (rest == one && rest_link == -1)
    return bdd(m, -1, one);
  for (std::size_t k = path.size(); k-- > 0;) {
    const literal& l = path[k];
    rest = literal_above(m, l.position, l.positive, rest, rest_link);
  }
  return bdd(m, rest_link, rest);
}

// Calls level(position, positive, node, link) for each literal of f, top
// variable first, with the function from that literal down (its node and
// link type), and returns true when f is a cube (the constant 1 has no
// literal; the constant 0 is no cube). Walks the nodes only: makes none,
// holds none.
template <class Level>
bool for_each_cube_level(const bdd& f, Level level)
{
  bdd_node* x = f.node();
  const bddpp_manager* m = x ? x->manager() : nullptr;
  if (!m)
    return false;
  const bdd_node* one = m->constant_node;
  int link = f.link_type();
  while (x != one) {
    // The then edge keeps the link, the else edge multiplies it.
    const bool then_zero = x->then_node == one && link == -1;
    const int else_link = link * x->else_link_type;
    const bool else_zero = x->else_node == one && else_link == -1;
    if (then_zero == else_zero)
      return false;  // both sides open (not a cube), or both 0 (not reduced)
    // Every node below the root is the root's manager's: its position is
    // read from the manager found once (as Node_position would give it).
    const long v = x->var_id;
    level(v >= 0 && v < m->variables_number ? m->positions[v] : -3L, else_zero, x, link);
    if (else_zero) {
      x = x->then_node;
    } else {
      x = x->else_node;
      link = else_link;
    }
  }
  return link == 1;
}

// The same, for each literal's position and sign alone.
template <class Literal>
bool for_each_cube_literal(const bdd& f, Literal literal)
{
  return for_each_cube_level(f, [&literal](long position, bool positive, const bdd_node*, int) {
    literal(position, positive);
  });
}

// One literal of a cube and the function from it down.
struct cube_level {
  long position;
  bool positive;
  bdd_node* node;
  int link;
};

// The levels of a cube, top first, into `levels`: false when f is no cube
// or has a literal outside the manager's positions.
inline bool read_cube_levels(const bdd& f, std::vector<cube_level>& levels)
{
  levels.clear();
  bool inside = true;
  const bool cube = for_each_cube_level(f, [&](long p, bool positive, bdd_node* x, int link) {
    inside = inside && p >= 0;
    levels.push_back({p, positive, x, link});
  });
  return cube && inside;
}

// The cube of `levels` (read_cube_levels) AND the literal at `position`,
// built as Bdd_and builds it (see cube_and): the literal's node made on
// the rest of the cube below it, then the levels above, bottom up. The null
// handle when the cube has a literal at that position.
inline bdd cube_with_literal(bddpp_manager* m, const std::vector<cube_level>& levels,
                             long position, bool positive)
{
  std::size_t i = 0;
  while (i < levels.size() && levels[i].position < position)
    ++i;
  if (i < levels.size() && levels[i].position == position)
    return bdd();
  bdd_node* const one = m->constant_node;
  bdd_node* rest = i < levels.size() ? levels[i].node : one;
  int rest_link = i < levels.size() ? levels[i].link : 1;
  // Below the last literal of the cube the conjunction ends on the literal
  // itself, the variable's node, which the look-up finds.
  for (std::size_t k = i + 1; k-- > 0;) {
    const long p = k == i ? position : levels[k].position;
    const bool sign = k == i ? positive : levels[k].positive;
    rest = literal_above(m, p, sign, rest, rest_link);
  }
  return bdd(m, rest_link, rest);
}

// The text the engine's sum-of-products writer gives a cube under the
// strategies 1 and 2, which cover a cube by itself: the literals by
// position joined by `and_op`, a negative one between `not_prefix` and
// `not_suffix`; "1" for the cube without a literal. Appended to `text`,
// from the cube's levels (read_cube_levels); the text grows once, so that a
// buffer used again takes it without any allocation.
inline void append_levels_text(const bddpp_manager* m, const std::vector<cube_level>& levels,
                               const char* and_op, const char* not_prefix,
                               const char* not_suffix, std::string& text)
{
  if (levels.empty()) {
    text += '1';
    return;
  }
  const auto name_of = [m](const cube_level& l) -> const std::string& {
    return m->names[m->creation_numbers[l.position]];
  };
  std::size_t names = 0;
  std::size_t negatives = 0;
  for (const cube_level& l : levels) {
    names += name_of(l).size();
    negatives += l.positive ? 0 : 1;
  }
  // The operators' lengths are taken once per text, not at every literal.
  const std::size_t and_length = std::char_traits<char>::length(and_op);
  const std::size_t not_length = std::char_traits<char>::length(not_prefix);
  const std::size_t suffix_length = std::char_traits<char>::length(not_suffix);
  const std::size_t start = text.size();
  text.resize(start + names + (levels.size() - 1) * and_length +
              negatives * (not_length + suffix_length));
  char* out = &text[start];
  bool first = true;
  for (const cube_level& l : levels) {
    if (!first) {
      std::char_traits<char>::copy(out, and_op, and_length);
      out += and_length;
    }
    first = false;
    if (!l.positive) {
      std::char_traits<char>::copy(out, not_prefix, not_length);
      out += not_length;
    }
    const std::string& name = name_of(l);
    std::char_traits<char>::copy(out, name.data(), name.size());
    out += name.size();
    if (!l.positive) {
      std::char_traits<char>::copy(out, not_suffix, suffix_length);
      out += suffix_length;
    }
  }
}

// The texts of append_levels_text, and of a cube and one more literal, for
// one manager and one set of operators, for a run that writes millions of
// them while no name changes: each name and operator waits in a slot of 16
// bytes, so that a literal takes a few copies of a fixed size instead of a
// copy of its length each. Names longer than a slot are copied as they are.
class cube_writer {
 public:
  // Operators of at most 16 bytes.
  cube_writer(const bddpp_manager* m, const char* and_op, const char* not_prefix,
              const char* not_suffix)
      : and_(slot_of(and_op)), not_(slot_of(not_prefix)), suffix_(slot_of(not_suffix))
  {
    if (and_.size > width || not_.size > width || suffix_.size > width)
      throw std::length_error("cube_writer: an operator longer than a slot");
    const long count = m->variables_number;
    for (long p = 0; p < count; ++p) {
      const std::string& name = m->names[m->creation_numbers[p]];
      names_.push_back(name.size() <= width ? slot_of(name.c_str()) : slot{{}, 0});
      long_.push_back(name.size() <= width ? nullptr : &name);
    }
  }

  // append_levels_text's text.
  void append(const std::vector<cube_level>& levels, std::string& text) const
  {
    if (levels.empty()) {
      text += '1';
      return;
    }
    std::size_t total = (levels.size() - 1) * and_.size;
    for (const cube_level& l : levels)
      total += length(l.position) + (l.positive ? 0 : not_.size + suffix_.size);
    char* out = scratch(total);
    bool first = true;
    for (const cube_level& l : levels) {
      if (!first)
        out = put(out, and_);
      first = false;
      out = put_literal(out, l.position, l.positive);
    }
    text.append(scratch_.data(), total);
  }

  // The text of the cube of `levels` AND the literal at `position`
  // (positive or negative), where `cube_text` is the cube's own text: the
  // literal's text put in its place among the cube's literals, which come
  // in position order, so that only the names before it are looked at, and
  // for their lengths. False, with `text` as it was, when the cube has a
  // literal at that position or its text is not the one of its levels.
  bool append_with_literal(const std::vector<cube_level>& levels, const std::string& cube_text,
                           long position, bool positive, std::string& text) const
  {
    if (position < 0 || static_cast<std::size_t>(position) >= names_.size())
      return false;
    std::size_t before = 0;  // bytes of the literals before the new one, with their operators
    for (const cube_level& l : levels) {
      if (l.position == position || l.position < 0 ||
          static_cast<std::size_t>(l.position) >= names_.size())
        return false;
      if (l.position < position)
        before += length(l.position) + (l.positive ? 0 : not_.size + suffix_.size) + and_.size;
    }
    const bool alone = levels.empty();
    if (alone ? cube_text != "1" : before > cube_text.size() + and_.size)
      return false;
    const std::size_t literal =
        length(position) + (positive ? 0 : not_.size + suffix_.size);
    const std::size_t total = literal + (alone ? 0 : cube_text.size() + and_.size);
    char* out = scratch(total);
    // The cube's literals before the new one, each with its operator after it.
    const std::size_t head = alone ? 0 : before < cube_text.size() ? before : cube_text.size();
    std::char_traits<char>::copy(out, cube_text.data(), head);
    out += head;
    if (!alone && before > cube_text.size())
      out = put(out, and_);  // after every literal of the cube
    out = put_literal(out, position, positive);
    if (!alone && before <= cube_text.size()) {
      // Before some literal of the cube: its operator follows the new one.
      out = put(out, and_);
      std::char_traits<char>::copy(out, cube_text.data() + before, cube_text.size() - before);
    }
    text.append(scratch_.data(), total);
    return true;
  }

 private:
  static constexpr std::size_t width = 16;
  // A text is made in a room of the writer's own, a whole slot longer, and
  // appended in one copy: the caller's string need not be grown and cut.
  char* scratch(std::size_t total) const
  {
    if (scratch_.size() < total + width)
      scratch_.resize(2 * (total + width));
    return scratch_.data();
  }
  mutable std::vector<char> scratch_;
  struct slot {
    char bytes[width];
    std::size_t size;
  };
  static slot slot_of(const char* text)
  {
    slot s{{}, std::char_traits<char>::length(text)};
    std::char_traits<char>::copy(s.bytes, text, s.size < width ? s.size : width);
    return s;
  }
  std::size_t length(long position) const
  {
    const std::size_t p = static_cast<std::size_t>(position);
    return long_[p] ? long_[p]->size() : names_[p].size;
  }
  // A slot's bytes at `out`, which has a slot's room past the text's end.
  static char* put(char* out, const slot& s)
  {
    std::memcpy(out, s.bytes, width);
    return out + s.size;
  }
  char* put_literal(char* out, long position, bool positive) const
  {
    if (!positive)
      out = put(out, not_);
    const std::size_t p = static_cast<std::size_t>(position);
    if (long_[p]) {
      std::char_traits<char>::copy(out, long_[p]->data(), long_[p]->size());
      out += long_[p]->size();
    } else {
      out = put(out, names_[p]);
    }
    if (!positive)
      out = put(out, suffix_);
    return out;
  }

  slot and_, not_, suffix_;
  std::vector<slot> names_;
  std::vector<const std::string*> long_;  // a name longer than a slot, else null
};

// The same text read off the nodes of f, and "0" for the constant 0: false,
// with `text` as it was, when f is neither a cube nor a constant.
inline bool append_cube_product_text(const bdd& f, const char* and_op, const char* not_prefix,
                                     const char* not_suffix, std::string& text)
{
  const bdd_node* x = f.node();
  const bddpp_manager* m = x ? x->manager() : nullptr;
  if (!m)
    return false;
  if (x == m->constant_node) {
    text += f.link_type() == 1 ? '1' : '0';
    return true;
  }
  // One walk per text, and the walk's room stays with the thread.
  thread_local std::vector<cube_level> levels;
  if (!read_cube_levels(f, levels))
    return false;
  append_levels_text(m, levels, and_op, not_prefix, not_suffix, text);
  return true;
}

// The same text in `text` alone.
inline bool cube_product_text(const bdd& f, const char* and_op, const char* not_prefix,
                              const char* not_suffix, std::string& text)
{
  text.clear();
  return append_cube_product_text(f, and_op, not_prefix, not_suffix, text);
}

// The constant that f restricted by a value array is, when the walk from
// its root along the array's entries (1 the then edge, 2 stop, any other
// value the else edge, as the engine's restriction by an array reads them)
// reaches a constant: 0 or 1. Otherwise 2: the restriction then depends on
// an entry the array leaves open, or f is no function of this manager, and
// only the engine's restriction tells what it is. Walks the nodes only:
// makes none, holds none.
inline int restricted_constant_at(const bddpp_manager* m, const bdd_node* x, int link,
                                  const int* values)
{
  if (!x || x->manager() != m)
    return 2;
  const bdd_node* one = m->constant_node;
  while (x != one) {
    if (x->var_id < 0 || x->var_id >= m->variables_number)
      return 2;
    const long p = m->positions[x->var_id];
    if (p < 0 || p >= m->variables_number)
      return 2;
    const int v = values[p];
    if (v == 2)
      return 2;
    if (v == 1) {
      x = x->then_node;
    } else {
      link *= x->else_link_type;
      x = x->else_node;
    }
  }
  return link == 1 ? 1 : 0;
}

inline int restricted_constant(const bddpp_manager* m, const bdd& f, const int* values)
{
  return restricted_constant_at(m, f.node(), f.link_type(), values);
}

// Whether f restricted by a value array (read as above) is one literal, the
// variable at `position` or its complement: the walk along the array's
// entries reaches a node the array leaves open, and each side of that node
// restricts to a constant, a different one. Walks the nodes only; false
// when the walk cannot tell (the engine's restriction then says what it
// is).
inline bool restricted_literal(const bddpp_manager* m, const bdd& f, const int* values,
                               long& position, bool& positive)
{
  const bdd_node* x = f.node();
  if (!x || x->manager() != m)
    return false;
  int link = f.link_type();
  const bdd_node* one = m->constant_node;
  while (x != one) {
    if (x->var_id < 0 || x->var_id >= m->variables_number)
      return false;
    const long p = m->positions[x->var_id];
    if (p < 0 || p >= m->variables_number)
      return false;
    const int v = values[p];
    if (v == 2) {
      const int then_value = restricted_constant_at(m, x->then_node, link, values);
      const int else_value =
          restricted_constant_at(m, x->else_node, link * x->else_link_type, values);
      if (then_value == 2 || else_value == 2 || then_value == else_value)
        return false;
      position = p;
      positive = then_value == 1;
      return true;
    }
    if (v == 1) {
      x = x->then_node;
    } else {
      link *= x->else_link_type;
      x = x->else_node;
    }
  }
  return false;
}

#endif
