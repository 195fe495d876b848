// Line types, header layouts and paging of the viewer line markup.
#include "viewer/markup.h"

#include <algorithm>

namespace viewer_markup {

// Only the second character matters: "#C 10 20" is a column header, while "#" alone or "#X" is a
// row.
int line_type(const std::string& line)
{
  if (line.size() < 2 || line[0] != '#')
    return row;
  switch (line[1]) {
    case 'T':
      return rule;
    case 'C':
      return column_header;
    case 'P':
      return page_header;
    default:
      return row;
  }
}

// A width is stored only when a space ends it, and a 0 is skipped: "#C 12 8T 0 5 " gives widths
// 12, 8 and 5 and flags column 1, the one whose width is being read.
void read_header(const std::string& line, int* widths, char* flags)
{
  std::fill(widths, widths + columns, 0);
  std::fill(flags, flags + columns, 0);
  long pending = 0;
  int filled = 0;
  for (char c : line) {
    if (c >= '0' && c <= '9') {
      // Saturates well past the cap instead of overflowing.
      pending = std::min<long>(pending * 10 + (c - '0'), 10L * max_width);
    } else if (c == ' ') {
      if (pending != 0) {
        if (filled < columns)
          widths[filled++] = static_cast<int>(std::min<long>(pending, max_width));
        pending = 0;
      }
    } else if (c == 'T') {
      if (filled < columns)
        flags[filled] = 1;
    }
  }
}

// With widths 3, 5 and 2, column 2 starts after 8 characters.
int width_before(const int* widths, int i)
{
  int sum = 0;
  for (int k = 0; k < i && k < columns; ++k)
    sum += widths[k];
  return sum;
}

// With 160 counted lines the starts are 0, 77 and 154; with exactly 77 none is added, as a break
// needs a line after it.
std::vector<int> page_starts(const std::string* lines, int count)
{
  std::vector<int> starts{0};
  if (!lines)
    return starts;
  int in_page = 0;
  for (int i = 0; i < count; ++i) {
    if (counted(line_type(lines[i])))
      ++in_page;
    if (in_page == page_lines && i + 1 < count) {
      starts.push_back(i + 1);
      in_page = 0;
    }
  }
  return starts;
}

std::string escape_backslashes(const std::string& text)
{
  if (text.find('\\') == std::string::npos)
    return text;
  std::string escaped;
  escaped.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\\')
      escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace viewer_markup
