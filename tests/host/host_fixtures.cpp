/*
 * Supplies the host tests with one made-up host profile in three forms: its text, the parsed
 * profile, and a shared read-only copy for classes that take a profile pointer.
 */
#include "host_fixtures.h"

namespace host_test {

std::string ProfileText(const std::string& extra) {
  // The extra text lands right after the last [Constants] line, so it needs a section header of
  // its own unless its keys belong to that section.
  return std::string(R"([Host]
HostFolder1 = /h/one
HostFolder2 = /h/two
HostFolder3 = /h/three
HostFolder4 = /h/log
UserDbFolder = /h/users
SiteDbFolder = /h/sites
HostAppFolder = /h/app
SiteFolder =
PalveronFolder = /p/app

[User]
AcctID = 0042
FullName = Ada Byron
JobTitle = Planner
UserClass = MECH
Info5 = i5
Info13 = i13
AccessLevel = 2
UserDate = 2024-02-29
EMailAddr = ada@example.invalid
MultiInst = 0

[Flags]
HostFlag1 = f1
RemindersOff = 0
ReadOnlyReminders = 1
CalStyle = 1
ReminderDays = 7
HostFlag9 = f9
DateFmt = MM/DD/YYYY
CurSiteName = North Plant

[System]
ShortDateFormat = M/d/yyyy

[Company]
Line1 = Acme Works
Line9 = www.acme.invalid

[Support]
Line1 = Sam Admin
Line4 = help@acme.invalid

[Constants]
DatabasePassword = pw-Zebra-Quill-42
AccessTag = Tq7#z
OverrideKey = OVR9K2P
ReservationKey = RSV4M8
Identify = id-Marmot-Vault
Author1 = Fictional Maker Ltd
Author2 = Tool-X
Author3 = 9.9
Register1 = Reg-Alpha
Register2 = Reg-Beta
Cert = C3rt-77
CertDet = DETAIL-of-the-cert-0023
LegalNotice = Notice-Of-Legal-Kind
ContactLine = Contact-Line-Text
)") + extra;
}

// Parses the text afresh on each call, so a test can change its profile without touching
// another's.
host::HostProfile Profile(const std::string& extra) {
  return host::ParseHostProfile(ProfileText(extra));
}

std::shared_ptr<const host::HostProfile> SharedProfile(const host::HostProfile& profile) {
  return std::make_shared<const host::HostProfile>(profile);
}

}  // namespace host_test
