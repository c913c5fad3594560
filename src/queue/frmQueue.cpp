// The queue analysis. The listed orders and the multi-item lines are read
// with one query each into maps by number, not one or two per row; a
// listed order that has left OpenWO since the fill ends the analysis with
// PV411 all the same, and the window keeps its design values.
#include "queue/frmQueue.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "queue/detail_pane.h"
#include "ui/design.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

constexpr core::Failure kAnalysis{"PV411", "Retrieval Error",
                                  "Could not retrieve data from database."};
constexpr int kBarTravel = 3210;

using core::Step;

// "37.50%", or "0%" when there is nothing to divide by.
std::string Percent(double part, double whole) {
  if (whole == 0) return "0%";
  return vb::Format(vb::Variant(part / whole * 100), "0.00") + "%";
}

struct Totals {
  double estimate = 0, worked = 0, downtime = 0;
  long units = 0, inHouse = 0, contracted = 0, byClass = 0, byPerson = 0;
};

// What one order adds: its minutes, and its units unless it is a
// multi-item order (whose routine's lines are its units).
struct Order {
  double estimate = 0, worked = 0, downtime = 0;
  bool multi = false, contracted = false, byClass = false, byPerson = false;
  std::string routNum;  // multi-item orders only
};

struct Line {
  std::string resp, cls;
};

// Spaces trimmed from both ends, as the language trims, without a copy.
std::string_view QueueTrimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Whether a routine type is the multi-item type, in any letter case. An
// ASCII type is compared in place; any other goes through UCase.
bool IsMultiItemType(std::string_view type) {
  constexpr std::string_view kMulti = "MULTIPLE ITEM TASK";
  type = QueueTrimmed(type);
  bool ascii = true;
  for (const char c : type) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (!ascii) return vb::UCase(type) == kMulti;
  if (type.size() != kMulti.size()) return false;
  for (size_t i = 0; i < type.size(); ++i) {
    const char c = type[i] >= 'a' && type[i] <= 'z' ? static_cast<char>(type[i] - 32) : type[i];
    if (c != kMulti[i]) return false;
  }
  return true;
}

Totals Compute(core::Program& p, const std::vector<std::string>& listed) {
  jet::Database db = p.OpenData("QTASKS.MDB");
  std::unordered_map<std::string, Order> orders;
  orders.reserve(listed.size() * 2);
  // Columns by position: WONum, RoutNum, RoutType, AssignTo, Class, Resp,
  // CmpMin, Downtime, EstTime. Text fields are read in place; a field stored
  // as another type is read through its value.
  std::string spill[9];
  for (jet::Recordset rs = db.OpenRecordset(
           "Select WONum, RoutNum, RoutType, AssignTo, [Class], Resp, CmpMin, Downtime, EstTime "
           "from OpenWO");
       !rs.Eof(); rs.MoveNext()) {
    auto f = [&rs, &spill](int i) { return core::FieldText(rs, i, spill[i]); };
    Order o;
    o.worked = vb::Val(f(6));
    o.downtime = vb::Val(f(7));
    o.estimate = vb::Val(f(8));
    o.multi = IsMultiItemType(f(2));
    if (o.multi) {
      o.routNum = f(1);
    } else {
      o.contracted = vb::Val(f(5)) != 0;
      o.byClass = !QueueTrimmed(f(4)).empty();
      o.byPerson = !QueueTrimmed(f(3)).empty();
    }
    orders.emplace(vb::FoldCase(f(0)), std::move(o));
  }
  std::unordered_map<std::string, std::vector<Line>> lines;
  for (jet::Recordset rs = db.OpenRecordset("Select miRoutNum, miResp, miClass from rMultiItem");
       !rs.Eof(); rs.MoveNext()) {
    lines[vb::FoldCase(core::FieldText(rs.Value(0)))].push_back(
        {core::FieldText(rs.Value(1)), core::FieldText(rs.Value(2))});
  }

  Totals t;
  for (const std::string& wo : listed) {
    const auto it = orders.find(vb::FoldCase(wo));
    if (it == orders.end()) throw std::runtime_error("Work order " + wo + " is no longer open.");
    const Order& o = it->second;
    t.downtime += o.downtime;
    t.worked += o.worked;
    t.estimate += o.estimate;
    if (!o.multi) {
      ++t.units;
      if (o.contracted) {
        ++t.contracted;
      } else {
        ++t.inHouse;
      }
      if (o.byClass) ++t.byClass;
      if (o.byPerson) ++t.byPerson;
      continue;
    }
    const auto found = lines.find(vb::FoldCase(o.routNum));
    if (found == lines.end()) continue;
    for (const Line& l : found->second) {
      const std::string resp = vb::Trim(l.resp);
      if (resp == "0") {
        ++t.units;
        ++t.inHouse;
        if (!vb::Trim(l.cls).empty()) {
          ++t.byClass;
        } else {
          ++t.byPerson;
        }
      } else if (resp == "1") {
        ++t.units;
        ++t.contracted;
      }
    }
  }
  return t;
}

}  // namespace

