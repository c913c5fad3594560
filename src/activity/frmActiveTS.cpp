// The list of active timespans. Costs: the initiating orders and the counts
// of their linked orders are two reads; a chosen order's linked orders one.
#include "activity/frmActiveTS.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "history/queue_locate.h"
#include "jet/database.h"
#include "queue/views.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

std::string Text(const vb::Variant& v) {
  return core::FieldText(v);
}

// Gives the order number of a list line: the text before the first colon, trimmed and upper-cased,
// so "wo12 : PUMP" gives "WO12". A line with no colon is taken whole, and an empty line gives an
// empty text, which Locate takes as nothing to find.
std::string BeforeColon(const std::string& text) {
  const size_t colon = text.find(':');
  return vb::UCase(vb::Trim(colon == std::string::npos ? text : text.substr(0, colon)));
}

}  // namespace

frmActiveTS::frmActiveTS(core::Program& p) : Form(p.Driver(), "frmActiveTS"), p_(p) {
  SetCaption("Active Timespans");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 8100, 6720);
  // clang-format off
  d(Picture1).Border(0).At(0, 0, 8100, 1080);
  d(Picture2).In(Picture1).Border(0).At(6085, 150, 1815, 780);
  d(Label1).Caption("Initiating Timespan Work Orders").Clear().Bold().At(120, 1200, 3780, 255);
  d(List1).Tip("The orders whose timespan runs.").At(120, 1500, 3780, 3900);
  d(Label50).Caption("Count:").Clear().At(120, 5460, 720, 255);
  d(Label51).Caption("0").Clear().Bold().At(900, 5460, 900, 255);
  d(Label2).Caption("Linked Work Orders").Clear().Bold().At(4080, 1200, 3780, 255);
  d(List2).Tip("The orders linked to the chosen timespan.").At(4080, 1500, 3780, 3900);
  d(Label3).Caption("Count:").Clear().At(4080, 5460, 720, 255);
  d(Label4).Caption("0").Clear().Bold().At(4860, 5460, 900, 255);
  d(Label5).Caption("(Double-click to locate in work order listing.)").Clear().At(120, 5820, 5400, 255);
  d(Command2).Caption("&Close").Tip("Close this window.").At(6645, 5760, 1215, 435);
  // clang-format on
  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  List1.Click = [this] { List1_Click(); };
  List1.DblClick = [this] { Locate(List1.Text()); };
  List2.DblClick = [this] { Locate(List2.Text()); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

void frmActiveTS::Form_Load() {
  core::Program& p = p_;
  core::Guard(p, [&] { Picture1.SetPicture(core::FadePicture(p)); });
  // The logo box moves with large fonts before it is drawn, so that it ends
  // inside the banner.
  core::Guard(p, [&] {
    // Twelve twips a pixel is 120 dots an inch (1440 / 12). The return leaves only this guarded
    // step, so at any other scale the logo keeps its designed place and is still drawn below.
    if (p.Driver().TwipsPerPixelX() != 12) return;
    Picture2.Move(Width() - Picture2.Width() - 200, 360);
  });
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture2); });
}

// Fills the first list from two reads joined in memory: the counts of linked orders (TSActive 'A')
// by type and item, then the initiating orders (TSActive 'Y'), each looked up in those counts.
// This spares a query for each order.
void frmActiveTS::Form_Activate() {
  core::Program& p = p_;
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    // The key is type and item, upper-cased here and in the lookup below, because std::map
    // compares the texts exactly.
    std::map<std::pair<std::string, std::string>, long> linked;
    {
      jet::Recordset rs = db.OpenRecordset(
          "Select RoutType, RoutItem, count(WONum) as TS from OpenWO where TSActive = 'A' group "
          "by RoutType, RoutItem");
      for (; !rs.Eof(); rs.MoveNext())
        linked[{vb::UCase(Text(rs.Value(0))), vb::UCase(Text(rs.Value(1)))}] =
            static_cast<long>(vb::Val(Text(rs.Value(2))));
    }
    List1.Clear();
    jet::Recordset rs =
        db.OpenRecordset("Select WONum, RoutItem, RoutType from OpenWO where TSActive = 'Y'");
    for (; !rs.Eof(); rs.MoveNext()) {
      const std::string item = Text(rs.Value(1));
      auto it = linked.find({vb::UCase(Text(rs.Value(2))), vb::UCase(item)});
      // The grouped read has no line for an item without linked orders, so a missing key means 0.
      const long count = it == linked.end() ? 0 : it->second;
      // The order number must stay first and be followed by a colon, since BeforeColon takes it
      // back out of the line.
      List1.AddItem(Text(rs.Value(0)) + " : " + item + " - " + std::to_string(count) +
                    " linked.");
    }
  });
  core::Guard(p, [&] { Label51.SetCaption(std::to_string(List1.ListCount())); });
  core::Guard(p, [&] {
    if (List1.ListCount() > 0) List1.SetListIndex(0);
  });
}

// Joins OpenWO to itself: w is the chosen order and o each order of the same type and item marked
// 'A'. The chosen order is marked 'Y', so it is not among its own linked orders.
void frmActiveTS::List1_Click() {
  core::Program& p = p_;
  const std::string wo = BeforeColon(List1.Text());
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    List2.Clear();
    jet::Recordset rs = db.OpenRecordset(
        "Select o.WONum, o.TaskDesc from OpenWO o inner join OpenWO w on o.RoutType = "
        "w.RoutType and o.RoutItem = w.RoutItem where w.WONum = ? and o.TSActive = 'A'",
        {wo});
    for (; !rs.Eof(); rs.MoveNext()) List2.AddItem(Text(rs.Value(0)) + " : " + Text(rs.Value(1)));
  });
  core::Guard(p, [&] { Label4.SetCaption(std::to_string(List2.ListCount())); });
  core::Guard(p, [&] {
    if (List2.ListCount() > 0) List2.SetListIndex(0);
  });
}

// Serves the double-click of both lists. With ProjReqOn set, it first brings the queue to the
// side, work orders or projects, that holds the order.
void frmActiveTS::Locate(const std::string& line) {
  core::Program& p = p_;
  const std::string wo = BeforeColon(line);
  if (wo.empty()) return;
  if (p.Get<core::Settings>().ProjReqOn) {
    core::Guard(p, [&] {
      std::string kind;
      {
        jet::Database db = p.OpenData(core::kQTasks);
        jet::Recordset rs = db.OpenRecordset("Select NWOProj from OpenWO where WONum = ?", {wo});
        // An order no longer in the table ends only this step: the queue is not switched, but the
        // search below still runs.
        if (rs.Eof()) return;
        kind = vb::Trim(Text(rs.Value(0)));
      }
      const bool project = kind == "1";
      // Equal values mean the wrong side is showing: a project (true) while work orders show
      // (true), or a work order (false) while projects show (false).
      if (project == p.Get<core::QueueState>().ShowWOs) queue::SwitchQueue(p);
    });
  }
  core::Guard(p, [&] { history::LocateInQueue(p, wo, true); });
}
