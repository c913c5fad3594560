/*
 * Calls the members of core::clsMain on a Program that a fixture sets up, and judges them by their
 * answers, the Program's fields, the database files and what the driver recorded. The hand-over
 * and view tests work on fields and hooks kept in the Program; the folder, retrieve and SQL tests
 * first put rows into the site's files. The RRP tests compare the files before and after a run,
 * also while a second process writes to one of them or when the run is killed part-way.
 * jet::CloseAllCached comes before steps that go round the database layer, such as removing or
 * copying a file or forking.
 */
#include "core/clsMain.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>

#include "common/kill_points.h"

#include "common/processes.h"
#include "core/frmLogo.h"
#include "core/program.h"
#include "jet/error.h"
#include "support/core_site.h"
#include "ui/picture.h"
#include "vb/collection.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace {

namespace fs = std::filesystem;
using RowList = std::vector<std::string>;

std::vector<std::string> Texts(const vb::Collection& c) {
  std::vector<std::string> out;
  for (const auto& e : c) out.push_back(vb::CStr(e.value));
  return out;
}

TEST(CoreClsMain, IdentificationAnswersComeFromTheProfile) {
  test::ProgramFixture f;
  core::clsMain m(f.p());
  EXPECT_EQ(m.Identify(), "test-identity");
  EXPECT_EQ(Texts(m.Author()), (RowList{"Test Maker", "MSVS", "6.2"}));
  EXPECT_EQ(Texts(m.Register()), (RowList{"Palveron", "Version 9.9"}));
  EXPECT_EQ(m.Cert(), "TSTCERT");
  EXPECT_EQ(m.CertDet(), "TEST-CERTIFICATE-TX-023");
  EXPECT_EQ(m.Ping(), "Version 9.9");
  EXPECT_EQ(m.CLOC(), f.site.appFolder().string());
}

// M_ExecAlert stores its number and M_Execute clears it; both then call the hook that arms the
// timer. The first call comes while the hook is still empty, and calling an empty std::function
// would throw, so the member has to test it first.
TEST(CoreClsMain, StartMembersStoreTheAlertAndArmTheStartTimer) {
  test::ProgramFixture f;
  core::clsMain m(f.p());
  m.M_Execute();  // no hook yet: nothing happens
  int armed = 0;
  f.p().Get<core::ClsMainHooks>().enableStartTimer = [&] { ++armed; };
  m.M_ExecAlert("001234");
  EXPECT_EQ(f.p().AlertWONum, "001234");
  EXPECT_EQ(armed, 1);
  m.M_Execute();
  EXPECT_EQ(f.p().AlertWONum, "");
  EXPECT_EQ(armed, 2);
  // The field is already empty after M_Execute. Without a value here the check below would pass
  // even if an empty alert stored nothing.
  f.p().AlertWONum = "x";
  m.M_ExecAlert("");
  EXPECT_EQ(f.p().AlertWONum, "");
  EXPECT_EQ(armed, 3);

  EXPECT_EQ(f.driver.EndCount(), 0);
  m.Drop();
  EXPECT_EQ(f.driver.EndCount(), 1);
}

