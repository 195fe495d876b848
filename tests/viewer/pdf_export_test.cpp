// The PDF writer: its exact text, its structure, and what real PDF readers
// make of it.
#include "tests/consumer_tools.h"
#include "tests/viewer/print_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using print_fixture::check_structure;
using print_fixture::content;
using print_fixture::Pdf;
using print_fixture::write_pdf;

namespace {

// Builds the exact bytes the writer emits for one field: a BT/ET text object that selects font F1
// at size 7, moves to (x, y) and shows the text. The literal's "(" starts at column 0 and must
// match byte for byte; text_at(45, 770, "ab") gives "   BT\n     /F1 7 Tf\n     45 770 Td\n(ab)
// Tj\n   ET\n".
std::string text_at(int x, int y, const std::string& text)
{
  return "   BT\n     /F1 7 Tf\n     " + std::to_string(x) + " " + std::to_string(y) + " Td\n(" + text +
         ") Tj\n   ET\n";
}

}  // namespace

// With no lines the writer still emits one page, object 10, whose content stream (object 11) is
// empty with /Length 0.
TEST(ViewerPdf, EmptyDocumentIsOnePage)
{
  std::vector<std::string> none;
  Pdf pdf = write_pdf(none);
  check_structure(pdf);
  EXPECT_EQ(pdf.text.substr(0, 9), "%PDF-1.4\n");
  EXPECT_NE(pdf.text.find("     /Kids [\n10 0 R\n         ]\n     /Count 1\n"), std::string::npos);
  EXPECT_EQ(content(pdf, 0), "");
  EXPECT_NE(pdf.text.find("  << /Length 0 >>\nstream\nendstream\nendobj\n\n"), std::string::npos);
  // Objects 0 to 5, then 10 and 11: objects 6 to 9 are never written.
  EXPECT_NE(pdf.text.find("xref\n0 6\n0000000000 65535 f \n0000000009 00000 n \n"), std::string::npos);
  // The second cross-reference subsection starts at object 10 and has two entries, one for the
  // page and one for its contents.
  EXPECT_NE(pdf.text.find("\n10 2\n"), std::string::npos);
  // check_structure stores only in-use entries, so object 0 is left out: objects 1 to 5 plus 10
  // and 11 make seven.
  EXPECT_EQ(pdf.offsets.size(), 7u);
  // /Size is one past the highest object number, 11; the startxref value must equal the offset
  // that check_structure read back.
  EXPECT_NE(pdf.text.find("\n\ntrailer\n  << /Size 12\n     /Root 1 0 R\n  >>\nstartxref\n" +
                          std::to_string(pdf.xref) + "\n%%EOF\n"),
            std::string::npos);
}

TEST(ViewerPdf, HeadOfTheFile)
{
  std::vector<std::string> lines = {"a"};
  const std::string expected =
      "%PDF-1.4\n1 0 obj\n  << /Type /Catalog\n     /Outlines 2 0 R\n     /Pages 3 0 R\n  >>\nendobj\n\n"
      "2 0 obj\n  << /Type /Outlines\n     /Count 0\n  >>\nendobj\n\n"
      "3 0 obj\n  << /Type /Pages\n     /Kids [\n10 0 R\n         ]\n     /Count 1\n  >>\nendobj\n\n"
      "4 0 obj\n   [/PDF /Text]\nendobj\n\n"
      "5 0 obj\n  << /Type /Font\n     /Subtype /Type1\n     /Name /F1\n     /BaseFont /Times-Roman\n"
      "     /Encoding /WinAnsiEncoding\n  >>\nendobj\n\n"
      "10 0 obj\n  << /Type /Page\n     /Parent 3 0 R\n     /MediaBox [0 0 612 792]\n     /Contents 11 0 R\n"
      "     /Resources << /ProcSet 4 0 R\n                   /Font << /F1 5 0 R >>\n                >>\n"
      "  >>\nendobj\n\n11 0 obj\n  << /Length ";
  // Only the text up to "/Length " is compared, since the number that follows depends on the page
  // content.
  EXPECT_EQ(write_pdf(lines).text.substr(0, expected.size()), expected);
}

