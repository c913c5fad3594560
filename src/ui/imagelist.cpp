// ImageList and its collection of images.
#include "ui/imagelist.h"

#include "vb/error.h"

namespace ui {

namespace {

[[noreturn]] void RaiseImageList(long number, const char* description) {
  throw vb::Error(number, description, "ImageList");
}

}  // namespace

ImageList::ImageList(Form* form, std::string name, int index)
    : Control(form, std::move(name), index) {
  SetVisible(false);
  SetTabStop(false);
}

ImageList::~ImageList() = default;

void ImageList::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  if (const auto* list = dynamic_cast<const ImageList*>(&other)) {
    // Only the items are copied, not the Images object: its owner_ is a reference that must stay
    // bound to this list.
    imageWidth_ = list->imageWidth_;
    imageHeight_ = list->imageHeight_;
    ListImages.items_ = list->ListImages.items_;
  }
}

void ImageList::SetImageWidth(int v) {
  // The check comes before the assignment, so a zero or negative width leaves the old one in
  // place.
  if (v <= 0) RaiseImageList(380, "Invalid property value");
  imageWidth_ = v;
  Touch();
}

void ImageList::SetImageHeight(int v) {
  if (v <= 0) RaiseImageList(380, "Invalid property value");
  imageHeight_ = v;
  Touch();
}

const ListImage& ImageList::Images::Add(long index, std::string_view key, const Picture& picture) {
  // Images without a key may repeat, since Find answers 0 for an empty key. Both checks run before
  // the insertion, so a refused Add leaves the list unchanged.
  if (!key.empty() && Find(key) != 0) RaiseImageList(35602, "Key is not unique in collection");
  // With three images, -1 becomes 4; an explicit index may be 1 to 4, where 4 also appends.
  if (index == -1) index = Count() + 1;
  if (index < 1 || index > Count() + 1) RaiseImageList(35600, "Index out of bounds");
  ListImage image;
  image.Key.assign(key);
  image.Picture = picture;
  auto at = items_.insert(items_.begin() + (index - 1), std::move(image));
  // Index must stay equal to position plus one, because Find returns it and the lookups subtract
  // one from it. Inserting before 2 in A, B, C moves B to 3 and C to 4.
  for (size_t i = 0; i < items_.size(); ++i) items_[i].Index = static_cast<long>(i) + 1;
  owner_.Touch();
  // The reference points into the vector, so a later Add, Remove or Clear can invalidate it.
  return *at;
}

const ListImage& ImageList::Images::AddFile(std::string_view key, const std::string& path) {
  // The file is loaded before Add checks the key, so a duplicate key is reported only after the
  // read.
  return Add(-1, key, Picture::Load(path));
}

const ListImage& ImageList::Images::AddBuiltIn(std::string_view key, std::string_view name) {
  // The blank takes the image size at this moment; changing the list's size later doesn't resize
  // it.
  const ListImage& image = Add(-1, key, Picture::Blank(owner_.imageWidth_, owner_.imageHeight_));
  items_[static_cast<size_t>(image.Index - 1)].BuiltIn.assign(name);
  return image;
}

const ListImage& ImageList::Images::Item(long index) const {
  if (index < 1 || index > Count()) RaiseImageList(35600, "Index out of bounds");
  return items_[static_cast<size_t>(index - 1)];
}

const ListImage& ImageList::Images::Item(std::string_view key) const {
  long index = Find(key);
  if (index == 0) RaiseImageList(35601, "Element not found");
  return items_[static_cast<size_t>(index - 1)];
}

long ImageList::Images::Find(std::string_view key) const {
  if (key.empty()) return 0;
  for (const auto& image : items_)
    if (image.Key == key) return image.Index;
  return 0;
}

void ImageList::Images::Remove(long index) {
  // Called only for its range check, which raises 35600 before erase could be given a bad
  // iterator.
  Item(index);
  items_.erase(items_.begin() + (index - 1));
  for (size_t i = 0; i < items_.size(); ++i) items_[i].Index = static_cast<long>(i) + 1;
  owner_.Touch();
}

void ImageList::Images::Remove(std::string_view key) {
  // The index is passed by value, so it stays usable after the image it came from is erased.
  Remove(Item(key).Index);
}

void ImageList::Images::Clear() {
  items_.clear();
  owner_.Touch();
}

}  // namespace ui
