// The core subsystem's hooks: everything here answers from the main window.
#include "core/install.h"

#include <optional>
#include <string>

#include "core/clsMain.h"
#include "core/frmMain.h"
#include "core/itemlinks.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/startup.h"

namespace core {

void Install(Program& p) {
  p.Get<ClsMainHooks>().enableStartTimer = [&p] { p.Form<frmMain>().Timer1.SetEnabled(true); };

  SettingsHooks& settings = p.Get<SettingsHooks>();
  settings.mainWindowVisible = [&p] { return p.Visible<frmMain>(); };
  settings.applyMainControls = [&p] { ApplyMainControls(p); };

  p.Get<PickerHooks>().fadePicture = [&p] { return p.Form<frmMain>().picFade.GetPicture(); };

  // The item of the selected order answers the item links last of all.
  p.Get<ItemLinkHooks>().main = [&p](ItemKind) -> std::optional<std::string> {
    const frmMain* m = p.IfLoaded<frmMain>();
    if (!m) return std::nullopt;
    return m->Label26.Caption();
  };
}

}  // namespace core
