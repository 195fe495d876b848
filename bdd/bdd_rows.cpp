// Two-level rows: PLA-style covers (BLIF .names blocks, the numbered cover of
// the raghc text) and products of array elements indexed by order position.
#include "bdd/bddpp.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace {

// The PLA cover; `column` writes the header entry of an order position and
// `output` the output's entry.
template <class Column, class Output>
void Pla(bddpp_manager* m, std::ostream& out, const bdd& f, const std::string& head,
         const std::string& header_end, const std::string& row_separator,
         const std::string& last_end, const std::string& literal_separator, int level,
         Column column, Output output) {
  // Present_variables marks the positions f depends on. Only marked positions become columns, so a
  // variable f ignores appears neither in the header nor in any row.
  std::vector<int> presence(static_cast<std::size_t>(m->variables_number) + 1, 0);
  m->Present_variables(f, presence.data());
  std::vector<long> columns;
  for (long p = 0; p < m->variables_number; ++p)
    if (presence[p]) columns.push_back(p);

  // The header is head, then one column() call per kept position in ascending order, then output()
  // and header_end.
  out << head;
  for (long p : columns) column(p);
  output();
  out << header_end;

  // Without columns f is a constant, and its single row is just "0" or "1" followed by last_end.
  if (columns.empty()) {
    out << (m->Bdd_is_zero_tautologic(f) ? "0" : "1") << last_end;
    return;
  }
  std::list<bdd> cubes;
  m->Bdd_sop(f, cubes, level);
  // An entry left at 2 prints as "-", a position the cube leaves free.
  std::vector<int> values(presence.size(), 2);
  std::size_t row = 0;
  for (const bdd& cube : cubes) {
    m->Bdd_to_literals(cube, values.data());
    // Only the header's columns are printed, each entry followed by literal_separator, so the rows
    // line up with the header.
    for (long p : columns)
      out << (values[p] == 1 ? "1" : values[p] == 0 ? "0" : "-") << literal_separator;
    // Each row ends with the output value 1, and the last row takes last_end instead of
    // row_separator. For RAGHC_print, columns a, b, c and the cube a and not c give "1 - 0  1".
    // The rows are joined by ",\n" and the last is closed by ";\n".
    out << " 1" << (++row < cubes.size() ? row_separator : last_end);
  }
}

}  // namespace

void bddpp_manager::PLA_print_pref_suff(std::ostream& out, const bdd& y, const bdd& f,
                                        const std::string& var_prefix,
                                        const std::string& var_suffix,
                                        const std::string& head,
                                        const std::string& header_end,
                                        const std::string& row_separator,
                                        const std::string& last_end,
                                        const std::string& literal_separator, int level) {
  Pla(
      this, out, f, head, header_end, row_separator, last_end, literal_separator, level,
      [&](long p) { out << var_prefix << Name_var_by_index(p) << var_suffix << " "; },
      [&] { out << var_prefix << Name_var_by_bdd(y) << var_suffix; });
}

void bddpp_manager::PLA_print_pref_suff_with_renaming(
    std::ostream& out, const bdd& y, const bdd& f, const std::string& var_prefix,
    const std::string& var_suffix, const std::string& head, const std::string& header_end,
    const std::string& row_separator, const std::string& last_end,
    const std::string& literal_separator, int level, long* table) {
  // Header entries are table[p], the table's number for each column position, instead of variable
  // names.
  Pla(
      this, out, f, head, header_end, row_separator, last_end, literal_separator, level,
      [&](long p) { out << var_prefix << table[p] << var_suffix << " "; },
      [&] {
        // An output that is no variable has no entry in the table: its
        // (negative) position is written instead of reading outside it.
        const long q = Bdd_if_index(y);
        out << var_prefix << (q >= 0 ? table[q] : q) << var_suffix;
      });
}

