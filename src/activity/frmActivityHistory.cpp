// The activity history window: its design, its load, the detail panel and
// its edit rule, the save and the deletions of rows, and its opener.
//
// Log rows have no key, and other orders hold rows of the same account and
// second (generation's "SYSTEM" creation records, automatic approvals), so
// a change or a deletion never finds its row by date and account: it walks
// the order's own rows and takes the first one equal in every column to
// the row loaded, and changes it in one transaction with the rebuild of
// the order's totals. Costs: one read of the order's rows and one of the
// users database per load.
#include "activity/frmActivityHistory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "activity/frmModTS.h"
#include "activity/log_totals.h"
#include "activity/timespans.h"
#include "core/activity_hooks.h"
#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/frmDataZoom.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/hours_minutes.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/settings.h"
#include "jet/database.h"
#include "jet/where.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

using ui::kYellow;
// Back colour of the marks of a closed timespan, "_START<n>" and "_END<n>"; the mark of a running
// one, "START", is yellow.
constexpr ui::Color kPairGrey = ui::RGB(210, 210, 210);
// Back colour of fields that cannot be changed: the date and account of a creation record, and the
// box cmdModTS_Click locks in the timespan editor.
constexpr ui::Color kGrey = ui::RGB(224, 224, 224);
using ui::kNavy;
using ui::kWhite;

// The window's designed width; the details below the grid, and the figures
// at their right.
constexpr int kDesignWidth = 12600;
// Both the designed top of the details and the lowest place Form_Resize gives them.
constexpr int kDetailsTop = 4740;
constexpr int kFiguresLeft = 8100;

constexpr core::Failure kLoadFail{"PV345", "Retrieval Failure",
                                  "Could not retrieve data from database."};
constexpr core::Failure kDeleteFail{"PV346", "Update Failed",
                                    "Could not retrieve data from database."};
constexpr core::Failure kSaveFail{"PV347", "Update Failed",
                                  "Could not retrieve data from database."};

// The columns of a log row, as a loaded row keeps them.
constexpr std::array<const char*, 11> kRowColumns{
    "WONum",    "AccountID", "LogDate",  "CmpMin",     "Downtime",  "AuditTrail",
    "TimeMark", "TimeSpan",  "miRoutItem", "miRoutType", "miResp"};
// Positions in kRowColumns, so the two must change together. The other columns are read by plain
// number: 0 is WONum, 6 TimeMark, 7 TimeSpan, 8 miRoutItem and 9 miRoutType.
enum RowColumn : size_t { kAccount = 1, kLogDate = 2, kWorked = 3, kDown = 4, kNotes = 5 };

// The grid's columns, in the order of kHeaders in LoadForm. kColAccountID has no width but is read
// by Editable and the details; kColItem is the last, and so the end of a whole-row selection.
enum GridColumn : long {
  kColDate = 0,
  kColAccount = 1,
  kColWorked = 2,
  kColDown = 3,
  kColMark = 4,
  kColTSDate = 5,
  kColNotes = 6,
  kColAccountID = 7,
  kColItem = 8,
};

std::string ActivityHistoryText(const vb::Variant& v) {
  return core::FieldText(v);
}

// This and the next two functions choose by the same flag: 0 is an open order, any other value a
// closed one. Log table, order table and data file must be chosen with one value, or a statement
// looks for a table in the wrong file.
const char* LogTable(int closed) {
  return closed != 0 ? "CAUDIT" : "IND_AUDIT";
}
const char* OrderTable(int closed) {
  return closed != 0 ? "WOC" : "OpenWO";
}
const char* DataFile(int closed) {
  return closed != 0 ? core::kQWoc : core::kQTasks;
}

// Looks only at position 0 and minds case, so "START" does not begin with "_START". The click
// handlers upper-case a mark before they test it.
bool StartsWith(const std::string& text, const char* head) {
  return text.rfind(head, 0) == 0;
}

// The pair number of "_START<n>" or "_END<n>": the whole-number value of
// at most ten characters after the head.
long PairNumber(const std::string& mark) {
  // Skips the six characters of "_START" or the four of "_END", so "_START12" and "_END12" both
  // give 12.
  const size_t from = StartsWith(mark, "_START") ? 6 : 4;
  // The min keeps substr from throwing on a mark shorter than its head. Truncating first means
  // that a fraction is dropped, not rounded.
  return std::lround(std::trunc(vb::Val(mark.substr(std::min(from, mark.size()), 10))));
}

// "2 HOURS 30 MINUTES" for 150.
std::string HoursText(double minutes) {
  // Each unit has its own singular, so 61 minutes read "1 HOUR 1 MINUTE".
  const core::HoursMinutes t = core::SplitMinutes(minutes);
  return std::to_string(t.hours) + (t.hours == 1 ? " HOUR " : " HOURS ") +
         std::to_string(t.minutes) + (t.minutes == 1 ? " MINUTE" : " MINUTES");
}

// Positions `rs` on the first of its rows equal in every column to `row`.
bool FindRow(jet::Recordset& rs, const std::vector<std::string>& row) {
  // On success the recordset stays on the row found, ready for the caller's Edit or Delete. Values
  // are compared as the texts ActivityHistoryText makes, the way LoadForm stored them, so `row`
  // must hold its columns in the order of kRowColumns.
  for (; !rs.Eof(); rs.MoveNext()) {
    bool same = true;
    for (size_t i = 0; same && i < kRowColumns.size(); ++i)
      same = ActivityHistoryText(rs.Value(kRowColumns[i])) == row[i];
    if (same) return true;
  }
  return false;
}

// Rebuilds the order's totals and text on the change's connection; a
// failing rebuild fails the change (with individual logging off there is
// nothing to rebuild).
void Rebuild(core::Program& p, jet::Database& db, const std::string& wo, int closed) {
  if (!p.Get<core::Settings>().IndLogging) return;
  // Turns the false result into an error so that the caller's body ends before its CommitTrans.
  // The fallback number is for a failure that left none in p.Err.
  if (!activity::SyncWOFromLog(p, db, wo, closed))
    throw vb::Error(p.Err.Number ? p.Err.Number : 3146, p.Err.Description, p.Err.Source);
}