TEST(CoreClsMain, HandOverCopiesItemsByPosition) {
  test::ProgramFixture f;
  core::Program& p = f.p();
  // Emptied first, so that the values checked below can only have come from the collections handed
  // over.
  p.Paths = {};
  p.UserInfo = {};
  p.Flags = {};
  core::clsMain m(p);
  m.R_PATH(f.site.profile().RPath());
  m.R_USER(f.site.profile().RUser());
  m.R_FLAG(f.site.profile().RFlag());
  EXPECT_EQ(p.Paths.HostFolder4, f.site.profile().paths.HostFolder4);
  EXPECT_EQ(p.Paths.SiteDbFolder, f.site.siteDbFolder().string());
  EXPECT_EQ(p.UserInfo.FullName, "Ada Byron");
  EXPECT_EQ(p.UserInfo.AccessLevel, "2");
  EXPECT_EQ(p.UserInfo.UserDate, vb::Variant(vb::DateSerial(2024, 2, 29)));
  EXPECT_EQ(p.UserInfo.EMailAddr, "ada@example.invalid");
  EXPECT_EQ(p.UserInfo.MultiInst, "1");
  EXPECT_EQ(p.Flags.CalStyle, 1);
  EXPECT_EQ(p.Flags.DateFmt, "MM/DD/YYYY");

  // Too few items, Null items and bytes out of range leave their variables.
  vb::Collection user;
  // Item 14, the last one here, holds the "1" that replaces the access level "2" of the first
  // hand-over.
  for (const char* item : {"7", "Bo", "Fitter", "ELEC", "", "", "", "", "", "", "", "", "", "1"})
    user.Add(vb::Variant(item));
  // Removing item 3 moves "ELEC" down to 3, and the Null put before it moves it back to 4. The
  // later items so keep their positions, and the job title, item 3, stays "Planner".
  user.Remove(3);
  user.AddBefore(vb::Null, 3);
  m.R_USER(user);
  EXPECT_EQ(p.UserInfo.FullName, "Bo");
  EXPECT_EQ(p.UserInfo.JobTitle, "Planner");
  EXPECT_EQ(p.UserInfo.AccessLevel, "1");
  EXPECT_EQ(p.UserInfo.UserDate, vb::Variant(vb::DateSerial(2024, 2, 29)));
  EXPECT_EQ(p.UserInfo.EMailAddr, "ada@example.invalid");
  EXPECT_EQ(p.UserInfo.MultiInst, "1");

  vb::Collection flags;
  for (int n = 1; n <= 4; ++n) flags.Add(vb::Variant("f"));
  // Item 5 is above 255, the most a byte holds, and item 7 is no number, so both leave their flags
  // alone. Item 6 shows that a number given as text is taken.
  flags.Add(vb::Variant(300));
  flags.Add(vb::Variant("1"));
  flags.Add(vb::Variant("abc"));
  m.R_FLAG(flags);
  EXPECT_EQ(p.Flags.RemindersOff, 0);
  EXPECT_EQ(p.Flags.ReadOnlyReminders, 1);
  EXPECT_EQ(p.Flags.CalStyle, 1);
  EXPECT_EQ(p.Flags.DateFmt, "MM/DD/YYYY");
}

