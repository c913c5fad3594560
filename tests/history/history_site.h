// A site for the history viewer's tests: upgraded databases, the whole
// program installed, the user holding the viewer's right (item 15) and the
// sibling add-ins' folders set; history rows are added per test.
#pragma once

#include <string>
#include <vector>

#include "core/program.h"
#include "history/frmSelWO.h"
#include "history/viewer_state.h"
#include "jet/database.h"
#include "program/install_all.h"
#include "support/rows.h"
#include "support/upgraded_site.h"
#include "vb/strings.h"

namespace history_test {

// The selection labels' colours: in force, not in force.
inline constexpr ui::Color kRed = ui::RGB(255, 0, 0);
inline constexpr ui::Color kNavy = ui::RGB(0, 0, 128);

struct HistorySite : test::UpgradedProgramFixture {
  explicit HistorySite(test::SiteOptions options = {})
      : UpgradedProgramFixture(std::move(options)) {
    InstallAll(p());
    p().SysRights[15] = "1";
    p().EquipDLOC = site.addInDataFolder("Equipment").string();
    p().InvDLOC = site.addInDataFolder("Inventory").string();
    p().ContactDLOC = site.addInDataFolder("Contacts").string();
  }
  ~HistorySite() { jet::CloseAllCached(); }

  history::ViewerState& state() { return p().Get<history::ViewerState>(); }

  // Loads the viewer as a link of mode 1 would, with nothing selected but
  // the item type of `itemType` ("" for none).
  frmSelWO& OpenViewer(const std::string& itemType = "") {
    state().HistViewMode = 1;
    state().HistSelItemType = itemType;
    state().HistItemTypeByLink = !itemType.empty();
    return p().Form<frmSelWO>();
  }
};

// The numbers of the listed orders, in list order.
inline std::vector<std::string> Listed(const frmSelWO& f) {
  std::vector<std::string> out;
  for (int i = 0; i < f.List1.ListCount(); ++i) {
    const std::string row = f.List1.List(i);
    out.push_back(vb::Trim(row.substr(0, row.find(':'))));
  }
  return out;
}

inline std::vector<std::string> Rows(const frmSelWO& f) {
  std::vector<std::string> out;
  for (int i = 0; i < f.List1.ListCount(); ++i) out.push_back(f.List1.List(i));
  return out;
}

}  // namespace history_test
