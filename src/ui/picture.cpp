// Pictures: the file's pixel size is read from its header; the driver
// decodes the image itself when it draws it.
#include "ui/picture.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "ui/canvas.h"
#include "ui/constants.h"
#include "ui/errors.h"
#include "vb/error.h"

namespace ui {

// Builds pictures from a file, a drawing or a bare size, and answers questions about them. A
// factory fills a fresh Data and then hands it to the handle as const, so copies of a Picture can
// share it without one changing another. Load stores only the path and the size that ImageSize
// finds in the header. The getters accept an empty handle and return zero, null or an empty path
// for it.
struct Picture::Data {
  std::string path;
  int widthPx = 0;
  int heightPx = 0;
  int widthTw = 0;
  int heightTw = 0;
  std::shared_ptr<const DrawList> drawing;
  uint32_t backColor = 0xFFFFFF;
};

namespace {

uint32_t Be16(const unsigned char* p) {
  return (p[0] << 8) | p[1];
}
uint32_t Be32(const unsigned char* p) {
  // The casts come before the shifts because a top byte of 0x80 or more, shifted by 24 as a signed
  // int, would not fit.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t Le16(const unsigned char* p) {
  return p[0] | (p[1] << 8);
}
int32_t Le32(const unsigned char* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                              (uint32_t{p[3]} << 24));
}

// The pixel size of a BMP, GIF, PNG or JPEG image; false when `b` is none.
bool ImageSize(const std::vector<unsigned char>& b, int& w, int& h) {
  const size_t n = b.size();
  // The length test covers the last byte read below: the 4-byte height at offset 22 ends at byte
  // 25.
  if (n >= 26 && b[0] == 'B' && b[1] == 'M') {
    uint32_t headerSize = static_cast<uint32_t>(Le32(&b[14]));
    // The 12-byte header stores its sizes in 16 bits; the others are read as signed 32-bit values.
    if (headerSize == 12) {
      w = static_cast<int>(Le16(&b[18]));
      h = static_cast<int>(Le16(&b[20]));
    } else {
      w = Le32(&b[18]);
      h = Le32(&b[22]);
      if (h < 0) h = -h;  // a top-down bitmap
    }
    return w > 0 && h > 0;
  }
  if (n >= 10 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') {
    w = static_cast<int>(Le16(&b[6]));
    h = static_cast<int>(Le16(&b[8]));
    return w > 0 && h > 0;
  }
  static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // Width and height follow the 8-byte signature and the first chunk's length and type, hence
  // offsets 16 and 20.
  if (n >= 24 && std::equal(std::begin(kPng), std::end(kPng), b.begin())) {
    w = static_cast<int>(Be32(&b[16]));
    h = static_cast<int>(Be32(&b[20]));
    return w > 0 && h > 0;
  }
  if (n >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
    // Walk the JPEG segments to the first start-of-frame marker.
    size_t i = 2;
    // A frame header is read up to b[i + 8], which this bound keeps inside the buffer.
    while (i + 9 < n) {
      if (b[i] != 0xFF) return false;
      unsigned char marker = b[i + 1];
      // Extra 0xFF bytes may pad a marker, so step one byte and look again.
      if (marker == 0xFF) {
        ++i;
        continue;
      }
      uint32_t len = Be16(&b[i + 2]);
      // C4, C8 and CC lie within the range but do not start a frame.
      bool sof =
          marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (sof) {
        h = static_cast<int>(Be16(&b[i + 5]));
        w = static_cast<int>(Be16(&b[i + 7]));
        return w > 0 && h > 0;
      }
      // The length counts its own two bytes but not the marker: a segment of length 16 at i = 2
      // leads to i = 20.
      if (len < 2) return false;
      i += 2 + len;
    }
  }
  return false;
}

}  // namespace

Picture Picture::Load(const std::string& path) {
  Picture p;
  if (path.empty()) return p;
  std::ifstream in(path, std::ios::binary);
  if (!in) RaiseError(vb::kErrFileNotFound);
  std::vector<unsigned char> head(64 * 1024);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  // Trimmed to what was really read, so that the length tests in ImageSize hold for short files.
  head.resize(static_cast<size_t>(in.gcount()));
  auto d = std::make_shared<Data>();
  if (!ImageSize(head, d->widthPx, d->heightPx)) RaiseError(kErrInvalidPicture);
  d->path = path;
  d->widthTw = d->widthPx * 15;
  d->heightTw = d->heightPx * 15;
  p.d_ = std::move(d);
  return p;
}

Picture Picture::FromDrawing(std::shared_ptr<const DrawList> drawing, int widthTwips,
                             int heightTwips, uint32_t backColor) {
  auto d = std::make_shared<Data>();
  d->drawing = std::move(drawing);
  d->widthTw = widthTwips;
  d->heightTw = heightTwips;
  // Whole pixels only: 1000 twips give 66 pixels, while the twip size stays 1000.
  d->widthPx = widthTwips / 15;
  d->heightPx = heightTwips / 15;
  d->backColor = backColor;
  Picture p;
  p.d_ = std::move(d);
  return p;
}

Picture Picture::Blank(int widthPixels, int heightPixels) {
  auto d = std::make_shared<Data>();
  d->widthPx = widthPixels;
  d->heightPx = heightPixels;
  d->widthTw = widthPixels * 15;
  d->heightTw = heightPixels * 15;
  Picture p;
  p.d_ = std::move(d);
  return p;
}

namespace {
// Path returns a reference, so an empty handle needs a string that outlives the call.
const std::string kNoPath;
}

const std::string& Picture::Path() const {
  return d_ ? d_->path : kNoPath;
}
int Picture::WidthPixels() const {
  return d_ ? d_->widthPx : 0;
}
int Picture::HeightPixels() const {
  return d_ ? d_->heightPx : 0;
}
int Picture::WidthTwips() const {
  return d_ ? d_->widthTw : 0;
}
int Picture::HeightTwips() const {
  return d_ ? d_->heightTw : 0;
}
const DrawList* Picture::Drawing() const {
  return d_ ? d_->drawing.get() : nullptr;
}
uint32_t Picture::BackColor() const {
  return d_ ? d_->backColor : 0;
}

}  // namespace ui
