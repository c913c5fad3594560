// The host profile: parsing, the checks on constants, file permissions, and
// the hand-over collections built from it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "host/ini.h"
#include "host/profile.h"
#include "host_fixtures.h"
#include "vb/collection.h"
#include "vb/datetime.h"

namespace {

using host::ProfileError;
using host_test::Profile;
using host_test::ProfileText;

// The text with the line that starts with `start` replaced by `replacement`
// (removed when it is empty).
std::string ReplaceLine(std::string text, const std::string& start,
                        const std::string& replacement) {
  // The search asks for a newline before `start`, so a match cannot begin in the middle of a line
  // and the first line of the text is never found. A `start` that is not there gives the text back
  // unchanged.
  size_t at = text.find("\n" + start);
  if (at == std::string::npos) return text;
  size_t end = text.find('\n', at + 1);
  // The newline before the line goes with it, so taking "B = 2" out of "A = 1", "B = 2", "C = 3"
  // leaves no blank line between the other two. On an unterminated last line `end` is npos, and
  // replace stops at the end of the text.
  text.replace(at, end - at, replacement.empty() ? "" : "\n" + replacement);
  return text;
}

// The " = " is part of the search, which keeps "Cert" from hitting the line of "CertDet".
// `replacement` is a whole line with its key, not just a value.
std::string WithConstant(const std::string& key, const std::string& replacement) {
  return ReplaceLine(ProfileText(), key + " = ", replacement);
}

// An empty result means the text was accepted, so a search for a message in it fails the calling
// test. Exceptions of another type pass through and fail the test as well.
std::string ErrorOf(const std::string& text) {
  try {
    host::ParseHostProfile(text);
  } catch (const ProfileError& e) {
    return e.what();
  }
  return "";
}

TEST(HostProfile, ReadsEverySection) {
  host::HostProfile p = Profile(
      "\n[Inventory]\nProgramFolder = /a/inv\nDataFolder = /d/inv\nVersion = Version 2.1\n"
      "[Mail]\nRelayHost = smtp.example.invalid\nRelayPort = 2525\nTls = Implicit\n"
      "OutboxFolder = \"/o/box \"\n");
  EXPECT_EQ(p.paths.HostFolder4, "/h/log");
  EXPECT_EQ(p.paths.SiteFolder, "");
  EXPECT_EQ(p.programFolder, "/p/app");
  // A profile may leave the program folder out (those of demo sites made
  // before it had one); the command line then decides.
  EXPECT_EQ(host::ParseHostProfile(ReplaceLine(ProfileText(), "PalveronFolder", "")).programFolder,
            "");
  EXPECT_EQ(p.user.FullName, "Ada Byron");
  // Info counts from 0 but its values start at i5, so Info[n] holds i(n+5): index 8 gives i13.
  EXPECT_EQ(p.user.Info[0], "i5");
  EXPECT_EQ(p.user.Info[8], "i13");
  EXPECT_EQ(p.flags.ReadOnlyReminders, 1);
  EXPECT_EQ(p.flags.CurSiteName, "North Plant");
  EXPECT_EQ(p.shortDateFormat, "M/d/yyyy");
  EXPECT_TRUE(p.inventory.installed());
  EXPECT_EQ(p.inventoryVersion, "Version 2.1");
  EXPECT_FALSE(p.equipment.installed());
  EXPECT_EQ(p.mail.relayPort, 2525);
  EXPECT_EQ(p.mail.tls, host::MailTls::Implicit);
  // The quotes keep the blank at the end of the value, and are not part of it themselves.
  EXPECT_EQ(p.mail.outboxFolder, "/o/box ");
  EXPECT_EQ(p.companyLines[0], "Acme Works");
  EXPECT_EQ(p.companyLines[8], "www.acme.invalid");
  EXPECT_EQ(p.supportLines[3], "help@acme.invalid");
  EXPECT_EQ(p.constants.accessTag, host_test::kAccessTag);
  EXPECT_EQ(p.constants.author[0], "Fictional Maker Ltd");
  EXPECT_EQ(p.constants.registerItems, (std::vector<std::string>{"Reg-Alpha", "Reg-Beta"}));
}

TEST(HostProfile, HandOverCollectionsHaveTheHostsShape) {
  host::HostProfile p = Profile();
  vb::Collection paths = p.RPath();
  // Collections count from 1, so Item(8) would be the last path. The count is asserted because the
  // Item calls below make no sense on a collection of another size.
  ASSERT_EQ(paths.Count(), 8);
  EXPECT_EQ(paths.Item(5).asString(), "/h/users");
  vb::Collection user = p.RUser();
  ASSERT_EQ(user.Count(), 17);
  EXPECT_EQ(user.Item(2).asString(), "Ada Byron");
  EXPECT_EQ(user.Item(14).asString(), "2");
  // Asserted before asDate, which needs a date and not a text that looks like one. The day is a
  // leap day, so a wrong month or year rule would show.
  ASSERT_TRUE(user.Item(15).isDate());
  EXPECT_EQ(user.Item(15).asDate(), vb::DateSerial(2024, 2, 29));
  EXPECT_EQ(user.Item(17).asString(), "0");
  vb::Collection flags = p.RFlag();
  ASSERT_EQ(flags.Count(), 11);
  // The type is checked apart from the value: a flag handed over as the text "1" would not do.
  EXPECT_EQ(flags.Item(7).type(), vb::VarType::Integer);
  EXPECT_EQ(flags.Item(7).asInteger(), 1);
  // This is a different notation from the "M/d/yyyy" that ReadsEverySection finds in
  // shortDateFormat; the two must not be swapped.
  EXPECT_EQ(flags.Item(10).asString(), "MM/DD/YYYY");
}

TEST(HostProfile, EveryConstantIsRequired) {
  for (const char* key :
       {"DatabasePassword", "AccessTag", "OverrideKey", "ReservationKey", "Identify", "Author1",
        "Author2", "Author3", "Cert", "CertDet", "LegalNotice", "ContactLine"}) {
    SCOPED_TRACE(key);
    // The message has to name the key. If the text were accepted, ErrorOf would return "" and this
    // search would fail too.
    EXPECT_NE(ErrorOf(WithConstant(key, "")).find(key), std::string::npos);
    // A constant given empty is as missing as one left out.
    EXPECT_NE(ErrorOf(WithConstant(key, std::string(key) + " =")).find(key), std::string::npos);
  }
  // WithConstant starts from a fresh profile text, so the second line has to be removed from its
  // result with ReplaceLine; a second WithConstant would bring Register1 back.
  std::string noRegister = ReplaceLine(WithConstant("Register1", ""), "Register2 = ", "");
  EXPECT_NE(ErrorOf(noRegister).find("Register1"), std::string::npos);
  // With Register2 still there, the numbered list has a gap at its start, which is refused rather
  // than closed up.
  EXPECT_NE(ErrorOf(WithConstant("Register1", "")).find("Register1 is missing before Register2"),
            std::string::npos);
}

TEST(HostProfile, ConstantsMustHaveTheirLength) {
  struct Case {
    const char* key;
    const char* badValue;
  };
  // The access tag is tried with 4 and with 6 characters, one on either side of its length. The
  // accepted value after the loop has 5 characters in 7 bytes, as its two accented letters take 2
  // bytes each.
  for (const Case& c :
       {Case{"AccessTag", "Tq7#"}, Case{"AccessTag", "Tq7#zz"}, Case{"OverrideKey", "OVR9K2"},
        Case{"ReservationKey", "RSV4M8X"}, Case{"Cert", "C3rt-7"}, Case{"CertDet", "too-short"}}) {
    SCOPED_TRACE(c.key);
    std::string error = ErrorOf(WithConstant(c.key, std::string(c.key) + " = " + c.badValue));
    EXPECT_NE(error.find(c.key), std::string::npos) << error;
    // The reader of the message learns which constant is wrong, but not what was typed for it.
    EXPECT_EQ(error.find(c.badValue), std::string::npos) << "the message shows the value";
  }
  // Length counts characters, not bytes.
  EXPECT_EQ(ErrorOf(WithConstant("AccessTag", "AccessTag = \xC3\xA9t\xC3\xA9s!")), "");
}

TEST(HostProfile, MalformedTextIsRefusedWithoutShowingValues) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Put into several of the malformed texts below, so that a message quoting the faulty line would
  // give it away.
  const std::string secret = "s3cr3t-Value";
  // Some cases sit just past a limit: 99999 is above the highest port, 65535, and a CalStyle of
  // 256 no longer fits a byte. In the UTF-8 case \xC3 opens a two-byte character, but "(" cannot
  // be its second byte. The "given twice" cases differ in letter case, so keys and section names
  // are compared without regard to it.
  for (const Case& c : std::vector<Case>{
           {ProfileText("\n[Mail]\nRelayPassword = \"" + secret + "\n"), "closing quote"},
           {ProfileText("\n[Mail]\nRelayPasword = " + secret + "\n"),
            "unknown key \"RelayPasword\""},
           {ProfileText("\n[Mial]\nRelayHost = x\n"), "unknown section [Mial]"},
           {ProfileText("\n[Mail]\nRelayHost = a\nrelayhost = " + secret + "\n"), "given twice"},
           {ProfileText("\n[mail]\n[Mail]\n"), "given twice"},
           {ProfileText("\n[Mail]\n" + secret + "\n"), "expected \"key = value\""},
           {ProfileText("\n[Mail]\nRelayPort = 99999\n"), "RelayPort"},
           {ProfileText("\n[Mail]\nTls = maybe\n"), "Tls"},
           {ProfileText("\n[Mail]\nRelayHost = \xC3(" + secret + "\n"), "not valid UTF-8"},
           {ProfileText("\n[Equipment]\nProgramFolder = /p\n"),
            "both ProgramFolder and DataFolder"},
           {ReplaceLine(ProfileText(), "CalStyle", "CalStyle = 256"), "CalStyle"},
           {ReplaceLine(ProfileText(), "UserDate", "UserDate = 02/29/2024"), "UserDate"},
       }) {
    SCOPED_TRACE(c.expected);
    std::string error = ErrorOf(c.text);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // Each of these messages must also say where in the text the trouble is.
    EXPECT_NE(error.find("line "), std::string::npos) << error;
    EXPECT_EQ(error.find(secret), std::string::npos) << error;
  }
  // The stray key comes ahead of a complete profile, so nothing but its position can be the reason
  // for the refusal.
  EXPECT_NE(ErrorOf("Key = value\n" + ProfileText()).find("before any section"), std::string::npos);
}

