// The text, caret and selection that text boxes and combo boxes share.
#include "ui/editable_text.h"

#include <algorithm>

#include "ui/constants.h"
#include "ui/errors.h"
#include "ui/utf8.h"

namespace ui {

// Keeps the caret and selection inside the text and reports each change through EditChanged.
// Positions count characters, so Spliced turns them into byte offsets before cutting.
void EditableText::SetLocked(bool v) {
  locked_ = v;
  EditChanged(Prop::Other);
}

void EditableText::SetSelStart(int v) {
  if (v < 0) RaiseError(kErrInvalidPropertyValue);
  selStart_ = std::min(v, utf8::Length(text_));
  // Moving the caret drops the selection, so SelStart must be set before SelLength.
  selLength_ = 0;
  EditChanged(Prop::Selection);
}

void EditableText::SetSelLength(int v) {
  if (v < 0) RaiseError(kErrInvalidPropertyValue);
  // In "abcdef" with SelStart 4, a length of 5 becomes 2.
  selLength_ = std::min(v, utf8::Length(text_) - selStart_);
  EditChanged(Prop::Selection);
}

std::string EditableText::SelText() const {
  return utf8::Sub(text_, selStart_, selLength_);
}

std::string EditableText::Spliced(std::string_view with) const {
  size_t a = utf8::Offset(text_, selStart_);
  size_t b = utf8::Offset(text_, selStart_ + selLength_);
  std::string next = text_.substr(0, a);
  next += with;
  next += text_.substr(b);
  return next;
}

}  // namespace ui
