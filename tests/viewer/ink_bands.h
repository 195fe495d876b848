// Text found in a picture read back from a window: rows of dark pixels
// grouped into bands, one band per line that shows text.
#ifndef TREKGEN_TESTS_VIEWER_INK_BANDS_H
#define TREKGEN_TESTS_VIEWER_INK_BANDS_H

#include <FL/Fl.H>

#include <algorithm>
#include <cstddef>
#include <vector>

struct Band {
  int top, bottom, left, right;
};

inline std::vector<Band> ink_bands(const std::vector<uchar>& rgb, int w, int h)
{
  std::vector<Band> bands;
  bool in_band = false;
  for (int y = 0; y < h; ++y) {
    int left = w, right = -1;
    for (int x = 0; x < w; ++x) {
      const std::size_t at = static_cast<std::size_t>((y * w + x) * 3);
      if (rgb[at] + rgb[at + 1] + rgb[at + 2] < 3 * 96) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    if (right < 0) {
      in_band = false;
    } else if (in_band) {
      Band& b = bands.back();
      b.bottom = y;
      b.left = std::min(b.left, left);
      b.right = std::max(b.right, right);
    } else {
      bands.push_back({y, y, left, right});
      in_band = true;
    }
  }
  return bands;
}

#endif
