// The alert conditions window.
#include "admin/frmAlerts.h"

#include "admin/window_frame.h"
#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "ui/design.h"

// Lays out the fixed message and wires the two handlers: Load fills the banner and logo, and
// Command15 unloads the window. No setting is read or stored.
frmAlerts::frmAlerts(core::Program& p) : Form(p.Driver(), "frmAlerts"), p_(p) {
  core::DesignDialogFrame(*this, "Alert Conditions", 6600, 2880);
  admin::DesignHeader(6600, Picture2, Picture3, Picture1);
  // clang-format off
  ui::Design(Label1).Caption("No configurable alert settings are available in this release.").Clear().Wrap().At(240, 1080, 6120, 480);
  // The button ends at 5160 + 1200 = 6360, level with the message's right edge (240 + 6120),
  // leaving 240 of the 6600 width.
  ui::Design(Command15).Caption("Close").At(5160, 1920, 1200, 390);
  // clang-format on
  Load = [this] {
    admin::ShowBanner(p_, *this, Picture2, Picture1);
    core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture3); });
  };
  Command15.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

namespace admin {

// The logo is put in before the modal Show, which holds the caller until the window closes.
void ShowAlerts(core::Program& p) {
  frmAlerts& f = p.Form<frmAlerts>();
  core::Guard(p, [&] { core::ShowLogoIn(p, f.Picture3); });
  f.Show(ui::vbModal);
}

}  // namespace admin
