// The calendar's printout, Excel export and schedule report.
//
// Page text is escaped as every printout escapes it; the report reads each
// item's equipment field once, and only from a column Equip really has.
#include "calendar/cal_output.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "calendar/calendar.h"
#include "calendar/frmCalSched.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmPrint.h"
#include "core/frmRepDisplay.h"
#include "core/lookups.h"
#include "core/print_page.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/workbook_work.h"
#include "host/excel.h"
#include "host/text.h"
#include "jet/database.h"
#include "ui/driver.h"
#include "ui/whole_file.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

using core::Step;

// Used for whatever PrintCalendar's try block throws, from building the tables to committing the
// page. The error itself goes to RecordError first, so the record tells the causes apart where
// this one text does not.
constexpr core::Failure kPrintFailure{"PV380", "Conversion Error", "Cannot modify template file.",
                                      core::kReportWarning};
constexpr core::Failure kReportFailure{"PV377", "Retrieval Failure",
                                       "Could not retrieve data from database."};

// A number as the language joins it to a text: "10", "7.5".
std::string NumberText(double v) {
  return vb::CStr(vb::Variant(v));
}

// A cell without a loaded label gives an empty text, so the callers can walk whole weeks of seven
// cells without checking each one.
std::string Caption(ui::ControlArray<ui::Label>& labels, long k) {
  const int i = static_cast<int>(k);
  return labels.Exists(i) ? labels[i].Caption() : std::string();
}

// The bars of each day cell in bar order.
std::map<long, std::vector<long>> BarsByCell(frmCalSched& w) {
  // Bars are numbered from 1 and visited in rising order, which is what keeps each cell's list in
  // bar order. A cell without bars has no entry at all, so the callers look cells up with find and
  // treat a miss as an empty day.
  std::map<long, std::vector<long>> byCell;
  for (long n = 1; n <= w.BarCount(); ++n) {
    byCell[w.CaptionCell(n)].push_back(n);
    if (n % 1024 == 0) jet::TickLongWork();
  }
  return byCell;
}

}  // namespace

