// Documents for the print tests and a reader of the PDF structure that
// checks every offset and length the writer claims.
#ifndef TREKGEN_TESTS_VIEWER_PRINT_FIXTURE_H
#define TREKGEN_TESTS_VIEWER_PRINT_FIXTURE_H

#include "viewer/afficheur.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace print_fixture {

// Three pages: a page header with flagged columns, rules, a column header
// in the middle of a page, empty and one-space fields, a backslash at the
// end of a field and parentheses.
inline std::vector<std::string> three_pages()
{
  std::vector<std::string> lines = {
      "#P T10 T25 15 ",
      "#T",
      "Name# Value# Note",
      "#T",
      "path# C:\\dir\\# after",
      "paren# f(x)# g((y))",
      "blank## kept",     // an empty field
      "space#  # spaced",  // a one-space field
  };
  for (int i = 0; i < 70; ++i)
    lines.push_back("row" + std::to_string(i) + "# value" + std::to_string(i) + "# end");
  lines.push_back("page2top# second# page");  // 78th counted line: page 1
  lines.push_back("#C T12 30 ");
  lines.push_back("newblock# wide column");
  for (int i = 0; i < 75; ++i)
    lines.push_back("#T");
  lines.push_back("page3# third");  // page 2
  lines.push_back("#P 5 3 ");
  lines.push_back("final# row");
  return lines;
}

struct Pdf {
  std::string text;
  std::map<int, long> offsets;  // from the cross-reference section
  long xref = -1;
};

inline Pdf write_pdf(std::vector<std::string>& lines)
{
  OFD_afficheur_filtre_impression f(lines.data(), static_cast<int>(lines.size()));
  std::ostringstream out;
  f.imprime_pdf(out);
  Pdf pdf;
  pdf.text = out.str();
  return pdf;
}

// Reads the cross-reference section and checks that every entry is 20
// bytes and points at its object, that startxref points at "xref", and that
// every stream's /Length is the number of bytes before "endstream".
inline void check_structure(Pdf& pdf)
{
  const std::string& t = pdf.text;
  const std::string::size_type start = t.rfind("startxref\n");
  ASSERT_NE(start, std::string::npos);
  pdf.xref = std::atol(t.c_str() + start + 10);
  ASSERT_EQ(t.compare(static_cast<std::size_t>(pdf.xref), 5, "xref\n"), 0);
  std::istringstream in(t.substr(static_cast<std::size_t>(pdf.xref) + 5));
  std::string line;
  while (std::getline(in, line) && !line.empty()) {
    int first = 0, n = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d %d", &first, &n), 2) << line;
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(std::getline(in, line));
      ASSERT_EQ(line.size() + 1, 20u) << "entry " << first + i;
      if (line[17] == 'n')
        pdf.offsets[first + i] = std::atol(line.c_str());
    }
  }
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "trailer");
  for (const auto& [object, offset] : pdf.offsets) {
    const std::string head = std::to_string(object) + " 0 obj\n";
    EXPECT_EQ(t.compare(static_cast<std::size_t>(offset), head.size(), head), 0) << "object " << object;
  }
  std::string::size_type at = 0;
  while ((at = t.find("/Length ", at)) != std::string::npos) {
    const long length = std::atol(t.c_str() + at + 8);
    const std::string::size_type data = t.find("stream\n", at) + 7;
    EXPECT_EQ(t.compare(data + static_cast<std::size_t>(length), 10, "endstream\n"), 0);
    at = data;
  }
  EXPECT_EQ(t.substr(t.size() - 6), "%%EOF\n");
}

// The content stream of page p (from 0).
inline std::string content(const Pdf& pdf, int page)
{
  const std::string head = std::to_string(11 + 2 * page) + " 0 obj\n";
  const std::string::size_type at = pdf.text.find(head);
  if (at == std::string::npos)
    return "<no page " + std::to_string(page) + ">";
  const std::string::size_type data = pdf.text.find("stream\n", at) + 7;
  return pdf.text.substr(data, pdf.text.find("endstream\n", data) - data);
}

}  // namespace print_fixture

#endif
