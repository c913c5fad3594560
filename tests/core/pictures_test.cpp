// The program's pictures: every file is a PNG that decodes to the picture
// drawn, files are written once, and windows share one handle per file.
#include "core/pictures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/raster.h"
#include "support/site.h"

namespace {

// --- Reading a PNG back ---

uint32_t Be32(const std::string& s, size_t at) {
  // Reads four bytes with the highest first, as PNG stores its numbers: 00 00 01 02 gives 258.
  // Each char goes through uint8_t first, since a signed char of 0x80 or more would otherwise
  // spread its sign into the upper bits.
  return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
         (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

// The CRC that PNG uses, worked out bit by bit without a table. It starts with all bits set and is
// inverted at the end. It is computed here on its own, so a mistake in the writer's CRC cannot
// cancel itself out.
uint32_t Crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char ch : data) {
    crc ^= ch;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return ~crc;
}

// Inflates a zlib stream, checking its checksum.
std::string Inflate(const std::string& z) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) throw std::runtime_error("inflateInit failed");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(z.data()));
  stream.avail_in = static_cast<uInt>(z.size());
  std::string out;
  int rc = Z_OK;
  // Z_OK means there is more to come. A full stream ends the loop with Z_STREAM_END, after zlib
  // has compared the checksum. A truncated one ends it with an error code, because no further
  // progress is possible.
  while (rc == Z_OK) {
    char buffer[65536];
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    rc = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  // Comes before the check so that zlib's state is freed for a bad stream too.
  inflateEnd(&stream);
  if (rc != Z_STREAM_END) throw std::runtime_error("not a whole zlib stream");
  return out;
}

struct Png {
  uint32_t width = 0, height = 0;
  std::vector<core::raster::Rgba> pixels;
  // Pixels lie row by row from the top, so in a picture 15 wide the pixel (6, 11) is number 171.
  // The caller keeps x and y in range.
  core::raster::Rgba At(uint32_t x, uint32_t y) const { return pixels[y * width + x]; }
};

// Walks the chunks, checks each CRC, then inflates the joined image data and undoes the row
// filters. It accepts only 8-bit RGBA with filters 0 and 2 and throws on anything else, which the
// test reports as a failure.
Png Decode(const std::string& file) {
  if (file.substr(0, 8) != std::string("\x89PNG\r\n\x1a\n", 8)) throw std::runtime_error("no PNG");
  Png png;
  std::string idat;
  // A chunk is a length, a type, the data and a CRC. The three fixed parts take 12 bytes, the
  // least that must remain for another chunk.
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t len = Be32(file, at);
    const std::string type = file.substr(at + 4, 4);
    const std::string data = file.substr(at + 8, len);
    // The CRC covers the type and the data but not the length.
    if (Be32(file, at + 8 + len) != Crc32(type + data)) throw std::runtime_error("bad CRC");
    if (type == "IHDR") {
      png.width = Be32(data, 0);
      png.height = Be32(data, 4);
      if (data[8] != 8 || data[9] != 6) throw std::runtime_error("not 8-bit RGBA");
    } else if (type == "IDAT") {
      // Several IDAT chunks are pieces of one zlib stream, so they are joined before inflating.
      idat += data;
    }
    at += 12 + len;
  }
  const std::string raw = Inflate(idat);
  const size_t stride = png.width * 4;
  // Each row has one filter byte ahead of its pixels. A picture 15 wide has a stride of 60 and
  // takes 61 bytes per row.
  if (raw.size() != (stride + 1) * png.height) throw std::runtime_error("wrong size");
  // The row above the first one counts as all zeros.
  std::string prev(stride, '\0');
  for (uint32_t y = 0; y < png.height; ++y) {
    const char filter = raw[y * (stride + 1)];
    std::string row = raw.substr(y * (stride + 1) + 1, stride);
    if (filter == 2) {
      // Filter 2 stores the difference from the byte above, modulo 256. A stored 10 under a 250
      // gives 260, which the cast back to char cuts to 4.
      for (size_t i = 0; i < stride; ++i) row[i] = char(uint8_t(row[i]) + uint8_t(prev[i]));
    } else if (filter != 0) {
      throw std::runtime_error("unexpected filter");
    }
    for (uint32_t x = 0; x < png.width; ++x) {
      png.pixels.push_back({uint8_t(row[x * 4]), uint8_t(row[x * 4 + 1]), uint8_t(row[x * 4 + 2]),
                            uint8_t(row[x * 4 + 3])});
    }
    // The decoded row is kept, not the stored one, because the next row's differences refer to it.
    prev = row;
  }
  return png;
}