// Called after Reload, so that the list has in fact been read again when the message says so.
void SayRowGone(core::Program& p) {
  core::Guard(p, [&] {
    p.Driver().MsgBox(
        "This activity record was changed or removed by another user. The list has been "
        "reloaded.",
        ui::vbOKOnly | ui::vbInformation, "Record Not Found");
  });
}

}  // namespace

// The handlers are bound last, so nothing the design sets can run them.
frmActivityHistory::frmActivityHistory(core::Program& p)
    : Form(p.Driver(), "frmActivityHistory"), p_(p) {
  SetCaption("Activity Log History");
  SetBorderStyle(ui::vbSizable);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, kDesignWidth, 9360);
  DesignGrid();
  DesignDetails();
  BindHandlers();
}

// clang-format off
void frmActivityHistory::DesignGrid() {
  // The banner's white goes on past its fading picture as the window widens.
  d(Picture1).Border(0).Back(kWhite).At(0, 0, 14900, 1080);
  d(Picture3).In(Picture1).Border(0).At(10600, 150, 1815, 780);
  d(Label1).In(Picture1).Caption("Work Order #").Clear().Bold().At(240, 150, 1380, 255);
  d(lblWONum).In(Picture1).Caption("000000").Clear().Bold().Size(14).Fore(kNavy).At(240, 420, 2160, 375);
  d(Label9).In(Picture1).Caption("Activity Log History:").Clear().Bold().At(2640, 150, 2000, 255);
  d(Label10).In(Picture1).Caption("0").Clear().Bold().Fore(kNavy).At(4680, 150, 900, 255);
  // Stays hidden until Form_Activate finds that the order has several items.
  d(Label25).In(Picture1).Caption("  M U L I T I P L E     I T E M   ").Clear().Bold()
      .Fore(ui::RGB(192, 0, 0)).Hidden().At(2640, 600, 3960, 255);
  // A hidden label that holds the window's mode: Editable allows changes only while it reads "1".
  // ShowActivityHistory sets it.
  d(lblMode).Caption("0").Hidden().At(0, 0, 300, 255);
  d(Picture2).Border(0).Back(kWhite).At(0, 1080, 14900, 120);
  d(Flx1).Tip("The order's activity log, newest first.").At(120, 1320, 12280, 3300);
  // clang-format on
  Flx1.SetFixedCols(0);
  // Row 0 holds the headers, so one row means an empty log; the checks for Rows() < 2 rest on
  // this.
  Flx1.SetRows(1);
  Flx1.SetCols(9);
  Flx1.SetSelectionMode(ui::flexSelectionByRow);
  Flx1.SetAllowBigSelection(false);
}

// clang-format off
void frmActivityHistory::DesignDetails() {
  // Captions sit 45 twips below the boxes of their row. Form_Resize works out the present top as
  // Label2.Top() - 45, so a change of that offset must be made there too.
  const int top = kDetailsTop;
  d(Label2).Caption("Created On:").Clear().Align(ui::vbRightJustify).At(120, top + 45, 1300, 255);
  d(Text6).Tip("When the entry was made.").At(1480, top, 2700, 315);
  d(Label3).Caption("Logged by:").Clear().Align(ui::vbRightJustify).At(4260, top + 45, 1100, 255);
  d(Combo1).Tip("The account the entry is for.").At(5420, top, 2100, 315);
  d(Label4).Caption("Time Worked:").Clear().Align(ui::vbRightJustify).At(120, top + 405, 1300, 255);
  d(Text4).Align(ui::vbRightJustify).Tip("Hours worked.").At(1480, top + 360, 600, 315);
  d(Label5).Caption("Hours").Clear().At(2120, top + 405, 600, 255);
  d(Text5).Align(ui::vbRightJustify).Tip("Minutes worked.").At(2760, top + 360, 480, 315);
  d(Label6).Caption("Minutes").Clear().At(3280, top + 405, 800, 255);
  d(Label7).Caption("Downtime:").Clear().Align(ui::vbRightJustify).At(4260, top + 405, 1100, 255);
  d(Text2).Align(ui::vbRightJustify).Tip("Hours of downtime.").At(5420, top + 360, 600, 315);
  d(Label8).Caption("Hours").Clear().At(6060, top + 405, 600, 255);
  d(Text3).Align(ui::vbRightJustify).Tip("Minutes of downtime.").At(6700, top + 360, 480, 315);
  d(Label11).Caption("Minutes").Clear().At(7220, top + 405, 800, 255);
  d(Label12).Caption("Notes:").Clear().Bold().Fore(ui::RGB(0, 0, 255))
      .Tip("Click to read the notes in a larger window.").At(120, top + 780, 1300, 255);
  Label12.SetFontUnderline(true);
  // The notes start below the last of the figures on the right.
  d(Text1).Tip("The entry's notes.").At(120, top + 1230, 12280, 1830);
  Text1.SetMultiLine(true);
  Text1.SetScrollBars(ui::vbVertical);

  d(Label29).Caption("Completion Percentage:").Clear().Align(ui::vbRightJustify).At(kFiguresLeft, top + 45, 2100, 255);
  d(Label30).Caption(" 0% ").Fore(kWhite).Back(ui::RGB(0, 0, 192)).At(kFiguresLeft + 2160, top + 30, 900, 255);
  d(Label35).Caption("Time Estimate:").Clear().Align(ui::vbRightJustify).At(kFiguresLeft, top + 345, 2100, 255);
  d(Label36).Clear().Bold().At(kFiguresLeft + 2160, top + 345, 2200, 255);
  d(Label47).Caption("Time Worked:").Clear().Align(ui::vbRightJustify).At(kFiguresLeft, top + 645, 2100, 255);
  d(Label48).Clear().Bold().At(kFiguresLeft + 2160, top + 645, 2200, 255);
  d(Label51).Caption("Total Downtime:").Clear().Align(ui::vbRightJustify).At(kFiguresLeft, top + 945, 2100, 255);
  d(Label52).Clear().Bold().At(kFiguresLeft + 2160, top + 945, 2200, 255);

  d(Command4).Caption("&Save").Tip("Save the changes to this entry.").At(120, 8040, 1215, 435);
  d(Command21).Caption("&Delete").Tip("Delete this entry.").At(1395, 8040, 1215, 435);
  d(cmdModTS).Caption("Modify Timespan").Tip("Correct this timespan point.").Hidden().At(2670, 8040, 1800, 435);
  d(Command2).Caption("&Close").Tip("Close this window.").At(11040, 8040, 1215, 435);
  // Save starts disabled; a key in a field or a choice of account enables it, and a change of row
  // disables it again.
  Command4.SetEnabled(false);
}
// clang-format on

