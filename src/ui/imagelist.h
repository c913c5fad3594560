// ImageList: the invisible control that holds the pictures of a tree view
// (and of anything else that takes its pictures by key or by number).
//
// Images are numbered from 1 in the order they were added and may carry a
// key. A picture comes from a file or is one of the icons the driver draws
// itself, named by `BuiltIn` (its Picture then only gives the size).
//
// Errors as the original raises them: 35600 "Index out of bounds", 35601
// "Element not found", 35602 "Key is not unique in collection".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"
#include "ui/picture.h"

namespace ui {

struct ListImage {
  long Index = 0;  // 1-based
  std::string Key;
  std::string Tag;
  ui::Picture Picture;
  std::string BuiltIn;  // name of a driver-drawn icon, or ""
};

class ImageList : public Control {
 public:
  ImageList(Form* form, std::string name, int index = -1);
  ~ImageList() override;
  std::string_view TypeName() const override { return "ImageList"; }
  bool CanFocus() const override { return false; }
  void CopyDesignFrom(const Control& other) override;

  // Size the images are drawn at, in pixels.
  int ImageWidth() const { return imageWidth_; }
  void SetImageWidth(int v);
  int ImageHeight() const { return imageHeight_; }
  void SetImageHeight(int v);

  class Images {
   public:
    explicit Images(ImageList& owner) : owner_(owner) {}
    // Adds at the end, or before 1-based `index`; returns the new image.
    const ListImage& Add(long index, std::string_view key, const Picture& picture);
    const ListImage& Add(std::string_view key, const Picture& picture) {
      return Add(-1, key, picture);
    }
    // Loads the picture from a file (error 53 when it is missing).
    const ListImage& AddFile(std::string_view key, const std::string& path);
    // An icon the driver draws by name, of the list's image size.
    const ListImage& AddBuiltIn(std::string_view key, std::string_view name);
    long Count() const { return static_cast<long>(items_.size()); }
    const ListImage& Item(long index) const;
    const ListImage& Item(std::string_view key) const;
    const ListImage& operator()(long index) const { return Item(index); }
    const ListImage& operator()(std::string_view key) const { return Item(key); }
    const ListImage& operator()(const char* key) const { return Item(std::string_view(key)); }
    // The 1-based index of a key, or 0 when no image has it.
    long Find(std::string_view key) const;
    void Remove(long index);
    void Remove(std::string_view key);
    void Clear();

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

   private:
    friend class ImageList;
    ImageList& owner_;
    std::vector<ListImage> items_;
  };

  Images ListImages{*this};

 private:
  void Touch() { Changed(Prop::Picture); }
  int imageWidth_ = 16, imageHeight_ = 16;
};

// An image named in an Add or on a node: by key, by 1-based index, or none.
struct ImageArg {
  ImageArg() = default;
  ImageArg(int index) : index(index) {}
  ImageArg(long index) : index(index) {}
  ImageArg(const char* key) : key(key) {}
  ImageArg(std::string key) : key(std::move(key)) {}
  ImageArg(std::string_view key) : key(key) {}

  bool IsNone() const { return key.empty() && index == 0; }
  friend bool operator==(const ImageArg&, const ImageArg&) = default;

  std::string key;
  long index = 0;
};

}  // namespace ui