namespace calendar {

std::string CalendarPrintHtml(frmCalSched& w) {
  core::Program& p = w.Prog();
  const core::Settings& s = p.Get<core::Settings>();
  const std::string sepKey = vb::Trim(s.VSSeparator);
  // Goes behind each order of a day in the detail view: "1" gives a line break, "2" a rule, and
  // other values nothing. The summary view does not use it.
  const std::string sep = sepKey == "1" ? "<br>" : sepKey == "2" ? "<hr>" : "";
  // Val takes the leading number of the setting and NumberText writes it back, so stray text
  // behind the number never reaches the style attribute. A setting without a number gives "0".
  const std::string h = NumberText(vb::Val(s.VSHeadFont));
  const std::string d = NumberText(vb::Val(s.VSDataFont));
  const bool summary = w.Option1.Value();
  const auto byCell = BarsByCell(w);
  std::string html;
  const long weeks = p.Get<Geometry>().CalWeeks;
  for (long week = 1; week <= weeks; ++week) {
    // Cells are numbered through the whole grid from 1, seven to a week: week 1 starts at cell 1
    // and week 3 at 7 * 2 + 1 = 15, ending at 21.
    const long first = 7 * (week - 1) + 1;
    html += "<P><TABLE BORDER='1' CELLPADDING='2' CELLSPACING='0' WIDTH='98%'>    <TR>";
    for (long c = 0; c < 7; ++c) {
      // The two outer columns take 15% and the five inner ones 14%, which makes 2 * 15 + 5 * 14 =
      // 100.
      html += (c == 0 || c == 6) ? "        <TD WIDTH='15%' BGCOLOR='#333333'>"
                                 : "        <TD WIDTH='14%' BGCOLOR='#333333'>";
      html += "            <P ALIGN='CENTER'><B><SPAN STYLE='Font-Size : " + h +
              "pt'><FONT COLOR='white'><FONT FACE='Arial, Helvetica'>";
      // Escaping has to come before the replacement. The other way round, the inserted break tags
      // would be escaped too and appear on the page as text.
      html += vb::Replace(core::HtmlEscape(Caption(w.lblDate, first + c)), " - ", "<br>");
      html += "</SPAN></B>        </TD>";
    }
    html += "    </TR>    <TR>";
    for (long c = 0; c < 7; ++c) {
      const long k = first + c;
      html += "        <TD WIDTH='14%' VALIGN='TOP'><SPAN STYLE='Font-Size : " + d +
              "pt'><FONT FACE='Arial, Helvetica'>";
      if (summary) {
        html += vb::Replace(core::HtmlEscape(Caption(w.lblDetail, k)), "\r\n", "<br>");
      } else if (const auto it = byCell.find(k); it != byCell.end()) {
        // The numbering starts again at 1 for each day.
        long number = 0;
        for (long bar : it->second) {
          // A forecast order is marked twice, in blue and with a star behind its text, so it can
          // still be told apart on a black and white print.
          const bool forecast = w.IsForecastBar(bar);
          html += forecast ? "<FONT COLOR='blue'><b>" : "<FONT COLOR='black'><b>";
          html += std::to_string(++number) + ".</b> " + core::HtmlEscape(w.BarText(bar)) +
                  (forecast ? "*<br>" : "<br>") + sep;
        }
      }
      html += "<BR></SPAN></TD>";
    }
    html += "    </TR></TABLE>";
  }
  return html;
}

void PrintCalendar(frmCalSched& w) {
  core::Program& p = w.Prog();
  try {
    const std::string body = CalendarPrintHtml(w);
    const core::HostPrintLines host{};
    core::TokenFill fill;
    // Answers the template's fields by name. The calendar fixes a few itself and hands the others
    // to SharedField. The lambda holds p and host by reference, so both must outlive the fill loop
    // below.
    fill.field = [&p, &host](std::string_view name) -> std::optional<std::string> {
      if (name == "40") return std::string();
      if (name == "42") return std::string("NO IMAGE");
      // A name that does not start with a number converts to 0, falls outside the range below and
      // so goes on to SharedField. Of the numbered names, 43 to 55 come out empty, while 41 and 56
      // are passed on.
      const int number = std::atoi(std::string(name).c_str());
      if (number >= 43 && number <= 55) return std::string();
      // The grid output window is never loaded for the calendar.
      if (name == "68") return std::string("1");
      return core::SharedField(p, host, name);
    };
    fill.user = core::HtmlEscape(vb::UCase(p.UserInfo.FullName));
    fill.body = body;
    std::ifstream in(core::FindTemplate(p, core::kReportTemplate), std::ios::binary);
    if (!in) throw vb::Error(75, "Path/File access error");
    ui::WholeFileStream out(
        ui::WholeFile::Replacing(core::PageFilePath(p), ui::Durability::Transient));
    if (!out) throw out.Error();
    std::string line;
    while (std::getline(in, line)) {
      // The template is opened in binary mode, so a line ending in CR LF still carries its CR
      // after getline. It is dropped here because the loop writes its own CR LF behind each line.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Cleared for each line, so that an image prepared for one line is not carried into the
      // next. OwnHeaderImage is called just for the lines that name the image.
      fill.headerImage.reset();
      if (core::NamesHeaderImage(line)) fill.headerImage = core::OwnHeaderImage(p);
      out << core::FillTemplateLine(line, fill) << "\r\n";
    }
    // getline ends the loop on a read error just as it does at the end of the file. Testing bad()
    // before Commit keeps a page made from half a template from being committed.
    if (in.bad()) throw vb::Error(57, "Device I/O error");
    if (!out.Commit()) throw out.Error();
  } catch (...) {
    // After a failure the function returns here, so the print window does not open on a page that
    // was not completed.
    p.RecordError();
    core::ReportFailure(p, kPrintFailure);
    return;
  }
  // Printed under the window's caption, as its workbook is named.
  core::ShowPrintPage(p, "", w.Caption());
}

namespace {

// The numbered lines of one day's bars, packed into the texts of as few
// cells as hold them: a cell takes lines while they fit in the
// spreadsheet's longest text, and a line never goes over two cells, so a
// day's orders go on in the cells below. A line longer than a whole cell
// (a caption of odd stored values) takes a cell of its own, which the
// workbook cuts when it is saved, and says so. Texts go out as UTF-8, the
// way the workbook would convert them, so that what is counted here is
// what is saved.
struct DayCells {
  std::vector<std::string> texts;
  long mostLines = 0;  // in any one of the texts
};

// Suppose the limit were 100 characters and a day had lines of 60, 30 and 20. The first two make
// 90, the third would reach 110, so it starts a second text; the result is two texts and mostLines
// 2. The order numbers run on across the texts, so the second one begins with 3.
DayCells PackDay(frmCalSched& w, const std::vector<long>& bars, core::WorkbookWork& work) {
  DayCells day;
  std::string text;
  long chars = 0, lines = 0, number = 0;
  // Ends the current text and starts an empty one. The clear() is needed because a string that was
  // moved from has no defined content. number is left alone, which is what lets the numbering run
  // on.
  auto close = [&] {
    day.texts.push_back(std::move(text));
    day.mostLines = std::max(day.mostLines, lines);
    text.clear();
    chars = lines = 0;
  };
  for (long bar : bars) {
    const std::string line = std::to_string(++number) + ". " + host::ToUtf8(w.BarText(bar)) +
                             (w.IsForecastBar(bar) ? "*" : "") + "\r\n";
    // Measured on the finished line, with its number, star and line break, since all of these take
    // room in the cell.
    const long length = vb::Len(line);
    // The test on lines keeps an overlong first line from closing a text that is still empty,
    // which would put a blank cell above it.
    if (lines > 0 && chars + length > host::excel::kMaxTextLength) close();
    text += line;
    chars += length;
    ++lines;
    work.Step();
  }
  // Closes the last open text. A day without bars also gets one empty text, with mostLines left at
  // 0, so the caller finds at least one text for each day.
  if (lines > 0 || day.texts.empty()) close();
  return day;
}

}  // namespace

void ExportCalendar(frmCalSched& w) {
  core::Program& p = w.Prog();
  const core::Settings& s = p.Get<core::Settings>();
  const long weeks = p.Get<Geometry>().CalWeeks;
  const bool summary = w.Option1.Value();
  // Declared before work, which is constructed with it. Locals are destroyed in reverse order, so
  // app is still there while work is being destroyed.
  std::unique_ptr<host::excel::Application> app;
  // The windows answer while the bars' texts are gathered and the workbook
  // is written, and the progress window's Cancel ends the export with
  // nothing shown.
  core::WorkbookWork work(p, "Exporting to Excel", app);
  // The percentage gives way to the progress window.
  ui::OwnProgress percent(p.Driver(), [&](bool shown) { w.lblExport.SetVisible(shown); });
  try {
    w.Picture11.SetVisible(true);
    w.lblExport.SetCaption("0%");
    percent.Show(true);
    const auto byCell = BarsByCell(w);
    // Created inside the try block, so a spreadsheet program that cannot be started ends in the
    // general handler with app still null.
    app = p.Automation().CreateObjectAs<host::excel::Application>(host::kExcelProgId);
    // Named after the window it comes from.
    app->AddWorkbook().SetTitle(w.Caption());
    // One point larger than on the printout: a setting of 10 gives 11 here.
    const double headSize = vb::Val(s.VSHeadFont) + 1;
    const double dataSize = vb::Val(s.VSDataFont) + 1;
    long mostLines = 0;
    // Each week: its heading row, then as many detail rows as its fullest
    // day takes (one in the summary view).
    struct WeekRows {
      long head, details;
    };
    // Weeks differ in their number of rows, so each one's place is kept for the formatting pass.
    // That pass has to wait until the whole grid is written, because the row height depends on the
    // fullest cell of all weeks.
    std::vector<WeekRows> weekRows;
    long r = 1;
    for (long week = 1; week <= weeks; ++week) {
      // The seven days are gathered before any cell of the week is written, since the number of
      // detail rows is known only when the last day has been packed.
      std::vector<DayCells> days(7);
      long details = 1;
      for (long c = 1; c <= 7; ++c) {
        const long k = 7 * (week - 1) + c;
        if (summary) {
          days[c - 1].texts.push_back(Caption(w.lblDetail, k));
        } else {
          const auto it = byCell.find(k);
          days[c - 1] = PackDay(w, it == byCell.end() ? std::vector<long>{} : it->second, work);
          mostLines = std::max(mostLines, days[c - 1].mostLines);
        }
        // Days packed into 1, 3 and 2 texts give the week three detail rows.
        details = std::max(details, static_cast<long>(days[c - 1].texts.size()));
      }
      for (long c = 1; c <= 7; ++c) {
        const long k = 7 * (week - 1) + c;
        host::excel::Range head = app->Cells(r, c);
        head.Font().SetSize(headSize);
        // The leading apostrophe makes the spreadsheet keep the value as text. Without it, a
        // caption that looks like a number, a date or a formula would be converted.
        head.SetValue(vb::Variant("'" + vb::Replace(Caption(w.lblDate, k), " - ", "\r\n")));
        head.Font().SetBold(true);
        head.Interior().SetColor(ui::RGB(183, 183, 183));
        const std::vector<std::string>& texts = days[c - 1].texts;
        // Runs over all detail rows of the week, also those below the day's last text. These get
        // an empty text, and on a non-working day the background too, so the column is coloured
        // down to the end of the week.
        for (long i = 0; i < details; ++i) {
          host::excel::Range detail = app->Cells(r + 1 + i, c);
          const size_t at = static_cast<size_t>(i);
          detail.SetValue(vb::Variant("'" + (at < texts.size() ? texts[at] : std::string())));
          if (!summary) detail.Font().SetSize(dataSize);
          // The days the grid gives the non-working background.
          if (w.NoWorkDays.size() >= 7 && w.NoWorkDays[c - 1] == '1')
            detail.Interior().SetColor(ui::RGB(90, 90, 90));
        }
      }
      weekRows.push_back({r, details});
      // Moves past the heading and the detail rows: a week starting in row 1 with two detail rows
      // fills rows 1 to 3, and the next heading is in row 4.
      r += 1 + details;
      work.Step();
      // Counts finished weeks: the first of three shows 33%.
      w.lblExport.SetCaption(vb::Format(vb::Variant(100.0 * week / weeks), "##0") + "%");
    }
    for (long c = 1; c <= 7; ++c) app->Columns(c).SetColumnWidth(30);
    // One height for the detail rows of all weeks, at 12 points a line. The summary view allows
    // eight lines, which is 96 points; a fullest cell of 20 lines gives 240, and one of 40 lines
    // would give 480 and is held at kMaxRowHeight.
    const double detailHeight = std::min(12.0 * (summary ? 8 : mostLines), kMaxRowHeight);
    host::excel::Worksheet& sheet = app->ActiveSheet();
    for (const WeekRows& week : weekRows) {
      app->Rows(week.head).SetRowHeight(25);
      host::excel::Range heads =
          sheet.GetRange(sheet.Cells(week.head, 1), sheet.Cells(week.head, 7));
      heads.SetHorizontalAlignment(3);
      heads.SetVerticalAlignment(2);
      heads.SetBordersWeight(3);
      for (long i = 1; i <= week.details; ++i) app->Rows(week.head + i).SetRowHeight(detailHeight);
      host::excel::Range details =
          sheet.GetRange(sheet.Cells(week.head + 1, 1), sheet.Cells(week.head + week.details, 7));
      details.SetVerticalAlignment(1);
      details.SetBordersWeight(3);
    }
    // Shown only after the last formatting step, so the user does not get to see a half-filled
    // workbook.
    app->SetVisible(true);
    work.Release(app);
    percent.Show(false);
    w.Picture11.SetVisible(false);
  } catch (const vb::Cancelled&) {
    // A cancelled export is no failure: nothing is recorded and no message appears. This handler
    // has to stand before the general one, which would otherwise take the cancellation as an
    // error.
    Step(p, [&] { percent.Show(false); });
    Step(p, [&] { w.Picture11.SetVisible(false); });
  } catch (...) {
    p.RecordError();
    // app is null when the failure came before the spreadsheet program was created. Quit has to
    // come before the reset further down, which gives up the pointer.
    if (app) Step(p, [&] { app->Quit(); });
    Step(p, [&] { percent.Show(false); });
    Step(p, [&] { w.Picture11.SetVisible(false); });
    app.reset();
    // Lets waiting window events be handled before the message box opens.
    for (int i = 0; i < 50; ++i) Step(p, [&] { p.Driver().DoEvents(); });
    Step(p, [&] {
      p.Driver().MsgBox(
          "A working copy of MS EXCEL\u00AE could not launched.\r\nTherefore, the calendar cannot "
          "be exported at this time.",
          ui::vbOKOnly | ui::vbCritical, "Export Failed");
    });
  }
}

namespace {

// One order of the report, as texts. due is trimmed because it is compared with a formatted date
// for exact equality; est holds minutes.
struct ReportRow {
  std::string due, wo, item, desc, est;
};

// The name of Equip's column that `field` names (letter case ignored), or
// "" when there is none.
std::string EquipColumn(jet::Database& equip, const std::string& field) {
  // Returns the table's own spelling of the name. The result is joined into the SQL text, where a
  // column name cannot be given as a "?" value, so only a name found in the table definition gets
  // there.
  if (field.empty()) return {};
  for (const jet::FieldDef& f : equip.GetTableDef("Equip").Fields)
    if (vb::UCase(f.Name) == vb::UCase(field)) return f.Name;
  return {};
}

}  // namespace

void ScheduleReport(frmCalSched& w) {
  core::Program& p = w.Prog();
  // What the window shows decides the wording: the forecast and filter notices are read here once
  // and choose both the question and the titles.
  const bool forecastShown = w.picForecasted.Visible();
  const bool filtered = w.picFilterNotice.Visible();
  const std::string days = std::to_string(w.forecast.ForecastDays);
  std::string question;
  std::vector<std::string> titles;
  if (!forecastShown) {
    question = filtered ? "You are about to generate a maintenance schedule for OPEN work orders "
                          "based on your active filter. Are you sure you want to proceed?"
                        : "You are about to generate a maintenance schedule for all OPEN work "
                          "orders. Are you sure you want to proceed?";
    titles = {filtered ? "CURRENT MAINTENANCE SCHEDULE (FILTERED)" : "CURRENT MAINTENANCE SCHEDULE"};
  } else {
    question = filtered ? "You are about to generate a maintenance schedule that contain both OPEN "
                          "and FORECASTED work orders based on your active filter. Are you sure "
                          "you want to proceed?"
                        : "You are about to generate a maintenance schedule that contain both OPEN "
                          "and FORECASTED work orders. Are you sure you want to proceed?";
    titles = {filtered ? "CURRENT & FORECASTED MAINTENANCE SCHEDULE (FILTERED)"
                       : "CURRENT & FORECASTED MAINTENANCE SCHEDULE",
              "(FORECASTED " + days + " DAYS OUT)"};
  }
  // Starts as No, so that the report goes ahead only on a Yes actually given.
  int answer = ui::vbNo;
  Step(p, [&] {
    answer = p.Driver().MsgBox(question, ui::vbYesNo | ui::vbInformation | ui::kMsgBoxEscapeNo,
                               "Generate Maintenance Schedule?");
  });
  if (answer != ui::vbYes) return;
  Step(p, [&] { w.picWait.SetVisible(true); });
  Step(p, [&] { w.SetMousePointer(ui::vbHourglass); });
  frmRepDisplay& viewer = p.Form<frmRepDisplay>();
  std::vector<std::string> lines = titles;
  try {
    lines.push_back(vb::Format(vb::Variant(vb::Now()), p.Flags.DateFmt + " HH:MM:SS AM/PM"));
    lines.push_back(" ");
    // Read once, so the dates asked for in the query and the day headings below agree even when
    // midnight passes in between.
    const vb::Date today = vb::Today();
    const long n = w.CalCellCount;
    jet::Params params;
    std::string in;
    for (long i = 1; i <= n; ++i) {
      // Days are counted from tomorrow, as i starts at 1; with 21 cells the report covers the 21
      // days after today. DueOn is compared as text, so the format has to be the stored one and
      // not the host's DateFmt.
      params.emplace_back(vb::Format(vb::Variant(vb::Date{today.serial + i}), "MM/DD/YYYY"));
      in += in.empty() ? "?" : ",?";
    }
    // The marks are filled by position. The filter's condition stands behind the list of dates in
    // the query, so its values must follow the dates here.
    params.insert(params.end(), w.CalFilterClause.params.begin(), w.CalFilterClause.params.end());
    std::vector<ReportRow> rows;
    {
      jet::Database db(w.CalDataPath, p.DbPassword());
      jet::Recordset rs = db.OpenRecordset(
          "Select DueOn, WONum, RoutType, RoutItem, TaskDesc, EstTime, Priority From OpenWO "
          "where ReqApproval = '0' and DueOn in (" +
              (in.empty() ? std::string("''") : in) + ")" + w.CalFilterClause.sql +
              " Order by Priority, RoutItem, EstTime",
          params);
      // The rows arrive sorted by priority, item and time. The pass over the days below only picks
      // from them, so each day keeps that order.
      for (; !rs.Eof(); rs.MoveNext()) {
        rows.push_back({vb::Trim(core::FieldText(rs["DueOn"])), core::FieldText(rs["WONum"]),
                        core::FieldText(rs["RoutItem"]), core::FieldText(rs["TaskDesc"]),
                        core::FieldText(rs["EstTime"])});
      }
    }
    // Orders the live file lacks are the forecast's.
    std::set<std::string> live;
    if (forecastShown) {
      jet::Database db = p.OpenData(core::kQTasks);
      jet::Recordset rs = db.OpenRecordset("Select WONum from OpenWO");
      // Numbers are trimmed and put in upper case here and again at the lookup, so spacing and
      // letter case do not turn a live order into a forecasted one.
      for (; !rs.Eof(); rs.MoveNext()) live.insert(vb::UCase(vb::Trim(core::FieldText(rs[0]))));
    }
    // The equipment field of each item, read once for all of them.
    std::map<std::string, std::string> equipField;
    bool withField = false;
    const std::string field = p.Get<core::PrefSwitches>().VisEquipField;
    // Equip is opened only when there is something to look up. The test on rows also keeps the
    // list of marks below from being empty, which would not be valid SQL.
    if (!vb::Trim(p.EquipCLOC).empty() && !field.empty() && !rows.empty()) {
      jet::Database equip = p.OpenFile(p.EquipDLOC, core::kEquipDb);
      const std::string column = EquipColumn(equip, field);
      if (!column.empty()) {
        withField = true;
        std::set<std::string> items;
        // The set drops repeats, so an item with ten orders takes one mark in the query.
        for (const ReportRow& r : rows) items.insert(r.item);
        jet::Params ids(items.begin(), items.end());
        std::string marks;
        // Three items give "?,?,?".
        for (std::size_t i = 0; i < ids.size(); ++i) marks += i ? ",?" : "?";
        jet::Recordset rs = equip.OpenRecordset(
            "Select e_ID, [" + column + "] from Equip where e_ID in (" + marks + ")", ids);
        for (; !rs.Eof(); rs.MoveNext())
          equipField.emplace(vb::UCase(core::FieldText(rs[0])), core::FieldText(rs[1]));
      }
    }
    if (rows.empty()) {
      lines.push_back(" ** No items scheduled. **");
    } else {
      // Each day goes through all the rows and takes those due on it, so a day without orders
      // still gets its heading and a line saying so.
      for (long i = 1; i <= n; ++i) {
        const vb::Date day{today.serial + i};
        const std::string stored = vb::Format(vb::Variant(day), "MM/DD/YYYY");
        lines.push_back("Items Due on: " +
                        vb::Format(vb::Variant(day), "dddd, " + p.Flags.DateFmt));
        long count = 0;
        for (const ReportRow& r : rows) {
          if (r.due != stored) continue;
          // An estimate of "135" becomes 2 Hrs 15 Min. A text without a number counts as 0, and a
          // fraction of a minute is dropped.
          const long minutes = static_cast<long>(vb::Val(r.est));
          std::string line = "    " + std::to_string(++count) + ". " + r.item + " : " + r.desc +
                             "  (" + std::to_string(minutes / 60) + " Hrs " +
                             std::to_string(minutes % 60) + " Min) - WO #" + r.wo;
          // A number missing from the live file marks the order as forecasted. The test on
          // forecastShown must stay, since live is left empty without a forecast and each order
          // would get the mark.
          if (forecastShown && !live.count(vb::UCase(vb::Trim(r.wo)))) line += " (Forecasted)";
          if (withField) {
            if (const auto it = equipField.find(vb::UCase(r.item)); it != equipField.end())
              line += " - " + it->second;
          }
          lines.push_back(std::move(line));
        }
        if (count == 0) lines.push_back("   ( No Items Due )");
        lines.push_back(" ");
      }
    }
  } catch (...) {
    p.RecordError();
    // The wait panel and the hourglass are taken back before the failure is reported. The lines
    // gathered so far are dropped and the viewer is not opened.
    Step(p, [&] { w.picWait.SetVisible(false); });
    Step(p, [&] { w.SetMousePointer(ui::vbDefault); });
    core::ReportFailure(p, kReportFailure);
    return;
  }
  // The viewer's list is changed only once all lines are gathered, so a failed run leaves it as it
  // was.
  Step(p, [&] {
    viewer.List1.Clear();
    for (const std::string& l : lines) viewer.List1.AddItem(l);
  });
  Step(p, [&] { w.picWait.SetVisible(false); });
  Step(p, [&] { w.SetMousePointer(ui::vbDefault); });
  if (const frmMain* m = p.IfLoaded<frmMain>(); m && p.Get<core::Settings>().AutoSizeForms) {
    Step(p, [&] {
      viewer.SetWidth(m->Width() - 600);
      viewer.SetHeight(m->Height() - 600);
    });
  }
  // Shown modally and last, after the wait panel is hidden and the size is set, because nothing
  // behind a modal Show runs until the viewer closes.
  Step(p, [&] { viewer.Show(ui::vbModal); });
}

}  // namespace calendar
