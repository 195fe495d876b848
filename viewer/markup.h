// The viewer line markup, shared by the display, print and text filters.
//
// A line is a rule ("#T..."), a column header ("#C..."), a page header
// ("#P...") or a row (anything else): fields separated by '#', field k
// shown in column k. A header line replaces the column layout: 15 widths in
// characters and 15 flags (a flagged column gets vertical rules in print).
// Rows and rules are counted lines; a page holds up to 77 of them.
#ifndef TREKGEN_VIEWER_MARKUP_H
#define TREKGEN_VIEWER_MARKUP_H

#include <algorithm>
#include <string>
#include <vector>

namespace viewer_markup {

constexpr int columns = 15;
constexpr int page_lines = 77;
// Widest column accepted: a header number past it is cut to it, so that a
// mistyped width cannot pad every field with gigabytes of spaces.
constexpr int max_width = 1000;

enum LineType { row = 0, column_header = 1, page_header = 2, rule = 3 };

int line_type(const std::string& line);

inline bool counted(int type)
{
  return type == row || type == rule;
}

inline bool header(int type)
{
  return type == column_header || type == page_header;
}

// Reads a header line into the layout, which it clears first. Widths past
// the 15th column are ignored.
void read_header(const std::string& line, int* widths, char* flags);

// Sum of the widths of the columns before column i (all 15 for i >= 15).
int width_before(const int* widths, int i);

// Width of column k: 0 for a field past the 15th column.
inline int width_of(const int* widths, long k)
{
  return k >= 0 && k < columns ? widths[k] : 0;
}

// First line of every page, page 0 first (at least one page).
std::vector<int> page_starts(const std::string* lines, int count);

// The fields of a row as the print writers take them: the character right
// after each '#' is skipped, each field is cut to its column's width, '('
// and ')' are removed; a field reduced to one space is left out. Calls
// emit(column, text) for each printed field, in order.
template <class Emit>
void for_each_printed_field(const std::string& line, const int* widths, Emit emit)
{
  std::string::size_type start = 0;
  long column = 0;
  auto field = [&](std::string::size_type end) {
    std::string text;
    if (start < end) {
      const std::string::size_type take =
          std::min<std::string::size_type>(static_cast<std::string::size_type>(width_of(widths, column)),
                                           end - start);
      for (std::string::size_type i = start; i < start + take; ++i)
        if (line[i] != '(' && line[i] != ')')
          text += line[i];
    }
    if (text != " ")
      emit(column, text);
  };
  for (std::string::size_type i = 0; i < line.size(); ++i) {
    if (line[i] != '#')
      continue;
    field(i);
    start = i + 2;
    ++column;
  }
  field(line.size());
}

// The text of a string in a PDF or PostScript string literal: a backslash
// would escape the closing parenthesis and swallow the rest of the page.
std::string escape_backslashes(const std::string& text);

}  // namespace viewer_markup

#endif