TEST(CoreClsMain, DataAndBackupFoldersFromTheFolderRow) {
  struct Case {
    vb::Variant active, backup;
    std::string dloc, eloc;  // "APP" and "app" stand for the program folder
  };
  test::CoreSite f;
  core::clsMain m(f.p());
  const std::string app = f.p().AppFolder;
  // The $app marker counts in either letter case and with blanks around it, and gives the program
  // folder as it is spelt. A blank or Null column gives the same folder in upper case. Other paths
  // lose a slash or backslash at the end: "/srv/backup/" is answered as "/srv/backup".
  const Case cases[] = {
      {"$app", " $APP ", "app", "app"},
      {"  ", vb::Null, "APP", "APP"},
      {"C:\\DATA\\", "/srv/backup/", "C:\\DATA", "/srv/backup"},
  };
  auto folder = [&](const std::string& s) {
    return s == "app" ? app : s == "APP" ? vb::UCase(app) : s;
  };
  for (const Case& c : cases) {
    f.SetMPath(c.active, c.backup);
    EXPECT_EQ(m.DLOC(), folder(c.dloc));
    EXPECT_EQ(m.ELOC(), folder(c.eloc));
  }
  f.ClearMPath();
  EXPECT_EQ(m.DLOC(), "ERROR");

  // A site folder is answered without opening FMAIN.MDB.
  f.p().Paths.SiteFolder = "/SITES/NORTH";
  // A deleted file can still be read through a handle opened earlier, so the cached databases are
  // closed before FMAIN.MDB goes.
  jet::CloseAllCached();
  fs::remove(f.site.appFolder() / "FMAIN.MDB");
  EXPECT_EQ(m.DLOC(), "/SITES/NORTH");
  EXPECT_EQ(m.ELOC(), "/SITES/NORTH");
  // With no site folder the answer depends on the missing file again: the caller gets the text
  // "ERROR", and no message box appears.
  f.p().Paths.SiteFolder.clear();
  EXPECT_EQ(m.DLOC(), "ERROR");
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

// The folder and the key are taken without the blanks around them, the key in any letter case, and
// the folder is stored in upper case. A wrong or empty key leaves the folder set before.
TEST(CoreClsMain, SiteOverrideNeedsTheKey) {
  test::ProgramFixture f;
  core::clsMain m(f.p());
  m.SetOverride(" /sites/north ", std::string("  ") + vb::LCase(test::kOverrideKey) + " ");
  EXPECT_EQ(f.p().Paths.SiteFolder, "/SITES/NORTH");
  m.SetOverride("/sites/south", "WRONGKY");
  m.SetOverride("/sites/south", "");
  EXPECT_EQ(f.p().Paths.SiteFolder, "/SITES/NORTH");
}

// Reads one column down to the end of the recordset. A recordset that is not open gives one marker
// row, so a refused call can be told from a query that found nothing, which gives an empty list.
std::vector<std::string> Column(jet::Recordset rs, const char* field) {
  std::vector<std::string> out;
  if (!rs.IsOpen()) return {"(no object)"};
  while (!rs.Eof()) {
    out.push_back(vb::CStr(rs.Value(field)));
    rs.MoveNext();
  }
  return out;
}

TEST(CoreClsMain, RetrieveMembersReadOneOrderOrAll) {
  test::CoreSite f;
  using Member = jet::Recordset (core::clsMain::*)(const std::string&, const std::string&);
  // Holds a pointer to the member, so that one loop can put the same questions to all six members,
  // with the file, table and column that each of them reads.
  struct Table {
    Member member;
    fs::path file;
    const char* table;
    const char* column;
  };
  const Table tables[] = {
      {&core::clsMain::RetrieveWO, f.site.qtasks(), "OpenWO", "TaskDesc"},
      {&core::clsMain::RetrieveWOParts, f.site.qtasks(), "WOParts", "Part"},
      {&core::clsMain::RetrieveWOAttach, f.site.qtasks(), "WOAttach", "AttachTitle"},
      {&core::clsMain::RetrieveClosedWO, f.site.qwoc(), "WOC", "TaskDesc"},
      {&core::clsMain::RetrieveClosedWOParts, f.site.qwoc(), "cParts", "Part"},
      {&core::clsMain::RetrieveClosedWOAttach, f.site.qwoc(), "cAttach", "AttachTitle"},
  };
  core::clsMain m(f.p());
  const std::string tag = test::kAccessTag;
  for (const Table& t : tables) {
    SCOPED_TRACE(t.table);
    // Two orders are needed to tell "*", which must give both rows, from a number, which must give
    // its own row and not the other.
    for (const char* wo : {"000001", "000002"})
      test::Exec(t.file,
                 std::string("INSERT INTO ") + t.table + " (WONum, " + t.column + ") VALUES (?, ?)",
                 {wo, std::string("item of ") + wo});
    EXPECT_EQ(Column((m.*t.member)("*", tag), t.column),
              (RowList{"item of 000001", "item of 000002"}));
    EXPECT_EQ(Column((m.*t.member)("000002", tag), t.column), RowList{"item of 000002"});
    EXPECT_EQ(Column((m.*t.member)("000009", tag), t.column), RowList{});
    // The number is a value, never a part of the statement.
    EXPECT_EQ(Column((m.*t.member)("x' OR '1'='1", tag), t.column), RowList{});
    // A tag in another letter case gives no object.
    EXPECT_EQ(Column((m.*t.member)("*", vb::LCase(tag)), t.column), RowList{"(no object)"});
  }

  // A missing file raises the error to the caller.
  f.SetMPath((f.site.root() / "elsewhere").string(), vb::Null);
  // Caught by hand and not with EXPECT_THROW, because the error's number is checked as well as its
  // type.
  try {
    m.RetrieveWO("*", tag);
    ADD_FAILURE() << "no error";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.number(), jet::kErrFileNotFound);
  }
}

