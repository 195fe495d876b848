// One clock step of the automaton on value arrays, in three-valued logic.
#include "automaton/b_automaton.h"
#include "automaton/cube_literals.h"
#include "automaton/step_merge.h"
#include "dialogs/formspp.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#include <list>
#include <string>
#include <vector>

namespace {

// Sums of products of the evaluation diagnostic.
std::string diagnostic_text(bddpp_manager* m, const bdd& f)
{
  return m->Print_sop_to_String_pref_suff("+", ".", "!", "", f, "", "", 1);
}

// The earliest order of a forest, kept between steps: a step reads it
// without sorting again as long as nothing the order is made of changed
// (which positions hold an equation, their early dates, the level count).
// Those are compared at every step against a flat copy: the equation at
// each position held and its date, the number of positions held and the
// first and last of them. The forest keeps its table and its set of held
// positions together, so a position taken or given changes the table at a
// position of the copy or the count; a date written by anyone shows in the
// equation read. One walk over an array, no walk over the set, no
// allocation.
class earliest_order {
 public:
  const std::vector<long>& of(Bddexpressionwood& wood)
  {
    if (!same_as(wood)) {
      take(wood);
      const std::list<long> sorted = wood.earliest_sort();
      order_.assign(sorted.begin(), sorted.end());
      ++generation_;
    }
    return order_;
  }
  // Changes whenever the order is made again.
  unsigned long generation() const { return generation_; }

 private:
  struct dated {
    long position;
    const Bddexpression* equation;  // null when the position holds none
    long date;                      // -1 when the position holds no equation
  };
  static const Bddexpression* at(const Bddexpressionwood& wood, long p)
  {
    const bool inside = p >= 0 && p < wood.nb_vars &&
                        static_cast<std::size_t>(p) < wood.exp_table.size();
    return inside ? wood.exp_table[static_cast<std::size_t>(p)] : nullptr;
  }
  bool same_as(const Bddexpressionwood& wood) const
  {
    if (&wood != wood_ || wood.nb_level != level_ || wood.nb_vars != vars_ ||
        wood.exp_table.size() != table_size_ || wood.exp_ids.size() != dates_.size())
      return false;
    if (!dates_.empty() && (*wood.exp_ids.begin() != dates_.front().position ||
                            *wood.exp_ids.rbegin() != dates_.back().position))
      return false;
    for (const dated& d : dates_) {
      const Bddexpression* e = at(wood, d.position);
      if (e != d.equation || (e ? e->early_date : -1) != d.date)
        return false;
    }
    return true;
  }
  void take(const Bddexpressionwood& wood)
  {
    wood_ = &wood;
    level_ = wood.nb_level;
    vars_ = wood.nb_vars;
    table_size_ = wood.exp_table.size();
    dates_.clear();
    for (long p : wood.exp_ids) {
      const Bddexpression* e = at(wood, p);
      dates_.push_back({p, e, e ? e->early_date : -1});
    }
  }

