// Sums of products as text, in the syntax of a target language given by its
// operator and negation strings. The constants always read "0" and "1";
// callers that need other words for them test for them first.
#include "bdd/bddpp.h"

#include <vector>

namespace {
// A missing string reads as an empty one.
inline const char* Text(const char* s) { return s ? s : ""; }
}  // namespace

std::string bddpp_manager::Print_product_to_String_pref_suff(const char* and_op,
                                                             const char* not_prefix,
                                                             const char* not_suffix,
                                                             const bdd& cube,
                                                             const char* var_prefix,
                                                             const char* var_suffix) {
  // Constants are tested first and written as "0" and "1", so they never reach the literal loop.
  if (Bdd_is_zero_tautologic(cube)) return "0";
  if (Bdd_is_one_tautologic(cube)) return "1";
  // Bdd_to_literals fills values by order position. Here 2 is skipped as a free position, 0 takes
  // the negation strings, and any other value is a plain literal.
  std::vector<int> values(static_cast<std::size_t>(variables_number));
  Bdd_to_literals(cube, values.data());
  std::string text;
  bool first = true;
  // Literals come out in order position, each written as not_prefix, var_prefix, name, var_suffix,
  // not_suffix, with the negation parts only for value 0. Take and_op " & ", not_prefix "~" and
  // var_prefix "s_", with a before b in the order: the cube a and not b gives "s_a & ~s_b".
  for (long i = 0; i < variables_number; ++i) {
    const int v = values[static_cast<std::size_t>(i)];
    if (v == 2) continue;
    if (!first) text += Text(and_op);
    first = false;
    if (v == 0) text += Text(not_prefix);
    text += Text(var_prefix);
    text += Name_var_by_index(i);
    text += Text(var_suffix);
    if (v == 0) text += Text(not_suffix);
  }
  return text;
}

std::string bddpp_manager::Print_product_to_String(const char* and_op, const char* not_prefix,
                                                   const char* not_suffix, const bdd& cube) {
  // The forms without prefix and suffix pass empty strings, so names are written bare.
  return Print_product_to_String_pref_suff(and_op, not_prefix, not_suffix, cube, "", "");
}

void bddpp_manager::Print_product(const char* and_op, const char* not_prefix,
                                  const char* not_suffix, std::ostream& out, const bdd& cube) {
  out << Print_product_to_String_pref_suff(and_op, not_prefix, not_suffix, cube, "", "");
}

void bddpp_manager::Print_product_pref_suff(const char* and_op, const char* not_prefix,
                                            const char* not_suffix, std::ostream& out,
                                            const bdd& cube, const char* var_prefix,
                                            const char* var_suffix) {
  out << Print_product_to_String_pref_suff(and_op, not_prefix, not_suffix, cube, var_prefix,
                                           var_suffix);
}

std::string bddpp_manager::Print_sop_to_String_pref_suff(const char* or_op, const char* and_op,
                                                         const char* not_prefix,
                                                         const char* not_suffix, const bdd& f,
                                                         const char* var_prefix,
                                                         const char* var_suffix,
                                                         int strategy) {
  std::list<bdd> cubes;
  // strategy is passed on to Bdd_sop, which makes the list of cubes; the products follow that
  // list's order.
  Bdd_sop(f, cubes, strategy);
  // An empty cover reads "0"; otherwise the products are joined by or_op.
  if (cubes.empty()) return "0";
  std::string text;
  bool first = true;
  for (const bdd& c : cubes) {
    if (!first) text += Text(or_op);
    first = false;
    text += Print_product_to_String_pref_suff(and_op, not_prefix, not_suffix, c, var_prefix,
                                              var_suffix);
  }
  return text;
}

std::string bddpp_manager::Print_sop_to_String(const char* or_op, const char* and_op,
                                               const char* not_prefix, const char* not_suffix,
                                               const bdd& f, int strategy) {
  return Print_sop_to_String_pref_suff(or_op, and_op, not_prefix, not_suffix, f, "", "",
                                       strategy);
}

void bddpp_manager::Print_sop(const char* or_op, const char* and_op, const char* not_prefix,
                              const char* not_suffix, std::ostream& out, const bdd& f,
                              int strategy) {
  out << Print_sop_to_String_pref_suff(or_op, and_op, not_prefix, not_suffix, f, "", "",
                                       strategy);
}

void bddpp_manager::Print_sop_pref_suff(const char* or_op, const char* and_op,
                                        const char* not_prefix, const char* not_suffix,
                                        std::ostream& out, const bdd& f, const char* var_prefix,
                                        const char* var_suffix, int strategy) {
  out << Print_sop_to_String_pref_suff(or_op, and_op, not_prefix, not_suffix, f, var_prefix,
                                       var_suffix, strategy);
}

std::string bddpp_manager::Print_sop_to_ESTEREL_String(const bdd& f, int strategy) {
  // Esterel has its own words for the constants, so they are tested here before the generic
  // printer would write "0" or "1".
  if (Bdd_is_zero_tautologic(f)) return "not tick";
  if (Bdd_is_one_tautologic(f)) return "tick";
  return Print_sop_to_String(" or ", " and ", "not ", "", f, strategy);
}

std::string bddpp_manager::Print_sop_to_VHDL_String(const bdd& f, int strategy) {
  if (Bdd_is_zero_tautologic(f)) return "'0'";
  if (Bdd_is_one_tautologic(f)) return "'1'";
  // The or_op ") or (" closes one product and opens the next, so only a text with more than one
  // product needs the outer pair. "a and not b) or (c" becomes "(a and not b) or (c)", while a
  // single product stays bare.
  const std::string text = Print_sop_to_String(") or (", " and ", "not ", "", f, strategy);
  if (text.find(") or (") != std::string::npos) return "(" + text + ")";
  return text;
}

void Print_debug_bdd(std::ostream& out, const bdd& f) {
  // The null handle has no manager to name its variables.
  if (!f.node() || !f.node()->manager()) return;
  // The function's own manager prints it with " + ", " . " and "!" at strategy 0, as in "a . !b +
  // c".
  f.node()->manager()->Print_sop(" + ", " . ", "!", "", out, f, 0);
}
