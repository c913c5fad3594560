// "Search Archive": the word search over the orders that the archive viewer
// lists (its file and its filter); a double-clicked result is selected in
// the viewer.
#pragma once

#include <string>
#include <vector>

#include "history/search_window.h"

namespace core {
class Program;
}

class frmSearchClosed : public history::SearchWindow {
 public:
  explicit frmSearchClosed(core::Program& p);

  ui::Label lblFilter{this, "lblFilter"};  // the viewer's filter, as text

  // The archive viewer's filter: the search covers the orders it lists.
  void SetFilter(std::vector<history::ColumnValue> filter);

 protected:
  history::SearchScope Scope() override;
  void ResultChosen(const std::string& line) override;
  bool ClearsQueueBold() const override { return false; }

 private:
  std::vector<history::ColumnValue> filter_;
};
