// Text, integer and real inputs over the toolkit's input dialog.
#include "dialogs/formspp.h"
#include "dialogs/dialogs_fallback.h"
#include "utilities/Stringpp.h"

#include <FL/fl_ask.H>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// The input dialog with the prompt and an initial field content; null when
// the window is cancelled. The result lives in the toolkit until its next
// input dialog.
const char* ask(const char* prompt, const char* initial)
{
  return fl_input("%s", initial, prompt ? prompt : "");
}

// The numeric inputs: the field starts with the value written with the
// format, and the result is the number the confirmed text begins with, or
// the value passed in when the window is cancelled or no number is read.
template <class Number, class Reader>
Number ask_number(const char* prompt, Number value, const char* format, Reader read)
{
  if (dialogs_fallback(prompt ? prompt : ""))
    return value;
  // Large enough for the "%lf" text of any double, so the field never shows
  // a cut number.
  char initial[400];
  std::snprintf(initial, sizeof initial, format, value);
  const char* answer = ask(prompt, initial);
  Number number = value;
  if (answer && read(answer, number))
    return number;
  return value;
}

}  // namespace

std::string fl_show_Sinput(const std::string& prompt, const std::string& initial)
{
  if (dialogs_fallback(prompt))
    return "";
  char* prompt_copy = Stoa(prompt);
  char* initial_copy = Stoa(initial);
  const char* answer = ask(prompt_copy, initial_copy);
  std::string result = answer ? answer : "";
  delete[] initial_copy;
  delete[] prompt_copy;
  return result;
}

int fl_show_int(const char* prompt, int value)
{
  // Reads the leading number as "%d" would, but a number outside the range
  // of int is refused like a text that is not a number.
  return ask_number(prompt, value, "%d", [](const char* text, int& number) {
    char* end = nullptr;
    errno = 0;
    long read = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || read < INT_MIN || read > INT_MAX)
      return false;
    number = static_cast<int>(read);
    return true;
  });
}

double fl_show_double(const char* prompt, double value)
{
  return ask_number(prompt, value, "%lf", [](const char* text, double& number) {
    char* end = nullptr;
    number = std::strtod(text, &end);
    return end != text;
  });
}

double fl_show_double(const std::string& prompt, double value)
{
  return fl_show_double(prompt.c_str(), value);
}
