// The administration window's save: the option store written back, then
// the window's answer.
#include "admin/admin_settings.h"

#include "admin/frmAdmin.h"
#include "core/failure.h"
#include "core/option_store.h"
#include "core/program.h"
#include "core/settings.h"
#include "ui/driver.h"

namespace admin {

void SaveAdminSettings(core::Program& p) {
  if (!core::SaveOptionStore(p)) return;
  frmAdmin* f = p.IfLoaded<frmAdmin>();
  if (!f) return;
  core::Guard(p, [&] {
    if (f->Visible() && !p.Get<core::Settings>().QuietMode)
      p.Driver().MsgBox("Parameters successfully updated.", ui::vbInformation, "Success");
  });
  core::Guard(p, [&] { f->Hide(); });
}

}  // namespace admin
