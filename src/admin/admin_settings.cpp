// Saving the administration window's settings, and the colour and priority
// loaders that end every settings load.
#include "admin/admin_settings.h"

#include <array>
#include <string>

#include "admin/frmAdmin.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace admin {

namespace {

// The option boxes in the order their keys are written, with the key.
struct OptionBox {
  const char* key;
  int box;
};
constexpr OptionBox kOptionBoxes[] = {
    {"REFSTART", 17},    {"REFWORK", 28},     {"ROWRKREQ", 18},     {"WINANIMATE", 27},
    {"WOAPPROVE", 19},   {"WRAPPROVE", 20},   {"MAXSCREEN", 22},    {"LOGRO", 23},
    {"AUDITLOCK", 24},   {"DISABLELOG", 25},  {"FILTERBYUSER", 21}, {"VIEWMINE", 26},
    {"CATBREAK", 29},    {"CATXFER", 30},     {"MISSIMAGE", 31},    {"ADMINSHOWALL", 32},
    {"DISABLELINX", 34}, {"PRINTPREV", 35},   {"ADDCR", 33},        {"BYPBUBBLE", 36},
    {"VIEWCHTS", 37},    {"PROMPTMETER", 38}, {"TSPANACT", 50},     {"UWLIST", 51},
    {"UWLISTAPP", 52},   {"WREQUIPFILT", 53}, {"NWOPROJ", 54},      {"NWOPROJADM", 55},
    {"PREDICTREG", 56},  {"ESTHIDE", 57},     {"ESTORSHOW", 58},    {"WLLOAD", 59},
    {"WLNGCLEAR", 60},   {"CNFBYP", 39},      {"REGSTAT", 40},      {"OHLIMIT", 41},
    {"DELSHOW", 42},     {"REMWKBAL", 43},    {"FMREQ", 44},        {"RCREQ", 45},
    {"DSTMPWR", 46},     {"INDAUDIT", 47},    {"LOCKDUE", 48},      {"SKIPOPT", 49},
};

bool IsAppToken(const std::string& folder) {
  return vb::UCase(vb::Trim(folder)) == "$APP";
}

// The option variables that mirror a box.
void MirrorBoxes(core::Settings& s, frmAdmin& f) {
  s.QuietMode = f.IsChecked(39);
  s.RegStatusEdit = f.IsChecked(40) ? 1 : 0;
  s.OnHoldLimit = f.IsChecked(41) ? 1 : 0;
  s.DeltaShow = f.IsChecked(42) ? 1 : 0;
  s.BalanceNetWork = f.IsChecked(43);
  s.FailModeReq = f.IsChecked(44);
  s.RootCauseReq = f.IsChecked(45);
  s.ReqLogStamp = f.IsChecked(46);
  s.IndLogging = f.IsChecked(47);
  s.DueEditOpen = f.IsChecked(48);
  s.RegularSkip = f.IsChecked(49);
  s.PredictRegular = f.IsChecked(56);
  s.EstHide = f.IsChecked(57);
  s.EstShowApprovers = f.IsChecked(58);
  s.WorkListAtStart = f.IsChecked(59);
  s.WorkListNoClear = f.IsChecked(60);
}

}  // namespace