// Field x positions follow 45 + 5 times the widths before the field: for "#C 3 3 3 " that gives
// 45, 60 and 75. A "#T" rule runs from 40 to 40 + 5 times the total width, so widths 10, 20 and 5
// end it at 215.
TEST(ViewerPdf, RowsFieldsAndRules)
{
  struct Case {
    std::vector<std::string> lines;
    std::string content;
  };
  const Case cases[] = {
      // The character after each '#' is not printed.
      {{"#C 5 5 ", "ab#Xcd"}, text_at(45, 770, "ab") + text_at(70, 770, "cd")},
      // Parentheses removed after the cut, still counting against the width.
      {{"#C 4 ", "f(x)"}, text_at(45, 770, "fx")},
      // A one-space field writes nothing; an empty one writes empty text.
      {{"#C 3 3 3 ", "a#  #"}, text_at(45, 770, "a") + text_at(75, 770, "")},
      {{"#C 3 3 3 ", "a## c"}, text_at(45, 770, "a") + text_at(60, 770, "") + text_at(75, 770, "c")},
      // A backslash is escaped: "(C:\dir\) Tj" would swallow the page.
      {{"#C 10 ", "C:\\dir\\"}, text_at(45, 770, "C:\\\\dir\\\\")},
      {{"#C 10 20 5 ", "#T"}, "    40 770 m\n    215 770 l\n       S\n"},
      // A page header moves the next line back to line 0.
      {{"#C 2 ", "a", "#P 2 ", "b"}, text_at(45, 770, "a") + text_at(45, 780, "b")},
      // A column header right after another closes rules of zero height.
      {{"#C T2 ", "a", "#C T3 ", "#C 4 "},
       text_at(45, 770, "a") + "    40 770 m\n    40 780 l\n       S\n" + "    40 770 m\n    40 770 l\n       S\n"},
  };
  // lines is copied because write_pdf takes a non-const reference; the last input line labels any
  // failure.
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.lines;
    Pdf pdf = write_pdf(lines);
    check_structure(pdf);
    EXPECT_EQ(content(pdf, 0), c.content) << c.lines.back();
  }
}

TEST(ViewerPdf, FieldsPastTheFifteenthColumnAreEmpty)
{
  // Seventeen columns of width 1, so each "zz" field is cut to "z".
  std::vector<std::string> lines = {"#C 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 ", "a"};
  std::string expected = text_at(45, 770, "a");
  for (int k = 1; k <= 16; ++k) {
    lines.back() += "#zz";
    // Fields 1 to 14 land 5 points apart (k = 14 at 115). Fields 15 and 16 both print empty text
    // at 120, which is 45 + 5 * 15.
    expected += text_at(k < 15 ? 45 + 5 * k : 120, 770, k < 15 ? "z" : "");
  }
  EXPECT_EQ(content(write_pdf(lines), 0), expected);
}

TEST(ViewerPdf, FlaggedColumnsGetVerticalRulesAtTheEndOfEachPage)
{
  // Flagged columns of widths 2 and 3 start at x = 40 and 40 + 5 * 2 = 50. The rules written at
  // the end of the document are indented six spaces, not the four of a header change or a page
  // break.
  std::vector<std::string> lines = {"#C T2 T3 ", "a"};
  Pdf pdf = write_pdf(lines);
  EXPECT_EQ(content(pdf, 0), text_at(45, 770, "a") + "      40 770 m\n      40 780 l\n       S\n" +
                                 "      50 770 m\n      50 780 l\n       S\n");
}

