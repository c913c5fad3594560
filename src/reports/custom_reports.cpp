// The custom report runners and the custom report list's filling.
//
// Benchmarked by bench/custom_report_bench.cpp (BM_CustomTotalCostsByItem).
#include "reports/custom_reports.h"

#include <functional>
#include <optional>
#include <vector>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/user_sql.h"
#include "jet/database.h"
#include "reports/conventions.h"
#include "reports/custom_sql.h"
#include "reports/frmOutput.h"
#include "reports/frmRepQuery.h"
#include "reports/frmReports.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace reports {

namespace {

// `read` is reported when the statement cannot be loaded and prepared, `sql` when anything from
// the first prompt to the filled grid throws.
struct RunnerCodes {
  core::Failure read;
  core::Failure sql;
};

// ReportSqlFailure cuts the second sentence at its first line break, so the general part has to
// stay on the first line.
constexpr RunnerCodes kUserCodes{
    {"PV259", "Retrieval Error", "Could not retrieve data from database."},
    {"PV260", "Retrieval Error",
     "Could not process request.\r\nThere is a problem with your SQL statement.",
     core::kReportNoErrorText}};
constexpr RunnerCodes kTestCodes{
    {"PV234", "Retrieval Error", "Could not retrieve data from database."},
    {"PV239", "Retrieval Error",
     "Could not process request.\r\nThere is a problem with your SQL statement.",
     core::kReportNoErrorText}};

using vb::Blank;

// The form a #...# literal needs whatever the workstation's order: 5 March 2024 gives
// "03/05/2024".
std::string MonthFirstText(vb::Date date) {
  return vb::Format(vb::Variant(date), "mm/dd/yyyy");
}

// One prompt: the tags that call for it, and the picker, which adds its
// answers to the run's tag values (false when it was cancelled).
struct Prompt {
  // One of these in the statement is enough to open the picker, and it opens once however many of
  // them occur.
  std::vector<std::string> tags;
  // Returning false ends the whole run without a message.
  std::function<bool(core::Program&, TagValues&)> ask;
};

// The tag is captured by value because the returned function outlives this call. A blank SelValue
// counts as a cancel.
Prompt OneValuePrompt(std::string tag, void (*picker)(core::Program&)) {
  return {{tag}, [tag, picker](core::Program& p, TagValues& tags) {
            picker(p);
            const core::Pickers& a = p.Get<core::Pickers>();
            if (Blank(a.SelValue)) return false;
            tags.values.emplace_back(tag, a.SelValue);
            return true;
          }};
}

Prompt UserContPrompt() {
  return {{"{SELUSERCONTR}"}, [](core::Program& p, TagValues& tags) {
            core::PromptUserCont(p);
            const core::Pickers& a = p.Get<core::Pickers>();
            if (Blank(a.SelValue) && Blank(a.SelType)) return false;
            // SelType wins when the picker filled both fields; SelValue is used only when SelType
            // is blank.
            tags.values.emplace_back("{SELUSERCONTR}", Blank(a.SelType) ? a.SelValue : a.SelType);
            return true;
          }};
}

Prompt CustomCatPrompt() {
  return {{"{SELCUSTCAT1}", "{SELCUSTCAT2}", "{SELCUSTCAT3}", "{SELCUSTCAT4}"},
          [](core::Program& p, TagValues& tags) {
            core::PromptCustomCat(p);
            const core::Pickers& a = p.Get<core::Pickers>();
            // Only four blank answers count as a cancel. With one category picked, the other three
            // tags still get their blank values.
            if (Blank(a.SelType) && Blank(a.SelValue) && Blank(a.SelValue3) && Blank(a.SelValue4))
              return false;
            tags.values.insert(tags.values.end(), {{"{SELCUSTCAT1}", a.SelType},
                                                   {"{SELCUSTCAT2}", a.SelValue},
                                                   {"{SELCUSTCAT3}", a.SelValue3},
                                                   {"{SELCUSTCAT4}", a.SelValue4}});
            return true;
          }};
}

Prompt DateRangePrompt() {
  return {{"{SELDATESTART}", "{SELDATEEND}"}, [](core::Program& p, TagValues& tags) {
            core::Pickers& a = p.Get<core::Pickers>();
            // An earlier run's answer must not stand in for a window closed
            // without one.
            a.SelOK.clear();
            core::PromptDateRange(p);
            if (Blank(a.SelOK)) return false;
            tags.values.insert(tags.values.end(),
                               {{"{SELDATESTART}", a.SelFromDate}, {"{SELDATEEND}", a.SelToDate}});
            // The answers are in the workstation's order; a #...# literal
            // reads them month first.
            if (const std::optional<DateWindow> w = PickedWindow(p)) {
              // Each end is kept in two forms: with a day-first order, a picked "05/03/2024" stays
              // so in `values` and becomes "03/05/2024" here. When either end is no date,
              // PickedWindow gives nothing and only the picked texts are added.
              tags.inDateLiteral.insert(tags.inDateLiteral.end(),
                                        {{"{SELDATESTART}", MonthFirstText(w->from)},
                                         {"{SELDATEEND}", MonthFirstText(w->to)}});
            }
            return true;
          }};
}

// The order of the list is the order in which the pickers open. The user runner asks for the date
// range last, the test runner right after the project.
std::vector<Prompt> Prompts(CustomRunner runner) {
  Prompt item = OneValuePrompt("{SELITEM}", core::PromptItem);
  Prompt type = OneValuePrompt("{SELTYPE}", core::PromptTaskType);
  Prompt costCenter = OneValuePrompt("{SELCOSTCENTER}", core::PromptCostCenter);
  Prompt project = OneValuePrompt("{SELPROJECT}", core::PromptProject);
  Prompt user = OneValuePrompt("{SELUSER}", core::PromptUser);
  Prompt input = OneValuePrompt("{INPUT}", [](core::Program& p) { core::PromptInput(p); });
  if (runner == CustomRunner::User) {
    return {item,
            type,
            costCenter,
            project,
            user,
            UserContPrompt(),
            CustomCatPrompt(),
            input,
            DateRangePrompt()};
  }
  return {
      item, type, costCenter, project, DateRangePrompt(), user, CustomCatPrompt(), UserContPrompt(),
      input};
}

// Stops as soon as no "->{" is left; a text that still holds one after 100 rounds is returned as
// it stands.
std::string ResolveAllPrefVars(core::Program& p, std::string text) {
  // A variable whose value names another is resolved in turn; a loop of
  // them stops after a bounded number of rounds.
  for (int round = 0; round < 100 && text.find("->{") != std::string::npos; ++round)
    text = core::ResolvePrefVar(p, text);
  return text;
}

// Decides which database file the output grid opens. The words are looked for anywhere in the text
// and in either case, so a longer word containing one counts as well.
bool NamesHistory(const std::string& text) {
  const std::string upper = vb::UCase(vb::Trim(text));
  for (const char* word : {"CAUDIT", "CATTACH", "CPARTS", "WOC"}) {
    if (upper.find(word) != std::string::npos) return true;
  }
  return false;
}

// The bracketed prefix with which Jet SQL names a table in another database file. RunCustom
// supplies one for each of the two files, so a statement can reach both whichever the grid opens.
std::string FileReference(core::Program& p, const char* file) {
  return "[;database=" + p.DataFolder + "/" + file + "]";
}

void Unload(core::Program& p) {
  if (frmOutput* out = p.IfLoaded<frmOutput>()) core::Guard(p, [&] { ui::Unload(*out); });
}

// A statement stopped at a limit says so in place of the sentence's second
// line: its SQL may be right, its result only too slow or too large.
void ReportSqlFailure(core::Program& p, const core::Failure& failure) {
  const std::string stop = core::StopSentence(p);
  // An empty stop sentence means no limit was hit, so the failure is reported with its own
  // wording.
  if (stop.empty()) return core::ReportFailure(p, failure);
  const std::string_view first = failure.sentence.substr(0, failure.sentence.find("\r\n"));
  // Failure holds views of its texts, so the joined sentence needs a named string that lives until
  // ReportFailure returns.
  const std::string sentence = std::string(first) + "\r\n" + stop;
  core::ReportFailure(p, {failure.code, failure.title, sentence, failure.flags});
}

// Val reads the leading number of the setting; a text that starts with none gives colour 0.
ui::Color ColorOf(const std::string& text) {
  return static_cast<ui::Color>(vb::Val(text));
}

}  // namespace

