// The detail pane's two stages. The immediate stage reads the order's row
// and its counts on one QTASKS connection and the item's description and
// picture on one connection to the add-in's file; the deferred stage reads
// QWOC and the associations after the window has repainted.
#include "queue/detail_pane.h"

#include <cmath>
#include <optional>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/hours_minutes.h"
#include "core/last_performed.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "jet/database.h"
#include "queue/queue_cells.h"
#include "queue/views.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace queue {

namespace {

// Reported by LoadWODetails once the silent retry has given up, not by the single steps.
constexpr core::Failure kDetails{"PV156", "Retrieval Failure",
                                 "Could not retrieve data from database."};

using ui::kBlack;
constexpr ui::Color kGrey = ui::RGB(128, 128, 128);
constexpr ui::Color kNoHistory = ui::RGB(114, 114, 114);
constexpr ui::Color kCaption = ui::RGB(85, 85, 85);
constexpr ui::Color kDescMissing = ui::RGB(150, 0, 0);

using core::FieldText;

using core::Step;

using core::StoredDate;

// A stored date as the host shows dates; a text that is no date as it is.
std::string Shown(core::Program& p, const std::string& stored) {
  // StoredDate decides whether the text is a date; if it is not, the trimmed text is displayed so
  // that nothing stored is hidden.
  const std::optional<vb::Date> d = StoredDate(stored);
  return d ? vb::Format(vb::Variant(*d), p.Flags.DateFmt) : vb::Trim(stored);
}

// A stored date in the workstation's order, for the hidden date fields.
std::string Ordered(core::Program& p, const std::string& stored) {
  // March 4, 2024 becomes 03/04/2024 on a month-first workstation and 04/03/2024 elsewhere. The
  // date links parse the hidden fields with the same flag, so the two sides must change together.
  const std::optional<vb::Date> d = StoredDate(stored);
  if (!d) return vb::Trim(stored);
  return vb::Format(vb::Variant(*d), p.MonthFirst ? "mm/dd/yyyy" : "dd/mm/yyyy");
}

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
long Rounded(double v) {
  return static_cast<long>(std::nearbyint(v));
}

// The item picture's lookup, by item type: the add-in's folder and file,
// the query, and the code of its missing-row report.
struct PictureSource {
  const char* type;
  // A pointer to member keeps the table constant while the folder itself is read from the Program
  // at each use.
  std::string core::Program::*folder;
  const char* file;
  const char* sql;
  const char* code;
};
// Describe picks entries 1 and 2 by index for inventory and equipment, so reordering the rows
// would send it to the wrong file.
constexpr PictureSource kPictureSources[] = {
    {"CONTACT", &core::Program::ContactDLOC, "qMatrix.mdb",
     "Select Logo_Path from Listing where Company_Name = ?", "PV209"},
    {"INVENTORY", &core::Program::InvDLOC, "qInvm.mdb",
     "Select ImagePath from qItems where Item = ?", "PV210"},
    {"EQUIPMENT", &core::Program::EquipDLOC, "qEInfo.mdb", "Select Image from Equip where e_ID = ?",
     "PV211"},
};

// "Last Performed" with no closing of the routine and task yet.
void NoHistory(core::Program& p, frmMain& m) {
  // The click handler of Label45 compares against this caption to keep the date window shut, so
  // the wording must stay the same in both places.
  Step(p, [&] { m.Label45.SetCaption("NO HISTORY"); });
  Step(p, [&] { m.Text6.SetText("NO HISTORY"); });
  Step(p, [&] { m.Label45.SetForeColor(kNoHistory); });
  Step(p, [&] { m.Label45.SetFontUnderline(false); });
}

// An order without a routine (a work request, an entry log).
void NotApplicable(core::Program& p, frmMain& m) {
  Step(p, [&] { m.Text6.SetText("N/A"); });
  Step(p, [&] { m.Label45.SetForeColor(kNoHistory); });
  Step(p, [&] { m.Label45.SetFontUnderline(false); });
  Step(p, [&] { m.Label45.SetCaption("N/A"); });
}

// One fill of the pane: the values read and the add-in connection shared by
// the description and the picture.
class DetailFill {
 public:
  // Must be constructed once per fill and kept across retries: the add-in connection and the
  // values that later steps need live in its fields.
  DetailFill(core::Program& p, const std::string& woNum)
      : p_(p), m_(p.Form<frmMain>()), s_(p.Get<core::Settings>()), woNum_(woNum) {}

