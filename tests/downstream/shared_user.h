// A user's shared library built on the trekgen archives: what its programs
// call needs neither trekgen's headers nor its libraries.
#ifndef DOWNSTREAM_SHARED_USER_H
#define DOWNSTREAM_SHARED_USER_H

#include <string>

// The sum of products of a and not b, from the BDD engine: "a.!b".
std::string shared_sop();

// The C text of a BLIF circuit's automaton, empty when the file is refused.
std::string shared_circuit_as_c(const std::string& path, const std::string& model);

#endif
