// The automation class's members.
#include "core/clsMain.h"

#include "core/failure.h"
#include "core/frmLogo.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "jet/path.h"
#include "jet/safe_files.h"
#include "jet/where.h"
#include "ui/driver.h"
#include "vb/collection.h"
#include "vb/strings.h"

namespace core {

namespace {

// A folder without its trailing separator (the rest trimmed).
std::string NoTrailingSeparator(std::string folder) {
  // Cuts one separator at most and looks only at the very last character, so a folder with blanks
  // after its separator must be trimmed by the caller, as FolderOf does.
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) {
    folder.pop_back();
    folder = vb::Trim(folder);
  }
  return folder;
}

bool IsBlank(const std::string& s) {
  return vb::Trim(s).empty();
}

// Copies item `n` of a hand-over collection into `target` as `convert`
// makes it; a missing item or one that does not convert leaves it as it was.
template <class T, class F>
void TakeItem(Program& p, const vb::Collection& c, long n, T& target, F convert) {
  // The conversion finishes before the assignment, so an error in either the lookup or the
  // conversion leaves the target untouched, and the guard lets the items after it be taken.
  Guard(p, [&] { target = convert(c.Item(n)); });
}
std::string AsText(const vb::Variant& v) {
  return vb::CStr(v);
}
// Accepts 0 to 255. A value such as 256 raises the overflow error, on which TakeItem keeps the
// flag's earlier value.
int AsByte(const vb::Variant& v) {
  int16_t i = vb::CInt(v);
  if (i < 0 || i > 255) throw vb::Error(vb::kErrOverflow);
  return i;
}

}  // namespace

// Orphaned journals are removed from the folder before the file is compacted. Errors are passed
// on; RRP turns them into its answer 0.
void CompactFile(const std::string& folder, const std::string& stem) {
  jet::RemoveOrphanSuperJournals(folder);
  jet::CompactInPlace(JoinPath(folder, stem + ".MDB"));
}

std::string clsMain::Identify() {
  return p_.Profile().constants.identify;
}

vb::Collection clsMain::Author() {
  vb::Collection c;
  for (const std::string& item : p_.Profile().constants.author) c.Add(vb::Variant(item));
  return c;
}

// Hands the logo over through the clipboard; the '%' comes back whether or not that worked. Each
// step has its own guard, so the form is hidden again even when an earlier step fails.
std::string clsMain::coLogPic() {
  frmLogo* logo = nullptr;
  Guard(p_, [&] { logo = &p_.Form<frmLogo>(); });
  if (logo) {
    // Puts the form's lower edge at -4000, above the visible area, before it is made visible: a
    // height of 3000 gives a top of -7000.
    Guard(p_, [&] { logo->SetTop(-4000 - logo->Height()); });
    Guard(p_, [&] { logo->SetVisible(true); });
    // Cleared first, so that a failed copy does not leave older clipboard content to be taken for
    // the logo.
    Guard(p_, [&] { p_.Driver().ClipboardClear(); });
    Guard(p_, [&] { p_.Driver().ClipboardSetPicture(logo->picLogo.GetPicture()); });
    Guard(p_, [&] { logo->SetVisible(false); });
  }
  return "%";
}

void clsMain::Drop() {
  Guard(p_, [&] { p_.Driver().End(); });
}

vb::Collection clsMain::Register() {
  vb::Collection c;
  for (const std::string& item : p_.Profile().constants.registerItems) c.Add(vb::Variant(item));
  return c;
}

void clsMain::M_Execute() {
  // Emptied before the timer is started, so that no order number from an earlier M_ExecAlert is
  // still there when it runs.
  p_.AlertWONum.clear();
  Guard(p_, [&] { p_.Get<ClsMainHooks>().enableStartTimer(); });
}

