// System values: workstation name, temporary folder, short-date format,
// network paths and the configuration folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "host/profile.h"
#include "host/system.h"
#include "host_fixtures.h"

namespace {

using host_test::EnvVar;

TEST(HostSystem, WorkstationAndFolders) {
  // gethostname may cut a long name short without ending it, so the zeroed buffer and the size
  // less one keep a terminator in place.
  char name[256] = {};
  ::gethostname(name, sizeof name - 1);
  EXPECT_EQ(host::ComputerName(), name);
  {
    EnvVar tmp("TMPDIR", "/var/tmp/pv");
    // The variable has no trailing slash and the answer gains one, so a file name can be appended
    // to it directly.
    EXPECT_EQ(host::TempFolder(), "/var/tmp/pv/");
  }
  {
    EnvVar tmp("TMPDIR", nullptr);
    EXPECT_EQ(host::TempFolder(), "/tmp/");
  }
  {
    EnvVar xdg("XDG_CONFIG_HOME", "/cfg/home");
    EXPECT_EQ(host::UserConfigFolder(), "/cfg/home/palveron");
    EnvVar profile("PALVERON_PROFILE", nullptr);
    // The profile path builds on the folder checked above: "/cfg/home/palveron" plus
    // "/profile.ini".
    EXPECT_EQ(host::DefaultProfilePath(), "/cfg/home/palveron/profile.ini");
  }
  {
    EnvVar xdg("XDG_CONFIG_HOME", nullptr);
    EnvVar home("HOME", "/home/ada");
    EXPECT_EQ(host::UserConfigFolder(), "/home/ada/.config/palveron");
  }
  EXPECT_EQ(host::GetUNCPath("K:"), "~");
  EXPECT_EQ(host::GetUNCPath(""), "~");
  EXPECT_EQ(host::NetworkPath("/srv/share/data"), "/srv/share/data");
}

// The save dialog of an export starts in the export folder, made when
// missing; in the home folder when the export folder cannot be made.
TEST(HostSystem, TheSaveDialogOfAnExportStartsInTheExportFolder) {
  host_test::TempDir dir;
  EnvVar home("HOME", dir.path().c_str());
  host::HostProfile profile;
  profile.exportFolder = (dir.path() / "exports" / "csv").string();
  // Both "exports" and "csv" are missing here, so the call has to create more than one level.
  EXPECT_EQ(host::ExportDialogFolder(&profile), profile.exportFolder);
  EXPECT_TRUE(std::filesystem::is_directory(profile.exportFolder));
  EXPECT_EQ(host::ExportDialogFolder(nullptr), dir.path() / "Palveron exports");
  // A plain file stands where a parent folder is needed, so creating "exports" under it fails
  // whatever rights the test runs with.
  host_test::WriteFile(dir.path() / "a file", "");
  profile.exportFolder = (dir.path() / "a file" / "exports").string();
  EXPECT_EQ(host::ExportDialogFolder(&profile), dir.path());
}

TEST(HostSystem, ShortDateFormatFromProfileOrLocale) {
  host::HostProfile p = host_test::Profile();
  EXPECT_EQ(host::ShortDateFormat(&p), "M/d/yyyy");
  p.shortDateFormat.clear();
  // The locale belongs to the whole process, so it is set here to keep the result independent of
  // the machine. The C locale writes dates as month/day/two-digit year.
  std::setlocale(LC_TIME, "C");
  EXPECT_EQ(host::ShortDateFormat(&p), "MM/dd/yy");
  EXPECT_EQ(host::ShortDateFormat(nullptr), "MM/dd/yy");
}

}  // namespace