TEST(ViewerPdf, SeventyEightLinesMakeTwoPages)
{
  // The header line plus r0 to r76 fill page 1, so only r77 reaches page 2.
  std::vector<std::string> lines = {"#C T4 "};
  for (int i = 0; i < 78; ++i)
    lines.push_back("r" + std::to_string(i));
  Pdf pdf = write_pdf(lines);
  check_structure(pdf);
  EXPECT_NE(pdf.text.find("     /Kids [\n10 0 R\n         12 0 R\n         ]\n     /Count 2\n"), std::string::npos);
  // The second page adds objects 12 and 13, so the subsection grows to four entries and /Size
  // becomes 14.
  EXPECT_NE(pdf.text.find("\n10 4\n"), std::string::npos);
  EXPECT_NE(pdf.text.find("<< /Size 14\n"), std::string::npos);
  EXPECT_NE(pdf.text.find("     /Contents 13 0 R\n"), std::string::npos);
  // The page break closes the rule of the flagged column with four spaces;
  // the second page's first line is at 770 again, under the same layout.
  const std::string first = content(pdf, 0);
  const std::string closing = "    40 10 m\n    40 780 l\n       S\n";
  ASSERT_GT(first.size(), closing.size());
  EXPECT_EQ(first.substr(first.size() - closing.size()), closing);
  EXPECT_EQ(content(pdf, 1), text_at(45, 770, "r77") + "      40 770 m\n      40 780 l\n       S\n");
  // Nine in-use objects: 1 to 5 and 10 to 13.
  EXPECT_EQ(pdf.offsets.size(), 9u);
}

TEST(ViewerPdf, TheFilterWritesTheSameDocumentAgain)
{
  std::vector<std::string> lines = print_fixture::three_pages();
  // One filter object is printed twice, so the second output must not depend on anything the first
  // call left behind.
  OFD_afficheur_filtre_impression f(lines.data(), static_cast<int>(lines.size()));
  std::ostringstream first, second;
  f.imprime_pdf(first);
  f.imprime_pdf(second);
  EXPECT_EQ(first.str(), second.str());
}

