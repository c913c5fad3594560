// The in-house assignment that the associations window and the addendum
// window both edit, under the same rules and with report codes of their
// own: the class list and the assignee list exclude each other (choosing in
// one refills the other, which leaves it unchosen), and the responsibility
// enables either the in-house panel or the contract panel.
#pragma once

#include <string_view>

namespace core {
class Program;
}
namespace ui {
class ComboBox;
class Frame;
class TextBox;
}  // namespace ui

namespace routines {

class Assignment {
 public:
  // The codes a window reports its list fills under.
  struct Codes {
    std::string_view assigneesAfterClass;
    std::string_view classesAfterDelete;
    std::string_view classesAfterAssignee;
  };

  // The fields of window `w`, by the names both windows give them.
  template <class Window>
  static Assignment Of(core::Program& p, Window& w, const Codes& codes) {
    return Assignment(p, codes, w.Combo6, w.Combo7, w.Text7, w.FRAME4, w.Combo5, w.FRAME5,
                      w.Combo9);
  }

  // Clears the assignee list and fills it with the employees' names,
  // trimmed and in capitals, or with "SYSTEM" when there are none.
  void FillAssignees(std::string_view code);
  // A class chosen: the assignee list is filled again.
  void ClassChosen();
  // An assignee chosen: the class list is filled again and the staff
  // quantity becomes 1.
  void AssigneeChosen();
  // A key down in the class list: Delete fills the class list again and
  // then does what a class choice does, so that neither is chosen; after
  // any key an empty assignee list gets "SYSTEM".
  void ClassListKeyDown(int keyCode);
  // "In-House Staff" (`inHouse`) or "Contracted Work" chosen: its panel is
  // enabled and the other disabled, and its cost-centre list chooses its
  // entry when it holds exactly one.
  void ChooseSide(bool inHouse);

 private:
  Assignment(core::Program& p, const Codes& codes, ui::ComboBox& classes, ui::ComboBox& assignees,
             ui::TextBox& staffQty, ui::Frame& inHousePanel, ui::ComboBox& inHouseCosts,
             ui::Frame& contractPanel, ui::ComboBox& contractCosts)
      : p_(p),
        codes_(codes),
        classes_(classes),
        assignees_(assignees),
        staffQty_(staffQty),
        inHousePanel_(inHousePanel),
        inHouseCosts_(inHouseCosts),
        contractPanel_(contractPanel),
        contractCosts_(contractCosts) {}

  core::Program& p_;
  Codes codes_;
  ui::ComboBox& classes_;
  ui::ComboBox& assignees_;
  ui::TextBox& staffQty_;
  ui::Frame& inHousePanel_;
  ui::ComboBox& inHouseCosts_;
  ui::Frame& contractPanel_;
  ui::ComboBox& contractCosts_;
};

}  // namespace routines
