// The search of the connected archive.
#include "history/frmSearchClosed.h"

#include "core/program.h"
#include "history/frmArchiveViewer.h"
#include "ui/design.h"

namespace {

// Searches the archive file that the archive viewer has open, within the filter handed over by
// SetFilter. Scope reads the file name from the viewer at search time, while the filter is the
// copy kept here, so SetFilter has to be called before the search for the two to agree.
const history::SearchWindow::Kind kArchived{
    "frmSearchClosed",
    "Search Archive",
    history::SearchStore::Archive,
    "+Search Parts",
    "+Search Attachments",
    false,
    core::Failure{"PV355", "Retrieval Failure", "Could not retrieve data from database."}};

}  // namespace

frmSearchClosed::frmSearchClosed(core::Program& p) : SearchWindow(p, kArchived) {
  ui::Design(lblFilter).In(Picture5).Hidden().Caption("Filter").At(3000, 1230, 3000, 255);
}

void frmSearchClosed::SetFilter(std::vector<history::ColumnValue> filter) {
  filter_ = std::move(filter);
  std::string shown;
  // This text is for the label alone; Scope builds its condition from filter_. Two pairs read
  // "where A = '1' and B = '2'".
  for (const history::ColumnValue& c : filter_)
    shown += (shown.empty() ? "where " : " and ") + c.column + " = '" + c.value + "'";
  core::Guard(p_, [&] { lblFilter.SetCaption(shown); });
}

history::SearchScope frmSearchClosed::Scope() {
  history::SearchScope s;
  if (frmArchiveViewer* viewer = p_.IfLoaded<frmArchiveViewer>()) s.file = viewer->Text2.Text();
  s.where = history::FilterWhere(filter_);
  return s;
}

void frmSearchClosed::ResultChosen(const std::string& line) {
  frmArchiveViewer* viewer = p_.IfLoaded<frmArchiveViewer>();
  if (!viewer) return;
  core::Guard(p_, [&] { history::SelectListEntry(viewer->List1, line); });
}
