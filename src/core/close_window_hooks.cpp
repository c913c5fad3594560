// The Close commands' presets, read from the main window's detail pane.
#include "core/close_window_hooks.h"

#include "core/frmMain.h"
#include "core/program.h"
#include "vb/strings.h"

namespace core {

CloseWOPresets CloseWOPresetsFromPane(Program& p) {
  frmMain& m = p.Form<frmMain>();
  CloseWOPresets c;
  c.woNum = m.Label9.Caption();
  c.dueOn = m.Label28.Caption();
  c.estimateText = m.Label36.Caption();
  c.workedText = m.Label48.Caption();
  c.downtimeText = m.Label52.Caption();
  c.completion = vb::Trim(m.Label30.Caption());
  c.auditTrail = m.Text3.Text();
  c.cmpMin = m.Label53.Caption();
  c.downtime = m.Label54.Caption();
  c.estTime = m.Label55.Caption();
  c.project = m.Label47.Caption();
  c.itemType = m.Label17.Caption();
  c.taskType = m.Label35.Caption();
  const std::string desc = vb::Trim(m.Label50.Caption());
  c.item = desc.empty() ? m.Label26.Caption() : m.Label26.Caption() + " : " + desc;
  return c;
}

}  // namespace core
