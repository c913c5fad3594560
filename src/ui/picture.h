// Pictures: an image loaded from a file or made from a drawing surface.
//
// A Picture is a cheap handle to immutable image data, as the toolkit's
// picture objects are shared between controls (`Picture2.Picture =
// Picture1.Picture`). The window layer does not decode images: it keeps the
// file (and its pixel size, read from the file's header) or the drawing
// commands, and the driver renders them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ui {

struct DrawList;

class Picture {
 public:
  Picture() = default;  // no picture

  // Reads the pixel size from a BMP, GIF, PNG or JPEG file. Error 53 when the
  // file is missing, 481 "Invalid picture" when it is no image; an empty path
  // gives no picture, as LoadPicture("") does.
  static Picture Load(const std::string& path);
  // A picture of a drawing (a picture box's persistent image).
  static Picture FromDrawing(std::shared_ptr<const DrawList> drawing, int widthTwips,
                             int heightTwips, uint32_t backColor);
  // A picture with a known pixel size and no source, for drivers and tests.
  static Picture Blank(int widthPixels, int heightPixels);

  explicit operator bool() const { return static_cast<bool>(d_); }
  bool IsNothing() const { return !d_; }
  // The file it came from ("" for drawings).
  const std::string& Path() const;
  int WidthPixels() const;
  int HeightPixels() const;
  // Size in twips at 15 twips per pixel (a drawing keeps its own size).
  int WidthTwips() const;
  int HeightTwips() const;
  // The drawing a picture of a drawing holds, else nullptr.
  const DrawList* Drawing() const;
  uint32_t BackColor() const;
  // An identity for comparisons: two handles to the same picture are equal.
  const void* Handle() const { return d_.get(); }
  friend bool operator==(const Picture& a, const Picture& b) { return a.d_ == b.d_; }

 private:
  struct Data;
  std::shared_ptr<const Data> d_;
};

}  // namespace ui
