// The main window's links into history: the item of the selected order
// (Picture14) and its cost centre (lblCost); the search button (Command3).
#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/program.h"
#include "history/frmSearch.h"
#include "history/install.h"
#include "history/viewer_links.h"
#include "vb/strings.h"

namespace history {

void BindMainWindow(core::Program& p, frmMain& m) {
  m.Picture14.Click = [&p, &m] {
    if (p.Visible<frmWOSplash>() || vb::Trim(m.Label26.Caption()).empty()) return;
    ShowItemHistory(p, m.Label17.Caption(), m.Label26.Caption());
  };
  m.lblCost.Click = [&p, &m] {
    const std::string cc = vb::Trim(m.lblCost.Caption());
    if (p.Visible<frmWOSplash>() || cc.empty() || cc == "NONE") return;
    ShowCostCenterHistory(p, cc);
  };
  m.Command3.Click = [&p] { ShowOpenSearch(p); };
}

}  // namespace history