// Loads and prepares the stored statement, asks for the answers its tags need, then expands it and
// fills the output grid. True means the grid is filled but not yet shown; false means a cancelled
// prompt or a failure.
bool RunCustom(core::Program& p, const std::string& title, CustomRunner runner) {
  const RunnerCodes& codes = runner == CustomRunner::User ? kUserCodes : kTestCodes;
  std::string text;
  bool history = false;
  TagValues tags;
  const bool read = core::Retry(p, codes.read, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs =
        db.OpenRecordset("Select RepSQL from Reports where RepTitle = ?", {vb::Variant(title)});
    // The body may run again after a failed read, so the text and, below, the tags are reset on
    // each attempt. No row or a Null leaves the text empty.
    text.clear();
    if (!rs.Eof() && !rs.Value(0).isNull()) text = vb::CStr(rs.Value(0));
    rs.Close();
    // Stored statements write "~" for an apostrophe: ~A~ becomes 'A'. This comes before the
    // capitals step, so that step sees real quotes, and before any answer is inserted, so a "~" in
    // a picked value is kept.
    text = vb::Replace(text, "~", "'");
    if (runner == CustomRunner::Test) text = CapitalsOutsideLiterals(text);
    // Taken before the tags are expanded, so a picked value that happens to contain "WOC" does not
    // change the database.
    history = NamesHistory(text);
    const vb::Variant now(vb::Now());
    const vb::Date today = vb::Today();
    tags = {};
    // These tags are filled from the program's own state and call for no picker.
    tags.values = {
        {"_!DF_", p.Flags.DateFmt},
        {"_!CD_", vb::Format(vb::Variant(today), p.Flags.DateFmt)},
        {"_!CT_", vb::Format(now, "hh:mm:ss am/pm")},
        {"_!CU_", p.UserInfo.AcctID},
        {"_!UN_", p.UserInfo.FullName},
        {"_!UT_", p.UserInfo.JobTitle},
        {"_!UC_", p.UserInfo.UserClass},
    };
    // Inside a #...# literal today's date must be month first, whereas elsewhere the same tag
    // gives it in DateFmt.
    tags.inDateLiteral = {{"_!CD_", MonthFirstText(today)}};
    tags.qtask = FileReference(p, core::kQTasks);
    tags.qhist = FileReference(p, core::kQWoc);
  });
  if (!read) return false;

  // The pickers run inside this block too, so an exception from one of them is reported with the
  // `sql` failure.
  try {
    for (const Prompt& prompt : Prompts(runner)) {
      bool wanted = false;
      // The test is on the stored text, which the loop leaves unchanged, so an answer that looks
      // like a tag opens no further picker.
      for (const std::string& tag : prompt.tags) wanted = wanted || HoldsTag(text, tag);
      if (!wanted) continue;
      // A cancel leaves before this run has touched the output window, so there is nothing to
      // unload.
      if (!prompt.ask(p, tags)) return false;
    }
    tags.prefVars = [&p](const std::string& t) { return ResolveAllPrefVars(p, t); };
    FinishedSql finished = ExpandTags(text, tags);
    // Runs on the expanded text, so it covers what the answers and variables brought in, and
    // before the output window is fetched. A throw ends in the handler below.
    RequireOneSelect(finished.sql);

    frmOutput& out = p.Form<frmOutput>();
    out.Data1.SetDatabaseName(p.DataFolder + "/" + (history ? core::kQWoc : core::kQTasks));
    out.Data1.SetConnect("MS Access");
    out.Data1.SetPassword(p.DbPassword());
    out.Data1.SetReadOnly(true);
    out.Data1.SetReadBudget(p.Get<core::UserSqlBudget>().read);
    // Only the parameters are moved out; `finished.sql` is still needed on the next line.
    out.Data1.SetParameters(std::move(finished.params));
    out.Data1.SetRecordSource(finished.sql);
    // Refresh runs the query, so the connection, read-only flag, read budget and parameters must
    // all be set before it.
    out.Data1.Refresh();
    out.MFG1.SetColWidth(0, 200);
    const long width = static_cast<long>(vb::Val(p.Get<core::Settings>().OutCellWidth));
    // The column count is known only after Refresh. At most columns 1 to 20 get the width: a grid
    // of 5 columns sets 1 to 4, column 0 having its own.
    for (long c = 1; c <= 20 && c < out.MFG1.Cols(); ++c) out.MFG1.SetColWidth(c, width);
  } catch (...) {
    // The error is recorded before Unload, whose own work could fail in turn, and the message
    // comes after the partly filled window is gone.
    p.RecordError();
    Unload(p);
    ReportSqlFailure(p, codes.sql);
    return false;
  }
  return true;
}

