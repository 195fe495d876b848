// Display filter: markup lines to the lines of the viewer's browser.
#include "viewer/afficheur.h"
#include "viewer/markup.h"

using namespace viewer_markup;

namespace {

// Fixed-pitch font of size 14 for the browser; the space after the codes
// ends them and is shown.
const char* const display_prefix = "@f@S14 ";

}  // namespace

OFD_afficheur_filtre_affichage::OFD_afficheur_filtre_affichage(std::string* lines_, int count_)
    : count(count_), lines(lines_)
{
}

int OFD_afficheur_filtre_affichage::typeligne(const std::string& line)
{
  return line_type(line);
}

// page_starts never returns an empty vector, so the walk runs once, even when there are no lines.
const std::vector<int>& OFD_afficheur_filtre_affichage::starts()
{
  // The lines do not change while the filter lives: one walk serves every
  // page asked for afterwards.
  if (starts_.empty())
    starts_ = page_starts(lines, count > 0 ? count : 0);
  return starts_;
}

// Pages are numbered from 0 and this is the last one's index: with 160 counted lines the starts
// are 0, 77 and 154, giving 2.
int OFD_afficheur_filtre_affichage::nb_pages()
{
  if (count <= 0 || !lines)
    return 0;
  return static_cast<int>(starts().size()) - 1;
}

// A header changes the widths and flags used by later rows and shows as an empty line; a rule
// shows as dashes as wide as all 15 columns together.
std::string OFD_afficheur_filtre_affichage::visu_ligne(const std::string& line)
{
  const int type = line_type(line);
  if (header(type)) {
    read_header(line, widths, flags);
    return std::string();
  }
  std::string shown = display_prefix;
  if (type == rule) {
    shown.append(static_cast<std::string::size_type>(width_before(widths, columns)), '-');
    return shown;
  }
  long column = 0;
  std::string::size_type start = 0;
  // Each '#' ends a field, padded or cut to its column's width: with widths 3 and 5, "ab#cdefgh#x"
  // gives "ab " then "cdefg"; the last field is cut but never padded.
  for (std::string::size_type i = 0; i < line.size(); ++i) {
    if (line[i] != '#')
      continue;
    const std::string::size_type width = static_cast<std::string::size_type>(width_of(widths, column));
    const std::string::size_type length = i - start;
    if (length >= width) {
      shown.append(line, start, width);
    } else {
      shown.append(line, start, length);
      shown.append(width - length, ' ');
    }
    ++column;
    start = i + 1;
  }
  const std::string::size_type width = static_cast<std::string::size_type>(width_of(widths, column));
  shown.append(line, start, std::min(width, line.size() - start));
  return shown;
}

// Starts at the page's first line and stops after 77 counted lines; header lines are shown without
// being counted, and a page out of range gives an empty text.
std::string OFD_afficheur_filtre_affichage::visu_page(int page)
{
  page_text.clear();
  if (count <= 0 || !lines || page < 0 || page > nb_pages())
    return page_text;
  int in_page = 0;
  for (int i = starts()[static_cast<std::size_t>(page)]; i < count; ++i) {
    page_text += visu_ligne(lines[i]);
    page_text += '\n';
    if (counted(line_type(lines[i])) && ++in_page == page_lines)
      break;
  }
  return page_text;
}

OFD_afficheur_filtre_texte::OFD_afficheur_filtre_texte(std::string* lines_, int count_)
    : count(count_), lines(lines_)
{
}

int OFD_afficheur_filtre_texte::typeligne(const std::string& line)
{
  return line_type(line);
}

// Only rows keep their text, '#' separators included; each rule or header line becomes the same
// dashed line.
void OFD_afficheur_filtre_texte::imprime_ligne(std::ostream& out, const std::string& line)
{
  if (line_type(line) == row)
    out << line << '\n';
  else
    out << "-------------------------------------------------------\n";
}

void OFD_afficheur_filtre_texte::imprime(std::ostream& out)
{
  for (int i = 0; lines && i < count; ++i)
    imprime_ligne(out, lines[i]);
}