TEST(HostProfile, AcceptsCommentsQuotesBomAndCrlf) {
  // The byte order mark stands directly before a comment sign, so it must be skipped for that line
  // to count as a comment.
  std::string text = "\xEF\xBB\xBF; comment\r\n# another\r\n" +
                     ProfileText(
                         "\n[Equipment]\n  ProgramFolder =  \"/p/with \\\"quotes\\\"\\\\\"  \r\n"
                         "DataFolder=/d/\xC3\xA9quipement\r\n");
  host::HostProfile p = host::ParseHostProfile(text);
  EXPECT_EQ(p.equipment.programFolder, "/p/with \"quotes\"\\");
  // Without quotes the carriage return could end up in the value; it must go, while the two-byte
  // letter stays whole.
  EXPECT_EQ(p.equipment.dataFolder, "/d/\xC3\xA9quipement");
}

TEST(HostProfile, FileOpenToOtherUsersIsRefused) {
  host_test::TempDir dir;
  std::filesystem::path file = dir / "profile.ini";
  host_test::WriteFile(file, ProfileText());
  // Each mode adds group or other access to the owner's: read for both, read for one of them, then
  // write alone. A single such bit is enough for a refusal.
  for (mode_t mode : {0644, 0640, 0604, 0620, 0602}) {
    ::chmod(file.c_str(), mode);
    try {
      host::LoadHostProfile(file);
      // Reached only when the load did not throw. ADD_FAILURE records the mode and lets the loop
      // go on to the next.
      ADD_FAILURE() << "mode " << std::oct << mode << " accepted";
    } catch (const ProfileError& e) {
      EXPECT_NE(std::string(e.what()).find("chmod 600"), std::string::npos) << e.what();
    }
  }
  ::chmod(file.c_str(), 0600);
  // The same file loads once its mode is 0600, so the refusals above came from the mode and not
  // from the content. The account keeps its leading zeros because it is text.
  EXPECT_EQ(host::LoadHostProfile(file).user.AcctID, "0042");
  EXPECT_THROW(host::LoadHostProfile(dir / "missing.ini"), ProfileError);
}