void clsMain::R_PATH(const vb::Collection& qPaths) {
  host::HostPaths& h = p_.Paths;
  // The order of this array is the order of the items in the caller's collection, which counts
  // from 1. A collection that is too short leaves the remaining paths as they were.
  std::string* items[] = {&h.HostFolder1,  &h.HostFolder2,  &h.HostFolder3,   &h.HostFolder4,
                          &h.UserDbFolder, &h.SiteDbFolder, &h.HostAppFolder, &h.SiteFolder};
  for (long n = 1; n <= 8; ++n) TakeItem(p_, qPaths, n, *items[n - 1], AsText);
}

void clsMain::R_USER(const vb::Collection& strUinfo) {
  UserRec& u = p_.UserInfo;
  // Items 1 to 14 by position; the loop below relies on exactly 14 entries here. Items 15 to 17
  // are taken one by one after it, because the date needs another conversion.
  std::string* texts[] = {&u.AcctID, &u.FullName, &u.JobTitle, &u.UserClass,  &u.Info5,
                          &u.Info6,  &u.Info7,    &u.Info8,    &u.Info9,      &u.Info10,
                          &u.Info11, &u.Info12,   &u.Info13,   &u.AccessLevel};
  for (long n = 1; n <= 14; ++n) TakeItem(p_, strUinfo, n, *texts[n - 1], AsText);
  // Stored as a real date value; text that CDate cannot read keeps the earlier UserDate.
  TakeItem(p_, strUinfo, 15, u.UserDate,
           [](const vb::Variant& v) { return vb::Variant(vb::CDate(v)); });
  TakeItem(p_, strUinfo, 16, u.EMailAddr, AsText);
  TakeItem(p_, strUinfo, 17, u.MultiInst, AsText);
}

// Positions are fixed by the caller. Items 5 to 7 must fit a byte; ReminderDays, item 8, is kept
// as text.
void clsMain::R_FLAG(const vb::Collection& strFlag) {
  host::HostFlags& f = p_.Flags;
  TakeItem(p_, strFlag, 1, f.HostFlag1, AsText);
  TakeItem(p_, strFlag, 2, f.HostFlag2, AsText);
  TakeItem(p_, strFlag, 3, f.HostFlag3, AsText);
  TakeItem(p_, strFlag, 4, f.HostFlag4, AsText);
  TakeItem(p_, strFlag, 5, f.RemindersOff, AsByte);
  TakeItem(p_, strFlag, 6, f.ReadOnlyReminders, AsByte);
  TakeItem(p_, strFlag, 7, f.CalStyle, AsByte);
  TakeItem(p_, strFlag, 8, f.ReminderDays, AsText);
  TakeItem(p_, strFlag, 9, f.HostFlag9, AsText);
  TakeItem(p_, strFlag, 10, f.DateFmt, AsText);
  TakeItem(p_, strFlag, 11, f.CurSiteName, AsText);
}

std::string clsMain::CLOC() {
  return NoTrailingSeparator(p_.AppFolder);
}

// Answers a folder from the first row of mPath, or the text 'ERROR' when there is no row or the
// read fails; it does not throw for a failed read. A stored 'D:\Data\' comes back as 'D:\Data', a
// blank one as the program folder in upper case.
std::string clsMain::FolderOf(const char* sql, const char* column) {
  // An override set by SetOverride or R_PATH wins without a read, so DLOC and ELOC then give the
  // same folder.
  if (!IsBlank(p_.Paths.SiteFolder)) return p_.Paths.SiteFolder;
  const std::string app = NoTrailingSeparator(p_.AppFolder);
  std::string result;
  // A fixed number of attempts, not the retry limit; nothing is reported.
  const bool read = RetrySilently(p_, 50, [&] {
    jet::Database db = p_.OpenFile(app, "fMain.mdb");
    jet::Recordset rs = db.OpenRecordset(sql);
    if (rs.Eof()) {
      result = "ERROR";
    } else {
      std::string folder = FieldText(rs.Value(column));
      result = IsBlank(folder) ? vb::UCase(app) : NoTrailingSeparator(vb::Trim(folder));
    }
  });
  if (!read) return "ERROR";
  // The stored marker $APP, in any case, stands for the program folder, which is returned here
  // exactly as AppFolder holds it.
  if (vb::UCase(vb::Trim(result)) == "$APP") result = p_.AppFolder;
  return result;
}