void frmActivityHistory::BindHandlers() {
  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  Resize = [this] { Form_Resize(); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
  Command4.Click = [this] { Command4_Click(); };
  Command21.Click = [this] { Command21_Click(); };
  cmdModTS.Click = [this] { cmdModTS_Click(); };
  Flx1.RowColChange = [this] { RowChanged(); };
  Flx1.KeyDown = [this](int& key, int) {
    // The key does what the Delete button does, and only while that button could be clicked, so a
    // creation record or a window without edit buttons is not deleted from the keyboard.
    if (key == ui::vbKeyDelete && Command21.Visible() && Command21.Enabled()) Command21_Click();
  };
  Label12.Click = [this] {
    core::Guard(p_, [&] {
      frmDataZoom& z = p_.Form<frmDataZoom>();
      // The text is only copied into the larger window; nothing is read back from it here.
      z.Text1.SetText(Text1.Text());
      z.Show(ui::vbModal, this);
    });
  };
  // The number boxes: digits and control keys; Enter moves on.
  ui::TextBox* order[] = {&Text4, &Text5, &Text2, &Text3, &Text1};
  // Stops at the fourth box so that order[i + 1] exists: worked hours, worked minutes, downtime
  // hours, downtime minutes, then the notes, which get no digit filter. The handler captures
  // `next` by value because it outlives the loop.
  for (int i = 0; i < 4; ++i) {
    ui::TextBox* box = order[i];
    ui::TextBox* next = order[i + 1];
    core::SelectOnFocus(*box);
    core::DigitKeys(*box);
    core::OnEnter(*box, [this, next] { core::Guard(p_, [&] { next->SetFocus(); }); });
  }
  // Any key in a field, or a choice of account, allows the save unless the
  // notes are locked.
  const auto allowSave = [this] {
    // The lock of the notes stands for the whole row's, since ShowLogRowDetails locks the boxes by
    // Editable. The date box cannot serve, as a creation record locks it even where the notes may
    // be changed.
    if (!Text1.Locked()) Command4.SetEnabled(true);
  };
  for (ui::TextBox* box : {&Text6, &Text1, &Text4, &Text5, &Text2, &Text3}) {
    box->KeyDown = [allowSave](int&, int) { allowSave(); };
  }
  Combo1.Click = allowSave;
  Combo1.KeyDown = [allowSave](int&, int) { allowSave(); };
}

void frmActivityHistory::Form_Load() {
  core::Program& p = p_;
  const core::Settings& s = p.Get<core::Settings>();
  core::Guard(p, [&] { Picture1.SetPicture(core::FadePicture(p)); });
  core::Guard(p, [&] { Picture2.SetPicture(core::FadePicture(p)); });
  core::Guard(p, [&] { Text1.SetFontSize(vb::Val(s.MemoFontSize)); });
  core::Guard(p, [&] {
    if (!s.AutoSizeForms) return;
    frmMain& m = p.Form<frmMain>();
    // Keeps the window's position and makes it 600 twips smaller each way than the main window.
    Move(Left(), Top(), m.Width() - 600, m.Height() - 600);
  });
  core::Guard(p, [&] {
    if (p.Driver().TwipsPerPixelX() == 12) Picture3.Move(Width() - Picture3.Width() - 40, 360);
  });
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture3); });
}

// Lays the window out again from its present size, from the bottom up: the buttons first, then the
// top of the details, and the grid gets the height that is left above them.
void frmActivityHistory::Form_Resize() {
  core::Program& p = p_;
  core::Guard(p, [&] {
    const int w = Width(), h = Height();
    // Below this size the controls stay where they are. At the least height, 6000, a narrow window
    // puts the details at 1955, which still leaves the grid 515 twips; much lower and its height
    // would turn negative.
    if (w < 3000 || h < 6000) return;
    // The 2300 twips beyond the window are those of the design: 12600 + 2300 = 14900.
    Picture1.Move(0, 0, w + 2300, Picture1.Height());
    Picture2.Move(0, Picture2.Top(), w + 2300, Picture2.Height());
    // The logo keeps to the header's right end.
    Picture3.SetLeft(ScaleWidth() - Picture3.Width() - 120);
    // The buttons' top, counted from the bottom edge: a height of 9360 gives 9360 - 980 - 435 =
    // 7945.
    const int buttons = h - 980 - Command4.Height();
    for (ui::CommandButton* b : {&Command4, &Command21, &cmdModTS})
      b->Move(b->Left(), buttons);
    Command2.Move(w - 780 - Command2.Width(), buttons);
    // A short window takes height from the grid for the details; a narrow
    // one puts the figures beside the notes, which then keep room for them.
    const bool narrow = w < kDesignWidth;
    // The least height of the notes. A narrow window needs 1200, as the four figures beside them
    // take 300 each.
    const int notes = narrow ? 1200 : 900;
    // Leaves room below for the 1230 twips of fields, the notes and a gap of 200. A wide window
    // 7000 high has its buttons at 5585, so the details start at 5585 - 200 - 900 - 1230 = 3255; a
    // tall one stops at kDetailsTop.
    const int top = std::min(kDetailsTop, buttons - 200 - notes - 1230);
    // The shift is taken from where Label2 stands now, not from the design, so that repeated
    // resizes do not add up. Going from 4740 to 3255 moves each control by -1485.
    const int down = top - (Label2.Top() - 45);
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &Label2, &Text6, &Label3, &Combo1, &Label4, &Text4, &Label5, &Text5, &Label6, &Label7,
             &Text2, &Label8, &Text3, &Label11, &Label12})
      c->SetTop(c->Top() + down);
    Flx1.Move(Flx1.Left(), Flx1.Top(), w - 320, top - 120 - Flx1.Top());
    // 4360 is the width of the figures, 2160 for the captions and 2200 for the values, set flush
    // with the grid's right edge. A window 10000 wide puts them at 120 + 9680 - 4360 = 5440.
    const int figures = narrow ? 120 + (w - 320) - 4360 : kFiguresLeft;
    const int first = narrow ? top + 1230 : top + 45;
    const std::pair<ui::Label*, ui::Label*> rows[] = {
        {&Label29, &Label30}, {&Label35, &Label36}, {&Label47, &Label48}, {&Label51, &Label52}};
    for (int i = 0; i < 4; ++i) {
      rows[i].first->Move(figures, first + 300 * i);
      // The percentage is set 15 twips higher than the other values, as in the design.
      rows[i].second->Move(figures + 2160, first + 300 * i - (i == 0 ? 15 : 0));
    }
    // In a narrow window the notes start at 120 and are figures - 240 wide, which leaves a gap of
    // 120 before the figures.
    Text1.Move(Text1.Left(), top + 1230, narrow ? figures - 240 : w - 320,
               std::max(300, buttons - 200 - (top + 1230)));
  });
}