TEST(CorePictures, EveryFileDecodesToWhatWasDrawn) {
  test::TempDir dir;
  const auto written = core::WriteProgramPictures(dir.path());
  ASSERT_EQ(written.size(), core::ProgramPictureFiles().size());
  for (const std::string& name : core::ProgramPictureFiles()) {
    SCOPED_TRACE(name);
    Png png;
    ASSERT_NO_THROW(png = Decode(test::ReadFile(dir / name)));
    EXPECT_GT(png.width, 0u);
    // A picture with no visible pixel would still decode, so at least one must have some opacity.
    bool drawn = false;
    for (const core::raster::Rgba& c : png.pixels) drawn = drawn || c.a > 0;
    EXPECT_TRUE(drawn);
  }
  const Png fade = Decode(test::ReadFile(dir / core::kPicFade));
  const core::raster::Rgba top = fade.At(0, 0), bottom = fade.At(fade.width - 1, fade.height - 1);
  EXPECT_EQ((std::array<int, 4>{top.r, top.g, top.b, top.a}),
            (std::array<int, 4>{255, 255, 255, 255}));
  EXPECT_EQ((std::array<int, 4>{bottom.r, bottom.g, bottom.b, bottom.a}),
            (std::array<int, 4>{0xE3, 0xEA, 0xF1, 255}));
  const Png check = Decode(test::ReadFile(dir / core::kPicCheckYes));
  EXPECT_LT(check.At(0, 0).a, 128);                 // the rounded corner
  EXPECT_EQ(check.At(7, 1).a, 255);                 // the white inside
  EXPECT_GT(check.At(6, 11).g, check.At(6, 11).r);  // the green mark

  // A second start writes nothing; a rewrite replaces them all.
  EXPECT_TRUE(core::WriteProgramPictures(dir.path()).empty());
  EXPECT_EQ(core::WriteProgramPictures(dir.path(), true).size(), written.size());
}

// An image of scale 2 is the same drawing with twice the pixels each way:
// each square of two by two of its pixels covers about what the pixel of
// scale 1 under it covers, shapes that end between pixels and a shape whose
// test reaches past its box included.
TEST(CorePictures, AnImageOfScaleTwoIsTheSameDrawing) {
  using core::raster::Image;
  const core::raster::Rgba navy = core::raster::Hex(0x1D3557);
  const std::vector<std::function<void(Image&)>> shapes = {
      [&](Image& im) { im.Rect(1.3, 2.6, 9.2, 7.7, navy); },
      [&](Image& im) { im.Line(1, 9, 10, 1.5, 1.4, navy); },
      [&](Image& im) { im.Arc(6, 6, 4.6, 1.9, -90, 90, navy); },
      [&](Image& im) {
        // The test holds for every y above 3, also below the box, so only the box can stop the
        // fill there.
        im.Fill(
            2, 2, 8, 6.4, [](double, double y) { return y > 3; }, navy);
      },
  };
  for (size_t i = 0; i < shapes.size(); ++i) {
    SCOPED_TRACE(i);
    // Both images take the same drawing coordinates. The third argument only raises the number of
    // pixels, hence the width of 24 below.
    Image one(12, 12), two(12, 12, 2);
    shapes[i](one);
    shapes[i](two);
    ASSERT_EQ(two.width(), 24);
    int most = 0;
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        const int four = two.At(2 * x, 2 * y).a + two.At(2 * x + 1, 2 * y).a +
                         two.At(2 * x, 2 * y + 1).a + two.At(2 * x + 1, 2 * y + 1).a;
        // The sum of four opacities is set against four times the single one, then divided by 4 to
        // give a difference per pixel. With 255, 255, 0, 0 over a 128 that is 510 against 512,
        // which comes to 0.
        most = std::max(most, std::abs(four - 4 * one.At(x, y).a) / 4);
      }
    }
    // The sampling differs, by a share of a pixel along the edges.
    EXPECT_LE(most, 40);
  }
}

TEST(CorePictures, LongRunsCompressAndReadBack) {
  std::string data(100000, 'a');
  // Breaks the run every 997 bytes with a changing letter, 101 times in all. The stretches between
  // are longer than the 258 bytes one deflate match can cover, so a run needs several matches in a
  // row.
  for (size_t i = 0; i < data.size(); i += 997) data[i] = char('b' + i % 7);
  const std::string z = core::raster::ZlibCompress(data);
  EXPECT_LT(z.size(), data.size() / 20);
  EXPECT_EQ(Inflate(z), data);
  // Empty input must still give a whole stream, since Inflate throws on anything less.
  EXPECT_EQ(Inflate(core::raster::ZlibCompress("")), "");
}

TEST(CorePictures, WindowsShareOneHandlePerFile) {
  test::ProgramFixture f;
  // The files have to be in the program's folder before a picture is asked for.
  core::WriteProgramPictures(f.site.appFolder());
  core::Program& p = f.p();
  const ui::Picture a = core::ProgramPicture(p, core::kPicCheckYes);
  EXPECT_FALSE(a.IsNothing());
  EXPECT_EQ(a.WidthPixels(), 15);
  EXPECT_EQ(core::ProgramPicture(p, core::kPicCheckYes), a);
  EXPECT_NE(core::ProgramPicture(p, core::kPicCheckNo), a);
  // A missing file gives an empty picture and no exception.
  EXPECT_TRUE(core::ProgramPicture(p, "missing.png").IsNothing());
}

}  // namespace
