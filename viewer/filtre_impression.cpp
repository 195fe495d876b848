// Print filter: the whole text as PDF pages (the PostScript writers are in
// filtre_postscript.cpp).
#include "viewer/afficheur.h"
#include "viewer/markup.h"

using namespace viewer_markup;

namespace {

// Every page object has the page tree, object 3, as parent and a 612 by 792 point media box; the
// caller writes the page's own number and content object around it.
const char* const page_object_body =
    "  << /Type /Page\n"
    "     /Parent 3 0 R\n"
    "     /MediaBox [0 0 612 792]\n";

// All pages share the procedure set, object 4, and the one font F1, object 5, both written once in
// begin_pdf.
const char* const page_resources =
    "     /Resources << /ProcSet 4 0 R\n"
    "                   /Font << /F1 5 0 R >>\n"
    "                >>\n"
    "  >>\n"
    "endobj\n"
    "\n";

// Cross-reference entries need offsets of exactly ten digits: 1234 becomes "0000001234".
std::string ten_digits(long offset)
{
  std::string digits = std::to_string(offset);
  return std::string(digits.size() < 10 ? 10 - digits.size() : 0, '0') + digits;
}

}  // namespace

OFD_afficheur_filtre_impression::OFD_afficheur_filtre_impression(std::string* lines_, int count_)
    : lines(lines_), count(count_)
{
}

int OFD_afficheur_filtre_impression::typeligne(const std::string& line)
{
  return line_type(line);
}

// A break comes after each 77th counted line, and only when lines remain, so the last page is
// never empty; page_starts keeps the same rule, which lets begin_pdf know the page count before
// the walk. Breaks are numbered from 1.
void OFD_afficheur_filtre_impression::walk(
    std::ostream& out, void (OFD_afficheur_filtre_impression::*write_line)(std::ostream&, const std::string&),
    void (OFD_afficheur_filtre_impression::*break_page)(std::ostream&, int))
{
  int in_page = 0;
  int page = 1;
  for (int i = 0; lines && i < count; ++i) {
    (this->*write_line)(out, lines[i]);
    if (counted(line_type(lines[i])))
      ++in_page;
    if (in_page == page_lines && i + 1 < count) {
      (this->*break_page)(out, page++);
      in_page = 0;
    }
  }
}

// Everything goes through here so that object offsets are byte counts of
// the file as written.
void OFD_afficheur_filtre_impression::emit(std::ostream& out, const std::string& text)
{
  out << text;
  written_ += static_cast<long>(text.size());
}

void OFD_afficheur_filtre_impression::object_offset(int number)
{
  if (number >= static_cast<int>(offsets_.size()))
    offsets_.resize(static_cast<std::size_t>(number) + 1, -1);
  offsets_[static_cast<std::size_t>(number)] = written_;
}

// A content stream's length is known once its page is done: the page's
// content is kept until then and written behind its length.
void OFD_afficheur_filtre_impression::close_content(std::ostream& out)
{
  emit(out, "  << /Length " + std::to_string(content_.size()) + " >>\nstream\n");
  emit(out, content_);
  emit(out, "endstream\nendobj\n\n");
  content_.clear();
}

// Draws each flagged column's left edge, at 5 points per character, from the last line drawn up to
// the block's first line; line n sits 10n points below top_pdf. With block_start 3 and
// current_line 8 the rule runs from 70 to 20 points below it.
void OFD_afficheur_filtre_impression::pdf_vertical_rules(const std::string& indent)
{
  for (int i = 0; i < columns; ++i) {
    if (!flags[i])
      continue;
    const std::string x = std::to_string(margin + 5 * width_before(widths, i));
    content_ += indent + x + " " + std::to_string(top_pdf - 10 * (current_line - 1)) + " m\n";
    content_ += indent + x + " " + std::to_string(top_pdf - 10 * (block_start - 1)) + " l\n";
    content_ += "       S\n";
  }
}