// Finds the loaded row through the index in the grid's row data, and gives null for the header row
// or an index out of range. The pointer leads into rows_, which LoadForm clears, so a caller
// copies the columns before it reloads.
const frmActivityHistory::LoadedRow* frmActivityHistory::Loaded(long row) const {
  if (row < 1 || row >= Flx1.Rows()) return nullptr;
  const long index = Flx1.RowData(row);
  if (index < 0 || static_cast<size_t>(index) >= rows_.size()) return nullptr;
  return &rows_[static_cast<size_t>(index)];
}

// Reads the order's log afresh and fills grid, details and figures. It leaves the grid hidden:
// Reload and ShowActivityHistory make it visible again, and a new caller must do so too.
void frmActivityHistory::LoadForm(const std::string& strWN, int bytTypes) {
  core::Program& p = p_;
  core::Retry(p, kLoadFail, [&] {
    wo_ = strWN;
    closed_ = bytTypes;
    lblWONum.SetCaption(strWN);
    Flx1.SetVisible(false);
    // The grid and rows_ are emptied inside the retried body, so that another try starts from
    // nothing and adds no row twice.
    Flx1.SetRows(1);
    Flx1.SetCols(9);
    rows_.clear();
    static constexpr std::array<const char*, 9> kHeaders{
        "Log Date", "Account", "Time Worked (Min)", "Downtime (Min)", "TS Mark",
        "TS Date",  "Notes",   "Account ID",        "Item"};
    // Widths of the first six columns, 9500 in all. The Notes column takes the rest, 12280 - 9500
    // - 300 = 2480 at the designed width, and Form_Activate sets the Item column.
    static constexpr std::array<long, 6> kWidths{2000, 1800, 1600, 1600, 800, 1700};
    long used = 0;
    for (long c = 0; c < 9; ++c) {
      Flx1.SetTextMatrix(0, c, kHeaders[static_cast<size_t>(c)]);
      Flx1.SetColAlignment(c, ui::flexAlignLeftCenter);
      Flx1.SetFixedAlignment(c, ui::flexAlignLeftCenter);
      if (c < 6) {
        Flx1.SetColWidth(c, kWidths[static_cast<size_t>(c)]);
        used += kWidths[static_cast<size_t>(c)];
      }
    }
    Flx1.SetColWidth(kColNotes, std::max(0L, static_cast<long>(Flx1.Width()) - used - 300));
    Flx1.SetColWidth(kColAccountID, 0);
    Label10.SetCaption("0");

    // A row with its log date parsed once, so that neither the sort nor the display parses it
    // again.
    struct Read {
      LoadedRow row;
      std::optional<vb::Date> when;
    };
    std::vector<Read> read;
    {
      jet::Database db = p.OpenData(DataFile(closed_));
      jet::Recordset rs = db.OpenRecordset(
          std::string("Select * from ") + LogTable(closed_) + " where WONum = ?", {strWN});
      for (; !rs.Eof(); rs.MoveNext()) {
        Read r;
        for (const char* column : kRowColumns)
          r.row.columns.push_back(ActivityHistoryText(rs.Value(column)));
        r.when = core::ColumnDate(r.row.columns[kLogDate]);
        read.push_back(std::move(r));
      }
    }
    // Newest first; rows whose date cannot be read last.
    std::stable_sort(read.begin(), read.end(), [](const Read& a, const Read& b) {
      // When a date is missing, a comes first only if it is the one that has a date. Two undated
      // rows count as equal, which keeps the ordering consistent, and the stable sort leaves them
      // as they were read.
      if (!a.when || !b.when) return a.when.has_value() && !b.when.has_value();
      return *a.when > *b.when;
    });
    if (!read.empty()) Label10.SetCaption(std::to_string(read.size()));

    std::vector<std::string> accounts;
    for (const Read& r : read) accounts.push_back(vb::Trim(r.row.columns[kAccount]));
    std::map<std::string, std::string> names;
    // One query fetches the names of all accounts in the log. It is skipped for an empty log,
    // which has no values for the IN list.
    if (!accounts.empty()) {
      jet::Where w;
      w.And("EmpNo in", accounts);
      jet::Database users = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
      jet::Recordset rs =
          users.OpenRecordset("Select EmpNo, EmpName from EMPS" + w.Sql(), w.Params());
      // Names are keyed by the trimmed, case-folded account, and the lookup below folds the same
      // way. If an account comes twice, emplace keeps the first name.
      for (; !rs.Eof(); rs.MoveNext())
        names.emplace(vb::FoldCase(vb::Trim(ActivityHistoryText(rs.Value(0)))),
                      vb::Trim(ActivityHistoryText(rs.Value(1))));
    }

    Flx1.SetRows(static_cast<long>(read.size()) + 1);
    for (size_t i = 0; i < read.size(); ++i) {
      const std::vector<std::string>& c = read[i].row.columns;
      const long r = static_cast<long>(i) + 1;
      const auto cell = [&](long col, const std::string& text) { Flx1.SetTextMatrix(r, col, text); };
      // Colours through the grid's current cell and so moves it; the step after the load puts the
      // selection back on the first entry.
      const auto colour = [&](long col, ui::Color color) {
        Flx1.SetRow(r);
        Flx1.SetCol(col);
        Flx1.SetCellBackColor(color);
      };
      const std::string account = vb::Trim(c[kAccount]);
      // The stamps are kept month first; a day-first workstation shows
      // their day in the host's format, as it shows the timespans.
      const std::optional<vb::Date> when = read[i].when;
      cell(kColDate, !p.MonthFirst && when
                         ? vb::Format(vb::Variant(*when), p.Flags.DateFmt + " hh:mm:ss am/pm")
                         : vb::Trim(c[kLogDate]));
      // SYSTEM is a reserved account and is shown as it is, without a look at the names read from
      // the users database.
      if (vb::UCase(account) == "SYSTEM") {
        cell(kColAccount, "SYSTEM");
      } else {
        auto it = names.find(vb::FoldCase(account));
        if (it != names.end() && !it->second.empty()) {
          cell(kColAccount, it->second);
        } else {
          // An account with no name on file shows its own ID with two asterisks, on yellow.
          cell(kColAccount, account + "**");
          colour(kColAccount, kYellow);
        }
      }
      cell(kColWorked, vb::Trim(c[kWorked]));
      cell(kColDown, vb::Trim(c[kDown]));
      const std::string mark = vb::Trim(c[6]);
      cell(kColMark, mark);
      if (mark == "START") colour(kColMark, kYellow);
      if (StartsWith(mark, "_START") || StartsWith(mark, "_END")) colour(kColMark, kPairGrey);
      const std::string span = vb::Trim(c[7]);
      if (!span.empty()) {
        std::string shown = span;
        // Only a day-first workstation rewrites the moment, and only if it can be read; otherwise
        // the stored text is shown.
        if (!p.MonthFirst) {
          if (std::optional<vb::Date> at = activity::ReadStoredMoment(span))
            shown = activity::ShownMoment(p, *at);
        }
        cell(kColTSDate, shown);
      }
      cell(kColNotes, vb::Trim(c[kNotes]));
      cell(kColAccountID, account);
      const std::string item = vb::Trim(c[8]);
      if (!item.empty()) cell(kColItem, item + " (" + c[9] + ")");
      // Set before the push_back, so that the index is the place this row is about to take in
      // rows_. Loaded depends on it.
      Flx1.SetRowData(r, static_cast<long>(rows_.size()));
      rows_.push_back(read[i].row);
    }

    Combo1.Clear();
    jet::Database users = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
    jet::Recordset rs =
        p.Paths.SiteFolder.empty()
            ? users.OpenRecordset("SELECT empNo from EMPS")
            : users.OpenRecordset(
                  "SELECT emps.empNO from EMPS, usites where emps.empno = usites.empno and "
                  "usites.siteid = ? and usites.role<>-1",
                  {p.CurSiteID});
    for (; !rs.Eof(); rs.MoveNext()) Combo1.AddItem(vb::Trim(ActivityHistoryText(rs.Value(0))));
  });
  core::Guard(p, [&] {
    if (Flx1.Rows() < 2) return;
    Flx1.SetRow(1);
    Flx1.SetCol(0);
    Flx1.SetColSel(kColItem);
  });
  // Outside the retried body, so the details and figures are brought up to date even when the load
  // has failed.
  ShowLogRowDetails();
  UpdateIndicators();
}