  const Bddexpressionwood* wood_ = nullptr;
  long level_ = 0;
  long vars_ = 0;
  std::size_t table_size_ = 0;
  std::vector<dated> dates_;
  std::vector<long> order_;
  unsigned long generation_ = 0;
};

earliest_order& orders()
{
  static thread_local earliest_order kept;
  return kept;
}

// The value of f on the array, in three-valued logic, as the manager's
// Bdd_eval_for_literal gives it. Most steps determine every variable an
// equation reads: the walk then follows the entries down to the constant;
// at the first undetermined entry the manager takes over.
int value_on(bddpp_manager* m, const bdd& f, int* values)
{
  const int known = restricted_constant(m, f, values);
  return known != 2 ? known : m->Bdd_eval_for_literal(f, values);
}

// The position of an equation's left member in the manager; -1 when it has
// none.
long left_position(bddpp_manager* m, const Bddexpression& equation)
{
  if (!equation.variable.node())
    return -1;
  return equation.variable.manager_ref() == m ? m->Node_position(equation.variable.node())
                                              : m->Bdd_if_index(equation.variable);
}

// The value of one equation on the array, written at its left member when
// that lies inside the array. A variable is what its equation gives, not
// what the array held before: a gate that reads itself must not be decided
// by a value given for its own output; later equations read what this one
// gives, undetermined or not.
int evaluate_equation(bddpp_manager* m, const Bddexpression& equation, long left, long count,
                      int* result)
{
  const bool stored = left >= 0 && left < count;
  if (stored)
    result[left] = 2;
  const int value = value_on(m, equation.expression, result);
  if (stored)
    result[left] = value;
  return value;
}

// One position of a step's merge: the array's value where it has one,
// else the base's; `given` gathers a left member the array gives a value.
// Without a branch, so that the compiler takes several positions at once.
inline int merge_position(int v, int settled, int is_left, int& given)
{
  const int open = -static_cast<int>(v == 2);  // all ones where open
  given |= is_left & ~open;
  return (settled & open) | (v & ~open);
}

// The merge of complete_step_packed, every position alike: the array's
// value where it has one, else the base's, else at an open left member the
// known one, read from the packed values (four positions a byte, position
// p in bits 2 (p mod 4) and up). False when the array gives a left member
// a value or a known value at an open left member is not 0 or 1.
bool merge_packed_plain(std::size_t count, const int* __restrict in,
                        const int* __restrict settled, const int* __restrict is_left,
                        const int* __restrict open_left, const unsigned char* __restrict packed,
                        int* __restrict out)
{
  int given = 0;
  int unknown = 0;
  for (std::size_t p = 0; p < count; ++p) {
    const int merged = merge_position(in[p], settled[p], is_left[p], given);
    const int k = (packed[p >> 2] >> ((p & 3) << 1)) & 3;
    const int left = open_left[p];
    unknown |= left & k & ~1;
    out[p] = (k & left) | (merged & ~left);
  }
  return !given && !unknown;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same, eight positions at a time: their two packed bytes spread over
// the eight lanes by a shift of each lane's own.
__attribute__((target("avx2"))) bool merge_packed_wide(
    std::size_t count, const int* __restrict in, const int* __restrict settled,
    const int* __restrict is_left, const int* __restrict open_left,
    const unsigned char* __restrict packed, int* __restrict out)
{
  const __m256i shifts = _mm256_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14);
  const __m256i three = _mm256_set1_epi32(3);
  const __m256i two = _mm256_set1_epi32(2);
  const __m256i not_one = _mm256_set1_epi32(~1);
  __m256i given = _mm256_setzero_si256();
  __m256i unknown = _mm256_setzero_si256();
  std::size_t p = 0;
  for (; p + 8 <= count; p += 8) {
    std::uint16_t bytes;
    std::memcpy(&bytes, packed + p / 4, 2);
    const __m256i k =
        _mm256_and_si256(_mm256_srlv_epi32(_mm256_set1_epi32(bytes), shifts), three);
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + p));
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(settled + p));
    const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(is_left + p));
    const __m256i left = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(open_left + p));
    const __m256i open = _mm256_cmpeq_epi32(v, two);
    given = _mm256_or_si256(given, _mm256_andnot_si256(open, l));
    const __m256i merged = _mm256_or_si256(_mm256_and_si256(s, open), _mm256_andnot_si256(open, v));
    unknown = _mm256_or_si256(unknown, _mm256_and_si256(_mm256_and_si256(left, k), not_one));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + p),
                        _mm256_or_si256(_mm256_and_si256(k, left), _mm256_andnot_si256(left, merged)));
  }
  const bool wide_ok = _mm256_testz_si256(_mm256_or_si256(given, unknown),
                                          _mm256_or_si256(given, unknown)) != 0;
  // The last positions, and their bytes, one at a time.
  return merge_packed_plain(count - p, in + p, settled + p, is_left + p, open_left + p,
                            packed + p / 4, out + p) &&
         wide_ok;
}
#endif

bool merge_packed(std::size_t count, const int* in, const int* settled, const int* is_left,
                  const int* open_left, const unsigned char* packed, int* out)
{
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool wide = __builtin_cpu_supports("avx2");
  if (wide)
    return merge_packed_wide(count, in, settled, is_left, open_left, packed, out);
#endif
  return merge_packed_plain(count, in, settled, is_left, open_left, packed, out);
}

}  // namespace

// Each merge by itself, for the tests; the step goes through merge_packed.
bool step_merge_plain(std::size_t count, const int* in, const int* settled, const int* is_left,
                      const int* open_left, const unsigned char* packed, int* out)
{
  return merge_packed_plain(count, in, settled, is_left, open_left, packed, out);
}

step_merge step_merge_wide()
{
#if defined(__x86_64__) && defined(__GNUC__)
  if (__builtin_cpu_supports("avx2"))
    return merge_packed_wide;
#endif
  return nullptr;
}

