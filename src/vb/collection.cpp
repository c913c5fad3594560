// Collection: a 1-based list with optional keys that ignore letter case.
// A bad position is error 9 and a missing key error 5, as in the language.
#include "vb/collection.h"

#include "vb/error.h"
#include "vb/strings.h"

namespace vb {

// Keeps the items in one vector, position n in slot n - 1, and finds keys by a linear scan that
// returns the first match or -1, so access by key slows as the list grows. The adding methods make
// their checks before they touch the vector, so a refused call leaves the list as it was. An empty
// key means no key: it is never matched, and several items may have none.
long Collection::FindKey(std::string_view key) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (!items_[i].key.empty() && EqualsNoCase(items_[i].key, key)) return static_cast<long>(i);
  return -1;
}

namespace {

void CheckNewKey(long found) {
  if (found >= 0) throw Error(kErrKeyExists);
}

}  // namespace

void Collection::Add(Variant item, std::string_view key) {
  if (!key.empty()) CheckNewKey(FindKey(key));
  items_.push_back(Entry{std::move(item), std::string(key)});
}

void Collection::AddBefore(Variant item, long before, std::string_view key) {
  if (before < 1 || before > Count()) throw Error(kErrInvalidCall);
  if (!key.empty()) CheckNewKey(FindKey(key));
  // Position 1 inserts at the front; later items move up one position, and references taken from
  // Item earlier no longer hold.
  items_.insert(items_.begin() + (before - 1), Entry{std::move(item), std::string(key)});
}

void Collection::AddAfter(Variant item, long after, std::string_view key) {
  if (after < 1 || after > Count()) throw Error(kErrInvalidCall);
  if (!key.empty()) CheckNewKey(FindKey(key));
  // Offset `after` lies just behind that item, so after == Count() appends.
  items_.insert(items_.begin() + after, Entry{std::move(item), std::string(key)});
}

const Variant& Collection::Item(long index) const {
  if (index < 1 || index > Count()) throw Error(kErrSubscript);
  return items_[index - 1].value;
}

Variant& Collection::Item(long index) {
  if (index < 1 || index > Count()) throw Error(kErrSubscript);
  return items_[index - 1].value;
}

const Variant& Collection::Item(std::string_view key) const {
  long i = key.empty() ? -1 : FindKey(key);
  if (i < 0) throw Error(kErrInvalidCall);
  return items_[i].value;
}

bool Collection::Exists(std::string_view key) const {
  return !key.empty() && FindKey(key) >= 0;
}

void Collection::Remove(long index) {
  if (index < 1 || index > Count()) throw Error(kErrSubscript);
  items_.erase(items_.begin() + (index - 1));
}

void Collection::Remove(std::string_view key) {
  long i = key.empty() ? -1 : FindKey(key);
  if (i < 0) throw Error(kErrInvalidCall);
  items_.erase(items_.begin() + i);
}

}  // namespace vb