// A FIFO (or any file that is not a regular one) is refused at once, not
// waited on until someone writes to it.
TEST(HostProfile, AFifoIsRefusedWithoutWaiting) {
  host_test::TempDir dir;
  const std::filesystem::path fifo = dir / "profile.ini";
  // The FIFO is private to its owner, so the check on permissions cannot be what refuses it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading normally blocks until a writer comes, so the load runs on its own
  // thread. Without launch::async it could be deferred, and wait_for would then report that
  // instead of a timeout.
  auto load = std::async(std::launch::async, [&]() -> std::string {
    try {
      host::LoadHostProfile(fifo);
      return "loaded";
    } catch (const ProfileError& e) {
      return e.what();
    }
  });
  if (load.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
    ADD_FAILURE() << "the load waits for a writer";
    // Opening the other end releases the blocked reader. Without this, load.get() below would hang
    // and the failure would not be reported.
    const int writer = ::open(fifo.c_str(), O_WRONLY);  // lets it go on
    ::close(writer);
  }
  EXPECT_NE(load.get().find("is not a regular file"), std::string::npos);
}

// Without a word on TLS, relay credentials and messages never go out in
// plain text.
TEST(HostProfile, MailTlsIsRequiredUnlessTheProfileSaysOtherwise) {
  // The empty first entry leaves the key out altogether. A key without a value counts the same,
  // and the names are read in any letter case.
  const std::pair<std::string, host::MailTls> cases[] = {
      {"", host::MailTls::Required},
      {"Tls =\n", host::MailTls::Required},
      {"Tls = auto\n", host::MailTls::Auto},
      {"Tls = None\n", host::MailTls::None},
  };
  for (const auto& [line, tls] : cases) {
    // The line is added after RelayHost and so still belongs to [Mail].
    EXPECT_EQ(Profile("\n[Mail]\nRelayHost = smtp.example.invalid\n" + line).mail.tls, tls) << line;
  }
}