TEST(CoreClsMain, CallersSqlRunsOnTheOpenOrdersFileWithTheTag) {
  test::CoreSite f;
  core::clsMain m(f.p());
  const std::string tag = test::kAccessTag;
  EXPECT_EQ(m.DI_EXTDC("INSERT INTO OpenWO (WONum, TaskDesc) VALUES ('000005', 'Oil')", tag), "");
  // A refused tag answers "" just as a success does, so the table has to show that the statement
  // did not run: it holds 000005 and no 000006. A statement that fails under the right tag answers
  // a text that is not empty.
  EXPECT_EQ(m.DI_EXTDC("INSERT INTO OpenWO (WONum) VALUES ('000006')", "wrong"), "");
  EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT WONum FROM OpenWO"), RowList{"000005"});
  EXPECT_NE(m.DI_EXTDC("DELETE FROM NoSuchTable", tag), "");

  EXPECT_EQ(Column(m.DR_EXTDC("SELECT TaskDesc FROM OpenWO", tag), "TaskDesc"), RowList{"Oil"});
  EXPECT_EQ(Column(m.DR_EXTDC("SELECT TaskDesc FROM OpenWO", "Tk5#Q"), "TaskDesc"),
            RowList{"(no object)"});
  // Unlike DI_EXTDC, which answers the error as text, DR_EXTDC raises it to the caller.
  EXPECT_THROW(m.DR_EXTDC("SELECT * FROM NoSuchTable", tag), vb::Error);
}

TEST(CoreClsMain, ViewMembersRefuseWhileTheirWindowIsNotInstalled) {
  test::ProgramFixture f;
  core::clsMain m(f.p());
  EXPECT_EQ(m.eView("", "", "u", "r"), 0);
  // This call and the next two name a record, so their 0 comes from the empty hooks and not from a
  // blank name. ShowCWO answers nothing and is judged by RemoteMode and by the windows shown.
  EXPECT_EQ(m.eView("", "ACME", "u", "r", "DD/MM/YYYY"), 0);
  EXPECT_EQ(m.eqView("PUMP-1", "u", "r"), 0);
  EXPECT_EQ(m.inView("BELT", "u", "r"), 0);
  m.ShowCWO("000001", "", test::kAccessTag);
  EXPECT_EQ(f.p().RemoteMode, 0);
  EXPECT_TRUE(f.driver.Shown().empty());
}

