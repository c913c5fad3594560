/*
 * Has the host's automation library make a reminder for one work order. The reminder flags and the
 * account's rights are asked first, and either can end the call with a message. The library object
 * is then given the access tag, the date format and the user before RemCreate, each call under a
 * Guard of its own.
 */
#include "core/reminder.h"

#include <memory>

#include "core/failure.h"
#include "core/program.h"
#include "core/rights.h"
#include "host/addins.h"
#include "host/automation.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace core {

void CreateWOReminder(Program& p, const std::string& woNum) {
  const host::HostFlags& flags = p.Flags;
  if (flags.RemindersOff != 0) {
    Guard(p, [&] {
      p.Driver().MsgBox(
          "Reminder creation has been disabled.\r\nContact your administrator for details.",
          ui::vbOKOnly | ui::vbInformation, "Inactive Feature");
    });
    return;
  }
  if (IsReadOnlyAccount(p) && flags.ReadOnlyReminders != 1) {
    Guard(p, [&] {
      p.Driver().MsgBox("You are not allowed to create reminders.", ui::vbOKOnly | ui::vbCritical,
                        "Invalid Access");
    });
    return;
  }
  std::unique_ptr<host::HostLibrary> lib;
  Guard(p, [&] { lib = p.Automation().CreateObjectAs<host::HostLibrary>(host::kHostLibraryProgId); });
  if (!lib) return;
  const UserRec& u = p.UserInfo;
  Guard(p, [&] { lib->BSLMS(p.Profile().constants.accessTag); });
  Guard(p, [&] { lib->setDTFormat(flags.DateFmt); });
  Guard(p, [&] { lib->DetUser(u.FullName, u.EMailAddr, u.JobTitle, u.AcctID); });
  Guard(p, [&] {
    const vb::Date today = vb::Today();
    // ReminderDays goes through Val to a day count: 7 on 3 March gives 10 March.
    const vb::Date remindOn =
        vb::DateAdd("d", static_cast<double>(vb::Val(flags.ReminderDays)), today);
    // Both dates go as mm/dd/yyyy text, whatever DateFmt holds.
    lib->RemCreate(p.Paths.UserDbFolder, u.FullName, vb::Format(vb::Variant(today), "mm/dd/yyyy"),
                   vb::Format(vb::Variant(remindOn), "mm/dd/yyyy"), "", flags.CalStyle,
                   "PALVERON.CLSMAIN", woNum, u.AcctID, p.Paths.HostFolder2);
  });
}

}  // namespace core