  // One attempt of steps 1 to 19; false when the order has no row.
  bool ReadOrder() {
    // Each attempt starts from the reset pane, so a retry does not build on a half-finished one.
    Begin();
    jet::Database db = p_.OpenData("QTASKS.MDB");
    jet::Recordset rs = db.OpenRecordset("Select * from OpenWO where WONum = ?", {woNum_});
    core::StoredRow& paneRow = p_.Get<core::QueueState>().PaneRow;
    // PaneRow is replaced even when the order is gone; an empty row keeps its readers from seeing
    // the previous order's values.
    paneRow = rs.Eof() ? core::StoredRow() : core::StoredRow::Of(rs);
    if (rs.Eof()) {
      // With no row the detail area and its scroll bar are hidden, while Picture5, hidden by
      // Begin, must come back.
      Step(p_, [&] { m_.Picture6.SetVisible(false); });
      Step(p_, [&] { m_.VScroll1.SetVisible(false); });
      Step(p_, [&] { m_.Picture5.SetVisible(true); });
      Step(p_, [&] { m_.Command13.SetPicture(m_.picNoAttach.GetPicture()); });
      return false;
    }
    // The reader refers to the open recordset, so each step that takes f has to run before
    // rs.Close(). Values needed afterwards are saved in reqBy_, wUser_ and project_.
    auto f = [&rs](const char* name) { return vb::Trim(FieldText(rs[name])); };
    Presets();
    Dates(f);
    Identity(f, db);
    Minutes(f);
    Assignment(f);
    Texts(f);
    rs.Close();
    // The counts reuse the same connection with recordsets of their own, hence the order's
    // recordset can be closed first.
    Counts(db);
    Step(p_, [&] { m_.Label47.SetCaption(project_.empty() ? "N/A" : project_); });
    // Presets showed the bar without condition; it stays only if the content Picture6 is at least
    // as tall as Picture4.
    Step(p_, [&] { m_.VScroll1.SetVisible(m_.Picture6.Height() >= m_.Picture4.Height()); });
    Requester();
    ArmDeferredStage();
    Step(p_, [&] {
      m_.Command13.SetPicture((attachments_ > 0 ? m_.picHasAttach : m_.picNoAttach).GetPicture());
    });
    // Picture5 has been hidden since Begin and is shown last, so the user does not watch the
    // fields change one by one.
    Step(p_, [&] { m_.Picture5.SetVisible(true); });
    return true;
  }

  // Steps 20 to 22: the item's picture, the own-status marker, BigPicPath.
  void ItemPicture() {
    std::string file;
    // Type and item are taken from the captions that ReadOrder has just set, so this must run
    // after a successful read.
    const std::string type = vb::Trim(m_.Label17.Caption());
    const std::string item = vb::UCase(vb::Trim(m_.Label26.Caption()));
    for (const PictureSource& src : kPictureSources) {
      // A type without an entry, or one whose add-in folder is blank, leaves file empty and ends
      // up with the empty picture.
      if (type != src.type || vb::Trim(p_.*src.folder).empty()) continue;
      bool found = true;
      // found turns false only when the query ran and had no row. A lookup that fails leaves found
      // true and file empty, so the missing-row report is not given for it.
      core::Guard(p_, [&] {
        jet::Database& db = AddInDb(src);
        jet::Recordset rs = db.OpenRecordset(src.sql, {item});
        if (rs.Eof()) {
          found = false;
          return;
        }
        file = vb::Trim(FieldText(rs.Fields(0)));
      });
      if (!found) return MissingPicture(src.code);
      const std::string upper = vb::UCase(file);
      // These two stored texts stand for no picture and are treated like an empty path.
      if (upper == "(NONE)" || upper == "*.BMP") file.clear();
    }
    // The second test matters when both names are blank: they would compare equal and mark an
    // order that has no user.
    const bool mine =
        vb::Trim(wUser_) == vb::Trim(p_.UserInfo.FullName) && !vb::Trim(wUser_).empty();
    Step(p_, [&] { m_.Shape6.SetVisible(mine); });
    core::PictureZoom& zoom = p_.Get<core::PictureZoom>();
    if (file.empty()) {
      Step(p_, [&] { m_.Image1.SetPicture(m_.Image3.GetPicture()); });
      zoom.BigPicPath.clear();
      return;
    }
    try {
      // A path that cannot be loaded gets Image4's picture, which keeps it distinct from the
      // Image3 picture of an item without a path.
      m_.Image1.SetPicture(ui::Picture::Load(file));
    } catch (...) {
      Step(p_, [&] { m_.Image1.SetPicture(m_.Image4.GetPicture()); });
    }
    zoom.BigPicPath = file;
  }

