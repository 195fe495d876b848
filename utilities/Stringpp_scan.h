// Position-based form of the token scanner, for readers that walk a long
// text token by token without copying what is left of it at each step.
#ifndef TREKGEN_UTILITIES_STRINGPP_SCAN_H
#define TREKGEN_UTILITIES_STRINGPP_SCAN_H

#include <cstddef>
#include <string>

// The next token of text from index `from`, as next_Stringtoken finds it:
// the token is text[begin, end) and the rest starts at end. At the end of the
// text begin == end == text.size().
void scan_Stringtoken(const std::string& text, std::size_t from, char separator,
                      std::size_t& begin, std::size_t& end);

#endif
