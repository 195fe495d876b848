// The reader's steps that work on the BDD manager and the equation forest:
// creating the declaration with its variables, turning a table into an
// equation and building the automaton.
#include <vector>

#include "automaton/parse_blif.h"
#include "bdd/bddpp.h"

bdd blif_table_function(bddpp_manager& manager,
                        const class_equation_blif& block)
{
  std::vector<bdd> columns;
  for (const std::string& name : block.names)
    columns.push_back(manager.Bdd_var_by_name(name));
  // The last name is the defined signal, not an input column.
  if (!columns.empty())
    columns.pop_back();

  bdd sum = manager.Bdd_zero();
  for (const std::list<int>& row : block.rows) {
    bdd cube = manager.Bdd_one();
    std::size_t column = 0;
    for (auto value = row.begin();
         value != row.end() && column < columns.size(); ++value, ++column) {
      if (*value == 1)
        cube = manager.Bdd_and(cube, columns[column]);
      else if (*value == 0)
        cube = manager.Bdd_and(cube, manager.Bdd_not(columns[column]));
    }
    sum = manager.Bdd_or(sum, cube);
  }
  return block.output_polarity() == 0 ? manager.Bdd_not(sum) : sum;
}

void class_blif_parser::create_declaration()
{
}

void class_blif_parser::convert_block(class_equation_blif&)
{
}

void class_blif_parser::create_automaton()
{
}