std::string clsMain::DLOC() {
  return FolderOf("Select ActiveDB FROM mPath", "ActiveDB");
}

std::string clsMain::ELOC() {
  return FolderOf("Select BackupDB  FROM mPath", "BackupDB");
}

// Answers 1 when every file was compacted. The first error is recorded and ends the run with 0;
// files compacted before it stay compacted, the ones after it are not touched.
int16_t clsMain::RRP() {
  try {
    const std::string app = NoTrailingSeparator(p_.AppFolder);
    // With a SiteFolder set, DLOC returns that folder, so the branch below works on the site's own
    // FMAIN.MDB and not on the program's.
    const std::string data = DLOC();
    const std::string& password = p_.DbPassword();
    if (IsBlank(p_.Paths.SiteFolder)) {
      CompactFile(app, "FMAIN");
    } else {
      // A site keeps its own FMAIN.MDB, which is checked before it is
      // compacted.
      std::string fmain = JoinPath(data, "FMAIN.MDB");
      {
        // The inner block ends this connection before CompactFile works on the same file.
        jet::Database db(fmain, password);
        // The check answers 'ok' for a sound file; any other text is taken as damage, and the
        // throw keeps the file from being compacted.
        std::string problems = db.IntegrityCheck();
        if (problems != "ok")
          throw jet::Error(jet::kErrCantOpen, "The database '" + fmain + "' is damaged.");
      }
      CompactFile(data, "FMAIN");
    }
    for (const char* stem : {"QWOC", "QTASKS", "QMPARM"}) CompactFile(data, stem);
    return 1;
  } catch (...) {
    p_.RecordError();
    return 0;
  }
}

std::string clsMain::Cert() {
  return p_.Profile().constants.cert;
}

std::string clsMain::CertDet() {
  return p_.Profile().constants.certDet;
}

// The second register item, or an empty string when the profile has fewer than two.
std::string clsMain::Ping() {
  const auto& items = p_.Profile().constants.registerItems;
  return items.size() >= 2 ? items[1] : std::string();
}

void clsMain::M_ExecAlert(const std::string& strOX) {
  p_.AlertWONum = strOX;
  Guard(p_, [&] { p_.Get<ClsMainHooks>().enableStartTimer(); });
}

bool clsMain::TagMatches(const std::string& tag) const {
  const std::string& accessTag = p_.Profile().constants.accessTag;
  // A profile without an access tag refuses every call; otherwise an empty tag from the caller
  // would match it. The comparison is exact, including case.
  return !accessTag.empty() && tag == accessTag;
}

// Errors come back as text instead of being thrown. An empty answer means no error was raised,
// which is also the case when the tag did not match and nothing ran.
std::string clsMain::DI_EXTDC(const std::string& strSQL, const std::string& strTag) {
  if (!TagMatches(strTag)) return {};
  try {
    jet::Database db = p_.OpenFile(DLOC(), "qTasks.mdb");
    db.Execute(strSQL);
    db.Close();
    return {};
  } catch (const vb::Error& e) {
    return e.description();
  } catch (const std::exception& e) {
    return e.what();
  }
}

jet::Recordset clsMain::DR_EXTDC(const std::string& strSQL, const std::string& strTag) {
  // Unlike DI_EXTDC this lets errors from the open or the query reach the caller; a wrong tag
  // gives an empty recordset object.
  if (!TagMatches(strTag)) return {};
  // The recordset keeps its file open for the caller.
  jet::Database db = p_.OpenFile(DLOC(), "qTasks.mdb");
  return db.OpenRecordset(strSQL);
}

jet::Recordset clsMain::Retrieve(const char* file, const char* table, const std::string& woNum,
                                 const std::string& tag) {
  if (!TagMatches(tag)) return {};
  jet::Database db = p_.OpenFile(DLOC(), file);
  jet::Where w;
  // A '*' leaves the condition out and returns the whole table. Any other number is bound as a
  // parameter; file and table names are literals from the six callers below.
  if (woNum != "*") w.And("WONum = ?", woNum);
  return db.OpenRecordset(std::string("Select * from ") + table + w.Sql(), w.Params());
}

