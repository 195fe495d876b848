// Hand-made covers of 34 functions of the variables at positions 0 to 3.
#include "bdd/bdd_tdd.h"

#include <array>

namespace {

// One row per function: its cubes in order, one character per position 0
// to 3 ("1" positive literal, "0" negative literal, "-" absent),
// blank-separated.
constexpr std::array<const char*, 34> fixed_rows = {{
    "-01- -0-1 1-1- 0--1 -100",
    "100- --01 111- 0-10 -0-1",
    "-11- 10-0 --01 0-1-",
    "--11 -100 10-- 0-1- 0--1",
    "0-1- 0--1 -01- -1-1 1-00",
    "010- 10-0 001- -1-1 --01 111-",
    "10-0 11-1 010- 00-1 1-1- --10",
    "-1-0 -01- 1-01 01--",
    "-01- 1-1- 10-0 01-0 -101",
    "1-1- -01- 010- 1--0 -0-1",
    "-11- 01-- 0-1- 10-0 -001",
    "0--1 -1-0 1-1- 10--",
    "11-- 1-0- --10 00-1",
    "--11 01-0 00-1 10-0 110-",
    "-01- -0-1 010- --11 1--0",
    "--01 -01- 1-1- 10-- 01-0",
    "-1-- 1--0 --01 0-1-",
    "001- -1-0 1--1 --01 1-0-",
    "001- -1-0 -10- 1-00 1-11",
    "10-- -0-1 --10 -10-",
    "0--1 -100 10-- 1-1-",
    "--01 001- -10- -1-1 1--0",
    "01-- -001 -010 1-00 -111",
    "0--1 --01 01-- -11- 10-0",
    "01-- 1-00 1-11 0-01 -010",
    "1-0- -10- 001- 1--1 -1-0",
    "11-1 10-0 01-0 001- --01",
    "-1-0 0-1- 100- 0--1",
    "01-0 11-1 00-1 -11- 100- --10",
    "-1-1 010- 10-0 001- --01",
    "11-1 10-0 00-1 0-10 1-0- -10-",
    "1-01 -10- 1-10 001- -1-1",
    "0--1 --10 1-0- 11--",
    "00-1 01-0 -10- 1-11 10-0",
}};

}  // namespace

namespace bdd_minimise {

bool Fixed_cover(bddpp_manager* m, const bdd& f, std::list<bdd>& cubes) {
  // The table is made anew at every call: its products (literals conjoined
  // from the constant 1 in position order) and, row after row, their
  // disjunction from 0.
  bdd x[4], not_x[4];
  for (int i = 0; i < 4; ++i) {
    x[i] = m->Bdd_var_by_index(i);
    not_x[i] = m->Bdd_not(x[i]);
  }
  std::vector<std::vector<bdd>> rows_cubes;
  std::vector<bdd> rows;
  for (const char* row : fixed_rows) {
    std::vector<bdd> products;
    bdd sum = m->Bdd_zero();
    for (const char* c = row; *c;) {
      bdd product = m->Bdd_one();
      for (int i = 0; i < 4; ++i, ++c) {
        if (*c == '1') product = m->Bdd_and(product, x[i]);
        if (*c == '0') product = m->Bdd_and(product, not_x[i]);
      }
      if (*c == ' ') ++c;
      products.push_back(product);
      sum = m->Bdd_or(sum, product);
    }
    rows_cubes.push_back(products);
    rows.push_back(sum);
  }
  cubes.clear();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (m->Bdd_equiv(f, rows[r])) {
      cubes.assign(rows_cubes[r].begin(), rows_cubes[r].end());
      return true;
    }
  }
  return false;
}

}  // namespace bdd_minimise
