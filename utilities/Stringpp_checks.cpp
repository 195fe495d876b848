// Character classes, validity checks on texts and case conversions.
#include "utilities/Stringpp.h"

namespace {

// Comparisons with byte values from 0x80 up use this unsigned form, since plain char may be signed
// and would hold those bytes as negatives.
unsigned char byte(char c) { return static_cast<unsigned char>(c); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool is_alnum(char c) { return is_letter(c) || is_digit(c); }

// True when every character in [from, to) passes p, so an empty range is true; checkhex and
// checkbin therefore accept the empty text.
template <typename Pred>
bool all_of(const std::string& text, std::size_t from, std::size_t to, Pred p) {
  for (std::size_t i = from; i < to; ++i)
    if (!p(text[i])) return false;
  return true;
}

// The first character must pass first_ok, middle ones must be ASCII letters, digits or "_", and
// the last must be a letter or digit: "a_b" passes, "a_" fails.
bool varname_with_first(const std::string& text, bool (*first_ok)(char)) {
  if (text.empty() || !first_ok(text[0])) return false;
  // A one-character text is both first and last, so it must also be alphanumeric: "_" alone fails
  // even when first_ok allows "_".
  if (text.size() == 1) return is_alnum(text[0]);
  return all_of(text, 1, text.size() - 1, [](char c) { return is_alnum(c) || c == '_'; }) &&
         is_alnum(text.back());
}

char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool checkuint(const std::string& text) {
  return !text.empty() && all_of(text, 0, text.size(), is_digit);
}

bool checkint(const std::string& text) {
  if (checkuint(text)) return true;
  // Only one leading minus followed by at least one digit: "-" and "--5" fail, "-5" passes; no "+"
  // sign is accepted.
  return text.size() > 1 && text[0] == '-' && checkuint(text.substr(1));
}

bool beginbynumber(const std::string& text) { return !text.empty() && is_digit(text[0]); }

bool checkhex(const std::string& text) { return all_of(text, 0, text.size(), is_hex); }

bool checkbin(const std::string& text) {
  return all_of(text, 0, text.size(), [](char c) { return c == '0' || c == '1'; });
}

bool checkhexintel(const std::string& text) {
  // Hex digits before a final "h"; the text "h" alone passes since its digit range is empty.
  return !text.empty() && text.back() == 'h' && all_of(text, 0, text.size() - 1, is_hex);
}

bool checkvarname(const std::string& text) { return varname_with_first(text, is_letter); }

bool checkvarname_with_pre_underscore(const std::string& text) {
  return varname_with_first(text, [](char c) { return is_letter(c) || c == '_'; });
}

// Characters that the token scanner and substitute_token treat as part of a word.
bool est_lc(char c) { return is_alnum(c) || c == '_' || c == '.' || c == ',' || c == '@'; }

// ASCII letters plus the listed ranges of single byte values; each byte is judged alone, so a
// multi-byte UTF-8 letter is not seen as one unit.
bool check_ISO_8859_1_alphabetical_letter(char c) {
  unsigned char b = byte(c);
  return is_letter(c) || b == 0xB5 || (b >= 0xC0 && b <= 0xD6) || (b >= 0xD9 && b <= 0xF6) ||
         (b >= 0xF9 && b <= 0xFD) || b == 0xFF;
}

// Only ASCII capitals change; every other byte is kept as it is.
std::string downcase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Unlike downcase, every byte from 0x80 up is dropped, so the result can be shorter than the text.
std::string upcase(std::string text) {
  std::string r;
  r.reserve(text.size());
  for (char c : text)
    if (byte(c) < 0x80) r += upper_ascii(c);
  return r;
}

std::string upcase_accent(std::string text) {
  std::string r;
  r.reserve(text.size());
  for (char c : text) {
    switch (byte(c)) {
      // The listed single bytes become unaccented capitals; any other byte from 0x80 up is dropped
      // in the default case.
      case 0xE9: case 0xE8: case 0xEA: r += 'E'; break;
      case 0xE0: case 0xE2: r += 'A'; break;
      case 0xF4: r += 'O'; break;
      case 0xE7: r += 'C'; break;
      case 0x8C: r += 'I'; break;
      default:
        if (byte(c) < 0x80) r += upper_ascii(c);
        break;
    }
  }
  return r;
}

// Reads two-byte sequences with lead byte C3 or C4, maps the listed ones to unaccented capitals
// and drops the rest.
std::string upcase_accent2(std::string text) {
  std::string r;
  r.reserve(text.size());
  std::size_t i = 0, n = text.size();
  while (i < n) {
    unsigned char b = byte(text[i]);
    if (b < 0x80) {
      r += upper_ascii(text[i]);
      ++i;
      continue;
    }
    if (b == 0xC4) {
      ++i;
      // A lead byte at the very end is dropped with nothing added.
      if (i >= n) break;
      unsigned char next = byte(text[i]);
      if (next == 0xB1) {
        r += 'I';
        ++i;
        continue;
      }
      // A C4 followed by anything but B1 or C3 drops both bytes.
      if (next != 0xC3) {
        ++i;
        continue;
      }
      // i now points at this C3, and the ++i below moves to the byte after it, so C4 C3 xx reads
      // as C3 xx.
      b = next;  // read as a lead byte C3 below
    }
    if (b == 0xC3) {
      ++i;
      if (i >= n) break;
      switch (byte(text[i])) {
        case 0xB6: case 0xB4: r += 'O'; break;
        case 0xAE: case 0xAD: r += 'I'; break;
        case 0xAB: case 0xA9: case 0xA8: r += 'E'; break;
        case 0xA7: r += 'C'; break;
        case 0xA4: case 0xA1: r += 'A'; break;
        default: break;
      }
      ++i;
      continue;
    }
    ++i;  // any other byte from 0x80 up is dropped
  }
  return r;
}
