// How the BLIF reader tells the user about a fault in a circuit file.
#ifndef TREKGEN_AUTOMATON_BLIF_REPORT_H
#define TREKGEN_AUTOMATON_BLIF_REPORT_H

#include <string>

// Writes the text and a line break on the error stream, flushes it, and
// shows the text in an alert window.
void blif_report(const std::string& text);

// The reader's roles-overlap and undeclared-signal messages:
// headline, a line break, then " --> Found Signal: " and the quoted name.
std::string blif_signal_message(const std::string& headline,
                                const std::string& name);

#endif
