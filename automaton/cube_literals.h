// Cubes read off their nodes: their literals as functions, and their
// product text without asking the engine for a cover. Shared by the input
// sensitivity, the symbolic evaluation and the test generator.
#ifndef TREKGEN_AUTOMATON_CUBE_LITERALS_H
#define TREKGEN_AUTOMATON_CUBE_LITERALS_H

#include "bdd/bddpp.h"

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

// Calls literal(position, positive) for each literal of f, top variable
// first, and returns true when f is a cube (the constant 1 has no literal;
// the constant 0 is no cube). Walks the nodes only: makes none, holds none.
template <class Literal>
bool for_each_cube_literal(const bdd& f, Literal literal)
{
  const bdd_node* x = f.node();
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
    literal(v >= 0 && v < m->variables_number ? m->positions[v] : -3L, else_zero);
    if (else_zero) {
      x = x->then_node;
    } else {
      x = x->else_node;
      link = else_link;
    }
  }
  return link == 1;
}

// The text the engine's sum-of-products writer gives a cube under the
// strategies 1 and 2, which cover a cube by itself: the literals by
// position joined by `and_op`, a negative one between `not_prefix` and
// `not_suffix`; "1" for the constant 1 and "0" for the constant 0. Appended
// to `text`: false, with `text` as it was, when f is neither a cube nor a
// constant. The literals are read first and the text grows once, so that a
// buffer used again takes the text without any allocation.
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
  struct literal {
    const std::string* name;
    bool positive;
  };
  // One walk per text, and the walk's room stays with the thread.
  thread_local std::vector<literal> literals;
  literals.clear();
  std::size_t names = 0;
  std::size_t negatives = 0;
  const bool cube = for_each_cube_literal(f, [&](long position, bool positive) {
    const std::string* name = &m->names[m->creation_numbers[position]];
    literals.push_back({name, positive});
    names += name->size();
    negatives += positive ? 0 : 1;
  });
  if (!cube)
    return false;
  // The operators' lengths are taken once per text, not at every literal.
  const std::size_t and_length = std::char_traits<char>::length(and_op);
  const std::size_t not_length = std::char_traits<char>::length(not_prefix);
  const std::size_t suffix_length = std::char_traits<char>::length(not_suffix);
  const std::size_t start = text.size();
  text.resize(start + names + (literals.size() - 1) * and_length +
              negatives * (not_length + suffix_length));
  char* out = &text[start];
  bool first = true;
  for (const literal& l : literals) {
    if (!first) {
      std::char_traits<char>::copy(out, and_op, and_length);
      out += and_length;
    }
    first = false;
    if (!l.positive) {
      std::char_traits<char>::copy(out, not_prefix, not_length);
      out += not_length;
    }
    std::char_traits<char>::copy(out, l.name->data(), l.name->size());
    out += l.name->size();
    if (!l.positive) {
      std::char_traits<char>::copy(out, not_suffix, suffix_length);
      out += suffix_length;
    }
  }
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
inline int restricted_constant(const bddpp_manager* m, const bdd& f, const int* values)
{
  const bdd_node* x = f.node();
  if (!x || x->manager() != m)
    return 2;
  int link = f.link_type();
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

#endif
