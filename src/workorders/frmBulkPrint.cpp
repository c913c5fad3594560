// Bulk print: the list, its due-date range and the batch print.
#include "workorders/frmBulkPrint.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.h"
#include "core/frmDateRange.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "jet/database.h"
#include "jet/where.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/strings.h"
#include "workorders/printout.h"

namespace workorders {

namespace {

using core::Step;

// A date as the workstation writes it (the date-range picker's answers).
std::optional<vb::Date> WorkstationDate(core::Program& p, const std::string& text) {
  // "03/04/2024" is 4 March on a month-first workstation and 3 April on a day-first one.
  return vb::ParseDate(vb::Trim(text),
                       p.MonthFirst ? vb::DateOrder::MonthFirst : vb::DateOrder::DayFirst);
}

// Spaces trimmed from both ends, as the language trims, without a copy.
std::string_view BulkTrimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // The result points into the caller's text and is valid only as long as that text is neither
  // changed nor destroyed.
  return s;
}

}  // namespace

// Refills the list and shows the window, both for the first opening and for the buttons that
// change the range. An empty `from` means all orders; any other text merely switches the range on,
// and its two ends are read from the shared picker answers, which must therefore be set before the
// call.
void LoadBulkPrintList(core::Program& p, const std::string& from, const std::string& /*to*/) {
  static constexpr core::Failure kLoad{"PV114", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  frmBulkPrint& f = p.Form<frmBulkPrint>();
  const bool ranged = !vb::Trim(from).empty();
  // DueOn is selected as the third column just for a range, the one case in which text(2) is read
  // below.
  std::string sql = std::string("SELECT WONum, TaskDesc") + (ranged ? ", DueOn" : "") +
                    " from OpenWO where ReqApproval= '0'";
  if (p.Get<core::Settings>().ProjReqOn) {
    // Null needs its own test: in SQL, Null <> '1' is not true, so orders without a value would
    // drop out of the first list.
    sql += p.Get<core::QueueState>().ShowWOs
               ? " and (NWOPROJ <> '1' or ISNULL(NWOPROJ)=True or trim(NWOPROJ)='')"
               : " and NWOPROJ = '1'";
  }
  // The range ends as the picker answered them, both included; the stored
  // due dates are month first.
  std::optional<vb::Date> first, last;
  if (ranged) {
    const core::Pickers& a = p.Get<core::Pickers>();
    first = WorkstationDate(p, a.SelFromDate);
    last = WorkstationDate(p, a.SelToDate);
  }
  core::Retry(p, kLoad, [&] {
    // Clearing inside the retried block lets a second attempt start from an empty list, without
    // the entries of a failed one.
    Step(p, [&] { f.List1.Clear(); });
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset(sql);
    // Text fields are read in place and each entry is built once; a field
    // stored as another type is read through its value.
    std::string spill[3];
    // Each column has its own spill string, because the views of number and description are in use
    // together; a shared one could be overwritten by the second read.
    auto text = [&rs, &spill](int i) { return core::FieldText(rs, i, spill[i]); };
    for (; !rs.Eof(); rs.MoveNext()) {
      if (ranged) {
        const std::optional<vb::Date> due =
            vb::ParseDate(BulkTrimmed(text(2)), vb::DateOrder::MonthFirst);
        // An order whose due date is missing or unreadable is left out of a range. If either end
        // of the range cannot be read, no order is listed.
        if (!due || !first || !last) continue;
        // The whole part of a serial is the day and the fraction the time. An order due at
        // 45000.75 thus still falls within a range that ends on day 45000.
        const double day = std::floor(due->serial);
        if (day < std::floor(first->serial) || day > std::floor(last->serial)) continue;
      }
      const std::string_view num = BulkTrimmed(text(0));
      const std::string_view desc = BulkTrimmed(text(1));
      std::string item;
      // The 3 is the length of " : ", so the entry is built with a single reservation.
      item.reserve(num.size() + 3 + desc.size());
      // Command1_Click takes the order number back out of this text, up to the first colon; a
      // change of the format has to be made in both places.
      item.append(num).append(" : ").append(desc);
      f.List1.AddItem(std::move(item));
    }
  });
  Step(p, [&] { f.Label3.SetCaption(std::to_string(f.List1.ListCount())); });
  frmMain* owner = p.IfLoaded<frmMain>();
  // The window is modeless, so this returns while it is still open. Without a loaded main window
  // it is shown with no owner.
  Step(p, [&] { f.Show(ui::vbModeless, owner); });
}

}  // namespace workorders

