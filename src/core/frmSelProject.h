// The project picker, "Project Selection": the projects, or a typed name.
#pragma once

#include "core/single_list_picker.h"

class frmSelProject : public core::SingleListPicker {
 public:
  explicit frmSelProject(core::Program& p);

 protected:
  void FillList() override;
};