frmQueue::frmQueue(core::Program& p) : Form(p.Driver(), "frmQueue"), p_(p) {
  SetCaption("Queue Analysis");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpOwner);
  SetMinButton(false);
  SetMaxButton(false);
  Move(0, 0, 6300, 5700);
  const ui::Color white = ui::RGB(255, 255, 255);
  const ui::Color navy = ui::RGB(29, 53, 87);
  // clang-format off
  ui::Design(Picture1).Border(0).At(0, 0, 6300, 5700);
  ui::Design(Picture5).In(Picture1).Border(0).At(0, 0, 6300, 840);
  // The logo's corners show the white at the top of the fading picture.
  ui::Design(Picture2).In(Picture5).Border(0).Back(white).AutoSize().At(120, 60);
  struct Row { ui::Label& caption; const char* text; ui::Label& value; const char* design; int top; };
  const Row rows[] = {
      {Label1, "Overall Workload Estimate:", Label13, "0", 1020},
      {Label2, "Overall Time Worked:", Label14, "0", 1320},
      {Label3, "Overall Downtime:", Label15, "0", 1620},
      {Label6, "Overall Average Completion %:", Label9, "0%", 1920},
      {Label8, "In-House %", Label4, "0%", 2820},
      {Label10, "Contracted %", Label5, "0%", 3120},
      {Label11, "Class Assignments:", Label18, "0%", 3420},
      {Label12, "Individual Assignments:", Label17, "0%", 3720},
  };
  for (const Row& r : rows) {
    ui::Design(r.caption).In(Picture1).Caption(r.text).Clear().Align(ui::vbRightJustify)
        .At(120, r.top, 2700, 255);
    ui::Design(r.value).In(Picture1).Caption(r.design).Clear().Bold().At(2940, r.top, 3000, 255);
  }
  ui::Design(Picture18).In(Picture1).Border(1).Back(ui::RGB(245, 245, 245)).At(2940, 2220, kBarTravel, 225);
  ui::Design(Picture19).In(Picture18).Border(0).Back(ui::RGB(60, 154, 60)).At(-kBarTravel, 0, kBarTravel, 225);
  ui::Design(Label7).In(Picture1).Caption("Resource Breakdown:").Clear().Bold().Fore(navy)
      .At(120, 2520, 3000, 255);
  ui::Design(Label19).In(Picture1).Caption("Statistics shown here are reflective of your current "
      "work order listing with any applicable filters applied.").Clear().Wrap()
      .At(120, 4140, 6000, 480);
  ui::Design(Command1).In(Picture1).Caption("Close").At(4860, 4740, 1200, 420);
  // clang-format on
  Label19.SetForeColor(ui::RGB(85, 85, 85));
  Picture1.SetBackColor(white);
  barLeft_ = Picture19.Left();
  Load = [this] { Form_Load(); };
  Command1.Click = [this] { Command1_Click(); };
}

void frmQueue::Form_Load() {
  frmMain& m = p_.Form<frmMain>();
  Step(p_, [&] { Picture2.SetPicture(m.Picture1.GetPicture()); });
  Step(p_, [&] { Picture5.SetPicture(m.picFade.GetPicture()); });
  Step(p_, [&] { Picture1.SetPicture(m.picFade.GetPicture()); });
  ComputeQueueStatistics();
}

void frmQueue::Command1_Click() {
  Step(p_, [&] { ui::Unload(*this); });
}

void frmQueue::ComputeQueueStatistics() {
  ui::FlexGrid& g = p_.Form<frmMain>().MF1;
  Step(p_, [&] { g.SetRedraw(false); });
  std::vector<std::string> listed;
  for (long r = 1; r < g.Rows(); ++r) {
    const std::string wo = vb::Trim(g.TextMatrix(r, 0));
    if (!wo.empty()) listed.push_back(wo);
  }
  Totals t;
  const bool ok = core::RetrySilently(p_, [&] { t = Compute(p_, listed); });
  if (!ok) {
    Step(p_, [&] { g.SetRedraw(true); });
    core::ReportFailure(p_, kAnalysis);
    return;
  }
  Step(p_, [&] { Label13.SetCaption(queue::HoursMinutes(t.estimate)); });
  Step(p_, [&] { Label14.SetCaption(queue::HoursMinutes(t.worked)); });
  Step(p_, [&] { Label15.SetCaption(queue::HoursMinutes(t.downtime)); });
  Step(p_, [&] { Label9.SetCaption(Percent(t.worked, t.estimate)); });
  const double ratio = t.estimate == 0 ? 0 : t.worked / t.estimate;
  Step(p_, [&] { Picture19.SetLeft(barLeft_ + static_cast<int>(ratio * kBarTravel)); });
  Step(p_, [&] { Label4.SetCaption(Percent(t.inHouse, t.units)); });
  Step(p_, [&] { Label5.SetCaption(Percent(t.contracted, t.units)); });
  Step(p_, [&] { Label18.SetCaption(Percent(t.byClass, t.inHouse)); });
  Step(p_, [&] { Label17.SetCaption(Percent(t.byPerson, t.inHouse)); });
  if (p_.EstTimeHidden) Step(p_, [&] { Label13.SetCaption(""); });
  Step(p_, [&] { g.SetRedraw(true); });
}
