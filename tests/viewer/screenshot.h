// Writes a shown window as a PNG picture when TREKGEN_SCREENSHOTS names a
// folder, so that a person can look at it; the tests compare no pictures.
#ifndef TREKGEN_TESTS_VIEWER_SCREENSHOT_H
#define TREKGEN_TESTS_VIEWER_SCREENSHOT_H

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace screenshot_png {

// Bitwise CRC-32, the one each PNG chunk ends with. 0u - (crc & 1u) is all ones only when the low
// bit is set, so the polynomial is folded in just then, with no table.
inline std::uint32_t crc32(const std::string& bytes)
{
  std::uint32_t crc = 0xffffffffu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xffffffffu;
}

// Appends value as four bytes, most significant first, the order PNG uses for sizes, lengths and
// CRCs.
inline void big_endian(std::string& out, std::uint32_t value)
{
  for (int shift = 24; shift >= 0; shift -= 8)
    out += static_cast<char>((value >> shift) & 0xffu);
}

inline void chunk(std::string& png, const char* type, const std::string& data)
{
  big_endian(png, static_cast<std::uint32_t>(data.size()));
  // The length counts only the data, while the CRC covers the four type letters and the data
  // together.
  const std::string typed = type + data;
  png += typed;
  big_endian(png, crc32(typed));
}

// An RGB image as PNG, its pixels in stored (uncompressed) deflate blocks.
inline std::string encode(const unsigned char* rgb, int w, int h)
{
  // Each row of w*3 bytes gets a leading filter byte, so a 2x1 image gives 7 raw bytes.
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw += '\0';  // no filter
    raw.append(reinterpret_cast<const char*>(rgb) + static_cast<std::size_t>(y) * w * 3,
               static_cast<std::size_t>(w) * 3);
  }
  std::string z = "\x78\x01";
  // Adler-32 of the raw bytes, which closes the zlib stream after the blocks.
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521u;
    b = (b + a) % 65521u;
  }
  // A stored block holds at most 65535 bytes: 100000 raw bytes give a block of 65535 and a final
  // one of 34465. The at == 0 case still writes one empty final block when there is nothing to
  // store.
  for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const std::size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
    z += static_cast<char>(at + n >= raw.size() ? 1 : 0);
    z += static_cast<char>(n & 0xff);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xff);
    z += static_cast<char>((~n >> 8) & 0xff);
    z.append(raw, at, n);
  }
  big_endian(z, (b << 16) | a);
  std::string header;
  big_endian(header, static_cast<std::uint32_t>(w));
  big_endian(header, static_cast<std::uint32_t>(h));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
  std::string png = "\x89PNG\r\n\x1a\n";
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", "");
  return png;
}

}  // namespace screenshot_png

inline void screenshot(Fl_Window* w, const std::string& name)
{
  const char* folder = std::getenv("TREKGEN_SCREENSHOTS");
  if (!folder || !w)
    return;
  for (int i = 0; i < 25; ++i)  // lets the window be mapped and drawn
    Fl::wait(0.02);
  Fl::flush();
  w->make_current();
  // fl_read_image reads from the current window, hence make_current. The buffer it allocates is
  // freed with delete[] once encoded.
  uchar* rgb = fl_read_image(nullptr, 0, 0, w->w(), w->h());
  if (!rgb)
    return;
  std::ofstream out(std::string(folder) + "/" + name + ".png", std::ios::binary);
  out << screenshot_png::encode(rgb, w->w(), w->h());
  delete[] rgb;
}

#endif