namespace {
using ui::Design;
}

frmBulkPrint::frmBulkPrint(core::Program& p) : Form(p.Driver(), "frmBulkPrint"), p_(p) {
  core::DesignDialogFrame(*this, "Bulk Print", 6960, 6600);
  // clang-format off
  Design(Picture1).At(0, 0, 6960, 5520).Picture(core::FadePicture(p));
  Design(Picture3).In(Picture1).At(5160, 120, 1560, 600);
  Design(Picture4).In(Picture3).At(0, 0, 1560, 600);
  Design(Label1).In(Picture1).Caption("Select work orders to be printed:").Clear().At(240, 840, 4200, 255);
  Design(List1).In(Picture1).At(240, 1140, 6480, 3900);
  Design(Label3).In(Picture1).Clear().At(240, 5100, 1200, 255);
  // The progress panel lies over the list and stays hidden until a batch is printing.
  Design(Picture2).At(240, 2520, 6480, 720).Hidden();
  Design(Label4).In(Picture2).Caption("Now Printing Work Order #").Bold().Clear().At(240, 240, 3000, 255);
  Design(Label2).In(Picture2).Bold().Clear().At(3300, 240, 2400, 255);
  Design(Command4).Caption("All").At(240, 5640, 900, 390);
  Design(Command3).Caption("None").At(1200, 5640, 900, 390);
  Design(Command5).Caption("Due Dates").At(2160, 5640, 1140, 390);
  Design(Command6).Caption("All Orders").At(3360, 5640, 1140, 390);
  Design(Command1).Caption("Print").At(4560, 5640, 1080, 390);
  Design(Command2).Caption("Close").At(5700, 5640, 1020, 390);
  // clang-format on
  List1.SetMultiSelect(2);
  core::Guard(p, [&] {
    if (p.Driver().TwipsPerPixelX() == 12) Picture3.Move(Width() - Picture3.Width() - 200, 360);
  });
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture4); });
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
  Command3.Click = [this] { SelectAll(false); };
  Command4.Click = [this] { SelectAll(true); };
  Command5.Click = [this] { Command5_Click(); };
  Command6.Click = [this] { workorders::LoadBulkPrintList(p_, "", ""); };
}

// The list is hidden while the rows change one by one, which spares a redraw for each. Going back
// to row 0 is skipped for an empty list, which has no such row.
void frmBulkPrint::SelectAll(bool on) {
  core::Guard(p_, [&] { List1.SetVisible(false); });
  for (int i = 0; i < List1.ListCount(); ++i) core::Guard(p_, [&] { List1.SetSelected(i, on); });
  core::Guard(p_, [&] {
    if (List1.ListCount() > 0) List1.SetListIndex(0);
  });
  core::Guard(p_, [&] { List1.SetVisible(true); });
}

void frmBulkPrint::Command5_Click() {
  core::Program& p = p_;
  core::Pickers& a = p.Get<core::Pickers>();
  // The answer is shared, so an "x" from an earlier use of the picker would otherwise pass for an
  // acceptance of this one.
  a.SelOK = " ";
  core::Guard(p, [&] {
    frmDateRange& r = p.Form<frmDateRange>();
    const vb::Date today = vb::Today();
    r.SetStart(today);
    // The picker is offered today and the 30 days after it as its starting range.
    r.SetEnd(vb::DateAdd("d", 30, today));
    r.Show(ui::vbModal);
  });
  // A cancelled dialog leaves the list as it is.
  if (a.SelOK != "x" || vb::Trim(a.SelFromDate).empty() || vb::Trim(a.SelToDate).empty()) return;
  workorders::LoadBulkPrintList(p, a.SelFromDate, a.SelToDate);
}

