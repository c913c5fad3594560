// The text of a box the user types in (text boxes and combo boxes): the
// text, the caret and selection counted in characters, and Locked.
#pragma once

#include <string>
#include <string_view>

#include "ui/control.h"

namespace ui {

class EditableText {
 public:
  virtual ~EditableText() = default;

  const std::string& Text() const { return text_; }
  bool Locked() const { return locked_; }
  void SetLocked(bool v);
  // SelStart beyond the end goes to the end; negative values are error 380.
  int SelStart() const { return selStart_; }
  void SetSelStart(int v);
  int SelLength() const { return selLength_; }
  void SetSelLength(int v);
  std::string SelText() const;

 protected:
  // The text with the selection replaced by `with`.
  std::string Spliced(std::string_view with) const;
  // Tells the control's observer what changed.
  virtual void EditChanged(Prop what) = 0;

  std::string text_;
  bool locked_ = false;
  int selStart_ = 0;
  int selLength_ = 0;
};

}  // namespace ui