// Decides row by row: the mode must be "1", and then an administrator or override user may change
// any row, others only those under their own account. It does not look at whether the edit buttons
// are shown.
bool frmActivityHistory::Editable(long row) const {
  if (lblMode.Caption() != "1") return false;
  if (core::IsAdministrator(p_) || core::IsOverrideUser(p_)) return true;
  return Flx1.TextMatrix(row, kColAccountID) == p_.UserInfo.AcctID;
}

void frmActivityHistory::ShowLogRowDetails() {
  core::Program& p = p_;
  ui::TextBox* boxes[] = {&Text6, &Text4, &Text5, &Text2, &Text3, &Text1};
  // Only the header is left, so the fields are blanked and disabled; the enabling further down
  // undoes this once there are rows again.
  if (Flx1.Rows() < 2) {
    core::Guard(p, [&] {
      Combo1.SetText("");
      Combo1.SetEnabled(false);
      for (ui::TextBox* box : boxes) {
        box->SetText("");
        box->SetEnabled(false);
      }
      Command4.SetEnabled(false);
      Command21.SetEnabled(false);
    });
    return;
  }
  core::Guard(p, [&] {
    // With the header row current, the first entry is shown instead.
    const long r = std::max(1L, Flx1.Row());
    const auto split = [&](long col, ui::TextBox& hours, ui::TextBox& minutes) {
      // Splits the stored minutes into the two boxes, so 150 fills them with 2 and 30.
      // Command4_Click splits the stored value the same way to tell whether the user changed it.
      const core::HoursMinutes t = core::SplitStoredMinutes(Flx1.TextMatrix(r, col));
      hours.SetText(std::to_string(t.hours));
      minutes.SetText(std::to_string(t.minutes));
    };
    for (ui::TextBox* box : boxes) box->SetEnabled(true);
    Text6.SetText(Flx1.TextMatrix(r, kColDate));
    Combo1.SetText(Flx1.TextMatrix(r, kColAccountID));
    split(kColWorked, Text4, Text5);
    split(kColDown, Text2, Text3);
    Text1.SetText(Flx1.TextMatrix(r, kColNotes));

    const bool editable = Editable(r);
    Combo1.SetEnabled(editable);
    // Locked rather than disabled, so a row that may not be changed still shows in live boxes.
    for (ui::TextBox* box : boxes) box->SetLocked(!editable);

    // A visible Save button means the window was opened for editing. The creation record then
    // keeps its date and account and cannot be deleted, while its times and notes follow the lock
    // set above.
    if (Command4.Visible()) {
      const bool creation = Flx1.TextMatrix(r, kColNotes) == "CREATION RECORD";
      Text6.SetLocked(creation || !editable);
      Text6.SetBackColor(creation ? kGrey : kWhite);
      if (creation) Combo1.SetEnabled(false);
      Combo1.SetBackColor(creation ? kGrey : kWhite);
      Command21.SetEnabled(!creation);
    }
    Flx1.SetCol(0);
    Flx1.SetColSel(kColItem);
  });
}

