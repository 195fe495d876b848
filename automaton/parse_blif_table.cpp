// A ".names" block as the grammar hands it over: names and rows.
#include "automaton/parse_blif.h"

class_equation_blif::class_equation_blif() = default;

class_equation_blif::class_equation_blif(const class_equation_blif& other)
    : names(other.names), rows(other.rows)
{
}

class_equation_blif::~class_equation_blif() = default;

std::list<std::string>& class_equation_blif::my_vars()
{
  return names;
}

void class_equation_blif::add_vars(std::list<std::string>& new_names)
{
  names = new_names;
}

void class_equation_blif::add_pla(std::list<std::list<int>>& new_rows)
{
  rows = new_rows;
}

std::string class_equation_blif::defined_signal() const
{
  return names.empty() ? std::string() : names.back();
}

int class_equation_blif::output_polarity() const
{
  const std::size_t output_column = names.size();
  bool on_rows = false, off_rows = false;
  for (const std::list<int>& row : rows) {
    // A row that stops before the output column, or has "-" there, lists
    // the signal's on-set.
    int output = 1;
    if (row.size() >= output_column && output_column > 0) {
      auto it = row.begin();
      for (std::size_t i = 1; i < output_column; ++i)
        ++it;
      output = *it == 0 ? 0 : 1;
    }
    (output == 1 ? on_rows : off_rows) = true;
  }
  if (on_rows && off_rows)
    return -1;
  return off_rows ? 0 : 1;
}

bool class_equation_blif::has_overlong_row() const
{
  for (const std::list<int>& row : rows)
    if (row.size() > names.size())
      return true;
  return false;
}
