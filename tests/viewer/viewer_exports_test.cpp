// The viewer's exports and external programs, and its road without a
// display: the working folder is a scratch folder of the test's own.
#include "dialogs/formspp.h"
#include "tests/consumer_tools.h"
#include "viewer/afficheur.h"

#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

namespace {

// Works in a scratch folder without a display; restores the working folder,
// PATH and TMPDIR afterwards.
class ViewerHeadless : public ::testing::Test {
 protected:
  // Headless mode is forced for the whole test. The scratch folder becomes the working folder, so
  // the exports' tmp.pdf, tmp.txt and tmp.ps are written and read there.
  void SetUp() override
  {
    fl_dialogs_force_headless(true);
    old_dir_ = std::filesystem::current_path();
    ASSERT_FALSE(dir_.dir().empty());
    std::filesystem::current_path(dir_.dir());
    for (const char* name : {"PATH", "TMPDIR"}) {
      const char* value = std::getenv(name);
      // An unset variable is saved as a one-character marker, so TearDown can tell it from one set
      // to an empty value and unset it again.
      saved_.push_back(value ? value : std::string("\x01"));
    }
    std::filesystem::create_directory(dir_.path("tmp"));
    // Pointing TMPDIR at the scratch tmp folder keeps the viewer's private copies where
    // private_files can count them.
    setenv("TMPDIR", dir_.path("tmp").c_str(), 1);
  }
  void TearDown() override
  {
    std::filesystem::current_path(old_dir_);
    const char* names[] = {"PATH", "TMPDIR"};
    // saved_ follows the order of names, PATH then TMPDIR. If SetUp stopped at its assertion
    // before saving, saved_ is empty and no variable is touched.
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i] == "\x01")
        unsetenv(names[i]);
      else
        setenv(names[i], saved_[i].c_str(), 1);
    }
    fl_dialogs_force_headless(false);
  }

  // Runs the call and gives what it wrote on the error stream.
  template <class Call>
  std::string errors_of(Call call)
  {
    ::testing::internal::CaptureStderr();
    call();
    return ::testing::internal::GetCapturedStderr();
  }

  // An executable shell script in the scratch folder.
  std::string script(const std::string& name, const std::string& body)
  {
    dir_.write(name, "#!/bin/sh\n" + body);
    // Mode 0755 makes the script executable, so it can be started directly as a program.
    chmod(dir_.path(name).c_str(), 0755);
    return dir_.path(name);
  }

  std::size_t private_files() const
  {
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path("tmp")))
      n += entry.path().filename().string().rfind("trekgen_view_", 0) == 0;
    return n;
  }

  consumer::Scratch dir_;
  std::filesystem::path old_dir_;
  std::vector<std::string> saved_;
};

std::vector<std::string> document()
{
  // Three header lines and 80 rows make 83 lines, which the viewer spreads over two pages.
  std::vector<std::string> lines = {"#C 6 T8 ", "#T", "name# value"};
  for (int i = 0; i < 80; ++i)
    lines.push_back("r" + std::to_string(i) + "# v" + std::to_string(i));
  return lines;
}

}  // namespace

TEST_F(ViewerHeadless, ActivationWritesTitleAndTextFormThenPagesStillWork)
{
  std::vector<std::string> lines = document();
  OFD_afficheur viewer(nullptr, 1);
  EXPECT_EQ(viewer.window, nullptr);
  // Without a display, activation writes the title and the plain-text form to the error stream
  // instead of showing a window.
  const std::string written = errors_of([&] { viewer.activation(lines.data(), 83, "Table 1", ""); });
  std::string expected = "Table 1\n" + std::string(55, '-') + "\n" + std::string(55, '-') + "\nname# value\n";
  for (int i = 0; i < 80; ++i)
    expected += "r" + std::to_string(i) + "# v" + std::to_string(i) + "\n";
  EXPECT_EQ(written, expected);
  EXPECT_EQ(viewer.title_text(), "Table 1");
  EXPECT_EQ(viewer.page_label_text(), "page 1 / 2    ");
  EXPECT_EQ(viewer.page_input_text(), "1");
  // Page 1 holds 78 browser lines: an empty one, the dashes, the header and rows r0 to r74. Rows
  // r75 to r79 are left for page 2.
  ASSERT_EQ(viewer.browser_lines().size(), 78u);
  EXPECT_EQ(viewer.browser_lines()[0], "");
  EXPECT_EQ(viewer.browser_lines()[1], "@f@S14 " + std::string(14, '-'));
  // "@f@S14 " is the FLTK browser code for the fixed-pitch font at size 14. The '#' gives way to
  // padding, so "name" and "r75" each fill six characters before the next column.
  EXPECT_EQ(viewer.browser_lines()[2], "@f@S14 name   value");

  viewer.page_suivante();
  EXPECT_EQ(viewer.current_page, 1);
  EXPECT_EQ(viewer.page_label_text(), "page 2 / 2    ");
  EXPECT_EQ(viewer.page_input_text(), "2");
  EXPECT_EQ(viewer.browser_lines(), (std::vector<std::string>{"@f@S14 r75    v75", "@f@S14 r76    v76",
                                                              "@f@S14 r77    v77", "@f@S14 r78    v78",
                                                              "@f@S14 r79    v79"}));
  viewer.page_suivante();  // the last page: nothing
  // page_numero counts from 0, so 2 lies past the last page and -1 before the first. Both leave
  // current_page at 1.
  viewer.page_numero(2);
  viewer.page_numero(-1);
  EXPECT_EQ(viewer.current_page, 1);
  viewer.page_precedente();
  viewer.page_precedente();  // page 0: nothing
  EXPECT_EQ(viewer.current_page, 0);
  viewer.page_numero(1);
  EXPECT_EQ(viewer.current_page, 1);
}

