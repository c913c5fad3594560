// The host profile: what the host console hands over at start-up (folders,
// user, flags), which sibling add-ins are installed and where, the printout
// header lines, the mail delivery settings, and the values that the program
// and its neighbours share as fixed constants (database password, access tag,
// keys, identification texts).
//
// The profile is an INI file that only its owner may read; the constants
// exist nowhere else, so nothing here may print them. See
// config/palveron-profile.ini for the layout.
#pragma once

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vb {
class Collection;
}

namespace host {

class ProfileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// R_PATH, items 1 to 8.
struct HostPaths {
  std::string HostFolder1;
  std::string HostFolder2;
  std::string HostFolder3;
  std::string HostFolder4;    // the host library's folder (host log)
  std::string UserDbFolder;   // folder of q_udat.mdb
  std::string SiteDbFolder;   // folder of q_sdat.mdb
  std::string HostAppFolder;  // the host program folder
  std::string SiteFolder;     // optional site data folder
};

// R_USER, items 1 to 17.
struct HostUser {
  std::string AcctID;
  std::string FullName;
  std::string JobTitle;
  std::string UserClass;
  std::array<std::string, 9> Info;  // Info5 to Info13
  std::string AccessLevel;          // "0" read-only, "1" regular, "2" administrator
  std::string UserDate;             // "yyyy-mm-dd" or empty
  std::string EMailAddr;
  std::string MultiInst;
};

// R_FLAG, items 1 to 11.
struct HostFlags {
  std::string HostFlag1;
  std::string HostFlag2;
  std::string HostFlag3;
  std::string HostFlag4;
  int RemindersOff = 0;       // byte
  int ReadOnlyReminders = 0;  // byte
  int CalStyle = 0;           // byte
  std::string ReminderDays;
  std::string HostFlag9;
  std::string DateFmt;
  std::string CurSiteName;
};

// A sibling add-in's folders; both empty when it is not installed.
struct AddInFolders {
  std::string programFolder;
  std::string dataFolder;
  bool installed() const { return !programFolder.empty(); }
};

enum class MailTls {
  Auto,      // STARTTLS when the relay offers it; required when there is a relay user
  Required,  // STARTTLS or fail (also when the profile says nothing)
  Implicit,  // TLS from the first byte (smtps)
  None,      // plain text, credentials too (a relay on this machine)
};

struct MailSettings {
  std::string relayHost;  // empty: no relay, messages go to the outbox folder
  int relayPort = 0;      // 0: the usual port for the TLS mode
  std::string relayUser;
  std::string relayPassword;
  MailTls tls = MailTls::Required;
  std::string fromAddress;   // envelope and header sender; the user's own address when empty
  // Where .eml files go when there is no relay; with one, its "queue"
  // folder holds the messages waiting for the relay (host/mail_queue.h).
  std::string outboxFolder;
};

// The values that the program, the host library and the sibling add-ins
// agree on. Every one must be given by the profile.
struct HostConstants {
  std::string databasePassword;
  std::string accessTag;                   // five characters
  std::string overrideKey;                 // seven characters
  std::string reservationKey;              // six characters
  std::string identify;                    // the answer of Identify
  std::array<std::string, 3> author;       // the items of Author, the maker's name first
  std::vector<std::string> registerItems;  // the items of Register
  std::string cert;                        // seven characters
  std::string certDet;                     // 23 characters
  std::string legalNotice;
  std::string contactLine;
};

struct HostProfile {
  HostPaths paths;
  // Palveron's own program folder: FMAIN.MDB, the program's pictures and
  // print templates. Empty when the profile does not name it.
  std::string programFolder;
  HostUser user;
  HostFlags flags;
  std::string
      shortDateFormat;  // the system's short-date format, e.g. "M/d/yyyy"; empty: the locale's
  // The installation's set of client-specific reports: "4", "2" or "0";
  // empty when the profile does not name one.
  std::string clientReportSet;
  // Where workbooks and documents for the user go; empty: the default (see
  // ExportFolder in system.h).
  std::string exportFolder;
  // The address Help opens; empty: the guide installed with the program.
  std::string helpPage;
  AddInFolders inventory;
  std::string inventoryVersion;  // item 2 of the inventory add-in's Register answer
  AddInFolders equipment;
  AddInFolders contacts;
  AddInFolders purchasing;
  AddInFolders mailAddIn;
  std::array<std::string, 9> companyLines;  // compinfo 1 to 9
  std::array<std::string, 4> supportLines;  // qSupport 1 to 4
  MailSettings mail;
  HostConstants constants;

  // The hand-over collections as the host passes them: R_PATH (8 texts),
  // R_USER (17 items, item 15 a date or Empty), R_FLAG (11 items, 5 to 7
  // numbers).
  vb::Collection RPath() const;
  vb::Collection RUser() const;
  vb::Collection RFlag() const;
};

// Reads and checks a profile file. Refuses a file that group or other users
// may read or write, a malformed file, an unknown section or key, and a
// profile without every constant. Messages name keys and lines, never values.
HostProfile LoadHostProfile(const std::filesystem::path& path);

// The same checks on a text already read (no permission check).
HostProfile ParseHostProfile(std::string_view text);

// $PALVERON_PROFILE, else "profile.ini" in the user's configuration folder.
std::filesystem::path DefaultProfilePath();

}  // namespace host