// The button needs both the edit buttons and a timespan mark on the current row.
void frmActivityHistory::ShowModTSButton() {
  core::Guard(p_, [&] {
    const long r = Flx1.Row();
    const bool marked = r >= 1 && r < Flx1.Rows() && !vb::Trim(Flx1.TextMatrix(r, kColMark)).empty();
    cmdModTS.SetVisible(Command4.Visible() && marked);
  });
}

void frmActivityHistory::RowChanged() {
  ShowLogRowDetails();
  // Comes after the details are filled, so that a handler run by the filling cannot leave Save
  // enabled for a row nobody has changed.
  core::Guard(p_, [&] { Command4.SetEnabled(false); });
  ShowModTSButton();
}

void frmActivityHistory::Form_Activate() {
  core::Program& p = p_;
  if (!Command4.Visible()) {
    core::Guard(p, [&] {
      Combo1.SetEnabled(false);
      for (ui::TextBox* box : {&Text6, &Text4, &Text5, &Text2, &Text3, &Text1})
        box->SetLocked(true);
    });
  }
  core::Guard(p, [&] {
    // A dash in the order number already tells a multi-item order, which spares the lookup; the
    // Item column and the banner's notice then show.
    const bool multi =
        wo_.find('-') != std::string::npos || core::IsMultiItemWO(p, wo_);
    Flx1.SetColWidth(kColItem, multi ? 2000 : 0);
    Label25.SetVisible(multi);
  });
  ShowLogRowDetails();
  // Locks once more, because ShowLogRowDetails has just set the locks by Editable, which could
  // open the fields to an administrator in a window without edit buttons.
  if (!Command4.Visible()) {
    core::Guard(p, [&] {
      Combo1.SetEnabled(false);
      for (ui::TextBox* box : {&Text6, &Text4, &Text5, &Text2, &Text3, &Text1})
        box->SetLocked(true);
    });
  }
  ShowModTSButton();
}

// Shows the totals stored with the order, not a sum over the grid, so after a change they are
// right only once Rebuild has run.
void frmActivityHistory::UpdateIndicators() {
  core::Program& p = p_;
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(DataFile(closed_));
    jet::Recordset rs = db.OpenRecordset(
        std::string("Select estTime, CmpMin, Downtime from ") + OrderTable(closed_) +
            " where WONum = ?",
        {wo_});
    // With no order row the figures stay as they were.
    if (rs.Eof()) return;
    const double estimate = vb::Val(ActivityHistoryText(rs.Value(0)));
    const double worked = vb::Val(ActivityHistoryText(rs.Value(1)));
    const double down = vb::Val(ActivityHistoryText(rs.Value(2)));
    // An order without an estimate counts as 0 percent, which avoids the division by zero. An
    // estimate of 120 with 150 worked gives 125 percent, shown on red; below 100 the ground is
    // blue.
    const double percent = estimate > 0 ? 100 * worked / estimate : 0;
    Label30.SetCaption(" " + vb::Format(vb::Variant(percent), "0") + "% ");
    Label30.SetBackColor(percent >= 100 ? ui::RGB(200, 0, 0) : ui::RGB(0, 0, 192));
    Label36.SetCaption(HoursText(estimate));
    Label48.SetCaption(HoursText(worked));
    Label52.SetCaption(HoursText(down));
  });
}

// Loads again and returns to the same row number, which may now hold another entry: after a
// deletion, the one that followed. If that number is past the end, the selection stays on the
// first entry, where LoadForm put it.
void frmActivityHistory::Reload(long row) {
  LoadForm(wo_, closed_);
  core::Guard(p_, [&] {
    if (row >= 1 && row < Flx1.Rows()) {
      Flx1.SetRow(row);
      Flx1.SetCol(0);
      Flx1.SetColSel(kColItem);
    }
  });
  // LoadForm filled the details for the first entry; this fills them for the row chosen since.
  ShowLogRowDetails();
  UpdateIndicators();
  core::Guard(p_, [&] { Flx1.SetVisible(true); });
}