TEST_F(ViewerHeadless, NothingToShowReturnsAtOnceWithTheParentActive)
{
  Fl_Window parent(100, 100);
  parent.end();
  OFD_afficheur viewer(&parent, 0);
  std::list<std::string> empty;
  // A null array and an empty list both return with nothing written, the parent still active and
  // no display made.
  EXPECT_EQ(errors_of([&] { viewer.activation(nullptr, 5, "t", ""); }), "");
  EXPECT_TRUE(parent.active());
  EXPECT_EQ(errors_of([&] { viewer.activation(empty, "t", ""); }), "");
  EXPECT_TRUE(parent.active());
  EXPECT_EQ(viewer.display, nullptr);

  // A non-null array of no line shows an empty page.
  std::string none;
  // Even with no line, the title is written and one empty page is shown.
  EXPECT_EQ(errors_of([&] { viewer.activation(&none, 0, "empty", ""); }), "empty\n");
  EXPECT_TRUE(parent.active());
  EXPECT_TRUE(viewer.browser_lines().empty());
  EXPECT_EQ(viewer.page_label_text(), "page 1 / 1    ");
}

TEST_F(ViewerHeadless, ListFormAndLongLinesAndLongTitles)
{
  std::list<std::string> lines = {"#C 1000 ", std::string(400, 'x')};
  OFD_afficheur viewer(nullptr, 0);
  const std::string title(100, 't');
  errors_of([&] { viewer.activation(lines, title, ""); });
  lines.clear();  // the viewer keeps its own copy
  // The 100-character title is cut to 81 characters.
  EXPECT_EQ(viewer.title_text(), std::string(81, 't'));
  // 407 characters: 160, one skipped, 160, one skipped, the last 85; the
  // pieces after the first keep the fixed-pitch font and show their text
  // literally.
  const std::string shown = "@f@S14 " + std::string(400, 'x');
  EXPECT_EQ(viewer.browser_lines(), (std::vector<std::string>{"", shown.substr(0, 160), "@f@S14@." + shown.substr(161, 160),
                                                              "@f@S14@." + shown.substr(322)}));
  // Going to page 0, the only page, gives the same four lines again.
  viewer.page_numero(0);
  EXPECT_EQ(viewer.browser_lines().size(), 4u);
}

TEST_F(ViewerHeadless, ExportsWriteTheFilesAndSaySo)
{
  REQUIRE_CONSUMER("qpdf");
  std::vector<std::string> lines = document();
  // Language 0 gives the French messages, language 1 the English ones.
  for (int language : {0, 1}) {
    OFD_afficheur viewer(nullptr, language);
    errors_of([&] { viewer.activation(lines.data(), static_cast<int>(lines.size()), "t", ""); });
    EXPECT_EQ(errors_of([&] { viewer.fichier_pdf(); }),
              language ? "generation of tmp.pdf file\n" : "generation du fichier tmp.pdf\n");
    EXPECT_EQ(errors_of([&] { viewer.fichier_texte(); }),
              language ? "generation of tmp.txt file\n" : "generation du fichier tmp.txt\n");
    const consumer::Result check = dir_.run("qpdf --check tmp.pdf");
    EXPECT_EQ(check.status, 0) << check.output;
    std::ostringstream text;
    viewer.text->imprime(text);
    // The text file matches what the viewer's own text filter prints.
    EXPECT_EQ(dir_.read("tmp.txt"), text.str());
  }
}

