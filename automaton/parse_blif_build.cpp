// The reader's steps that work on the BDD manager and the equation forest:
// creating the declaration with its variables, turning a table into an
// equation and building the automaton.
#include <vector>

#include "automaton/b_automaton.h"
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

Bddexpression* class_equation_blif::bddexpression_convert(
    Bddexpressionwood* wood)
{
  if (names.empty())
    return nullptr;
  bddpp_manager& manager = *wood->manager;
  const std::string& defined = names.back();
  return new Bddexpression(defined, wood, manager.Bdd_var_by_name(defined),
                           blif_table_function(manager, *this), 0, 0);
}

void class_blif_parser::create_declaration()
{
  declaration =
      new b_autom_dec(signal_names.states, signal_names.nexts,
                      signal_names.inputs, signal_names.outputs,
                      signal_names.locals);
}

void class_blif_parser::convert_block(class_equation_blif& block)
{
  Bddexpressionwood* wood = declaration->wood_associee();
  const long position = declaration->ident_associe(block.defined_signal());
  Bddexpression* earlier =
      position >= 0 ? wood->Exp_table()[position] : nullptr;
  Bddexpression* equation = block.bddexpression_convert(wood);
  Bddexpression* entered =
      position >= 0 ? wood->Exp_table()[position] : nullptr;
  // The forest lets a later block of the same signal take the earlier
  // one's place without deleting it, and keeps no equation it refused.
  if (earlier != nullptr && entered != earlier)
    delete earlier;
  if (entered != equation)
    delete equation;
}

void class_blif_parser::create_automaton()
{
  bddpp_manager* manager = declaration->manager_associe();
  automaton = new b_automaton(declaration, initial_values, manager->Bdd_one(),
                              manager->Bdd_zero());
}