// Checks the fields in turn, stopping at the first bad one with the focus on it, and only then
// writes. Nothing in the database is touched until all checks have passed.
void frmActivityHistory::Command4_Click() {
  core::Program& p = p_;
  const auto refuse = [&](const char* text, ui::TextBox& box, int icon) {
    core::Guard(p, [&] { p.Driver().MsgBox(text, ui::vbOKOnly | icon, "Invalid Value"); });
    core::Guard(p, [&] { box.SetFocus(); });
  };
  for (auto [hours, minutes] : {std::pair{&Text4, &Text5}, std::pair{&Text2, &Text3}}) {
    // A pair that is blank or holds no number becomes 0 and 0, so the boxes show what will be
    // saved.
    if (vb::Val(hours->Text()) == 0 && vb::Val(minutes->Text()) == 0) {
      hours->SetText("0");
      minutes->SetText("0");
    }
  }
  for (auto [hours, minutes] : {std::pair{&Text4, &Text5}, std::pair{&Text2, &Text3}}) {
    if (vb::Val(minutes->Text()) < 0)
      return refuse("Invalid value-- must be >= 0", *minutes, ui::vbCritical);
    if (vb::Val(hours->Text()) < 0)
      return refuse("Invalid value-- must be >= 0", *hours, ui::vbCritical);
  }
  // Only the minutes have an upper limit; longer times go into the hours.
  if (vb::Val(Text5.Text()) > 59)
    return refuse("Worked MINUTES cannot exceed 59. Please adjust value.", Text5, ui::vbCritical);
  if (vb::Val(Text3.Text()) > 59)
    return refuse("Downtime MINUTES cannot exceed 59. Please adjust value.", Text3,
                  ui::vbCritical);
  const std::optional<vb::Date> logDate = vb::ParseDate(vb::Trim(Text6.Text()));
  if (!logDate)
    return refuse("Invalid log date. Please adjust value.", Text6, ui::vbCritical);
  // Puts the date back as it was understood, in the workstation's own format.
  Text6.SetText(vb::Trim(vb::Format(vb::Variant(*logDate), p.Flags.DateFmt + " hh:mm:ss am/pm")));
  if (vb::Trim(Combo1.Text()).empty()) {
    core::Guard(p, [&] { Combo1.SetFocus(); });
    return;
  }
  const long row = Flx1.Row();
  const LoadedRow* loaded = Loaded(row);
  if (!loaded) return;
  // A copy, because Reload clears the rows that `loaded` points into. It is also what FindRow
  // compares, so it must be the row as read, not as edited.
  const std::vector<std::string> old = loaded->columns;
  // A time whose boxes still read as its stored value was shown keeps that
  // value (119.6 shows as 2 hours 0 minutes); a changed one is written in
  // whole minutes.
  const auto minutes = [](ui::TextBox& hours, ui::TextBox& mins, const std::string& stored) {
    const core::HoursMinutes shown = core::SplitStoredMinutes(stored);
    const double h = vb::Val(hours.Text()), m = vb::Val(mins.Text());
    if (h == static_cast<double>(shown.hours) && m == static_cast<double>(shown.minutes))
      return vb::Trim(stored);
    // For instance, 2 hours 45 minutes are stored as 165.
    return std::to_string(std::lround(h * 60 + m));
  };
  const std::string worked = minutes(Text4, Text5, old[kWorked]);
  const std::string down = minutes(Text2, Text3, old[kDown]);
  // Apostrophes are stored as backquotes.
  const std::string notes = vb::Replace(vb::Trim(Text1.Text()), "'", "`");
  core::Guard(p, [&] { Flx1.SetVisible(false); });
  core::Guard(p, [&] { Command4.SetEnabled(false); });
  bool gone = false;
  // The row and the order's totals change in one transaction. A row that is gone ends the body
  // normally, without a commit, so `gone` has to tell that case from a save; it is reset at the
  // start because the body may run again.
  const bool saved = core::Retry(p, kSaveFail, [&] {
    gone = false;
    jet::Database db = p.OpenData(DataFile(closed_));
    db.BeginTrans();
    jet::Recordset rs = db.OpenRecordset(
        std::string("Select * from ") + LogTable(closed_) + " where WONum = ?", {old[0]});
    if (!FindRow(rs, old)) {
      gone = true;
      return;
    }
    rs.Edit();
    rs.SetValue("AuditTrail", notes);
    rs.SetValue("CmpMin", worked);
    rs.SetValue("Downtime", down);
    // Stored month first with a four-digit year whatever the workstation's format, as the log
    // keeps its stamps. Queries that take the year from characters 7 to 10 rely on this.
    rs.SetValue("LogDate", vb::Format(vb::Variant(*logDate), "mm/dd/yyyy hh:mm:ss am/pm"));
    rs.SetValue("AccountID", vb::Trim(Combo1.Text()));
    rs.Update();
    rs.Close();
    // Runs after the row's update and before the commit, on the same connection, so that the
    // totals include the new times and both take effect together.
    Rebuild(p, db, wo_, closed_);
    db.CommitTrans();
  });
  // Runs whatever the outcome, since the grid was hidden above and Reload is what shows it again.
  Reload(row);
  if (!saved) return;
  if (gone) return SayRowGone(p);
  core::WriteHostLog(p, "Activity history for WO#" + wo_ + " was updated.");
}