// A view member opens its view unless what names the record is blank; the
// contact view goes by the name, so a code alone opens it on a blank name.
TEST(CoreClsMain, ViewMembersOpenTheirViewUnlessAllIsBlank) {
  struct Case {
    const char* name;
    std::function<uint8_t(core::clsMain&)> call;
    uint8_t result;
    std::string opened;  // "view:item:date format", or "" for none
  };
  const Case cases[] = {
      {"contact, both blank", [](core::clsMain& m) { return m.eView(" ", "", "u", "r"); }, 0, ""},
      {"contact, code only",
       [](core::clsMain& m) { return m.eView("C-7", " ", "u", "r", "DD/MM/YYYY"); }, 1,
       "contact: :DD/MM/YYYY"},
      {"contact, name only", [](core::clsMain& m) { return m.eView("", "ACME", "u", "r"); }, 1,
       "contact:ACME:"},
      {"equipment, blank", [](core::clsMain& m) { return m.eqView("  ", "u", "r"); }, 0, ""},
      {"equipment", [](core::clsMain& m) { return m.eqView("PUMP-1", "u", "r"); }, 1,
       "equipment:PUMP-1:"},
      {"part, blank", [](core::clsMain& m) { return m.inView("", "u", "r"); }, 0, ""},
      {"part", [](core::clsMain& m) { return m.inView("BELT", "u", "r"); }, 1, "part:BELT:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fixture for each case, so that RemoteMode starts at 0 and no hook or opened view is left
    // from the case before.
    test::ProgramFixture f;
    std::string opened;
    core::ClsMainHooks& h = f.p().Get<core::ClsMainHooks>();
    // Makes a hook that notes its call as "view:item:format" and answers 1. The code-only contact
    // case gives "contact: :DD/MM/YYYY": the blank name arrives untrimmed and the code C-7 is not
    // passed on. The inner lambda copies `view`, whose parameter ends when `record` returns, but
    // refers to `opened`, which lives until the case is over.
    auto record = [&opened](const char* view) {
      return [&opened, view](const std::string& item, const std::string& fmt) -> uint8_t {
        opened = std::string(view) + ":" + item + ":" + fmt;
        return 1;
      };
    };
    h.showContactWOs = record("contact");
    h.showEquipWOs = record("equipment");
    h.showPartWOs = record("part");
    core::clsMain m(f.p());
    EXPECT_EQ(c.call(m), c.result);
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(f.p().RemoteMode, c.opened.empty() ? 0 : 1);
  }
}

TEST(CoreClsMain, LogoPictureGoesToTheClipboard) {
  test::ProgramFixture f;
  // A 32 x 16 PNG header is all the picture loader reads.
  const unsigned char png[24] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
                                 'I',  'H', 'D', 'R', 0,    0,    0,    32,   0, 0, 0, 16};
  // The length is given because the header holds zero bytes; built from the pointer alone, the
  // string would end after the first 8.
  test::WriteFile(f.site.appFolder() / core::kLogoFile,
                  std::string(reinterpret_cast<const char*>(png), sizeof png));
  core::clsMain m(f.p());
  EXPECT_EQ(m.coLogPic(), "%");
  ui::Picture clip = f.driver.ClipboardGetPicture();
  EXPECT_EQ(clip.WidthPixels(), 32);
  EXPECT_EQ(clip.HeightPixels(), 16);
  EXPECT_FALSE(f.p().Visible<frmLogo>());
}

// Row counts of the four files RRP compacts.
RowList Counts(test::CoreSite& f) {
  // Count(*) gives one row even for an empty table, so element 0 is there. The counts come in the
  // order of Files.
  return {test::Rows(f.site.appFolder() / "FMAIN.MDB", "SELECT Count(*) FROM mPath")[0],
          test::Rows(f.site.qwoc(), "SELECT Count(*) FROM WOC")[0],
          test::Rows(f.site.qtasks(), "SELECT Count(*) FROM OpenWO")[0],
          test::Rows(f.site.qmparm(), "SELECT Count(*) FROM sysP")[0]};
}

// The four files RRP compacts.
std::vector<fs::path> Files(test::CoreSite& f) {
  return {f.site.appFolder() / "FMAIN.MDB", f.site.qwoc(), f.site.qtasks(), f.site.qmparm()};
}

// Gives the site's files to another user and group, as a shared data folder
// has them; false when this process may not (not root).
bool GiveToAnotherUser(test::CoreSite& f) {
  // Giving a file to another user takes root. The ids are plain numbers and need no account of
  // their own. A false part-way leaves the files before it changed, and callers then skip
  // ExpectOwnersKept.
  if (::geteuid() != 0) return false;
  jet::CloseAllCached();
  for (const fs::path& file : Files(f)) {
    if (::chown(file.c_str(), 4242, 4243) != 0 || ::chmod(file.c_str(), 0660) != 0) return false;
  }
  return true;
}