 private:
  // Step 1.
  void Begin() {
    Step(p_, [&] { m_.VScroll1.SetVisible(false); });
    Step(p_, [&] { m_.Command13.SetPicture(m_.picNoAttach.GetPicture()); });
    Step(p_, [&] { m_.Picture5.SetVisible(false); });
    // With Check1 checked the scroll position survives a change of order; otherwise the pane
    // returns to the top.
    if (m_.Check1.Value() != ui::vbChecked) {
      Step(p_, [&] { m_.Picture6.SetTop(0); });
      Step(p_, [&] { m_.VScroll1.SetValue(0); });
    }
  }

  // Step 3.
  void Presets() {
    // The placeholders replace the previous order's values first, so a later step that is skipped
    // leaves N/A and not data of another order.
    Step(p_, [&] { m_.Picture6.SetVisible(true); });
    Step(p_, [&] { m_.VScroll1.SetVisible(true); });
    for (ui::Label* l : {&m_.Label37, &m_.Label38, &m_.Label39, &m_.Label45}) {
      Step(p_, [&] { l->SetCaption("N/A"); });
    }
    Step(p_, [&] { m_.lblCost.SetCaption(""); });
    Step(p_, [&] { m_.Text6.SetText("N/A"); });
  }

  // Step 4 and the order's own marks (step 5).
  template <class F>
  void Dates(F& f) {
    const std::string wo = f("WONum");
    Step(p_, [&] { m_.Label9.SetCaption(wo); });
    // A number with a dash gets its own font size and sits 20 units lower than a plain one.
    const bool dashed = wo.find('-') != std::string::npos;
    Step(p_, [&] { m_.Label9.SetFontSize(core::OrderNumberSize(p_.Driver(), dashed)); });
    Step(p_, [&] { m_.Label9.SetTop(dashed ? 80 : 60); });
    Step(p_, [&] { m_.lblAttachPrintNum.SetCaption(wo); });
    const std::string gen = f("WOGenDate");
    Step(p_, [&] { m_.Label23.SetCaption(Shown(p_, gen)); });
    // The visible label uses the host's date format, while the hidden field keeps the order that
    // the date window can parse back.
    Step(p_, [&] { m_.Text5.SetText(Ordered(p_, gen)); });
    Step(p_, [&] { m_.Label41.SetCaption(f("ReqBy")); });
    reqBy_ = f("ReqBy");
    Step(p_, [&] { m_.Label43.SetCaption(f("ReqExt")); });
    Step(p_, [&] { m_.Label28.SetCaption(Shown(p_, f("DueOn"))); });
    const std::string schedule = f("ScheduleDate");
    const bool scheduled = !schedule.empty();
    // An empty caption does two jobs: it blanks the label and tells the click handler that there
    // is no schedule to open.
    Step(p_, [&] { m_.Label66.SetCaption(scheduled ? Shown(p_, schedule) : std::string()); });
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&m_.Label63, &m_.Label66, &m_.Shape4}) {
      Step(p_, [&] { c->SetVisible(scheduled); });
    }
    Step(p_, [&] { m_.Text7.SetText(Ordered(p_, schedule)); });
    Step(p_, [&] { m_.Text4.SetText(Ordered(p_, f("DueOn"))); });
    Step(p_, [&] { m_.Label22.SetCaption(f("TaskDesc")); });
    const std::string priority = f("Priority");
    Step(p_, [&] { m_.Label46.SetCaption("  " + priority + "  "); });
    // The text colour is derived from the background, so the priority stays readable whatever
    // colour the settings give.
    const ui::Color back = PriorityColor(s_, priority);
    Step(p_, [&] { m_.Label46.SetBackColor(back); });
    Step(p_, [&] { m_.Label46.SetForeColor(ContrastOf(back)); });
    Step(p_, [&] { m_.lblFail.SetCaption(f("FailCode")); });
    Step(p_, [&] { m_.lblRCFA.SetCaption(f("RCFACode")); });
    Step(p_, [&] { m_.lblVar.SetCaption(f("RVariable")); });