void bddpp_manager::BLIF_print(std::ostream& out, const bdd& y, const bdd& f, int level) {
  // An empty literal_separator packs a row's literals together, as in "1-0 1", and every line ends
  // with a newline.
  PLA_print_pref_suff(out, y, f, "", "", ".names  ", "\n", "\n", "\n", "", level);
}

void bddpp_manager::RAGHC_print(std::ostream& out, long* table, const bdd& y, const bdd& f,
                                int level) {
  PLA_print_pref_suff_with_renaming(out, y, f, "", "", "", ":\n", ",\n", ";\n", " ", level,
                                    table);
}

// ---------------------------------------------------------------------------
// Products of array elements
// ---------------------------------------------------------------------------
namespace {

// Calls literal(position, positive) for every literal of the cube in
// ascending position; false for a constant cube, whose text is written.
template <class Literal>
bool Cube_literals(bddpp_manager* m, std::ostream& out, const bdd& cube, Literal literal) {
  // A constant cube has no literals. Its value goes straight to out, and false tells the caller to
  // add nothing more.
  if (cube.node() == m->constant_node) {
    out << (cube.link_type() == 1 ? "1" : "0");
    return false;
  }
  std::vector<int> values(static_cast<std::size_t>(m->variables_number) + 1, 2);
  m->Bdd_to_literals(cube, values.data());
  for (long p = 0; p < m->variables_number; ++p)
    if (values[p] != 2) literal(p, values[p] == 1);
  return true;
}

}  // namespace

void bddpp_manager::Print_cat_product(const char* and_op, const char* not_prefix,
                                      const char* not_suffix, std::ostream& out,
                                      const bdd& cube, const std::string& array) {
  std::string text;
  bool first = true;
  // The product is built aside and written only when the cube had literals. Take and_op "&&",
  // not_prefix "!(", not_suffix ")" and array "a": a cube true at position 0 and false at position
  // 2 prints "a[0]&&!(a[2])".
  const bool literals = Cube_literals(this, out, cube, [&](long p, bool positive) {
    if (!first) text += and_op;
    first = false;
    if (!positive) text += not_prefix;
    text += array + "[" + std::to_string(p) + "]";
    if (!positive) text += not_suffix;
  });
  if (literals) out << text;
}

void bddpp_manager::Print_cat_sop(const char* or_op, const char* and_op,
                                  const char* not_prefix, const char* not_suffix,
                                  std::ostream& out, const bdd& f, const std::string& array,
                                  int level) {
  std::list<bdd> cubes;
  Bdd_sop(f, cubes, level);
  // An empty cover prints "0". Otherwise each cube's product is printed, joined by or_op.
  if (cubes.empty()) {
    out << "0";
    return;
  }
  bool first = true;
  for (const bdd& cube : cubes) {
    if (!first) out << or_op;
    first = false;
    Print_cat_product(and_op, not_prefix, not_suffix, out, cube, array);
  }
}

void bddpp_manager::Print_cat_product(std::ostream& out, const bdd& cube,
                                      const std::map<long, int>& numbers, int offset,
                                      bool shift) {
  bool first = true;
  Cube_literals(this, out, cube, [&](long p, bool positive) {
    // A position missing from numbers ends the process with status 1 after the message.
    auto d = numbers.find(p);
    if (d == numbers.end()) {
      std::cerr << "****error:print_cat_product:" << p << " is not a valid index \n";
      std::exit(1);
    }
    if (!first) out << ",";
    first = false;
    // 32-bit int arithmetic, wrapping rather than overflowing.
    const long long v = d->second;
    long long r;
    // A positive literal gives its number, raised by 2*offset under shift. A negative one
    // subtracts offset when the number exceeds it and adds offset otherwise. With offset 10,
    // number 3 prints 3 (23 under shift), or 13 when negated; number 13 negated prints 3.
    if (positive)
      r = shift ? v + 2LL * offset : v;
    else
      r = v > offset ? v - offset : v + offset;
    out << static_cast<std::int32_t>(static_cast<std::uint32_t>(r));
  });
}