void b_automaton::prepare_step(const int* values, b_automaton_step_base& base,
                               bool forest_fixed)
{
  bddpp_manager* m = manager_associe();
  const long count = m->variables_number;
  base.automaton = this;
  base.prepared.assign(values, values + count);
  base.determined.clear();
  for (long p = 0; p < count; ++p)
    if (values[p] != 2)
      base.determined.push_back(p);
  std::vector<int> result(base.prepared);
  const std::vector<long>& order = orders().of(*wood);
  base.generation = orders().generation();
  base.order = order;
  base.fixed = forest_fixed;
  base.decided.assign(order.size(), 2);
  base.lefts.assign(order.size(), -1);
  base.stored.clear();
  base.stored_decided.clear();
  base.closed = true;
  Bddexpression** table = wood->Exp_table();
  for (std::size_t k = 0; k < order.size(); ++k) {
    Bddexpression* equation = table[order[k]];
    if (!equation)
      continue;
    const long left = left_position(m, *equation);
    base.lefts[k] = left;
    base.decided[k] = evaluate_equation(m, *equation, left, count, result.data());
    if (left >= 0 && left < count) {
      base.stored.push_back(left);
      base.stored_decided.push_back(base.decided[k]);
    } else if (base.decided[k] == 2)
      base.closed = false;
  }
  base.settled.assign(static_cast<std::size_t>(count), 2);
  base.is_left.assign(static_cast<std::size_t>(count), 0);
  base.open_left.assign(static_cast<std::size_t>(count), 0);
  base.open_lefts.clear();
  base.settled_once = true;
  for (std::size_t j = 0; j < base.stored.size(); ++j) {
    const std::size_t left = static_cast<std::size_t>(base.stored[j]);
    if (base.is_left[left])
      base.settled_once = false;
    base.is_left[left] = 1;
    base.settled[left] = base.stored_decided[j];
    if (base.stored_decided[j] == 2) {
      base.open_lefts.push_back(base.stored[j]);
      base.open_left[left] = -1;
    }
  }
}

int b_automaton::evaluation_etat_suivant(int* values, int report, int* result)
{
  return evaluation_etat_suivant(b_automaton_step_base(), values, report, result);
}

int b_automaton::evaluation_etat_suivant(const b_automaton_step_base& base, int* values,
                                         int report, int* result)
{
  return evaluation_etat_suivant(base, nullptr, values, report, result);
}

bool b_automaton::completes_on(const b_automaton_step_base& base, const int* values)
{
  // A base prepared with the forest fixed, closed, with no left member
  // stored twice, on this automaton, and agreeing with `values` wherever it
  // was prepared on a value.
  const std::size_t count = static_cast<std::size_t>(manager_associe()->variables_number);
  if (!base.fixed || !base.closed || !base.settled_once || base.automaton != this ||
      base.prepared.size() != count || base.settled.size() != count ||
      base.open_left.size() != count || base.order.empty() ||
      base.decided.size() != base.order.size())
    return false;
  for (long p : base.determined)
    if (base.prepared[static_cast<std::size_t>(p)] != values[p])
      return false;
  return true;
}

void b_automaton::take_next_state(int* result)
{
  const int n = nb_state_vars();
  for (int i = 0; i < n; ++i)
    result[i] = result[n + i];
}

template <class Known>
bool b_automaton::complete_step(const b_automaton_step_base& base, Known known,
                                const int* values, int* result)
{
  // What the step below does when the base holds, every equation it left
  // open has a stored left member whose value the caller knows, and the
  // array gives no left member a value: the array's values, the values the
  // base decided and those the caller knows, each at its place.
  if (!completes_on(base, values))
    return false;
  const std::size_t count = static_cast<std::size_t>(manager_associe()->variables_number);
  // Without a branch and on arrays apart (the caller's result is not its
  // array), so that the compiler takes several positions at once.
  const int* __restrict settled = base.settled.data();
  const int* __restrict is_left = base.is_left.data();
  const int* __restrict in = values;
  int* __restrict out = result;
  int given = 0;
  for (std::size_t p = 0; p < count; ++p)
    out[p] = merge_position(in[p], settled[p], is_left[p], given);
  if (given)
    return false;
  unsigned unknown = 0;
  for (long left : base.open_lefts) {
    const int v = known(left);
    unknown |= static_cast<unsigned>(v) & ~1u;
    result[left] = v;
  }
  if (unknown)
    return false;
  take_next_state(result);
  return true;
}

bool b_automaton::complete_step_packed(const b_automaton_step_base& base,
                                       const unsigned char* packed, const int* values,
                                       int* result)
{
  // complete_step, where the caller knows a value (or 2) at every
  // position, packed: the known value taken at the open left members in
  // the same pass that merges the array and the base, every position
  // alike.
  if (!completes_on(base, values))
    return false;
  const std::size_t count = static_cast<std::size_t>(manager_associe()->variables_number);
  if (!merge_packed(count, values, base.settled.data(), base.is_left.data(),
                    base.open_left.data(), packed, result))
    return false;
  take_next_state(result);
  return true;
}

int b_automaton::evaluation_etat_suivant(const b_automaton_step_base& base,
                                         const b_automaton_decided& decided,
                                         std::size_t condition, int* values, int report,
                                         int* result)
{
  const long count = manager_associe()->variables_number;
  const unsigned char* packed = decided.packed(condition, count);
  if (packed && result != values && complete_step_packed(base, packed, values, result))
    return 1;
  // Otherwise what the split decided is read whole, as the step reads it.
  thread_local std::vector<char> known;
  known.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
  const bool held = decided.values(condition, count, known.data());
  return evaluation_etat_suivant(base, held ? known.data() : nullptr, values, report, result);
}