void SaveAdminSettings(core::Program& p) {
  static constexpr core::Failure kSave{"PV203", "Update Failed", "Could not update database."};
  frmAdmin& f = p.Form<frmAdmin>();
  core::Settings& s = p.Get<core::Settings>();
  bool saved = core::Retry(p, kSave, [&] {
    if (!vb::Trim(p.Paths.SiteFolder).empty()) {
      p.DataFolder = p.Paths.SiteFolder;
      p.BackupFolder = p.Paths.SiteFolder;
    } else {
      // Only the existing row is updated; without one nothing is stored.
      std::string active = vb::UCase(vb::Trim(f.Text1.Text()));
      std::string backup = vb::UCase(vb::Trim(f.Text2.Text()));
      jet::Database fmain = p.OpenFile(p.AppFolder, core::kFMain);
      fmain.BeginTrans();
      fmain.Execute("Update mPath set ActiveDB = ?", {active});
      fmain.Execute("Update mPath set BackupDB = ?", {backup});
      fmain.CommitTrans();
      fmain.Close();
      p.DataFolder = IsAppToken(active) ? p.AppFolder : active;
      p.BackupFolder = IsAppToken(backup) ? p.AppFolder : backup;
    }

    // Rights and options go into the new data folder's QMPARM as one change.
    std::array<std::string, 17> rights;
    jet::Database parm = p.OpenData(core::kQMParm);
    parm.BeginTrans();
    for (int n = 1; n <= 16; ++n) {
      // A box's value is kept as it is: a stored "2" loads as a grayed box
      // and is written back unchanged.
      rights[n] = std::to_string(f.Check(n).Value());
      parm.Execute("Update sysP set sysPar" + std::to_string(n) + " = ?", {rights[n]});
    }
    for (const OptionBox& o : kOptionBoxes) {
      bool on = f.IsChecked(o.box);
      std::string value = o.box == 39 ? (on ? "YES" : "NO") : (on ? "1" : "0");
      parm.Execute("Update eKeys set [value] = ? where Variable = ?", {value, o.key});
    }
    parm.CommitTrans();
    parm.Close();
    for (int n = 1; n <= 16; ++n) p.SysRights[n] = rights[n];
    MirrorBoxes(s, f);

    if (!f.IsChecked(50)) {
      jet::Database tasks = p.OpenData(core::kQTasks);
      tasks.BeginTrans();
      tasks.Execute("Delete from Ind_Audit where TimeMark = 'START'");
      tasks.Execute("Update OpenWO set TSActive = 'N'");
      tasks.CommitTrans();
    }
  });
  if (!saved) return;
  core::Guard(p, [&] {
    if (f.Visible() && !s.QuietMode)
      p.Driver().MsgBox("Parameters successfully updated.", ui::vbInformation, "Success");
  });
  core::Guard(p, [&] { f.Hide(); });
}

void LoadColors(core::Program& p) {
  static constexpr core::Failure kLoad{"PV245", "Retrieval Error",
                                       "Could not retrieve data from database."};
  core::Settings& s = p.Get<core::Settings>();
  struct Colour {
    const char* key;
    std::string core::Settings::*var;
    const char* missing;
  };
  static const Colour kColours[] = {
      {"COLEMG", &core::Settings::ColorEmergency, "255"},
      {"COLHIH", &core::Settings::ColorHigh, "65535"},
      {"COLNML", &core::Settings::ColorNormal, "16777215"},
      {"COLLOW", &core::Settings::ColorLow, "61440"},
      {"COLTM", &core::Settings::ColorTaskMgr, "15461355"},
      {"COLTMF", &core::Settings::ColorTaskMgrFont, "0"},
      {"COLRM", &core::Settings::ColorRoutMgr, "15461355"},
      {"COLRMF", &core::Settings::ColorRoutMgrFont, "0"},
  };
  core::Retry(p, kLoad, [&] {
    jet::Database db = p.OpenData(core::kQMParm);
    for (const Colour& c : kColours) {
      s.*c.var = c.missing;
      jet::Recordset rs = db.OpenRecordset("Select [Value] from eKeys where Variable = ?", {c.key});
      if (!rs.Eof()) s.*c.var = vb::CStr(rs.Value(0));
    }
  });
}

void LoadPriorityLevels(core::Program& p) {
  static constexpr core::Failure kLoad{"PV319", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  core::Settings& s = p.Get<core::Settings>();
  std::string* names[4] = {&s.PriorityName1, &s.PriorityName2, &s.PriorityName3, &s.PriorityName4};
  int16_t* days[4] = {&s.PriorityDays1, &s.PriorityDays2, &s.PriorityDays3, &s.PriorityDays4};
  auto defaultNames = [&] {
    *names[0] = "(1) EMERGENCY";
    *names[1] = "(2) HIGH";
    *names[2] = "(3) NORMAL";
    *names[3] = "(4) LOW";
  };
  bool ok = core::Retry(p, kLoad, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select * from tPrior");
    // The old one-column table has no levels of its own.
    if (!rs.Eof() && rs.FieldCount() == 1) {
      defaultNames();
      return;
    }
    while (!rs.Eof()) {
      double keyClass = 0;
      core::Guard(p, [&] { keyClass = vb::Val("0" + core::FieldText(rs.Value("KeyClass"))); });
      int level = static_cast<int>(keyClass);
      if (level == keyClass && level >= 1 && level <= 4) {
        core::Guard(p,
                    [&] { *names[level - 1] = vb::UCase(vb::Trim(vb::CStr(rs.Value("tPrior")))); });
        core::Guard(p, [&] {
          *days[level - 1] = vb::CInt(vb::Variant(vb::Val(vb::CStr(rs.Value("DaysOut")))));
        });
      }
      rs.MoveNext();
    }
  });
  if (!ok) defaultNames();
}

}  // namespace admin
