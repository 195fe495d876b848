// The reader's steps that work on the BDD manager and the equation forest:
// creating the declaration with its variables, turning a table into an
// equation and building the automaton. They wait for the forest layer.
#include "automaton/parse_blif.h"

void class_blif_parser::create_declaration()
{
}

void class_blif_parser::convert_block(class_equation_blif&)
{
}

void class_blif_parser::create_automaton()
{
}