    Step(p_, [&] { m_.picReopened.SetVisible(f("wStat") == "Q"); });
    Step(p_, [&] { m_.Label34.SetVisible(!p_.EstTimeHidden); });
    Step(p_, [&] { m_.Label36.SetVisible(!p_.EstTimeHidden); });
    const std::string ts = vb::UCase(f("TSActive"));
    // The marker needs both the setting and an order flagged Y or A. The two flags differ only in
    // the picture, and any other value hides it.
    const bool timespan = s_.TimespanOn && (ts == "Y" || ts == "A");
    if (timespan) {
      Step(p_,
           [&] { m_.picTS.SetPicture((ts == "Y" ? m_.Picture25 : m_.Picture26).GetPicture()); });
    }
    Step(p_, [&] { m_.picTS.SetVisible(timespan); });
  }

  // Steps 6, 7 and 9: routine, task and item; the meter; the description
  // or the multi-item marks; the custom-category marker.
  template <class F>
  void Identity(F& f, jet::Database& db) {
    // Label16, Label17 and Label26 are more than display: the picture lookup, the links and the
    // deferred stage read the routine, type and item back from them.
    const std::string rout = f("RoutNum");
    Step(p_, [&] { m_.Label16.SetCaption(rout); });
    Step(p_, [&] { m_.Label17.SetCaption(f("RoutType")); });
    Step(p_, [&] { m_.Label24.SetCaption(f("TaskNum")); });
    Step(p_, [&] { m_.Label35.SetCaption(f("TaskType")); });
    const std::string item = f("RoutItem");
    Step(p_, [&] { m_.Label26.SetCaption(item); });
    const std::string meter = f("MeterPost");
    Step(p_, [&] { m_.Label68.SetCaption(meter); });
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&m_.Label67, &m_.Label68, &m_.Shape5, &m_.picMeter}) {
      Step(p_, [&] { c->SetVisible(!meter.empty()); });
    }

    Step(p_, [&] { m_.Label50.SetForeColor(kBlack); });
    bool multi = false;
    // The item text alone is not enough; the routine must also have a row in rMultiItem. If that
    // lookup fails, multi stays false and the order is shown as a single-item one.
    if (item == "MULTIPLE ITEM TASK") {
      core::Guard(p_, [&] {
        multi = !db.OpenRecordset("Select Top 1 miRoutNum from rMultiItem where miRoutNum = ?",
                                  {vb::Trim(m_.Label16.Caption())})
                     .Eof();
      });
    }
    if (multi) {
      Step(p_, [&] { m_.Label7.SetVisible(false); });
      Step(p_, [&] { m_.Label50.SetVisible(false); });
      Step(p_, [&] { m_.Label50.SetCaption(""); });
      Step(p_, [&] { m_.Picture14.SetVisible(false); });
      Step(p_, [&] { m_.Label26.SetForeColor(ui::RGB(0, 0, 255)); });
      // The visibility of picMulti is the pane's multi-item flag: ItemLink and the deferred stage
      // both test it.
      Step(p_, [&] { m_.picMulti.SetVisible(true); });
      Step(p_, [&] { m_.picMultiDetails.SetVisible(true); });
    } else {
      Step(p_, [&] { m_.picMultiDetails.SetVisible(false); });
      Step(p_, [&] { m_.picMulti.SetVisible(false); });
      Step(p_, [&] { m_.Picture14.SetVisible(true); });
      Step(p_, [&] { m_.Label7.SetVisible(true); });
      Step(p_, [&] { m_.Label50.SetVisible(true); });
      Step(p_, [&] { m_.Label26.SetForeColor(kBlack); });
      Step(p_, [&] { Describe(m_.Label17.Caption(), item); });
    }

    const bool anyCategory =
        !(f("rCat1").empty() && f("rCat2").empty() && f("rCat3").empty() && f("rCat4").empty());
    const std::string override = f("RtOR");
    ui::PictureBox* mark = nullptr;
    // RtOR and the four categories choose the marker: 1 with a category gives picOR3, 1 without
    // gives picOR2, 0 with a category gives picOR1. Every other combination leaves mark null and
    // hides picOR.
    if (override == "1") mark = anyCategory ? &m_.picOR3 : &m_.picOR2;
    if (override == "0" && anyCategory) mark = &m_.picOR1;
    if (mark) Step(p_, [&] { m_.picOR.SetPicture(mark->GetPicture()); });
    Step(p_, [&] { m_.picOR.SetVisible(mark != nullptr); });
  }

  // missing stays null for types other than equipment and inventory, so those show N/A in the
  // normal colour.
  void Describe(const std::string& type, const std::string& item) {
    std::string desc;
    const char* missing = nullptr;
    if (type == "EQUIPMENT") {
      if (!vb::Trim(p_.EquipDLOC).empty()) {
        core::Guard(p_,
                    [&] { desc = core::GetEquipDescOpen(p_, AddInDb(kPictureSources[2]), item); });
      }
      missing = "*Could not obtain description. Check the associated equipment record.";
    } else if (type == "INVENTORY") {
      if (!vb::Trim(p_.InvDLOC).empty()) {
        core::Guard(p_,
                    [&] { desc = core::GetItemDescOpen(p_, AddInDb(kPictureSources[1]), item); });
      }
      missing = "*Could not obtain description. Check the associated inventory record.";
    } else {
      desc = "N/A";
    }
    // One test covers a blank folder, a failed lookup and an empty description: each leaves desc
    // empty and shows the hint in red.
    if (desc.empty() && missing) {
      desc = missing;
      m_.Label50.SetForeColor(kDescMissing);
    }
    m_.Label50.SetCaption(desc);
  }

  // Steps 8, 10, 11 and 12.
  template <class F>
  void Minutes(F& f) {
    const std::string est = f("EstTime"), worked = f("CmpMin"), down = f("Downtime");
    Step(p_, [&] { m_.Label53.SetCaption(worked); });
    Step(p_, [&] { m_.Label54.SetCaption(down); });
    Step(p_, [&] { m_.Label55.SetCaption(est); });
    // Kept for ItemPicture, which compares it with the current user after this recordset has been
    // closed.
    wUser_ = f("wUser");
    Step(p_, [&] { m_.Label36.SetCaption(HoursMinutes(vb::Val(est))); });
    Step(p_, [&] { m_.Label48.SetCaption(HoursMinutes(vb::Val(worked))); });
    Step(p_, [&] { m_.Label52.SetCaption(HoursMinutes(vb::Val(down))); });

    const double d = vb::Val(worked) - vb::Val(est);
    Step(p_, [&] {
      m_.Label30.SetToolTipText((d < 0 ? "Under: " : "Over: ") + vb::Format(vb::Variant(d), "0") +
                                " minutes.");
    });

    // Both times are rounded to whole minutes before dividing. An estimate that rounds to 0, such
    // as 0.4, gives 0 percent and avoids a division by zero.
    const double estimate = static_cast<double>(Rounded(vb::Val(est)));
    double percent =
        estimate < 1 ? 0 : static_cast<double>(Rounded(vb::Val(worked))) / estimate * 100;
    // At 100 percent or more the bar turns red and lies fully in view at 0; a larger value does
    // not move it further.
    if (percent >= 100) {
      Step(p_, [&] { m_.Label30.SetBackColor(ui::RGB(200, 0, 0)); });
      Step(p_, [&] { m_.Picture19.SetLeft(0); });
    } else {
      Step(p_, [&] { m_.Label30.SetBackColor(ui::RGB(0, 0, 192)); });
      Step(p_, [&] {
        // Picture19 slides in from the left. At 75 percent, with both pictures 2000 wide, its left
        // edge is 75 * 20 - 2000 = -500, which leaves 1500 units in view.
        m_.Picture19.SetLeft(static_cast<int>(
            std::nearbyint(percent * (m_.Picture18.Width() / 100.0) - m_.Picture19.Width())));
      });
    }
    const long shown = Rounded(percent);
    Step(p_, [&] {
      // The test uses the rounded value: 998.4 shows as 998%, while 998.6 rounds to 999 and shows
      // as 999+%.
      m_.Label30.SetCaption(shown > 998 ? " 999+% " : " " + std::to_string(shown) + "% ");
    });
    // The cap comes after the caption is built and applies to the grid cell alone, which shows at
    // most 999%.
    if (percent > 999) percent = 999;
    Step(p_, [&] {
      ui::FlexGrid& g = m_.MF1;
      // The grid may be empty, have fewer columns or stand on its header row; the cell is written
      // only when row and column exist.
      if (g.Rows() <= g.Row() || g.Cols() < 3 || g.Row() < 1) return;
      // A blank percent cell is left blank; only a value already displayed is brought up to date.
      if (g.TextMatrix(g.Row(), 2).empty()) return;
      g.SetTextMatrix(g.Row(), 2, std::to_string(Rounded(percent)) + "%");
    });
  }

  // Step 13.
  template <class F>
  void Assignment(F& f) {
    const std::string cls = f("Class");
    Step(p_, [&] { m_.Label37.SetCaption(cls.empty() ? "N/A" : cls); });
    // A Resp of 1 means contracted work: contractor and contract cost fill the fields, and the
    // class set just above gives way to N/A. Otherwise assignee, staff count and in-house cost are
    // shown.
    if (f("Resp") == "1") {
      Step(p_, [&] { m_.Check2.SetValue(ui::vbChecked); });
      Step(p_, [&] { m_.Label39.SetCaption(f("Contractor")); });
      Step(p_, [&] { m_.lblCost.SetCaption(f("ConCostC")); });
      Step(p_, [&] { m_.Label38.SetCaption("N/A"); });
      Step(p_, [&] { m_.Label37.SetCaption("N/A"); });
    } else {
      const std::string assignee = f("AssignTo");
      Step(p_, [&] { m_.Check2.SetValue(ui::vbUnchecked); });
      Step(p_, [&] { m_.Label39.SetCaption(assignee.empty() ? "N/A" : assignee); });
      Step(p_, [&] { m_.Label38.SetCaption(f("StaffQty")); });
      Step(p_, [&] { m_.lblCost.SetCaption(f("IHCostC")); });
    }
  }

  // Step 14.
  template <class F>
  void Texts(F& f) {
    Step(p_, [&] { m_.Text3.SetText(f("AuditTrail")); });
    Step(p_, [&] { m_.Text1.SetText(f("WorkInst")); });
    Step(p_, [&] { m_.Text2.SetText(f("SafetyInst")); });
    // Saved here because its label is set after the recordset has closed.
    project_ = f("Project");
    const std::string list = f("WorkList");
    Step(p_, [&] { m_.picBanner.SetVisible(!list.empty()); });
    Step(p_, [&] { m_.picBanner.SetToolTipText("Worklist: " + list); });
  }

  // Step 15: attachments, parts and activity logs.
  void Counts(jet::Database& db) {
    jet::Recordset rs =
        db.OpenRecordset("Select count(WONum) as TOT from WOAttach where WONum = ?", {woNum_});
    // The number is kept as well as displayed, since ReadOrder picks the attachment button's
    // picture from it.
    attachments_ = rs.Eof() ? 0 : static_cast<long>(vb::Val(FieldText(rs["TOT"])));
    Step(p_, [&] { m_.Label29.SetCaption(std::to_string(attachments_)); });
    rs = db.OpenRecordset("Select sum(PartQty) as TOT from WOParts where WONum = ?", {woNum_});
    // A sum over no rows still returns one row, with a null total; the empty text then shows as
    // 0.0. The format keeps one to four decimals, so 3 reads 3.0 and 2.25 stays 2.25.
    const std::string parts = rs.Eof() ? std::string() : FieldText(rs["TOT"]);
    Step(p_, [&] {
      m_.Label20.SetCaption(parts.empty() ? "0.0"
                                          : vb::Format(vb::Variant(vb::Val(parts)), "0.0###"));
    });
    if (s_.IndLogging) {
      rs = db.OpenRecordset("Select count(WONum) as TOT from Ind_Audit where WONum = ?", {woNum_});
      const std::string logs = rs.Eof() ? std::string() : FieldText(rs["TOT"]);
      Step(p_, [&] { m_.Label64.SetCaption(logs.empty() ? "0" : logs); });
      // The latest entry by date and time; StoredDate reads the stored text
      // month first on any workstation.
      rs = db.OpenRecordset("Select Max(StoredDate(LogDate)) as MDT from Ind_Audit where WONum = ?",
                            {woNum_});
      std::string last = "N/A";
      if (!rs.Eof()) {
        const vb::Variant mdt = rs["MDT"];
        // Max over no entries also returns a row holding null, so an order without logs is
        // recognised here and not by Eof.
        if (mdt.isNull() || mdt.isEmpty()) {
          last = "NO RECORDS";
        } else {
          // In this format MM directly after HH means minutes, not the month.
          last = vb::Format(vb::Variant(vb::CDate(mdt)), p_.Flags.DateFmt + " HH:MM:SS AM/PM");
        }
      }
      Step(p_, [&] { m_.Label65.SetCaption(last); });
      for (ui::Label* l : {&m_.Label60, &m_.Label61}) Step(p_, [&] { l->SetForeColor(kCaption); });
      for (ui::Label* l : {&m_.Label64, &m_.Label65}) Step(p_, [&] { l->SetForeColor(kBlack); });
    } else {
      // With logging switched off the log table is not queried; the captions and values turn grey
      // and read N/A.
      for (ui::Label* l : {&m_.Label60, &m_.Label61, &m_.Label64, &m_.Label65}) {
        Step(p_, [&] { l->SetForeColor(kGrey); });
      }
      Step(p_, [&] { m_.Label64.SetCaption("N/A"); });
      Step(p_, [&] { m_.Label65.SetCaption("N/A"); });
    }
  }

  // Step 17.
  void Requester() {
    // The system picture wins over the other two; only for a human requester does the queue's
    // ShowWOs setting decide.
    const bool system = vb::UCase(reqBy_) == "SYSTEM" || p_.UserInfo.FullName == "SYSTEM";
    const bool workOrders = p_.Get<core::QueueState>().ShowWOs;
    ui::PictureBox& image = system ? m_.Picture23 : workOrders ? m_.Picture24 : m_.Picture29;
    Step(p_, [&] { m_.Picture22.SetPicture(image.GetPicture()); });
  }

  // Step 18.
  void ArmDeferredStage() {
    Step(p_, [&] { m_.Label70.SetCaption("Retrieving..."); });
    Step(p_, [&] { m_.Picture42.SetVisible(false); });
    ui::Label& last = m_.Label45;
    // The caption was filled by Identity earlier in the same read. Only a routine that can have a
    // last performance starts the timer; otherwise N/A is final at once.
    if (core::HasLastPerformance(m_.Label16.Caption())) {
      Step(p_, [&] { last.SetFontUnderline(false); });
      Step(p_, [&] { last.SetForeColor(ui::RGB(100, 0, 0)); });
      Step(p_, [&] { last.SetCaption("Retrieving..."); });
      // Draws the placeholder right away, because the fill still has work to do before the window
      // gets to repaint.
      Step(p_, [&] { last.Refresh(); });
      // A fill before the timer fires starts its wait again.
      Step(p_, [&] { m_.Timer2.SetEnabled(false); });
      Step(p_, [&] { m_.Timer2.SetEnabled(true); });
    } else {
      NotApplicable(p_, m_);
    }
  }

  // The picture lookup found no row for the item: the empty picture, and
  // the report unless missing images are bypassed. The fill ends here.
  void MissingPicture(const char* code) {
    Step(p_, [&] { m_.Image1.SetPicture(m_.Image3.GetPicture()); });
    // The empty picture is set before this test, so bypassing the report does not leave the
    // previous item's image in place.
    if (p_.Get<core::OptionStore>().IsChecked(core::kBoxIgnoreMissingImages)) return;
    Step(p_, [&] {
      p_.Driver().MsgBox("Could not retrieve data from database.", ui::vbCritical,
                         std::string(code) + " : Retrieval Failure");
    });
  }

  // The add-in's file, opened once per fill.
  jet::Database& AddInDb(const PictureSource& src) {
    // The file name is the key: the same file reuses the connection, another one replaces it. A
    // returned reference is therefore valid only until a call for a different file.
    if (!addIn_ || addInFile_ != src.file) {
      addIn_.emplace(p_.OpenFile(p_.*src.folder, src.file));
      addInFile_ = src.file;
    }
    return *addIn_;
  }

  core::Program& p_;
  // The references are not owned, so the program, the form and the settings must outlive the fill.
  frmMain& m_;
  const core::Settings& s_;
  std::string woNum_;
  std::string reqBy_, wUser_, project_;
  long attachments_ = 0;
  // Empty until the first lookup, so an order whose item needs no add-in file opens none.
  std::optional<jet::Database> addIn_;
  std::string addInFile_;
};

}  // namespace