void RunCustomReport(core::Program& p) {
  frmRepQuery* list = p.IfLoaded<frmRepQuery>();
  if (!list) return;
  // The list shows titles trimmed and in capitals, so the lookup by RepTitle receives that form.
  const std::string title = list->List1.Text();
  if (title.empty()) return;
  // Any non-blank SelOK reads as "not cancelled" in Cancelled; it is set here only once the grid
  // is filled.
  if (RunCustom(p, title, CustomRunner::User)) p.Get<core::Pickers>().SelOK = "X";
}

// Each setting is applied under its own Guard, so one that fails does not hold back the others.
void PrepareOutput(core::Program& p, frmOutput& out, const std::string& title) {
  const core::Settings& s = p.Get<core::Settings>();
  core::Guard(p, [&] { core::ShowLogoIn(p, out.Picture1); });
  core::Guard(p, [&] { out.SetCaption("Report (Output) - " + title); });
  core::Guard(p, [&] { out.MFG1.SetFontSize(vb::Val(s.OutFontSize)); });
  core::Guard(p, [&] { out.MFG1.SetBackColor(ColorOf(s.OutBGColor)); });
  core::Guard(p, [&] { out.MFG1.SetForeColor(ColorOf(s.OutFGColor)); });
  core::Guard(p, [&] { out.MFG1.SetForeColorFixed(ColorOf(s.OutFGColor2)); });
  core::Guard(p, [&] { out.MFG1.SetBackColorFixed(ColorOf(s.OutBGColor2)); });
  core::Guard(p, [&] { out.MFG1.SetBackColorBkg(ColorOf(s.RepBGColor)); });
}

