/*
 * Turns trekgen's arguments into a trekgen_command that either takes the finish road, with a
 * status and a message for usage, help, version or an error, or the run road, with settings
 * filled. The diameter is checked digit by digit before Stol converts it. Unknown options after
 * the diameter only add notices, and an error ending copies those notices so the caller still
 * shows them.
 */
#include "tool/trekgen_cli.h"

#include "utilities/Stringpp.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

const char* const trekgen_version = "0.2.2";

namespace {

const std::string syntax_line =
    "         trekgen <filename> <diameter> [-state] [-targetfile <filename>]\n";

std::string usage_text()
{
  return std::string("missing input filename in parameter !\n") + "syntax :\n\n" +
         "   trekgen <filename> <diameter> \n\n\n" + "   or trekgen -v\n\n" +
         "   or trekgen -h";
}

std::string help_text()
{
  return std::string("        trekgen: explicit test generation from blif\n") +
         "        author Vesk, version " + trekgen_version + "\n\n   syntax:\n\n" +
         "         trekgen <filename> <diameter> [-state] [-targetfile <filename>]\n\n" +
         "         or trekgen -v\n\n" + "         or trekgen -h\n\n" + "   options:\n\n" +
         "      -h : this help\n\n" + "      -v : version\n\n" +
         "      -state : show states found\n\n" +
         "      -targetfile <filename> : target file (by default: console)\n\n";
}

// Only the road, status and message are set; every other field keeps its default, so settings are
// empty on this road.
trekgen_command ending(int status, const std::string& message)
{
  trekgen_command c;
  c.road = trekgen_command::finish;
  c.status = status;
  c.message = message;
  return c;
}

}  // namespace

// Takes "inf" as -1, or an optional minus and decimal digits within 32 bits: "-2147483648" is
// read, "2147483648" passes the loop but is refused as positive, and "" or "-" are refused.
bool trekgen_read_diameter(const std::string& text, long& diameter)
{
  if (text == "inf") {
    diameter = -1;
    return true;
  }
  std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
  if (i == text.size())
    return false;
  // Up to 2^31 (the magnitude of the smallest 32-bit value).
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9')
      return false;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    // The check on every digit keeps magnitude from wrapping on long inputs, so Stol only ever
    // sees a text that fits.
    if (magnitude > (std::uint64_t{1} << 31))
      return false;
  }
  const bool negative = text[0] == '-';
  if (!negative && magnitude > INT32_MAX)
    return false;
  diameter = Stol(text);
  return true;
}

std::string trekgen_bad_file_name_message(const std::string& name)
{
  return "\"" + name + "\" is not a correct name for a file!";
}

// equivalent reports an error, not true, when either name reaches no file; the weakly canonical
// paths then still match a name not yet created with an existing one. If canonicalising fails, the
// texts themselves are compared.
bool trekgen_same_file(const std::string& a, const std::string& b)
{
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::equivalent(a, b, error))
    return true;
  const fs::path pa = fs::weakly_canonical(fs::path(a), error);
  if (error)
    return a == b;
  const fs::path pb = fs::weakly_canonical(fs::path(b), error);
  if (error)
    return a == b;
  return pa == pb;
}

trekgen_command trekgen_read_command_line(int argc, const char* const* argv)
{
  if (argc < 2)
    return ending(0, usage_text());
  // With one argument only -h or -v are valid; -h also sets help so the caller ends the line on
  // the standard output.
  if (argc == 2) {
    const std::string only = argv[1];
    if (only == "-h") {
      trekgen_command c = ending(0, help_text());
      c.help = true;
      return c;
    }
    if (only == "-v")
      return ending(0, std::string("trekgen : version  ") + trekgen_version);
    return ending(1, "Unknown option!\n" + std::string("\n  syntax:\n\n") + syntax_line);
  }

  trekgen_command c;
  c.settings.base_name = argv[1];
  const std::string diameter = argv[2];
  // The diameter must be at least 1, or -1 spelled "inf": "-1" reads as -1 but is refused here.
  if (!trekgen_read_diameter(diameter, c.settings.diameter) ||
      (c.settings.diameter < 1 && c.settings.diameter != -1) ||
      (c.settings.diameter == -1 && diameter != "inf"))
    return ending(1, "\"" + diameter + "\" is not a correct value for the diameter!");

  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "-state") {
      c.settings.with_states = 1;
    } else if (option == "-targetfile") {
      if (i + 1 >= argc) {
        trekgen_command e = ending(1, "Option error!\n" +
                                          std::string("\n target filename not found:\n") +
                                          syntax_line);
        e.notices = c.notices;
        return e;
      }
      const std::string name = argv[++i];
      // An empty name, or one whose first byte check_ISO_8859_1_alphabetical_letter rejects, ends
      // the command.
      if (name.empty() || !check_ISO_8859_1_alphabetical_letter(name[0])) {
        trekgen_command e = ending(1, trekgen_bad_file_name_message(name));
        e.notices = c.notices;
        return e;
      }
      c.settings.target_name = name;
    } else {
      c.notices.push_back("Unknown option \"" + option + "\"!\n\n" + "   skiping ...");
    }
  }
  c.road = trekgen_command::run;
  return c;
}