std::string HoursMinutes(double minutes) {
  // Singular forms apply to exactly 1: one hour and 30 minutes gives 1 HOUR 30 MINUTES, and zero
  // hours reads 0 HOURS.
  const core::HoursMinutes t = core::SplitMinutes(minutes);
  return std::to_string(t.hours) + (t.hours == 1 ? " HOUR " : " HOURS ") +
         std::to_string(t.minutes) + (t.minutes == 1 ? " MINUTE" : " MINUTES");
}

void LoadWODetails(core::Program& p, const std::string& woNum) {
  // Held until the function returns, so it spans the percent cell that Minutes writes into the
  // grid.
  QuietRowChanges quiet(p);
  // Created outside the retried call, so a second attempt keeps an add-in connection that is
  // already open.
  DetailFill fill(p, woNum);
  bool found = false;
  if (!core::RetrySilently(p, [&] { found = fill.ReadOrder(); })) {
    frmMain& m = p.Form<frmMain>();
    // The failed attempt may have stopped after Begin hid Picture5; it is shown again before the
    // failure is reported.
    Step(p, [&] { m.Picture5.SetVisible(true); });
    core::ReportFailure(p, kDetails);
    return;
  }
  // The picture is loaded outside the retry, so trouble with it does not cause the order to be
  // read again.
  if (found) fill.ItemPicture();
}