int b_automaton::evaluation_etat_suivant(const b_automaton_step_base& base, const char* known,
                                         int* values, int report, int* result)
{
  bddpp_manager* m = manager_associe();
  const long count = m->variables_number;
  if (known && result != values &&
      complete_step(base, [known](long p) -> int { return known[p]; }, values, result))
    return 1;
  if (result != values)
    std::copy(values, values + count, result);

  // A base whose caller answers for the forest brings its own order; any
  // other step checks the kept order against the forest.
  const bool fixed = base.fixed && base.automaton == this &&
                     base.prepared.size() == static_cast<std::size_t>(count);
  const std::vector<long>& order = fixed ? base.order : orders().of(*wood);
  if (order.empty()) {
    if (report)
      fl_show_Smessages("ERROR IN SORTING EQUATIONS ... ");
    return 0;
  }

  // The base holds for this step when it follows this order and the array
  // agrees with the one it was prepared on wherever that one decides.
  bool based = base.automaton == this && (fixed || base.generation == orders().generation()) &&
               base.decided.size() == order.size() &&
               base.prepared.size() == static_cast<std::size_t>(count);
  if (based)
    for (long p : base.determined)
      if (base.prepared[static_cast<std::size_t>(p)] != values[p]) {
        based = false;
        break;
      }

  Bddexpression** table = wood->Exp_table();
  bool failed = false;
  std::string diagnostic;
  // What the caller knows is read only for an array that gives no
  // equation's variable a value of its own.
  if (!based)
    known = nullptr;
  // Read once: the writes into the result could otherwise be any of them.
  const long* const lefts = base.lefts.data();
  const int* const decided = base.decided.data();
  // Whether the base and what the caller knows give every equation its
  // value: the step then only writes them, in the order's order, with no
  // equation read (an equation the base leaves open and whose left member
  // lies outside the array would have to be evaluated). Only a fixed base
  // answers for the equations it was prepared on.
  // A result apart from the array takes the values as they are checked,
  // and the array again if they are not all there.
  bool complete = known && fixed && base.closed;
  const bool written = complete && result != values;
  const std::size_t stored = base.stored.size();
  const long* const stored_lefts = base.stored.data();
  const int* const stored_decided = base.stored_decided.data();
  if (known) {
    for (std::size_t j = 0; j < stored; ++j) {
      const long left = stored_lefts[j];
      if (values[left] != 2) {
        known = nullptr;
        complete = false;
        break;
      }
      int value = stored_decided[j];
      if (value == 2) {
        value = known[left];
        if (value != 0 && value != 1)
          complete = false;
      }
      if (written)
        result[left] = value;
    }
    if (written && !complete)
      std::copy(values, values + count, result);
  }
  if (complete) {
    if (!written)
      for (std::size_t j = 0; j < stored; ++j) {
        const long left = stored_lefts[j];
        result[left] = stored_decided[j] != 2 ? stored_decided[j] : known[left];
      }
    take_next_state(result);
    return 1;
  }
  const std::size_t places = order.size();
  for (std::size_t k = 0; k < places; ++k) {
    if (based) {
      // Decided before the inputs, or known by the caller: only its value
      // is written. (A place that held no equation has neither.)
      const long left = lefts[k];
      const bool stored = left >= 0 && left < count;
      int value = decided[k];
      if (value == 2 && known && stored && (known[left] == 0 || known[left] == 1))
        value = known[left];
      if (value != 2) {
        if (stored)
          result[left] = value;
        continue;
      }
    }
    Bddexpression* equation = table[order[k]];
    if (!equation)
      continue;
    const bool has_left = equation->variable.node() != nullptr;
    const long left = based ? lefts[k] : left_position(m, *equation);
    const int value = evaluate_equation(m, *equation, left, count, result);
    if (value != 2)
      continue;
    failed = true;
    if (!report)
      continue;
    diagnostic += "ERROR IN EVALUATION: \n\n";
    if (!has_left) {
      diagnostic += " left member of equation  not defined\n";
      continue;
    }
    diagnostic += " because the variable ";
    diagnostic += diagnostic_text(m, equation->variable);
    diagnostic += "  depends on ";
    diagnostic += diagnostic_text(m, cube_of_entries(m, result, count));
    diagnostic += "\n\n and I don't know how to evaluate it!\n";
  }

  if (failed) {
    if (report)
      fl_show_Smessages(diagnostic);
    return 0;
  }
  take_next_state(result);
  return 1;
}
