/*
 * Reports BLIF reader faults on the error stream and in an alert window, and builds the signal
 * messages they carry.
 */
#include "automaton/blif_report.h"

#include <iostream>

#include "dialogs/formspp.h"

void blif_report(const std::string& text)
{
  std::cerr << text << std::endl;
  fl_show_Salert(text);
}

// For example, headline X and name a give X, then a new line, then --> Found Signal: "a".
std::string blif_signal_message(const std::string& headline,
                                const std::string& name)
{
  return headline + "\n --> Found Signal: \"" + name + "\"";
}