// Expects exactly what GiveToAnotherUser set, so it is called only where that answered true. The
// mask 07777 drops the file type bits that st_mode carries beside the permissions.
void ExpectOwnersKept(test::CoreSite& f) {
  for (const fs::path& file : Files(f)) {
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
    EXPECT_EQ(st.st_uid, 4242u) << file;
    EXPECT_EQ(st.st_gid, 4243u) << file;
    EXPECT_EQ(st.st_mode & 07777, 0660u) << file;
  }
}

// Nothing but the databases in the program and data folders.
void ExpectNothingBeside(test::CoreSite& f) {
  // Closed first, so that a journal belonging to a connection still open is not taken for a
  // leftover. The extension runs from the last dot, so QTASKS.MDB-mj0A1B2C9D3 has
  // ".MDB-mj0A1B2C9D3" and is found.
  jet::CloseAllCached();
  for (const fs::path& folder : {f.site.appFolder(), f.site.dataFolder()}) {
    for (const auto& e : fs::directory_iterator(folder)) {
      const std::string ext = e.path().extension().string();
      EXPECT_TRUE(ext == ".MDB" || ext == ".mdb") << e.path();
    }
  }
}

// Open work orders enough that compacting takes a while, with room left by
// deleted ones.
void FillQTasks(test::CoreSite& f) {
  // Adds 3000 rows with 150 letters each, about 450 KB of text, and deletes those with an even
  // number: "X12" gives 12, and 12 Mod 2 is 0. That leaves 1500 rows. One transaction around it
  // all spares a commit for every row.
  jet::Database db = f.Data("QTASKS.MDB");
  db.BeginTrans();
  for (int i = 0; i < 3000; ++i)
    db.Execute("INSERT INTO OpenWO (WONum, TaskDesc) VALUES (?, ?)",
               {"X" + std::to_string(i), std::string(150, 'a' + i % 26)});
  db.Execute("DELETE FROM OpenWO WHERE WONum LIKE 'X*' AND Val(Mid(WONum, 2)) Mod 2 = 0");
  db.CommitTrans();
}

