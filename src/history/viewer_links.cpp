// The links that open the history viewer.
#include "history/viewer_links.h"

#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "history/frmSelWO.h"
#include "history/viewer_state.h"
#include "vb/strings.h"

namespace history {
namespace {

// Turns the link's selection label red and shows the viewer; touching the
// window loads it, and with it the list.
void ShowViewer(core::Program& p, ui::Label frmSelWO::*label, bool filterOffAfterLoad = false) {
  frmSelWO* f = nullptr;
  core::Guard(p, [&] { f = &p.Form<frmSelWO>(); });
  if (!f) return;
  core::Guard(p, [&] { (f->*label).SetForeColor(ui::RGB(255, 0, 0)); });
  if (filterOffAfterLoad) p.Get<ViewerState>().HistFilterOn = false;
  core::Guard(p, [&] { f->Show(ui::vbModal); });
}

// A link's mode and the opener's own values; false when the user may not
// open the viewer.
bool StartLink(core::Program& p, const std::string& selType, const std::string& selValue,
               bool itemTypeByLink) {
  if (p.SysRights[15] != "1") return false;
  ViewerState& h = p.Get<ViewerState>();
  h.HistViewMode = 1;
  h.HistItemTypeByLink = itemTypeByLink;
  core::Pickers& a = p.Get<core::Pickers>();
  a.SelType = selType;
  a.SelValue = selValue;
  return true;
}

}  // namespace

void ShowItemHistory(core::Program& p, const std::string& itemType, const std::string& item,
                     bool filterOffAfterLoad) {
  if (!StartLink(p, itemType, item, true)) return;
  ViewerState& h = p.Get<ViewerState>();
  h.HistSelItemType = vb::Trim(itemType);
  h.HistSelItem = {vb::Trim(item)};
  ShowViewer(p, &frmSelWO::lblItem, filterOffAfterLoad);
}

void ShowCostCenterHistory(core::Program& p, const std::string& costCenter) {
  const std::string cc = vb::Trim(costCenter);
  if (!StartLink(p, cc, "", false)) return;
  p.Get<ViewerState>().HistSelCostCenter = {cc};
  ShowViewer(p, &frmSelWO::lblCostCenter);
}

void ShowTaskHistory(core::Program& p, const std::string& taskNum) {
  const std::string t = vb::Trim(taskNum);
  if (!StartLink(p, t, p.Get<core::Pickers>().SelValue, false)) return;
  p.Get<ViewerState>().HistSelTaskNum = {t};
  ShowViewer(p, &frmSelWO::lblTaskNumber);
}

void ShowRoutineHistory(core::Program& p, const std::string& routNum) {
  const std::string r = vb::Trim(routNum);
  if (!StartLink(p, r, p.Get<core::Pickers>().SelValue, false)) return;
  p.Get<ViewerState>().HistSelRoutNum = {r};
  ShowViewer(p, &frmSelWO::lblRoutineNumber);
}

}  // namespace history
