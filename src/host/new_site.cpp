// A new empty site: the folders, the host databases, the program's upgrade
// steps, and the profile last.
#include "host/new_site.h"

#include <pwd.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "host/ini.h"
#include "host/text.h"

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAlnum = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
constexpr std::string_view kUpper = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

// `length` characters of `alphabet`, each drawn evenly from the system's
// random generator.
std::string RandomText(size_t length, std::string_view alphabet) {
  // With the 57 characters of kAlnum, 256 % 57 is 28 and the limit is 228, so each character
  // answers to exactly four byte values; keeping the last 28 bytes would favour the first 28
  // characters. The 32 of kUpper divide 256 evenly, so no byte is dropped there.
  const unsigned limit = 256 - 256 % alphabet.size();  // bytes at or past it are drawn again
  std::string out;
  while (out.size() < length) {
    unsigned char bytes[64];
    const ssize_t n = getrandom(bytes, sizeof bytes, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("new site: the system's random generator cannot be read");
    }
    for (ssize_t i = 0; i < n && out.size() < length; ++i) {
      if (bytes[i] < limit) out += alphabet[bytes[i] % alphabet.size()];
    }
  }
  return out;
}

// Composes the whole profile as text. CreateNewSite runs ParseHostProfile on it, so a key set here
// must be known to Rules(), and the drawn lengths of AccessTag, OverrideKey, ReservationKey and
// Cert must stay the ones checked there.
std::string ProfileText(const fs::path& dir, const SiteOwner& owner) {
  IniDocument ini = SiteProfileFolders(dir);
  ini.Set("User", "AcctID", owner.account);
  ini.Set("User", "FullName", owner.fullName);
  ini.Set("User", "JobTitle", "System Administrator");
  ini.Set("User", "UserClass", "");
  for (int i = 5; i <= 13; ++i) ini.Set("User", "Info" + std::to_string(i), "");
  ini.Set("User", "AccessLevel", "2");
  ini.Set("User", "UserDate", "");
  ini.Set("User", "EMailAddr", "");
  ini.Set("User", "MultiInst", "1");
  SetSiteFlags(ini);

  ini.Set("Inventory", "Version", "Version 2.0");
  ini.Set("Mail", "RelayHost", "");
  ini.Set("Mail", "RelayPort", "");
  ini.Set("Mail", "RelayUser", "");
  ini.Set("Mail", "RelayPassword", "");
  // Written out because an empty Tls is read as required, not as auto.
  ini.Set("Mail", "Tls", "auto");
  ini.Set("Mail", "FromAddress", "");
  for (int i = 1; i <= 9; ++i) ini.Set("Company", "Line" + std::to_string(i), "");
  for (int i = 1; i <= 4; ++i) ini.Set("Support", "Line" + std::to_string(i), "");

  const std::string identity = "site-" + RandomText(12, kUpper);
  ini.Set("Constants", "DatabasePassword", RandomText(24, kAlnum));
  ini.Set("Constants", "AccessTag", RandomText(5, kAlnum));
  ini.Set("Constants", "OverrideKey", RandomText(7, kAlnum));
  ini.Set("Constants", "ReservationKey", RandomText(6, kAlnum));
  ini.Set("Constants", "Identify", identity);
  ini.Set("Constants", "Author1", "Palveron (" + identity + ")");
  ini.Set("Constants", "Author2", "SITE");
  ini.Set("Constants", "Author3", "1.0");
  ini.Set("Constants", "Register1", "Palveron");
  ini.Set("Constants", "Register2", "Version 1.0");
  ini.Set("Constants", "Cert", RandomText(7, kUpper));
  // Four groups of 5 and three hyphens make the 23 characters that ParseHostProfile demands.
  ini.Set("Constants", "CertDet",
          RandomText(5, kUpper) + "-" + RandomText(5, kUpper) + "-" + RandomText(5, kUpper) + "-" +
              RandomText(5, kUpper));
  ini.Set("Constants", "LegalNotice", "Palveron installation " + identity + ".");
  ini.Set("Constants", "ContactLine", "Questions: " + owner.fullName);

  return "; Host profile of a Palveron site. It holds the site's secrets: keep it private.\n"
         "; Fill in the company and support lines, the user's e-mail address and the\n"
         "; mail relay (config/palveron-profile.ini explains every key).\n" +
         ini.Serialize();
}

}  // namespace

SiteOwner CurrentSystemUser() {
  SiteOwner owner;
  const uid_t uid = geteuid();
  if (const passwd* pw = getpwuid(uid)) {
    owner.account = pw->pw_name ? pw->pw_name : "";
    const std::string gecos = pw->pw_gecos ? pw->pw_gecos : "";
    // The name ends at the first comma: "Site Admin,Room 4" gives "Site Admin". Without a comma
    // find answers npos and substr keeps the whole field.
    owner.fullName = gecos.substr(0, gecos.find(','));
  }
  if (owner.account.empty()) {
    const char* user = std::getenv("USER");
    owner.account = user && *user ? user : "uid" + std::to_string(uid);
  }
  if (owner.fullName.empty()) owner.fullName = owner.account;
  // The profile is UTF-8; an older system's user database may not be.
  owner.account = ToUtf8(owner.account);
  owner.fullName = ToUtf8(owner.fullName);
  return owner;
}

NewSite CreateNewSite(const fs::path& folder, const SiteOwner& owner,
                      const SiteUpgrade& runUpgrades) {
  SiteUnderConstruction made(folder, "new site");
  const fs::path& dir = made.folder();
  const std::string profileText = ProfileText(dir, owner);

  NewSite site;
  site.folder = dir;
  site.profilePath = SiteProfilePath(dir);
  // Parsed before the databases are made, so that a profile the parser refuses stops the work
  // early. The caller's profile comes from the very text that is written below.
  site.profile = ParseHostProfile(profileText);
  site.layout = SiteLayoutOf(dir);

  CreateHostDatabases(site.layout);
  if (runUpgrades) runUpgrades(site.profile, site.layout);
  // LoadHostProfile refuses a file with any permission for group or others, hence 0600.
  WriteFileAtomically(site.profilePath, profileText, 0600);
  made.CloseConnections();
  // Until this call an exception from any step above still has the new folder removed when `made`
  // goes out of scope, so it must stay after the last step that can fail.
  made.Keep();
  return site;
}

}  // namespace host