// Collects the selected numbers, settles the questions on PDF files and attachments once, then
// prints the orders in list order. The numbers are copied out first, so the loop does not depend
// on the list while DoEvents lets the user act on the window.
void frmBulkPrint::Command1_Click() {
  core::Program& p = p_;
  std::vector<std::string> numbers;
  for (int i = 0; i < List1.ListCount(); ++i) {
    if (!List1.Selected(i)) continue;
    const std::string line = List1.List(i);
    // "1234 : Repair pump" gives "1234"; an entry without a colon is taken whole.
    numbers.push_back(vb::Trim(line.substr(0, line.find(':'))));
  }
  if (numbers.empty()) return;
  ui::Driver& d = p.Driver();
  // Without a printer the orders can only become PDF files: the user says
  // so once for the batch, not once per order.
  const bool toPdf = !d.HasPrinter();
  if (toPdf && d.MsgBox("No printer is installed on this computer. Save the work orders as PDF "
                        "files instead?",
                        ui::vbYesNo | ui::vbQuestion, "No Printer") != ui::vbYes) {
    if (!p.Get<core::Settings>().QuietMode)
      d.MsgBox("No work orders were printed.", ui::vbOKOnly | ui::vbInformation, "No Printer");
    return;
  }
  core::Settings& s = p.Get<core::Settings>();
  core::PrintFlags& flags = p.Get<core::PrintFlags>();
  // The setting is changed for the length of the batch, so its old value is kept here and put back
  // after the loop. With 0 the user is not asked at all.
  const int16_t attachPrint = s.AttachPrint;
  if (attachPrint != 0) {
    const int answer = p.Driver().MsgBox("Would you like to print the attachments?",
                                         ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion,
                                         "Print Attachments?");
    // One answer for the whole batch: no question per order.
    if (answer == ui::vbYes) {
      flags.PrintAttachments = true;
      // Mode 1 prints without asking, so a stored mode 2 does not raise its question for each
      // order after the user has already answered.
      s.AttachPrint = 1;
    } else {
      s.AttachPrint = 0;
    }
  }
  core::Guard(p, [&] { Picture2.SetVisible(true); });
  frmMain& m = p.Form<frmMain>();
  // The run brackets the whole loop: EndPrintRun must follow it and returns the PDF files that the
  // closing message counts.
  d.BeginPrintRun();
  for (const std::string& wo : numbers) {
    core::Guard(p, [&] { m.lblAttachPrintNum.SetCaption(wo); });
    core::Guard(p, [&] { Label2.SetCaption(wo); });
    core::Guard(p, [&] { Picture2.Refresh(); });
    core::Guard(p, [&] { workorders::PrintWO(p, wo, 0); });
    core::Guard(p, [&] { Picture2.Refresh(); });
    // Lets waiting window events through between two orders, so that the progress panel can be
    // redrawn during a long batch.
    core::Guard(p, [&] { p.Driver().DoEvents(); });
  }
  const std::vector<std::string> pdfs = d.EndPrintRun();
  // These settings and flags are shared by the whole program; left as they are, the batch's answer
  // would carry over to later printing.
  s.AttachPrint = attachPrint;
  flags.PrintAttachments = false;
  core::Guard(p, [&] { Picture2.SetVisible(false); });
  // PDF files get their own message, quiet mode or not, because the user has to learn where they
  // were saved.
  if (toPdf) {
    core::Guard(p, [&] { TellSavedAsPdf(pdfs, numbers.size()); });
    return;
  }
  if (!s.QuietMode) {
    core::Guard(p, [&] {
      p.Driver().MsgBox("All work orders have been printed.", ui::vbOKOnly | ui::vbInformation,
                        "Success");
    });
  }
}

// Words the result by comparing files with orders: 3 files for 5 orders read "3 of the 5 work
// orders are", while 5 or more read "The work orders are".
void frmBulkPrint::TellSavedAsPdf(const std::vector<std::string>& files, size_t orders) {
  ui::Driver& d = p_.Driver();
  // Has to come first, since the folder below is taken from the first file and an empty list has
  // none.
  if (files.empty()) {
    d.MsgBox("No work orders were printed.", ui::vbOKOnly | ui::vbInformation, "No Printer");
    return;
  }
  const std::string saved =
      files.size() >= orders
          ? std::string("The work orders are")
          : std::to_string(files.size()) + " of the " + std::to_string(orders) + " work orders are";
  d.MsgBox("No printer is installed on this computer. " + saved + " saved as PDF files in:\r\n" +
               std::filesystem::path(files.front()).parent_path().string(),
           ui::vbOKOnly | ui::vbInformation, "No Printer");
}