TEST(CoreClsMain, RepairCompactsEachFileInPlace) {
  test::CoreSite f;
  Add(f.site, test::WOC{.WONum = "000001"});
  Add(f.site, test::OpenWO{.WONum = "000002"});
  FillQTasks(f);
  // Deletes the odd rows too, leaving one order in a file that still has its full size. The size
  // taken below is therefore one that compacting must bring down.
  test::Exec(f.site.qtasks(), "DELETE FROM OpenWO WHERE WONum LIKE 'X*'");
  jet::CloseAllCached();
  const auto before = fs::file_size(f.site.qtasks());
  const bool shared = GiveToAnotherUser(f);
  // Set after GiveToAnotherUser, which may have made it 0660, so this file's mode differs from the
  // others' and RRP must carry over the file's own.
  fs::permissions(f.site.qtasks(), fs::perms::owner_read | fs::perms::owner_write);
  // A super-journal that a process killed during a commit to two files left.
  const fs::path orphan = f.site.dataFolder() / "QTASKS.MDB-mj0A1B2C9D3";
  // A super-journal lists the journals it covers, each name ended by a zero byte, which is why one
  // is added here. The time set below makes it an hour old, as a leftover would be, not the file
  // of a commit now running.
  test::WriteFile(orphan, std::string("/gone/QWOC.MDB-journal") + '\0');
  fs::last_write_time(orphan, fs::file_time_type::clock::now() - std::chrono::hours(1));

  core::clsMain m(f.p());
  EXPECT_EQ(m.RRP(), 1);
  EXPECT_EQ(Counts(f), (RowList{"1", "1", "1", "1"}));
  EXPECT_LT(fs::file_size(f.site.qtasks()), before);
  EXPECT_FALSE(fs::exists(orphan));
  ExpectNothingBeside(f);
  EXPECT_EQ(fs::status(f.site.qtasks()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  if (shared) {
    // ExpectOwnersKept wants 0660 on all four files, and this test gave QTASKS.MDB 0600 above.
    fs::permissions(f.site.qtasks(), fs::perms(0660));
    ExpectOwnersKept(f);
  }

  // A site keeps its own FMAIN.MDB in its folder.
  jet::CloseAllCached();
  fs::copy_file(f.site.appFolder() / "FMAIN.MDB", f.site.dataFolder() / "FMAIN.MDB");
  f.p().Paths.SiteFolder = f.site.dataFolder().string();
  EXPECT_EQ(m.RRP(), 1);
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

TEST(CoreClsMain, RepairStopsAtAFileItCannotCompact) {
  test::CoreSite f;
  Add(f.site, test::OpenWO{.WONum = "000002"});
  core::clsMain m(f.p());

  // A copy that an older run left is no obstacle, and is not touched.
  test::WriteFile(f.site.dataFolder() / "QTASKSX.MDB", "leftover");
  EXPECT_EQ(m.RRP(), 1);
  EXPECT_EQ(test::ReadFile(f.site.dataFolder() / "QTASKSX.MDB"), "leftover");
  fs::remove(f.site.dataFolder() / "QTASKSX.MDB");

  // A file that is no database stays as it was, with nothing beside it.
  jet::CloseAllCached();
  test::WriteFile(f.site.qmparm(), "not a database");
  EXPECT_EQ(m.RRP(), 0);
  EXPECT_EQ(test::ReadFile(f.site.qmparm()), "not a database");
  ExpectNothingBeside(f);
  // The failed run must leave the other files usable too, with their rows.
  EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT WONum FROM OpenWO"), RowList{"000002"});

  // A file another workstation keeps locked is reported in use.
  test::WriteFile(f.site.qmparm(), "");
  jet::SetLockTimeout(100);
  {
    // The INSERT makes sure that a write lock is held, since a BEGIN alone may take none. The
    // transaction is not committed, and the block ends `holder` before the last run, which must
    // succeed. RRP answers 0 for this failure as for a damaged file; Err.Number 3045 tells them
    // apart.
    jet::Database holder(f.site.qtasks().string());
    holder.BeginTrans();
    holder.Execute("INSERT INTO OpenWO (WONum) VALUES ('000003')");
    EXPECT_EQ(m.RRP(), 0);
    EXPECT_EQ(f.p().Err.Number, 3045);
  }
  jet::SetLockTimeout(3000);
  EXPECT_EQ(m.RRP(), 1);
}

// Another workstation inserts numbered work orders, each through a new
// Database, retrying a locked file as the program's retry rule does, and
// writes each number whose commit succeeded to `out`, until `stop` closes.
int Workstation(const std::string& qtasks, int out, int stop) {
  for (int n = 1;; ++n) {
    // The zero timeout makes this a glance, not a wait. Nothing is written to the pipe: closing
    // its last write end raises POLLHUP, which poll reports although only POLLIN was asked for.
    pollfd p{stop, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0) return 0;
    for (int attempt = 0;; ++attempt) {
      try {
        jet::Database db(qtasks);
        db.Execute("INSERT INTO OpenWO (WONum) VALUES (?)", {vb::Format(n, "000000")});
        break;
      } catch (const jet::Error& e) {
        // A locked file is tried again up to attempt 21, which gives up with status 31; any other
        // jet::Error ends at once. The status tells which attempt failed: 13 is an error on
        // attempt 3, counted from 0.
        if (e.number() != jet::kErrCouldNotLock || attempt > 20) return 10 + attempt;
      }
    }
    // Sent after the commit, so that a number in the pipe stands for a row that must be found
    // later.
    if (::write(out, &n, sizeof n) != sizeof n) return 3;
    ::usleep(500);
  }
}

// Several workstations share the data folder: a write that another one
// commits while the files are compacted is kept, and it keeps working.
TEST(CoreClsMain, RepairLosesNoWriteOfAnotherWorkstation) {
  test::CoreSite f;
  test_processes::GenerousLockWait wait;
  FillQTasks(f);
  // An SQLite connection must not be carried across a fork, so none may be open here.
  jet::CloseAllCached();
  int out[2], stop[2];
  ASSERT_EQ(::pipe(out), 0);
  ASSERT_EQ(::pipe(stop), 0);
  const pid_t pid = ::fork();
  // The child closes its copy of stop's write end, or its poll would see no hang-up, and the
  // parent its copy of out's, or the read loop below would not end. _exit keeps the child from
  // running the parent's clean-up and the remaining tests.
  if (pid == 0) {
    ::close(out[0]);
    ::close(stop[1]);
    ::_exit(Workstation(f.site.qtasks().string(), out[1], stop[0]));
  }
  ::close(out[1]);
  ::close(stop[0]);
  core::clsMain m(f.p());
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(m.RRP(), 1) << i;
    ::usleep(20000);
  }
  ::close(stop[1]);
  std::vector<int> committed;
  // Reads until the child has ended and its write end is closed. This comes before waitpid because
  // a child blocked on a full pipe could not exit until someone reads.
  for (int n; ::read(out[0], &n, sizeof n) == sizeof n;) committed.push_back(n);
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  // Guards against a pass in which the other process hardly wrote anything.
  ASSERT_GT(committed.size(), 50u);
  const std::vector<std::string> rows =
      test::Rows(f.site.qtasks(), "SELECT WONum FROM OpenWO WHERE WONum NOT LIKE 'X*'");
  const std::set<std::string> stored(rows.begin(), rows.end());
  size_t lost = 0;
  for (int n : committed) lost += stored.count(vb::Format(n, "000000")) == 0;
  EXPECT_EQ(lost, 0u) << "of " << committed.size();
  // The child looks at `stop` before an insert, not between a commit and its report, so the two
  // sizes agree: no row is stored without being reported.
  EXPECT_EQ(stored.size(), committed.size());
}

// Killed anywhere in its work, RRP leaves every file whole, and the next run
// succeeds; the files keep their owner and group.
TEST(CoreClsMain, RepairKilledPartWaySucceedsNextTime) {
  test::CoreSite f;
  test::Exec(f.site.qwoc(), "INSERT INTO WOC (WONum) VALUES ('000001')");
  FillQTasks(f);
  const RowList counts = Counts(f);
  const bool shared = GiveToAnotherUser(f);
  core::clsMain m(f.p());
  auto repair = [&] { return m.RRP() == 1; };
  jet::CloseAllCached();
  const long points = kill_points::CountPoints(repair);
  ASSERT_GT(points, 100);
  // The first points, then points spread over the whole run.
  std::set<long> at = {1, 2, 3, 4, 5, points - 1};
  for (long k = 1; k <= 40; ++k) at.insert(k * points / 41);
  for (long point : at) {
    // Counts and the integrity check below open the files in this process, so each killed run
    // starts with the cached databases closed.
    jet::CloseAllCached();
    ASSERT_EQ(kill_points::RunKilledAt(point, repair), kill_points::Outcome::Killed) << point;
    ASSERT_EQ(Counts(f), counts) << "point " << point;
    for (const fs::path& file : Files(f)) {
      jet::Database db(file.string());
      ASSERT_EQ(db.IntegrityCheck(), "ok") << file << " point " << point;
    }
  }
  // Looked at for leftovers only after this full run, since a killed one may leave files beside
  // the databases.
  EXPECT_EQ(m.RRP(), 1);
  EXPECT_EQ(Counts(f), counts);
  ExpectNothingBeside(f);
  if (shared) ExpectOwnersKept(f);
}

}  // namespace