jet::Recordset clsMain::RetrieveWO(const std::string& strWONum, const std::string& strTag) {
  return Retrieve("qTasks.mdb", "OpenWO", strWONum, strTag);
}
jet::Recordset clsMain::RetrieveWOParts(const std::string& strWONum, const std::string& strTag) {
  return Retrieve("qTasks.mdb", "WOParts", strWONum, strTag);
}
jet::Recordset clsMain::RetrieveWOAttach(const std::string& strWONum, const std::string& strTag) {
  return Retrieve("qTasks.mdb", "WOAttach", strWONum, strTag);
}
jet::Recordset clsMain::RetrieveClosedWO(const std::string& strWONum, const std::string& strTag) {
  return Retrieve("qWOC.mdb", "WOC", strWONum, strTag);
}
jet::Recordset clsMain::RetrieveClosedWOParts(const std::string& strWONum,
                                              const std::string& strTag) {
  return Retrieve("qWOC.mdb", "CParts", strWONum, strTag);
}
jet::Recordset clsMain::RetrieveClosedWOAttach(const std::string& strWONum,
                                               const std::string& strTag) {
  return Retrieve("qWOC.mdb", "CAttach", strWONum, strTag);
}

namespace {

uint8_t ShowView(Program& p, const ClsMainHooks::View& view, const std::string& item,
                 const std::string& dateFmt) {
  if (!view.IsSet()) return 0;
  // Set only once the view is known to be installed, and before it runs. It is not put back here,
  // also when the view fails.
  p.RemoteMode = 1;
  uint8_t shown = 0;
  // If the view throws, shown keeps its 0, so the caller gets the same answer as for a view that
  // did not open.
  Guard(p, [&] { shown = view(item, dateFmt); });
  return shown;
}

uint8_t View(Program& p, const ClsMainHooks::View& view, const std::string& item,
             const std::string& dateFmt) {
  if (vb::Trim(item).empty()) return 0;
  return ShowView(p, view, item, dateFmt);
}

}  // namespace

// A contact is found by its name, not its code; a code alone still opens
// the view, on the blank name.
uint8_t clsMain::eView(const std::string& strCode, const std::string& strName, const std::string&,
                       const std::string&, const std::string& strDateFM) {
  if (vb::Trim(strCode).empty() && vb::Trim(strName).empty()) return 0;
  // Calls ShowView directly, because View would turn away the blank name that a code alone leads
  // to.
  return ShowView(p_, p_.Get<ClsMainHooks>().showContactWOs, strName, strDateFM);
}

uint8_t clsMain::eqView(const std::string& strEqCode, const std::string&, const std::string&,
                        const std::string& strDateFormat) {
  return View(p_, p_.Get<ClsMainHooks>().showEquipWOs, strEqCode, strDateFormat);
}

uint8_t clsMain::inView(const std::string& strPartName, const std::string&, const std::string&,
                        const std::string& strDateFM) {
  return View(p_, p_.Get<ClsMainHooks>().showPartWOs, strPartName, strDateFM);
}

void clsMain::ShowCWO(const std::string& strWO, const std::string& strDateFormat,
                      const std::string& strKey) {
  if (!TagMatches(strKey)) return;
  View(p_, p_.Get<ClsMainHooks>().showOneWO, strWO, strDateFormat);
}

void clsMain::SetOverride(const std::string& strSitePath, const std::string& strKey) {
  const std::string& key = p_.Profile().constants.overrideKey;
  // An empty override key in the profile switches the override off. Unlike the access tag, this
  // key is compared trimmed and without regard to case.
  if (key.empty() || vb::UCase(vb::Trim(strKey)) != vb::UCase(key)) return;
  // A blank path clears the override: FolderOf then reads mPath again and RRP compacts the FMAIN
  // in the program folder.
  p_.Paths.SiteFolder = vb::UCase(vb::Trim(strSitePath));
}

}  // namespace core
