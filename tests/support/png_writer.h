// A tiny PNG writer for test fixtures (RGBA, 8 bits, stored deflate blocks).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

struct Rgba {
  uint8_t r, g, b, a;
};

// w x h pixels, row by row. Returns false when the file cannot be written.
bool WritePng(const std::string& path, int w, int h, const std::vector<Rgba>& pixels);

// A w x h picture of one colour.
std::vector<Rgba> Solid(int w, int h, Rgba colour);

}  // namespace test_support