// A file that cannot be made, or whose writing fails, is reported as a
// failure instead of a success.
TEST_F(ViewerHeadless, FailedExportsAreReported)
{
  std::vector<std::string> lines = document();
  // In the first round directories stand where the files would go, so they cannot be opened. In
  // the second, links to /dev/full let opening succeed but make writing fail.
  for (const bool unwritable : {true, false}) {
    for (const char* name : {"tmp.pdf", "tmp.txt"}) {
      // remove_all clears what the previous round left under each name.
      std::filesystem::remove_all(dir_.path(name));
      if (unwritable)
        std::filesystem::create_directory(dir_.path(name));
      else
        std::filesystem::create_symlink("/dev/full", dir_.path(name));
    }
    OFD_afficheur viewer(nullptr, 1);
    errors_of([&] { viewer.activation(lines.data(), static_cast<int>(lines.size()), "t", ""); });
    EXPECT_EQ(errors_of([&] { viewer.fichier_pdf(); }), "generation of tmp.pdf file failed\n");
    EXPECT_EQ(errors_of([&] { viewer.fichier_texte(); }), "generation of tmp.txt file failed\n");
  }
}

// The viewer program gets the file as its one argument, without a shell; it
// sees a private copy, so the user's own tmp.pdf stays as it was.
TEST_F(ViewerHeadless, PdfViewerRunsWithoutShellOnAPrivateFile)
{
  REQUIRE_CONSUMER("qpdf");
  // A file name holding quotes and a semicolon: a shell would split it and run touch pwned, and
  // the test checks that this never happened.
  const std::string name = "view \"it\"; touch pwned; \"";
  // The script records its argument count and first argument, then copies the file, since that
  // file is gone once fichier_pdf returns.
  const std::string program = script(name, "printf '%s\\n' \"$#\" \"$1\" > args.txt\ncp \"$1\" seen.pdf\n");
  dir_.write("tmp.pdf", "the user's own file");
  std::vector<std::string> lines = document();
  OFD_afficheur viewer(nullptr, 1);
  errors_of([&] { viewer.activation(lines.data(), static_cast<int>(lines.size()), "t", program); });
  EXPECT_EQ(errors_of([&] { viewer.fichier_pdf(); }), "");
  std::istringstream args(dir_.read("args.txt"));
  std::string count, file;
  std::getline(args, count);
  std::getline(args, file);
  EXPECT_EQ(count, "1");
  // The program is given a private file under TMPDIR whose name starts with trekgen_view_ and ends
  // in .pdf. That file no longer exists afterwards, and no such file is left.
  EXPECT_EQ(file.rfind(dir_.path("tmp/trekgen_view_"), 0), 0u) << file;
  EXPECT_EQ(file.substr(file.size() - 4), ".pdf");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(private_files(), 0u);
  // The user's tmp.pdf in the working folder is neither overwritten nor used.
  EXPECT_EQ(dir_.read("tmp.pdf"), "the user's own file");
  EXPECT_FALSE(dir_.exists("pwned"));
  const consumer::Result check = dir_.run("qpdf --check seen.pdf");
  EXPECT_EQ(check.status, 0) << check.output;

  // A program that cannot start is reported, and leaves no file behind.
  OFD_afficheur missing(nullptr, 1);
  errors_of([&] { missing.activation(lines.data(), static_cast<int>(lines.size()), "t", "/no/such/viewer"); });
  // A program that does not exist is reported by imprime_tmp_pdf, and its private copy is still
  // removed.
  EXPECT_EQ(errors_of([&] { missing.imprime_tmp_pdf(); }), "cannot start /no/such/viewer\n");
  EXPECT_EQ(private_files(), 0u);
}

TEST_F(ViewerHeadless, PostScriptViewerShowsTmpPsThenItGoes)
{
  std::filesystem::create_directory(dir_.path("bin"));
  script("bin/ghostview", "printf '%s\\n' \"$#\" \"$1\" > args.txt\ncp \"$1\" seen.ps\n");
  // ghostview is found through PATH, which now starts with the scratch bin folder.
  setenv("PATH", (dir_.path("bin") + ":/usr/bin:/bin").c_str(), 1);
  dir_.write("tmp.ps", "%!PS\nshowpage\n");
  OFD_afficheur viewer(nullptr, 1);
  EXPECT_EQ(errors_of([&] { viewer.imprime_tmp_ps(); }), "");
  // The PostScript viewer gets tmp.ps by its relative name, and tmp.ps is removed after it runs.
  EXPECT_EQ(dir_.read("args.txt"), "1\ntmp.ps\n");
  EXPECT_EQ(dir_.read("seen.ps"), "%!PS\nshowpage\n");
  EXPECT_FALSE(dir_.exists("tmp.ps"));

  // Without the program the file stays for the user.
  setenv("PATH", dir_.path("tmp").c_str(), 1);
  // PATH now holds only the tmp folder, which has no ghostview, so starting it fails and tmp.ps is
  // kept.
  dir_.write("tmp.ps", "%!PS\n");
  EXPECT_EQ(errors_of([&] { viewer.imprime_tmp_ps(); }), "cannot start ghostview\n");
  EXPECT_TRUE(dir_.exists("tmp.ps"));
}
