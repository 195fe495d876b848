// The viewer's exports: PDF and plain-text files, and the external viewers.
#include "viewer/afficheur.h"
#include "viewer/run_program.h"
#include "dialogs/formspp.h"

#include <unistd.h>

#include <fstream>

namespace {

// Writes the document into the named file; false when the file could not
// be made or written in full.
template <class Write>
bool write_file(const std::string& name, Write write)
{
  std::fstream file(name, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!file)
    return false;
  write(file);
  file.close();
  return !file.fail();
}

// Writes the named export in the working folder and tells the user whether
// it was made.
template <class Write>
void export_file(int language, const std::string& name, Write write)
{
  const bool made = write_file(name, write);
  if (language == 0)
    fl_show_Smessages(std::string(made ? "" : "echec de la ") + "generation du fichier " + name);
  else
    fl_show_Smessages("generation of " + name + (made ? " file" : " file failed"));
}

}  // namespace

void OFD_afficheur::fichier_pdf()
{
  if (!print)
    return;
  if (!viewer_command.empty()) {
    imprime_tmp_pdf();
    return;
  }
  export_file(language, "tmp.pdf", [this](std::fstream& file) { print->imprime_pdf(file); });
}

// The document goes to a private file: the user's own tmp.pdf is neither
// overwritten nor deleted, and the viewer gets the name as one argument,
// never through a shell.
void OFD_afficheur::imprime_tmp_pdf()
{
  if (!print)
    return;
  const std::string name = viewer_platform::private_temporary_file(".pdf");
  if (name.empty() || !write_file(name, [this](std::fstream& file) { print->imprime_pdf(file); })) {
    if (!name.empty())
      unlink(name.c_str());
    fl_show_Smessages(say("echec de la generation du fichier pdf", "generation of the pdf file failed"));
    return;
  }
  const bool started = viewer_platform::run_and_wait(viewer_command, name);
  unlink(name.c_str());
  if (!started)
    fl_show_Smessages(say("impossible de lancer ", "cannot start ") + viewer_command);
}

void OFD_afficheur::fichier_texte()
{
  if (!text)
    return;
  export_file(language, "tmp.txt", [this](std::fstream& file) { text->imprime(file); });
}

void OFD_afficheur::imprime_tmp_ps()
{
  // A viewer that cannot start leaves tmp.ps for the user.
  if (!viewer_platform::run_and_wait("ghostview", "tmp.ps")) {
    fl_show_Smessages(say("impossible de lancer ghostview", "cannot start ghostview"));
    return;
  }
  unlink("tmp.ps");
}
