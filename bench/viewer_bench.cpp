// Viewer over a table of 100,000 lines: building the page index, moving
// between pages (each move costs one page, not a walk of the table) and
// writing the whole table as PDF, PostScript and plain text.
#include "bench/bench_support.h"
#include "viewer/afficheur.h"

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using bench::seconds_since;

// Builds `count` lines in which every 500th value of i is a "#P" line, every other 50th a "#C"
// line, every other 10th a bare "#T", and each remaining i a data line; i = 1 gives "s1# 7# path
// C:\runs\1# f(1)".
std::vector<std::string> table(int count)
{
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(count));
  // Each pass pushes exactly one line, so i equals lines.size() at every test and the loop stops
  // at exactly count lines; a count of 0 gives an empty table.
  for (int i = 0; static_cast<int>(lines.size()) < count; ++i) {
    if (i % 500 == 0)
      lines.push_back("#P T8 T12 T30 10 ");
    else if (i % 50 == 0)
      lines.push_back("#C T8 T12 T30 10 ");
    else if (i % 10 == 0)
      lines.push_back("#T");
    else
      lines.push_back("s" + std::to_string(i) + "# " + std::to_string(i * 7) + "# path C:\\runs\\" +
                      std::to_string(i % 97) + "# f(" + std::to_string(i % 3) + ")");
  }
  return lines;
}

}  // namespace

int main()
{
  const int count = 100000;
  std::vector<std::string> lines = table(count);

  auto start = std::chrono::steady_clock::now();
  // The index time spans the constructor and nb_pages together, so it counts the index work
  // whichever of the two does it.
  OFD_afficheur_filtre_affichage display(lines.data(), count);
  // Taken as the number of the last page: both loops reach it inclusively and the report prints
  // last + 1 pages.
  const int last = display.nb_pages();
  const double index = seconds_since(start);

  start = std::chrono::steady_clock::now();
  std::size_t shown = 0;
  int moves = 0;
  // The forward pass visits every page once; the backward pass then steps by 7 from last down to
  // 0. With last = 20 that is 21 forward moves plus pages 20, 13 and 6, so 24 moves in all.
  for (int page = 0; page <= last; ++page, ++moves)
    shown += display.visu_page(page).size();
  for (int page = last; page >= 0; page -= 7, ++moves)
    shown += display.visu_page(page).size();
  const double paging = seconds_since(start);

  // The printer and, further on, the text writer are built before their clocks start, so the
  // export times cover only the writing.
  OFD_afficheur_filtre_impression print(lines.data(), count);
  start = std::chrono::steady_clock::now();
  // Each export goes into a string stream, which keeps file I/O out of the timing and still gives
  // the byte count printed below.
  std::ostringstream pdf;
  print.imprime_pdf(pdf);
  const double pdf_time = seconds_since(start);

  start = std::chrono::steady_clock::now();
  std::ostringstream ps;
  print.imprime_postscript(ps);
  const double ps_time = seconds_since(start);

  OFD_afficheur_filtre_texte text(lines.data(), count);
  start = std::chrono::steady_clock::now();
  std::ostringstream plain;
  text.imprime(plain);
  const double text_time = seconds_since(start);

  std::printf("viewer, %d lines, %d pages\n", count, last + 1);
  std::printf("  page index        %8.2f ms\n", index * 1e3);
  // The per-move time is the total paging time over both passes, divided by the moves counted
  // there and given in microseconds.
  std::printf("  page moves        %8.2f us per move (%d moves, %zu bytes shown)\n", paging * 1e6 / moves, moves,
              shown);
  std::printf("  PDF export        %8.2f ms (%zu bytes)\n", pdf_time * 1e3, pdf.str().size());
  std::printf("  PostScript export %8.2f ms (%zu bytes)\n", ps_time * 1e3, ps.str().size());
  std::printf("  text export       %8.2f ms (%zu bytes)\n", text_time * 1e3, plain.str().size());
  return 0;
}