// Deletes by the kind of row: a plain entry alone, both ends of a closed timespan, or the start of
// a running one together with its state on the orders. The question names the wider effect before
// anything is done.
void frmActivityHistory::Command21_Click() {
  core::Program& p = p_;
  const long row = Flx1.Row();
  const LoadedRow* loaded = Loaded(row);
  if (!loaded) return;
  const std::vector<std::string> old = loaded->columns;
  const std::string mark = vb::UCase(vb::Trim(Flx1.TextMatrix(row, kColMark)));
  enum class Kind { kPlain, kPair, kActive } kind = Kind::kPlain;
  std::string question = "Are you sure you want to delete this activity record?";
  if (StartsWith(mark, "_START") || StartsWith(mark, "_END")) {
    kind = Kind::kPair;
    question +=
        " This record is associated with a CLOSED timespan, so deleting this item will delete "
        "both timespan-related records.";
  } else if (mark == "START") {
    kind = Kind::kActive;
    question +=
        " This record is associated with an ACTIVE timespan, so deleting this item will remove "
        "the timespan.";
  }
  // Starts as No, so a message box that fails deletes nothing.
  int answer = ui::vbNo;
  core::Guard(p, [&] {
    answer = p.Driver().MsgBox(question, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
                               "Delete Record?");
  });
  if (answer != ui::vbYes) return;

  // Either end gives the number of both: from "_END3" come the marks "_START3" and "_END3".
  const std::string n = kind == Kind::kPair ? std::to_string(PairNumber(mark)) : "";
  const char* table = LogTable(closed_);
  bool gone = false;
  const bool deleted = core::Retry(p, kDeleteFail, [&] {
    gone = false;
    jet::Database db = p.OpenData(DataFile(closed_));
    db.BeginTrans();
    if (kind == Kind::kPlain) {
      jet::Recordset rs = db.OpenRecordset(
          std::string("Select * from ") + table + " where WONum = ?", {old[0]});
      if (!FindRow(rs, old)) {
        gone = true;
        return;
      }
      rs.Delete();
    } else if (kind == Kind::kPair) {
      // The mark and the order number identify the two ends, so no comparison by columns is
      // needed, and an end that is already gone does not stop the deletion of the other.
      const std::string sql =
          std::string("Delete from ") + table + " where WONum = ? and TimeMark = ?";
      db.Execute(sql, {wo_, "_START" + n});
      db.Execute(sql, {wo_, "_END" + n});
    } else {
      if (closed_ == 0) {
        jet::Recordset rs =
            db.OpenRecordset("Select RoutItem, RoutType from OpenWO where WONum = ?", {wo_});
        if (!rs.Eof()) {
          // Ends the timespan on every open order of this type and item, so the linked orders are
          // released with the one that started it. A closed order has no such state and loses only
          // its log row.
          db.Execute("Update OpenWO set TSActive = 'N' where RoutType = ? and RoutItem = ?",
                     {ActivityHistoryText(rs.Value(1)), ActivityHistoryText(rs.Value(0))});
        }
      }
      db.Execute(std::string("Delete from ") + table + " where WONum = ? and TimeMark = 'START'",
                 {wo_});
    }
    Rebuild(p, db, wo_, closed_);
    db.CommitTrans();
  });
  Reload(row);
  if (!deleted) return;
  if (gone) return SayRowGone(p);
  core::WriteHostLog(p, "Activity record(s) for WO#" + wo_ + " was deleted.");
}

// Opens the timespan editor on the end the user chose, with the other end filled in but locked, so
// that one point is corrected at a time.
void frmActivityHistory::cmdModTS_Click() {
  core::Program& p = p_;
  const long row = Flx1.Row();
  if (row < 1 || row >= Flx1.Rows()) return;
  const std::string mark = vb::UCase(vb::Trim(Flx1.TextMatrix(row, kColMark)));
  const std::string date = vb::UCase(vb::Trim(Flx1.TextMatrix(row, kColTSDate)));
  // The "TS Date" of the row whose mark is `partner`.
  const auto partnerDate = [&](const std::string& partner) {
    // Searches the grid, not the database, and gives an empty text when the other end is not in
    // the log.
    for (long r = 1; r < Flx1.Rows(); ++r) {
      if (vb::UCase(vb::Trim(Flx1.TextMatrix(r, kColMark))) == partner)
        return vb::UCase(vb::Trim(Flx1.TextMatrix(r, kColTSDate)));
    }
    return std::string();
  };
  core::Guard(p, [&] {
    frmModTS& f = p.Form<frmModTS>();
    f.closed = closed_;
    f.lblWO.SetCaption(wo_);
    const auto lock = [](ui::TextBox& box) {
      box.SetEnabled(false);
      box.SetBackColor(kGrey);
    };
    if (mark == "START") {
      f.Label3.SetCaption(mark);
      f.txtStart.SetText(date);
      f.txtEnd.SetText("");
      lock(f.txtEnd);
      // The type tells the editor which point it has: 1 the start of a running timespan, 2 the end
      // of a closed one, 3 the start of a closed one. Types 2 and 3 also pass the pair's number.
      f.lblType.SetCaption("1");
    } else if (StartsWith(mark, "_END")) {
      const std::string n = std::to_string(PairNumber(mark));
      f.Label3.SetCaption(mark);
      f.txtStart.SetText(partnerDate("_START" + n));
      lock(f.txtStart);
      f.txtEnd.SetText(date);
      f.lblType.SetCaption("2");
      f.lblTSNumber.SetCaption(n);
    } else if (StartsWith(mark, "_START")) {
      const std::string n = std::to_string(PairNumber(mark));
      f.Label3.SetCaption(mark);
      f.txtStart.SetText(date);
      f.txtEnd.SetText(partnerDate("_END" + n));
      lock(f.txtEnd);
      f.lblType.SetCaption("3");
      f.lblTSNumber.SetCaption(n);
    }
    f.Show(ui::vbModal, this);
  });
  // The rows as the editor left them, so that a later change finds its row.
  Reload(row);
}

namespace activity {

// Opens the window for one order, or only says that there is nothing to show when its log is
// empty. `editButtons` decides whether Save and Delete appear, and `lblMode` whether Editable may
// allow changes.
void ShowActivityHistory(core::Program& p, const std::string& woNum, int closed, bool editButtons,
                         const std::string& lblMode) {
  const bool none = core::GuardIf(p, [&] {
    jet::Database db = p.OpenData(DataFile(closed));
    return !HasLogEntries(p, db, woNum, closed);
  });
  if (none) {
    core::Guard(p, [&] {
      p.Driver().MsgBox("No activity logs exist.", ui::vbOKOnly | ui::vbInformation,
                        "No Records");
    });
    return;
  }
  core::Guard(p, [&] {
    frmActivityHistory& f = p.Form<frmActivityHistory>();
    // Set before the load, because ShowLogRowDetails looks at whether Save is visible.
    f.Command4.SetVisible(editButtons);
    f.Command21.SetVisible(editButtons);
    f.LoadForm(woNum, closed);
    f.Flx1.SetVisible(true);
    // Set after the load, whose pass over the details still went by the earlier mode;
    // Form_Activate fills them again under this one.
    f.lblMode.SetCaption(lblMode);
    f.Show(ui::vbModal);
  });
}

}  // namespace activity
