// The search of the history viewer's orders.
#include "history/frmSearchClose.h"

#include <algorithm>
#include <vector>

#include "core/pickers.h"
#include "core/program.h"
#include "history/frmSelWO.h"
#include "history/viewer_state.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

// Searches the orders that the history viewer lists. Scope reads the loaded frmSelWO and the
// shared ViewerState and either reuses the conditions of the viewer's last listing or collects
// order numbers from its list lines. ResultChosen selects the chosen line in that same list and
// does nothing when the viewer is not loaded.
const history::SearchWindow::Kind kClosed{
    "frmSearchClose",
    "Search Closed/Skipped Work Orders",
    history::SearchStore::Closed,
    "+Search Parts",
    "+Search Attachments",
    true,
    core::Failure{"PV329", "Retrieval Failure", "Could not retrieve data from database."}};

// The most numbers one search of a narrowed list takes.
constexpr int kNumbersPerSearch = 7200;

}  // namespace

frmSearchClose::frmSearchClose(core::Program& p) : SearchWindow(p, kClosed) {}

history::SearchScope frmSearchClose::Scope() {
  history::SearchScope s;
  s.file = core::JoinPath(p_.DataFolder, core::kQWoc);
  const history::ViewerState& h = p_.Get<history::ViewerState>();
  frmSelWO* viewer = p_.IfLoaded<frmSelWO>();
  if (viewer && h.HistFilterOn) {
    // Every listed order: the viewer's own conditions.
    s.where.And("WONum <> '0'");
    if (!viewer->Listed.where.empty()) s.where.And(viewer->Listed.where);
    s.clause = viewer->ListedClause;
    return s;
  }
  // The numbers of the listed lines, from the search offset on.
  std::vector<std::string> numbers;
  if (viewer) {
    const int count = viewer->List1.ListCount();
    // The offset counts only when the list is longer than one search takes. With 10,000 lines and
    // offset 5,000 the search covers entries 5,000 to 9,999; with offset 0 it covers 0 to 7,199.
    const int first = count > kNumbersPerSearch ? static_cast<int>(h.HistSearchOffset) : 0;
    const int last = std::min(count, first + kNumbersPerSearch);
    // The first six characters of a line hold the number, and the format restores leading zeros:
    // "42" becomes "000042".
    for (int i = first; i < last; ++i)
      numbers.push_back(vb::Format(vb::Variant(vb::Left(viewer->List1.List(i), 6)), "000000"));
  }
  // Keeps the "in" list from being empty when there is no viewer or no line.
  if (numbers.empty()) numbers.push_back("");
  s.where.And("WONum in", numbers);
  return s;
}

void frmSearchClose::ResultChosen(const std::string& line) {
  if (frmSelWO* viewer = p_.IfLoaded<frmSelWO>())
    core::Guard(p_, [&] { history::SelectListEntry(viewer->List1, line); });
}

namespace history {

void ShowClosedSearch(core::Program& p) {
  core::Guard(p, [&] {
    frmSearchClose& f = p.Form<frmSearchClose>();
    f.SetStartUpPosition(ui::vbStartUpScreen);
    f.Show(ui::vbModal);
  });
}

}  // namespace history
