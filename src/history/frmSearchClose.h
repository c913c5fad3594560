// The word search over the closed and skipped orders that the history
// viewer lists (all of them, or at most 7,200 from its search offset when
// the list is narrowed); a double-clicked result is selected in the viewer.
#pragma once

#include <string>

#include "history/search_window.h"

namespace core {
class Program;
}

class frmSearchClose : public history::SearchWindow {
 public:
  explicit frmSearchClose(core::Program& p);

 protected:
  history::SearchScope Scope() override;
  void ResultChosen(const std::string& line) override;
};

namespace history {
// The history viewer's search button: frmSearchClose, centred, with the
// main window's logo, modal.
void ShowClosedSearch(core::Program& p);
}  // namespace history
