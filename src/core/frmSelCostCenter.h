// The cost-centre picker, "Cost Center Selection": the equipment add-in's cost
// centres; an empty list without that add-in.
#pragma once

#include "core/single_list_picker.h"

class frmSelCostCenter : public core::SingleListPicker {
 public:
  explicit frmSelCostCenter(core::Program& p);

 protected:
  void FillList() override;
};