namespace {

// Grey levels of a PGM image written by pdftoppm.
struct Grey {
  int width = 0, height = 0;
  std::string pixels;
  // Pixels are stored row by row with one byte each; the cast keeps values in 0 to 255 instead of
  // negative chars.
  int at(int x, int y) const { return static_cast<unsigned char>(pixels[static_cast<std::size_t>(y * width + x)]); }
};

Grey read_pgm(const std::string& data)
{
  Grey g;
  int max = 0, used = 0;
  // %n records how far the header reached, and the +1 skips the single whitespace byte before the
  // pixel data. If the header does not parse, width and height stay 0 and the size assertions
  // fail.
  if (std::sscanf(data.c_str(), "P5 %d %d %d%n", &g.width, &g.height, &max, &used) == 3)
    g.pixels = data.substr(static_cast<std::size_t>(used) + 1);
  return g;
}

// The page count that pdfinfo reports.
int pages_of(const std::string& info)
{
  const std::string::size_type at = info.find("Pages:");
  // Returns -1 when the label is missing; atoi skips the spaces between "Pages:" and the number.
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Darkest grey in columns x-2 to x+2 of row y.
int darkest_near(const Grey& g, int x, int y)
{
  // 255 is white. No bounds check is made, so x must be at least 2 from each image edge; callers
  // pass 30 and above.
  int darkest = 255;
  for (int dx = -2; dx <= 2; ++dx)
    darkest = std::min(darkest, g.at(x + dx, y));
  return darkest;
}

}  // namespace

TEST(ViewerPdf, ReadersAcceptTheThreePageFixture)
{
  REQUIRE_CONSUMER("qpdf");
  REQUIRE_CONSUMER("pdfinfo");
  REQUIRE_CONSUMER("pdftotext");
  REQUIRE_CONSUMER("pdftoppm");
  consumer::Scratch dir;
  std::vector<std::string> lines = print_fixture::three_pages();
  Pdf pdf = write_pdf(lines);
  check_structure(pdf);
  dir.write("doc.pdf", pdf.text);

  // qpdf must both exit with 0 and print no warnings for the file to count as well formed.
  const consumer::Result check = dir.run("qpdf --check doc.pdf");
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
  const consumer::Result info = dir.run("pdfinfo doc.pdf");
  EXPECT_EQ(pages_of(info.output), 3) << info.output;

  // "-" sends the text to standard output. "C:\dir\" checks that escaped backslashes survive, and
  // "fx" and "gy" check that parentheses are dropped.
  const consumer::Result page1 = dir.run("pdftotext -layout -f 1 -l 1 doc.pdf -");
  ASSERT_EQ(page1.status, 0) << page1.output;
  for (const char* expected : {"Name", "Value", "Note", "C:\\dir\\", "after", "fx", "gy", "kept", "spaced",
                               "row69", "value69"})
    EXPECT_NE(page1.output.find(expected), std::string::npos) << expected << "\n" << page1.output;
  // The line labelled "page2top" must start page 2, so it must not appear in page 1's text.
  EXPECT_EQ(page1.output.find("page2top"), std::string::npos);
  const consumer::Result page2 = dir.run("pdftotext -layout -f 2 -l 2 doc.pdf -");
  for (const char* expected : {"page2top", "second", "newblock", "wide column"})
    EXPECT_NE(page2.output.find(expected), std::string::npos) << expected << "\n" << page2.output;
  EXPECT_EQ(page2.output.find("row69"), std::string::npos);
  const consumer::Result page3 = dir.run("pdftotext -layout -f 3 -l 3 doc.pdf -");
  for (const char* expected : {"page3", "third", "final", "row"})
    EXPECT_NE(page3.output.find(expected), std::string::npos) << expected << "\n" << page3.output;

  // Page 1 closes the rules of its flagged columns (x = 40 and 90) from
  // y = 20 to y = 780; at 72 dpi a point is a pixel and y runs downward.
  const consumer::Result render = dir.run("pdftoppm -r 72 -gray -f 1 -l 1 -singlefile doc.pdf page1");
  ASSERT_EQ(render.status, 0) << render.output;
  const Grey g = read_pgm(dir.read("page1.pgm"));
  ASSERT_EQ(g.width, 612);
  ASSERT_EQ(g.height, 792);
  // The image rows 392, 692 and 92 are PDF heights 400, 100 and 700, flipped because the image's y
  // runs from the top.
  for (int y : {792 - 400, 792 - 100, 792 - 700}) {
    EXPECT_LT(darkest_near(g, 40, y), 128) << "rule at x=40, row " << y;
    EXPECT_LT(darkest_near(g, 90, y), 128) << "rule at x=90, row " << y;
    // x = 30 is left of every rule, so no pixel near it may be drawn.
    EXPECT_EQ(darkest_near(g, 30, y), 255) << "left of the rules, row " << y;
  }
  // Row 2 is height 790, above the top of the rules at 780.
  EXPECT_EQ(darkest_near(g, 40, 792 - 790), 255) << "above the block";
}

TEST(ViewerPdf, ReadersAcceptEmptyAndTwoPageDocuments)
{
  REQUIRE_CONSUMER("qpdf");
  REQUIRE_CONSUMER("pdfinfo");
  REQUIRE_CONSUMER("pdftotext");
  std::vector<std::string> none;
  std::vector<std::string> two = {"#C T6 "};
  for (int i = 0; i < 78; ++i)
    two.push_back("line" + std::to_string(i));
  // Pointers avoid copying the vectors, and each document gets its own Scratch directory.
  for (auto* lines : {&none, &two}) {
    consumer::Scratch dir;
    dir.write("doc.pdf", write_pdf(*lines).text);
    const consumer::Result check = dir.run("qpdf --check doc.pdf");
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
    const consumer::Result info = dir.run("pdfinfo doc.pdf");
    // An empty document still has one page; 78 lines make two.
    EXPECT_EQ(pages_of(info.output), lines->empty() ? 1 : 2) << info.output;
  }
  consumer::Scratch dir;
  dir.write("doc.pdf", write_pdf(two).text);
  const consumer::Result page2 = dir.run("pdftotext -layout -f 2 -l 2 doc.pdf -");
  EXPECT_NE(page2.output.find("line77"), std::string::npos) << page2.output;
  // As in the fixed-text test, only the 78th line moves to page 2.
  EXPECT_EQ(page2.output.find("line76"), std::string::npos) << page2.output;
}