// Called by Timer2 when the DetailFill object is gone, so the routine, task, type and item are
// taken from the pane's labels.
void DetailDeferredStage(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  const std::string rout = vb::Trim(m.Label16.Caption());
  if (!core::HasLastPerformance(rout)) {
    NotApplicable(p, m);
    Step(p, [&] { m.Label84.SetCaption("0"); });
    Step(p, [&] { m.Picture42.SetVisible(true); });
  } else {
    std::optional<jet::Database> qwoc;
    Step(p, [&] { qwoc.emplace(p.OpenData("QWOC.MDB")); });
    Step(p, [&] {
      const core::LastPerformance last = core::LastPerformed(*qwoc, rout, m.Label24.Caption());
      if (last.kind != core::LastPerformance::Kind::Performed) return NoHistory(p, m);
      const vb::Variant date(last.date);
      m.Label45.SetCaption(vb::Format(date, p.Flags.DateFmt));
      // Text6 is month first on every workstation, unlike the other hidden fields. ShowDateDetail
      // parses it with that fixed order, so a change here needs one there.
      m.Text6.SetText(vb::Format(date, "mm/dd/yyyy"));
      m.Label45.SetForeColor(kBlack);
      // The underline marks the label as a link and appears only once a real date is in place.
      m.Label45.SetFontUnderline(true);
    });
    Step(p, [&] {
      jet::Recordset rs = qwoc->OpenRecordset(
          "Select count(RoutItem) as CNT from WOC where RoutType = ? and RoutItem = ?",
          {vb::Trim(m.Label17.Caption()), vb::Trim(m.Label26.Caption())});
      const std::string n = rs.Eof() ? std::string() : FieldText(rs["CNT"]);
      // Label84 counts the closed orders in WOC for this type and item, not for the routine; its
      // frame Picture42 is shown only after the number is set.
      m.Label84.SetCaption(n.empty() ? "0" : n);
    });
    Step(p, [&] { m.Picture42.SetVisible(true); });
  }
  // Runs for both branches above, since the associated items depend on the multi-item flag and not
  // on the last performance.
  if (m.picMulti.Visible()) {
    Step(p, [&] {
      jet::Database db = p.OpenData("QTASKS.MDB");
      jet::Recordset rs = db.OpenRecordset(
          "Select Distinct miRoutItem from rMultiItem where miRoutNum = ?", {rout});
      std::string joined;
      long n = 0;
      // Each item is followed by a comma and a blank, and the last pair is cut off below: two
      // items A and B build "A, B, " and show as "A, B" with a count of 2.
      for (; !rs.Eof(); rs.MoveNext(), ++n) joined += FieldText(rs["miRoutItem"]) + ", ";
      m.Label69.SetCaption("Associated Items: (" + std::to_string(n) + ")");
      m.Label70.SetCaption(joined.size() >= 2 ? joined.substr(0, joined.size() - 2) : joined);
    });
  }
  // Stopping the timer at the end makes the stage run once per arming; left enabled, it would
  // query the databases on each tick.
  Step(p, [&] { m.Timer2.SetEnabled(false); });
}

}  // namespace queue
