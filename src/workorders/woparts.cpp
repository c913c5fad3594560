// The part arrays and their loading, display, saving and reservation.
#include "workorders/woparts.h"

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "host/host_schema.h"
#include "jet/database.h"
#include "jet/where.h"
#include "ui/constants.h"
#include "ui/controls.h"
#include "ui/driver.h"
#include "ui/flexgrid.h"
#include "ui/lists.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/lines.h"
#include "workorders/part_reservations.h"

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

// The part lines of the order being edited as LoadParts read them.
struct PartsAsRead : OrderLinesAsRead {};

// An open order's part lines, without its miscellaneous cost lines.
core::LineSet OrderParts(const std::string& number) {
  return OrderPartLines(number, "Inventoried <> 2");
}

bool InventoryLine(const core::Line& line) {
  return vb::Val(line[kPartInv]) == 1;
}

// Records, in the save's transaction, what the add-in must be told of the
// order: when this save adds, removes or changes an inventory line, every
// inventory part of the order as stored (`stored`) and each one whose lines
// this save removed, for the add-in to be given the order's lines of it as
// stored. A save that changes only other lines records nothing: the add-in
// holds what it held. True when the order's reservation is to be handed over
// after the save: a part was recorded, or a reservation of the order waits
// (one that a busy add-in or another workstation's hand-over held up, or one
// the add-in refused, which waits to be asked for again).
bool RecordOrderParts(jet::Database& db, const std::string& number, const core::Lines& loaded,
                      const core::Lines& edited, const core::Lines& stored) {
  const core::LineMerge change = core::MergeLines(loaded, edited, loaded);
  bool inventoryChanged = false;
  for (size_t at : change.remove) inventoryChanged |= InventoryLine(loaded[at]);
  for (const core::Line& line : change.add) inventoryChanged |= InventoryLine(line);
  if (!inventoryChanged) return ReservationWaits(db, number);
  std::vector<std::string> parts;
  auto note = [&](const core::Line& line) {
    if (!InventoryLine(line)) return;
    const std::string part = vb::Trim(line[kPartName]);
    for (const std::string& known : parts)
      if (vb::EqualsNoCase(known, part)) return;
    parts.push_back(part);
  };
  for (const core::Line& line : stored) note(line);
  for (size_t at : change.remove) note(loaded[at]);
  host::CreateProgramTables(db, core::kQTasks);
  bool recorded = false;
  for (const std::string& part : parts) {
    double qty = 0;
    for (const core::Line& line : stored) {
      if (InventoryLine(line) && vb::EqualsNoCase(vb::Trim(line[kPartName]), part))
        qty += vb::Val(line[kPartQty]);
    }
    recorded |=
        RecordReservation(db, number, part, ReservationLine(number, part, vb::NumberToString(qty)));
  }
  return recorded || ReservationWaits(db, number);
}

// After the lines are stored: the recorded reservations go to the add-in,
// waiting for another workstation's hand-over no longer than for a database
// lock. When this save's own do not get through, the user learns that the
// parts are saved and their reservation waits, and who holds it up when
// another workstation's hand-over has hung. A save with nothing to hand
// over has no business with the add-in, busy or not.
void HandOverAfterSave(core::Program& p, const std::string& number, bool handOver) {
  if (!handOver) return;
  const ReservationHandOver h = HandOverReservations(p, Patience::kBrief);
  if (LogHandOver(p, h, number)) return;
  std::string text =
      "The parts of work order " + number +
      " have been saved, but their reservation could not be handed to the inventory add-in "
      "now. It will be handed over at the next save of parts, the next generation run or "
      "the next start of the program.";
  if (h.heldBy) text += "\r\n\r\n" + HeldUpText(p, *h.heldBy);
  core::Guard(p, [&] { p.Driver().MsgBox(text, ui::vbOKOnly | ui::vbExclamation, "Parts Saved"); });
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
  PartsAsRead& read = p.Get<PartsAsRead>();
  read = {};
  LineSource lines = LinesOf(p, key, mode, "Parts", "WOParts", "cParts");
  if (!lines.valid) {
    a.Clear();
    return true;
  }
  // The order being edited shows its parts; its miscellaneous cost lines
  // are the costs window's. Its lines as stored are kept for its save.
  const bool editing = mode == 1;
  if (editing) {
    lines.where.And("Inventoried <> 2");
    read.woNum = WopartsNumber(p.Get<PartHooks>().editedWONum);
  }
  return ReadLines(
      p, kPartsLoadFail, lines,
      [&] {
        a.Clear();
        read.lines.clear();
      },
      [&](jet::Recordset& rs) {
        auto text = [&](const char* column) { return vb::Trim(core::FieldText(rs.Value(column))); };
        a.Add(text("Inventoried"), text("Part"), text("PartQty"), text("PartCost"));
        if (editing) read.lines.push_back(StoredLine(rs, kPartColumns));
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

bool SaveWOParts(core::Program& p) {
  const PartHooks& h = p.Get<PartHooks>();
  return SaveWOParts(p, WopartsNumber(h.editedWONum), WopartsNumber(h.detailTaskNum));
}

bool SaveWOParts(core::Program& p, const std::string& woNum, const std::string& taskNum) {
  const PartArrays& a = p.Get<PartArrays>();
  PartsAsRead& read = p.Get<PartsAsRead>();
  const std::string number = vb::UCase(vb::Trim(woNum));
  const std::string task = vb::UCase(vb::Trim(taskNum));
  core::Lines edited;
  for (int i = 1; i <= a.PartCount; ++i)
    edited.push_back({number, task, a.PartNames[i], a.PartQtys[i], a.PartCosts[i], a.PartInv[i]});
  const bool reserving = !vb::Trim(p.InvResvDLOC).empty();
  bool handOver = false;
  if (!SaveOrderLines(p, read, number,
                      {kPartsSaveFail, OrderParts(number), SamePartLine,
                       "the parts of this work order", kPartName},
                      edited,
                      [&](jet::Database& db, const core::Lines& loaded, const core::Lines& mine,
                          const core::Lines& stored) {
                        handOver = reserving && RecordOrderParts(db, number, loaded, mine, stored);
                      }))
    return false;
  if (reserving) HandOverAfterSave(p, number, handOver);
  return true;
}

std::string ReservationLine(const std::string& woNum, const std::string& part,
                            const std::string& qty) {
  // A line without a quantity (older sites store '' and Null) reserves
  // nothing, as the close window counts it.
  const std::string shown = vb::Trim(qty).empty() ? std::string("0") : qty;
  return woNum + kPartsMiddleDot + part + kPartsMiddleDot + shown;
}

}  // namespace workorders
