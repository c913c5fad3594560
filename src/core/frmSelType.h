// The task type picker, "Task Type Selection": the task types of tType.
#pragma once

#include "core/single_list_picker.h"

class frmSelType : public core::SingleListPicker {
 public:
  explicit frmSelType(core::Program& p);

 protected:
  void FillList() override;
};
