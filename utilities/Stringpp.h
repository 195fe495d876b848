// String utilities: substrings, number conversions, character checks and
// case, tokens and records, substitutions, text filters and file paths.
//
// Strings are byte strings; a character is one byte. No function here treats
// its input as an error: every text maps to a value, and callers that need a
// well-formed input test it first with the check functions.
//
// Width convention: `long` and `unsigned long` results and arguments are
// 32-bit quantities. The readers wrap modulo 2^32 and the writers look only at
// the low 32 bits, whatever the width of `long` on the host, so that texts and
// numbers match on every platform.
#ifndef TREKGEN_UTILITIES_STRINGPP_H
#define TREKGEN_UTILITIES_STRINGPP_H

#include <string>

// ---------------------------------------------------------------- substrings

// Characters from index p to the end ("" when p is at or past the end).
std::string my_after(const std::string& text, int p);
// Characters from index s up to, not including, e, cut at the end of the text.
std::string my_at(const std::string& text, int s, int e);
// The first n characters (the whole text when shorter, "" when n <= 0).
std::string my_before(std::string text, int n);

// ------------------------------------------------------- text to number

// New NUL-terminated copy of the text (embedded NULs included); the caller
// releases it with delete[].
char* Stoa(const std::string& text);

// Decimal readers: an optional leading "-", then every byte taken as a digit
// by its value (no check: "abc" gives 5451, "+5" gives -45).
int Stoi(std::string text);
long Stol(std::string text);  // 32-bit result, wraps modulo 2^32
long long Stoll(std::string text);

// Floating-point reading with the given decimal separator ('.' or ','):
// leading blanks, optional "-", digits, separator and digits, exponent.
// Any text that is not such a number gives 0.
double Stod(std::string text, char separator);

int Stouhex(const std::string& text);
int Stoshex(const std::string& text);
int Stoubin(const std::string& text);
int Stosbin(const std::string& text);
// Hexadecimal digits ended by the suffix; without the suffix, a decimal
// reading traced on the error stream.
int Stohex(const std::string& text, const std::string& suffix);
// Hexadecimal number introduced by the prefix (marker first); without it, a
// silent decimal reading.
int Stoloruhex(const std::string& prefix, const std::string& text);

// ------------------------------------------------------- number to text

std::string ctoS(char c);
std::string unslong2S(unsigned long value);  // low 32 bits
std::string unslonglong2S(unsigned long long value);
std::string long2S(long value);  // low 32 bits, two's complement
std::string longlong2S(long long value);
std::string unslongbyS(unsigned long value);  // base 8, digits "A" to "H"
std::string bin8toS(int value);
std::string hex1toS(int value);
std::string hex2toS(int value);
std::string hex4toS(int value);
std::string hex8toS(long value);
// x with n digits after a point, rounded (a remainder of exactly one half is
// not rounded up).
std::string dtoS(double x, int n);

// ---------------------------------------------------------- checks

bool checkuint(const std::string& text);
bool checkint(const std::string& text);
bool beginbynumber(const std::string& text);
bool checkhex(const std::string& text);
bool checkbin(const std::string& text);
bool checkhexintel(const std::string& text);
bool checkdouble(const std::string& text, char separator);
bool checkvarname(const std::string& text);
bool checkvarname_with_pre_underscore(const std::string& text);

// Token character: ASCII letter, digit, "_", ".", "," or "@".
bool est_lc(char c);
// ASCII letters and the ISO-8859-1 letters 0xB5, 0xC0-0xD6, 0xD9-0xF6,
// 0xF9-0xFD and 0xFF.
bool check_ISO_8859_1_alphabetical_letter(char c);

// ---------------------------------------------------------- case

std::string downcase(std::string text);
std::string upcase(std::string text);         // drops bytes from 0x80 up
std::string upcase_accent(std::string text);  // ISO-8859-1 accents
std::string upcase_accent2(std::string text); // UTF-8 accents

// ---------------------------------------------------------- search

bool contains(std::string text, std::string pattern);
int find(std::string text, std::string pattern);
int char_occurences(const std::string& text, char c);
// Position of the token as a whole word, -1 when absent.
int find_token(const std::string& text, const std::string& token);
bool contains_token(const std::string& text, const std::string& token);

// ---------------------------------------------------------- tokens, records

// Lexer step of the expression readers: skips leading separators and returns
// the next token; the text after it goes to *rest.
std::string next_Stringtoken(std::string text, char separator, std::string* rest);
// The characters before the first separator; rest gets those after it.
std::string next_record(const std::string& text, char separator, std::string& rest);
// Same with any of the separators of a NUL-terminated array; found gets the
// separator met, or a blank when none.
std::string next_record(const std::string& text, const char* separators, std::string& rest,
                        char& found);
// The characters before the last separator; rest gets those after it.
std::string last_record(const std::string& text, char separator, std::string& rest);

// ---------------------------------------------------------- substitutions

std::string substitute_char(const std::string& text, char c, const std::string& replacement);
std::string substitute_char(const std::string& text, char c, char d);
std::string substitute_string(const std::string& text, const std::string& pattern,
                              const std::string& replacement);
std::string substitute_token(const std::string& text, const std::string& token,
                             const std::string& replacement);
std::string bdelete(const std::string& text);
std::string cancel_begin_end_spaces(const std::string& text);
std::string clever_substitute_space(const std::string& text, char c);

// Edit distance; -1 (with a message) when a text has more than 998 bytes.
int levenshtein(const std::string& a, const std::string& b);

// ---------------------------------------------------------- filters, paths

std::string latex_String_filter(const std::string& text);
std::string rtf_String_filter(const std::string& text);
std::string extract_filename_name(const std::string& path);
std::string extract_filename_path(const std::string& path);
std::string supress_filename_extension(const std::string& path);
// The working folder with "/" as separator; "" when it cannot be read.
std::string my_current_directory();
std::string relative_directory_path(const std::string& path, const std::string& base);

#endif
