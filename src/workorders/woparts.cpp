// The part arrays and their loading, display, saving and reservation.
#include "workorders/woparts.h"

#include <memory>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "host/addins.h"
#include "host/automation.h"
#include "jet/database.h"
#include "jet/where.h"
#include "ui/constants.h"
#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/lists.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/lines.h"

namespace workorders {

namespace {

constexpr core::Failure kPartsLoadFail{"PV189", "Retrieval Failure",
                                       "Could not retrieve data from database."};
constexpr core::Failure kGridFail{"PV195", "Retrieval Failure",
                                  "Could not retrieve data from database."};
constexpr core::Failure kListFail{"PV181", "Retrieval Failure",
                                  "Could not retrieve data from database."};
constexpr core::Failure kPartsSaveFail{"PV178", "Update Failed", "Could not update database."};

// Joins the lines that go to the inventory add-in.
constexpr const char* kPartsMiddleDot = "\xC2\xB7";

std::string WopartsNumber(const core::Hook<std::string()>& hook) {
  return vb::UCase(vb::Trim(hook()));
}

std::string WopartsAmount(double value) {
  return vb::Format(vb::Variant(value), "#####0.00#####");
}

}  // namespace

void PartArrays::Clear() {
  PartCount = 0;
  PartNames.assign(1, "");
  PartQtys.assign(1, "");
  PartCosts.assign(1, "");
  PartInv.assign(1, "");
}

void PartArrays::Add(std::string inv, std::string name, std::string qty, std::string cost) {
  ++PartCount;
  PartInv.push_back(std::move(inv));
  PartNames.push_back(std::move(name));
  PartQtys.push_back(std::move(qty));
  PartCosts.push_back(std::move(cost));
}

bool LoadParts(core::Program& p, const std::string& key, int mode) {
  PartArrays& a = p.Get<PartArrays>();
  LineSource lines = LinesOf(p, key, mode, "Parts", "WOParts", "cParts");
  if (!lines.valid) {
    a.Clear();
    return true;
  }
  // The order being edited shows its parts; its miscellaneous cost lines
  // are the costs window's.
  if (mode == 1) lines.where.And("Inventoried <> 2");
  return ReadLines(
      p, kPartsLoadFail, lines, [&] { a.Clear(); },
      [&](jet::Recordset& rs) {
        auto text = [&](const char* column) { return vb::Trim(core::FieldText(rs.Value(column))); };
        a.Add(text("Inventoried"), text("Part"), text("PartQty"), text("PartCost"));
      });
}

void LoadInvPartList(core::Program& p, ui::ComboBox* list) {
  if (vb::Trim(p.InvDLOC).empty() || !list) return;
  core::Retry(p, kListFail, [&] {
    list->Clear();
    jet::Database db = p.OpenFile(p.InvDLOC, core::kInvDb);
    jet::Recordset rs = db.OpenRecordset(
        "Select * from qItems where Active = 'YES' or Active = 'CON' order by Item asc");
    for (; !rs.Eof(); rs.MoveNext()) {
      list->AddItem(vb::UCase(core::FieldText(rs.Value("Item"))) + " : " +
                    vb::Trim(core::FieldText(rs.Value("Desc"))));
    }
  });
}

void LoadPartsGrid(core::Program& p, const PartsEditor& e) {
  LoadInvPartList(p, e.Combo1);
  const PartArrays& a = p.Get<PartArrays>();
  const bool ok = core::Retry(p, kGridFail, [&] {
    if (!e.Flx1) return;
    ui::FlexGrid& g = *e.Flx1;
    g.Clear();
    if (e.Label3) e.Label3->SetCaption("");
    if (e.Label4) e.Label4->SetCaption("");
    g.SetCols(5);
    g.SetRows(2);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    static constexpr struct {
      const char* header;
      long width;
      int alignment;
    } kColumns[] = {{"Inv.", 500, 2},
                    {"Item", 3600, 2},
                    {"Quantity", 1200, 6},
                    {"Cost", 1200, 6},
                    {"Extended Cost", 1400, 6}};
    for (long c = 0; c < 5; ++c) {
      g.SetTextMatrix(0, c, kColumns[c].header);
      g.SetColWidth(c, kColumns[c].width);
      g.SetColAlignment(c, kColumns[c].alignment);
    }
    // One inventory database serves every row's description; without it
    // (no add-in, or it cannot be opened) the descriptions read as "".
    jet::Database inv;
    if (!vb::Trim(p.InvDLOC).empty())
      core::Guard(p, [&] { inv = p.OpenFile(p.InvDLOC, core::kInvDb); });
    for (int i = 1; i <= a.PartCount; ++i) {
      g.SetRows(g.Rows() + 1);
      const bool inventory = a.PartInv[i] == "1";
      std::string item = a.PartNames[i];
      if (inventory) item += " : " + core::GetItemDescOpen(p, inv, a.PartNames[i]);
      g.SetTextMatrix(i, 0, inventory ? "YES" : "NO");
      g.SetTextMatrix(i, 1, item);
      g.SetTextMatrix(i, 2, a.PartQtys[i]);
      g.SetTextMatrix(i, 3, WopartsAmount(vb::Val(a.PartCosts[i])));
      g.SetTextMatrix(i, 4, WopartsAmount(vb::Val(a.PartQtys[i]) * vb::Val(a.PartCosts[i])));
    }
    const PartHooks& h = p.Get<PartHooks>();
    if (e.Picture2 && h.showLogo) h.showLogo(*e.Picture2);
    g.SetRow(0);
    g.SetCol(0);
    g.SetColSel(4);
    if (e.Label19) e.Label19->SetCaption(std::to_string(g.Rows() - 2));
  });
  if (ok && e.form) core::Guard(p, [&] { e.form->Show(ui::vbModal); });
}

void SaveWOParts(core::Program& p) {
  const PartHooks& h = p.Get<PartHooks>();
  SaveWOParts(p, WopartsNumber(h.editedWONum), WopartsNumber(h.detailTaskNum));
}

void SaveWOParts(core::Program& p, const std::string& woNum, const std::string& taskNum) {
  const PartArrays& a = p.Get<PartArrays>();
  const std::string number = vb::UCase(vb::Trim(woNum));
  const std::string task = vb::UCase(vb::Trim(taskNum));
  std::vector<std::string> reservations;
  const bool saved = core::Retry(p, kPartsSaveFail, [&] {
    reservations.clear();
    jet::Database db = p.OpenData(core::kQTasks);
    // Delete and insert together: a failure rolls back to the old lines.
    db.BeginTrans();
    db.Execute("Delete * from WOParts where Inventoried <> 2 and WONum = ?", {number});
    for (int i = 1; i <= a.PartCount; ++i) {
      db.Execute(
          "Insert into WOParts (WONum, TaskNum, Part, PartQty, PartCost, Inventoried) "
          "values (?, ?, ?, ?, ?, ?)",
          {number, task, a.PartNames[i], a.PartQtys[i], a.PartCosts[i], a.PartInv[i]});
      if (vb::Val(a.PartInv[i]) == 1)
        reservations.push_back(ReservationLine(number, a.PartNames[i], a.PartQtys[i]));
    }
    db.CommitTrans();
  });
  if (!saved) return;
  core::Retry(p, kPartsSaveFail, [&] { ReserveParts(p, number, reservations); });
}

std::string ReservationLine(const std::string& woNum, const std::string& part,
                            const std::string& qty) {
  return woNum + kPartsMiddleDot + part + kPartsMiddleDot + qty;
}

void ReserveParts(core::Program& p, const std::string& woNum, std::vector<std::string> lines) {
  if (vb::Trim(p.InvResvDLOC).empty() || lines.empty()) return;
  std::unique_ptr<host::InventoryAddin> inv =
      p.Automation().CreateObjectAs<host::InventoryAddin>(host::kInventoryProgId);
  if (!vb::Trim(p.Paths.SiteFolder).empty())
    inv->SetOverride(p.Paths.SiteFolder, p.Profile().constants.overrideKey);
  bool monthFirst = p.MonthFirst;
  if (!inv->AddReserved(lines, monthFirst, p.Profile().constants.reservationKey))
    core::WriteHostLog(p, "ERROR: Part Reservation failed on Work Order #" + woNum);
  core::Guard(p, [&] { inv->Drop(); });
}

}  // namespace workorders
