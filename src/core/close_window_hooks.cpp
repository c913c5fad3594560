// The close commands' presets, read from the main window's detail pane.
#include "core/close_window_hooks.h"

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/program.h"
#include "vb/strings.h"

namespace core {

// The label numbers of the two windows do not always match: Label27 is filled from Label28, for
// instance, and Label17 from Label30. Check both sides before changing a pair.
CloseWOPresets CloseWOPresetsFromPane(Program& p) {
  frmMain& m = p.Form<frmMain>();
  CloseWOPresets c;
  c.Label9 = m.Label9.Caption();
  c.Label27 = m.Label28.Caption();
  c.Label36 = m.Label36.Caption();
  c.Label48 = m.Label48.Caption();
  c.Label52 = m.Label52.Caption();
  c.Label17 = vb::Trim(m.Label30.Caption());
  c.Text3 = m.Text3.Text();
  c.noLogHistory = vb::Trim(c.Text3).empty();
  c.Label23 = m.Label53.Caption();
  c.Label24 = m.Label54.Caption();
  c.Label25 = m.Label55.Caption();
  c.Label19 = m.Label47.Caption();
  // Needs Label9 set above. The lookup is guarded, so a failure leaves Label12 empty and the
  // remaining presets are still filled.
  Guard(p, [&] { c.Label12 = vb::Trim(GetInvPartQty(p, vb::Trim(c.Label9))); });
  c.Label21 = m.Label17.Caption();
  // Item 'PUMP-1' with description 'Feed pump' gives 'PUMP-1 : Feed pump'; a blank description
  // adds no separator.
  c.Label22 = vb::Trim(m.Label50.Caption()).empty()
                  ? m.Label26.Caption()
                  : m.Label26.Caption() + " : " + m.Label50.Caption();
  return c;
}

}  // namespace core
