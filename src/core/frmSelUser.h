// The user picker, "User Selection": a blank entry, the employees (of the
// current site when there is one), then every other assignee and closer
// found in history; a typed name is taken too.
#pragma once

#include "core/single_list_picker.h"

class frmSelUser : public core::SingleListPicker {
 public:
  explicit frmSelUser(core::Program& p);

 protected:
  void FillList() override;
};
