// "Search": the word search over the open work orders of QTASKS. The main
// window's search button shows it modally; Command2 makes it float above
// the other windows, not modal, so that a double-clicked result can be
// found in the queue while the user works there.
#pragma once

#include <string>

#include "history/search_window.h"

namespace core {
class Program;
}

class frmSearch : public history::SearchWindow {
 public:
  explicit frmSearch(core::Program& p);

  ui::CheckBox Check4{this, "Check4"};           // "Combine WO/PR"
  ui::CommandButton Command2{this, "Command2"};  // float on top

  void Command2_Click();

 protected:
  history::SearchScope Scope() override;
  void ResultChosen(const std::string& line) override;
  void LoadExtras() override;
};

namespace history {
// The main window's search button (Command3): nothing while the busy bar
// shows; a floating search is closed first; then frmSearch, centred, modal.
void ShowOpenSearch(core::Program& p);
}  // namespace history
