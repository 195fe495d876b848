// Print filter: the same pages as PostScript.
#include "viewer/afficheur.h"
#include "viewer/markup.h"

using namespace viewer_markup;

namespace {

// Repeated at the top of every page: the a4 operator, then the Times-Roman font at size 7.
const char* const page_setup =
    "a4\n"
    "/Times-Roman findfont\n"
    "7 scalefont\n"
    "setfont\n";

}  // namespace

// The PostScript form of the PDF writer's vertical rules: each flagged column's edge from the last
// line drawn up to the block's first line, measured from top_postscript.
std::string OFD_afficheur_filtre_impression::ps_vertical_rules() const
{
  std::string rules;
  for (int i = 0; i < columns; ++i) {
    if (!flags[i])
      continue;
    const std::string x = std::to_string(margin + 5 * width_before(widths, i));
    rules += "newpath " + x + " " + std::to_string(top_postscript - 10 * (current_line - 1)) + " moveto " + x +
             " " + std::to_string(top_postscript - 10 * (block_start - 1)) + " lineto stroke \n";
  }
  return rules;
}

// Resets the line positions and writes the comment header and the first page's setup; lines then
// go straight to the stream, since PostScript needs no lengths or offsets.
void OFD_afficheur_filtre_impression::begin_postscript(std::ostream& out)
{
  current_line = 1;
  block_start = 1;
  out << "%!PS-Adobe-2.0\n"
         "%%Creator: pagewright\n"
         "%%Title: tmp.ps\n"
         "%%Pages: 1\n"
         "%%PageOrder: Ascend\n"
         "%%BoundingBox: 0 0 612 792\n"
         "%%DocumentPaperSizes: a4\n"
         "%%EndComments\n"
      << page_setup;
}

void OFD_afficheur_filtre_impression::postscript(std::ostream& out, const std::string& line)
{
  const int type = line_type(line);
  if (type == page_header) {
    current_line = 0;
    read_header(line, widths, flags);
  } else if (type == column_header) {
    out << ps_vertical_rules();
    block_start = current_line;
    read_header(line, widths, flags);
  } else if (type == rule) {
    const std::string y = std::to_string(top_postscript - 10 * current_line);
    out << "newpath " << margin << ' ' << y << " moveto " << margin + 5 * width_before(widths, columns) << ' '
        << y << " lineto stroke \n";
    ++current_line;
  } else {
    const int y = top_postscript - 10 * current_line;
    for_each_printed_field(line, widths, [&](long column, const std::string& text) {
      const int x = margin + 5 + 5 * width_before(widths, static_cast<int>(std::min<long>(column, columns)));
      out << x << ' ' << y << " moveto (" << escape_backslashes(text) << ") show\n";
    });
    ++current_line;
  }
}

// Closes the open block's rules, shows the page, writes the number walk passes, counting from 1,
// and sets up the next page.
void OFD_afficheur_filtre_impression::next_page_postscript(std::ostream& out, int page)
{
  out << ps_vertical_rules() << "showpage\n%%page : " << page << ' ' << page << '\n' << page_setup;
  current_line = 1;
  block_start = 1;
}

// The last page's rules and showpage come here, as walk breaks only between pages.
void OFD_afficheur_filtre_impression::end_postscript(std::ostream& out)
{
  out << ps_vertical_rules() << "showpage\n";
}

void OFD_afficheur_filtre_impression::imprime_postscript(std::ostream& out)
{
  begin_postscript(out);
  walk(out, &OFD_afficheur_filtre_impression::postscript, &OFD_afficheur_filtre_impression::next_page_postscript);
  end_postscript(out);
}