// The template under config/ is complete, and no value of it or of the
// profile in use appears in the program's source: the constants live only in
// profiles.
TEST(HostProfile, TemplateParsesAndSourceHoldsNoConstant) {
  std::filesystem::path root = PALVERON_SOURCE_DIR;
  host::HostProfile tmpl =
      host::ParseHostProfile(host::ReadTextFile(root / "config" / "palveron-profile.ini"));
  std::vector<host::HostProfile> profiles{tmpl, Profile()};
  // An unset or empty variable adds nothing. A profile that cannot be loaded is left out as well,
  // so the test does not depend on the machine's own profile being valid.
  if (const char* env = std::getenv("PALVERON_PROFILE"); env && *env) {
    try {
      profiles.push_back(host::LoadHostProfile(env));
    } catch (const ProfileError&) {
    }
  }
  std::vector<std::string> values;
  for (const host::HostProfile& p : profiles) {
    const host::HostConstants& c = p.constants;
    for (const std::string& v :
         {c.databasePassword, c.accessTag, c.overrideKey, c.reservationKey, c.identify, c.cert,
          c.certDet, c.legalNotice, c.contactLine, c.author[0]}) {
      // Shorter values could turn up in ordinary source by chance and would fail the test without
      // meaning anything.
      if (v.size() >= 5) values.push_back(v);
    }
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "src")) {
    if (!entry.is_regular_file()) continue;
    std::string text = host::ReadTextFile(entry.path());
    for (const std::string& v : values) {
      // The message gives the file but not the constant, which may come from a profile in real
      // use.
      EXPECT_EQ(text.find(v), std::string::npos) << entry.path() << " holds a profile constant";
    }
  }
}

}  // namespace
