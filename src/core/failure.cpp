// The failure report and the host-log writer.
#include "core/failure.h"

#include <string>

#include "host/addins.h"
#include "host/automation.h"
#include "ui/constants.h"
#include "ui/driver.h"

namespace core {

void WriteHostLog(Program& p, std::string_view text) {
  // Each step is guarded on its own: without a host library nothing is
  // written and nothing is shown.
  std::unique_ptr<host::HostLibrary> lib;
  Guard(p,
        [&] { lib = p.Automation().CreateObjectAs<host::HostLibrary>(host::kHostLibraryProgId); });
  if (!lib) return;
  Guard(p, [&] { lib->BSLMS(p.Profile().constants.accessTag); });
  Guard(p, [&] { lib->setDTFormat(p.Flags.DateFmt); });
  Guard(p, [&] { lib->QivoPath(p.Paths.HostFolder4); });
  Guard(p, [&] { lib->writeLog(std::string(text) + " (Palveron)", p.UserInfo.FullName); });
}

void ReportFailure(Program& p, const Failure& f) {
  std::string head(f.code);
  head += (f.flags & kReportTightTitle) ? ": " : " : ";
  head += f.title;
  if (!(f.flags & kReportNoLog)) WriteHostLog(p, "ERROR: " + head);
  if (f.flags & kReportNoBox) return;
  std::string text(f.sentence);
  if (!(f.flags & kReportNoErrorText)) text += "\r\n(" + p.LastErrText + ")";
  int icon = ui::vbCritical;
  if (f.flags & kReportWarning) icon = ui::vbExclamation;
  if (f.flags & kReportInfo) icon = ui::vbInformation;
  // A failing message box is ignored.
  Guard(p, [&] { p.Driver().MsgBox(text, ui::vbOKOnly | icon, head); });
}

}  // namespace core