// Fills the grid first and styles it only on success, then sizes and shows it. The modal Show
// comes last because it returns only when the window is closed.
void TestRunCustomReport(core::Program& p, const std::string& title) {
  if (title.empty()) return;
  if (!RunCustom(p, title, CustomRunner::Test)) return;
  frmOutput& out = p.Form<frmOutput>();
  PrepareOutput(p, out, title);
  core::Guard(p, [&] {
    const frmMain* m = p.IfLoaded<frmMain>();
    // The window keeps its position and becomes 600 units smaller than the main window each way: a
    // width of 12000 gives 11400.
    if (m && p.Get<core::Settings>().AutoSizeForms)
      out.Move(out.Left(), out.Top(), m->Width() - 600, m->Height() - 600);
  });
  core::Guard(p, [&] { out.Show(ui::vbModal); });
}

void LoadRepQueryList(core::Program& p) {
  static constexpr core::Failure kFail{"PV258", "Retrieval Error",
                                       "Could not retrieve data from database."};
  frmRepQuery& f = p.Form<frmRepQuery>();
  const std::string& level = p.UserInfo.AccessLevel;
  // Level "2" lists every report, "1" all but those needing "2", and any other level only those
  // with '0'. A Null MinAccess satisfies neither comparison, so such a report is listed for level
  // "2" alone.
  const char* sql = level == "2"   ? "Select RepTitle from Reports"
                    : level == "1" ? "Select RepTitle from Reports where MinAccess <> '2'"
                                   : "Select RepTitle from Reports where MinAccess = '0'";
  core::Retry(p, kFail, [&] {
    // Cleared inside the retried body, so a second attempt does not list the titles of the first
    // one twice.
    f.List1.Clear();
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset(sql);
    for (; !rs.Eof(); rs.MoveNext()) {
      const vb::Variant v = rs.Value(0);
      // A Null title becomes a blank entry, which RunCustomReport ignores.
      f.List1.AddItem(vb::UCase(vb::Trim(v.isNull() ? std::string() : vb::CStr(v))));
    }
  });
}

// The list is filled first because the caption shows its count, and the modal Show is last because
// it holds this call until the window closes.
void ShowCustomReports(core::Program& p, frmReports& reportsWindow) {
  LoadRepQueryList(p);
  frmRepQuery& f = p.Form<frmRepQuery>();
  core::Guard(p, [&] { f.Label2.SetCaption(std::to_string(f.List1.ListCount())); });
  core::Guard(p, [&] { f.Picture3.SetPicture(reportsWindow.Picture3.GetPicture()); });
  core::Guard(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace reports
