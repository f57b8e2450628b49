// The PNG reader the pictures load through: every row filter, RGB and RGBA,
// reading in bands, and the files it must refuse rather than misread.
#include "platform/core/png_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::internal::PngReader;

void Put32(std::vector<uint8_t>* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& body) {
  Put32(out, static_cast<uint32_t>(body.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  out->insert(out->end(), typed.begin(), typed.end());
  Put32(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

int PaethOf(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

// A picture to write: `channels` bytes a pixel, and the filter of each row.
struct Image {
  int w = 0, h = 0, channels = 4;
  std::vector<uint8_t> px;  // R, G, B (, A) per pixel
  std::vector<uint8_t> filters;

  uint32_t Argb(int x, int y) const {
    const uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * channels;
    const uint32_t a = channels == 4 ? p[3] : 255;
    return (a << 24) | (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
  }

  // The image data: each row filtered as asked, then deflated.
  std::vector<uint8_t> Deflated() const {
    const size_t stride = static_cast<size_t>(w) * channels;
    std::vector<uint8_t> raw;
    for (int y = 0; y < h; ++y) {
      const uint8_t f = filters[static_cast<size_t>(y)];
      raw.push_back(f);
      const uint8_t* row = px.data() + y * stride;
      const uint8_t* up = y > 0 ? row - stride : nullptr;
      for (size_t i = 0; i < stride; ++i) {
        const int a = i >= static_cast<size_t>(channels) ? row[i - channels] : 0;
        const int b = up ? up[i] : 0;
        const int c = up && i >= static_cast<size_t>(channels) ? up[i - channels] : 0;
        // A filter the format does not have (to make a damaged file) keeps the bytes.
        const int predictor[] = {0, a, b, (a + b) / 2, PaethOf(a, b, c), 0};
        raw.push_back(static_cast<uint8_t>(row[i] - predictor[std::min<int>(f, 5)]));
      }
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(size);
    EXPECT_EQ(compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6), Z_OK);
    z.resize(size);
    return z;
  }

  // The whole file; `header` may be changed by the caller to make other kinds.
  std::vector<uint8_t> File(std::vector<uint8_t> header = {},
                            const std::vector<std::string>& extra = {}) const {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (header.empty()) {
      Put32(&header, static_cast<uint32_t>(w));
      Put32(&header, static_cast<uint32_t>(h));
      header.insert(header.end(), {8, static_cast<uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
    }
    Chunk(&out, "IHDR", header);
    for (const std::string& type : extra) Chunk(&out, type.c_str(), {0, 0, 0, 0, 0, 0});
    // The data split over two chunks, as encoders may.
    const std::vector<uint8_t> z = Deflated();
    const size_t half = z.size() / 2;
    Chunk(&out, "IDAT", std::vector<uint8_t>(z.begin(), z.begin() + static_cast<long>(half)));
    Chunk(&out, "IDAT", std::vector<uint8_t>(z.begin() + static_cast<long>(half), z.end()));
    Chunk(&out, "IEND", {});
    return out;
  }
};

Image Noise(int w, int h, int channels, uint32_t seed) {
  Image image;
  image.w = w;
  image.h = h;
  image.channels = channels;
  std::mt19937 random(seed);
  for (size_t i = 0; i < static_cast<size_t>(w) * h * channels; ++i)
    // Runs, noise and a few levels (where the Paeth predictor's ties fall).
    image.px.push_back(
        static_cast<uint8_t>(random() % 7 == 0 ? random() : (i % 3 ? random() % 4 * 10 : i / 5)));
  for (int y = 0; y < h; ++y) image.filters.push_back(static_cast<uint8_t>(y % 5));
  return image;
}

TEST(PngReader, EveryFilterReadsBackTheSamePixelsInRgbAndRgbaAndInBands) {
  for (int channels : {3, 4}) {
    const Image image = Noise(37, 23, channels, 5u + channels);
    const std::vector<uint8_t> file = image.File();
    PngReader png;
    ASSERT_TRUE(png.Open(file.data(), file.size()));
    ASSERT_EQ(png.width(), 37);
    ASSERT_EQ(png.height(), 23);
    std::vector<uint32_t> out(37 * 23);
    // Bands of uneven height, as the frames of a sheet are read.
    for (int y = 0, band = 1; y < 23; band += 2) {
      const int n = std::min(band, 23 - y);
      ASSERT_TRUE(png.ReadRows(out.data() + y * 37, n));
      y += n;
    }
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 37; ++x)
        ASSERT_EQ(out[y * 37 + x], image.Argb(x, y)) << channels << " at " << x << "," << y;
    EXPECT_FALSE(png.ReadRows(out.data(), 1)) << "no rows are left";
  }
}

TEST(PngReader, RefusesWhatItCannotReadRightAndStopsAtDamagedData) {
  const Image image = Noise(8, 6, 4, 1);
  const std::vector<uint8_t> good = image.File();
  auto header = [](uint32_t w, uint32_t h, uint8_t depth, uint8_t colour, uint8_t interlace) {
    std::vector<uint8_t> b;
    Put32(&b, w);
    Put32(&b, h);
    b.insert(b.end(), {depth, colour, 0, 0, interlace});
    return b;
  };
  std::vector<uint8_t> bad_crc = good;
  bad_crc[44] ^= 1;  // inside the first IDAT's data
  const struct {
    const char* what;
    std::vector<uint8_t> file;
  } refused[] = {
      {"16 bits a channel", image.File(header(8, 6, 16, 6, 0))},
      {"a palette", image.File(header(8, 6, 8, 3, 0))},
      {"grey", image.File(header(8, 6, 8, 0, 0))},
      {"interlaced", image.File(header(8, 6, 8, 6, 1))},
      {"no width", image.File(header(0, 6, 8, 6, 0))},
      {"too tall", image.File(header(8, 40000, 8, 6, 0))},
      {"more rows than its data can hold", image.File(header(30000, 30000, 8, 6, 0))},
      {"more pixels than any picture", image.File(header(16384, 8192, 8, 6, 0))},
      {"a transparent colour", image.File({}, {"tRNS"})},
      {"an unknown critical chunk", image.File({}, {"ABCD"})},
      {"a damaged chunk", bad_crc},
      {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + 45)},
      {"not a PNG", std::vector<uint8_t>(good.begin() + 1, good.end())},
  };
  for (const auto& c : refused) {
    PngReader png;
    EXPECT_FALSE(png.Open(c.file.data(), c.file.size())) << c.what;
  }
  // The same size check for any PNG the general loader would take: nothing
  // is allocated for a size the file cannot hold.
  using platform::internal::PngSizeFits;
  EXPECT_TRUE(PngSizeFits(good.data(), good.size()));
  EXPECT_TRUE(PngSizeFits(refused[1].file.data(), refused[1].file.size())) << "a palette, of its size";
  const std::vector<uint8_t> huge_palette = image.File(header(32768, 32768, 8, 3, 0));
  EXPECT_FALSE(PngSizeFits(huge_palette.data(), huge_palette.size()));
  EXPECT_FALSE(PngSizeFits(refused[6].file.data(), refused[6].file.size()));
  {
    PngReader png;
    const std::vector<uint8_t> with_text = image.File({}, {"tEXt"});
    EXPECT_TRUE(png.Open(with_text.data(), with_text.size())) << "an ancillary chunk is skipped";
  }

  // Image data that ends early, or a row with an unknown filter: the rows
  // before it read, then the reader says no.
  Image unknown_filter = Noise(8, 6, 4, 2);
  unknown_filter.filters[3] = 5;
  Image short_data = Noise(8, 6, 4, 3);
  short_data.h = 4;  // data for four rows, a header for six
  const std::vector<uint8_t> short_file = short_data.File(header(8, 6, 8, 6, 0));
  const std::vector<uint8_t> unknown_file = unknown_filter.File();
  for (const std::vector<uint8_t>* file : {&unknown_file, &short_file}) {
    PngReader png;
    ASSERT_TRUE(png.Open(file->data(), file->size()));
    std::vector<uint32_t> out(8 * 6);
    EXPECT_TRUE(png.ReadRows(out.data(), 3));
    EXPECT_FALSE(png.ReadRows(out.data() + 24, 3));
  }
}

}  // namespace