void OFD_afficheur_filtre_impression::begin_pdf(std::ostream& out)
{
  // The page count comes from the same paging as walk, so the Kids list and /Count name exactly
  // the page objects the walk writes.
  const int pages = static_cast<int>(page_starts(lines, count > 0 ? count : 0).size());
  current_line = 1;
  block_start = 1;
  pdf_pages = 0;
  written_ = 0;
  offsets_.assign(12, -1);
  content_.clear();

  emit(out, "%PDF-1.4\n");
  object_offset(1);
  emit(out,
       "1 0 obj\n"
       "  << /Type /Catalog\n"
       "     /Outlines 2 0 R\n"
       "     /Pages 3 0 R\n"
       "  >>\n"
       "endobj\n"
       "\n");
  object_offset(2);
  emit(out,
       "2 0 obj\n"
       "  << /Type /Outlines\n"
       "     /Count 0\n"
       "  >>\n"
       "endobj\n"
       "\n");
  object_offset(3);
  std::string tree =
      "3 0 obj\n"
      "  << /Type /Pages\n"
      "     /Kids [\n"
      "10 0 R\n";
  // Page p, counted from 0, is object 10+2p with content object 11+2p: with 3 pages the kids are
  // 10, 12 and 14.
  for (int p = 1; p < pages; ++p)
    tree += "         " + std::to_string(10 + 2 * p) + " 0 R\n";
  tree += "         ]\n     /Count " + std::to_string(pages) + "\n  >>\nendobj\n\n";
  emit(out, tree);
  object_offset(4);
  emit(out,
       "4 0 obj\n"
       "   [/PDF /Text]\n"
       "endobj\n"
       "\n");
  object_offset(5);
  emit(out,
       "5 0 obj\n"
       "  << /Type /Font\n"
       "     /Subtype /Type1\n"
       "     /Name /F1\n"
       "     /BaseFont /Times-Roman\n"
       "     /Encoding /WinAnsiEncoding\n"
       "  >>\n"
       "endobj\n"
       "\n");
  // The first page is opened here: its content object's header is written now, its stream only by
  // close_content once the page is done.
  object_offset(10);
  emit(out, std::string("10 0 obj\n") + page_object_body + "     /Contents 11 0 R\n" + page_resources);
  object_offset(11);
  emit(out, "11 0 obj\n");
}

void OFD_afficheur_filtre_impression::pdf(std::ostream&, const std::string& line)
{
  const int type = line_type(line);
  if (type == page_header) {
    // Set to 0, not 1: the next counted line goes at top_pdf itself, a line above where a new page
    // begins.
    current_line = 0;
    read_header(line, widths, flags);
  } else if (type == column_header) {
    // The rules of the block ending here are drawn before read_header, as they need the old flags
    // and widths.
    pdf_vertical_rules("    ");
    block_start = current_line;
    read_header(line, widths, flags);
  } else if (type == rule) {
    const std::string y = std::to_string(top_pdf - 10 * current_line);
    content_ += "    " + std::to_string(margin) + " " + y + " m\n";
    content_ += "    " + std::to_string(margin + 5 * width_before(widths, columns)) + " " + y + " l\n";
    content_ += "       S\n";
    ++current_line;
  } else {
    const std::string y = std::to_string(top_pdf - 10 * current_line);
    for_each_printed_field(line, widths, [&](long column, const std::string& text) {
      // Each field starts 5 points inside its column; fields past the 15th column are placed at
      // the table's right end.
      const int x = margin + 5 + 5 * width_before(widths, static_cast<int>(std::min<long>(column, columns)));
      content_ += "   BT\n     /F1 7 Tf\n     " + std::to_string(x) + " " + y + " Td\n(";
      content_ += escape_backslashes(text);
      content_ += ") Tj\n   ET\n";
    });
    ++current_line;
  }
}

void OFD_afficheur_filtre_impression::next_page_pdf(std::ostream& out, int)
{
  pdf_vertical_rules("    ");
  close_content(out);
  ++pdf_pages;
  // Matches the Kids list of begin_pdf: the page after the first break is object 12, its content
  // 13.
  const int page_object = 10 + 2 * pdf_pages;
  object_offset(page_object);
  emit(out, std::to_string(page_object) + " 0 obj\n" + page_object_body + "     /Contents " +
                std::to_string(page_object + 1) + " 0 R\n" + page_resources);
  object_offset(page_object + 1);
  emit(out, std::to_string(page_object + 1) + " 0 obj\n");
  current_line = 1;
  block_start = 1;
}

void OFD_afficheur_filtre_impression::end_pdf(std::ostream& out)
{
  pdf_vertical_rules("      ");
  close_content(out);
  const long xref = written_;
  // With two pages pdf_pages is 1, so the objects run to 13: the second subsection is "10 4" and
  // /Size is 14.
  const int last_object = 11 + 2 * pdf_pages;
  if (offsets_.size() < static_cast<std::size_t>(last_object) + 1)
    offsets_.resize(static_cast<std::size_t>(last_object) + 1, 0);
  // Objects 6 to 9 are never written: the table lists 0 to 5 and 10 on as
  // two subsections. Entries are 20 bytes, so a one-byte line end needs a
  // space before it.
  std::string table = "xref\n0 6\n0000000000 65535 f \n";
  for (int object = 1; object <= 5; ++object)
    table += ten_digits(offsets_[static_cast<std::size_t>(object)]) + " 00000 n \n";
  table += "10 " + std::to_string(last_object - 9) + "\n";
  for (int object = 10; object <= last_object; ++object)
    table += ten_digits(offsets_[static_cast<std::size_t>(object)]) + " 00000 n \n";
  table += "\ntrailer\n  << /Size " + std::to_string(last_object + 1) + "\n     /Root 1 0 R\n  >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
  emit(out, table);
}

// The order is required: begin_pdf resets the counters and opens object 11, and end_pdf closes the
// last content stream before the table.
void OFD_afficheur_filtre_impression::imprime_pdf(std::ostream& out)
{
  begin_pdf(out);
  walk(out, &OFD_afficheur_filtre_impression::pdf, &OFD_afficheur_filtre_impression::next_page_pdf);
  end_pdf(out);
}
