// The custom categories window: the names from tRoutineHdr, the allowed
// values from tRtLookup1 to tRtLookup4, the order's values, and the save of
// those the user changed in one transaction.
#include "workorders/frmORMsg.h"

#include <optional>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/row_changes.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

constexpr core::Failure kSave{"PV307", "Update Failed", "Could not update database."};

using core::Step;

// Turns the zero-based category number into the one-based name shown before any header is read: n
// = 0 gives "Custom Field (1):". LoadWOCustomCats puts this text back for a category that is
// switched off.
std::string DesignCaption(int n) {
  return "Custom Field (" + std::to_string(n + 1) + "):";
}

// n = 0 gives "rCat1". The save and the lookup in `loaded` both take their column names from here,
// so the two agree.
std::string Column(int n) {
  return "rCat" + std::to_string(n + 1);
}

// What the save writes from the lists: each list's text (the blank entry a
// single blank).
core::FieldValues ListValues(frmORMsg& f) {
  // Used both when the window is filled and when it is saved, so a list left alone yields the same
  // text both times and compares as unchanged.
  core::FieldValues values;
  for (int n = 0; n < 4; ++n) values.emplace_back(Column(n), f.List(n).Text());
  return values;
}

}  // namespace

frmORMsg::frmORMsg(core::Program& p) : Form(p.Driver(), "frmORMsg"), p_(p) {
  SetCaption("Custom Categories");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpOwner);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 5400, 3300);
  // clang-format off
  ui::Design(Picture5).Border(0).At(0, 0, 5400, 3300);
  ui::Design(Label1).In(Picture5).Caption("CATEGORIES").Clear().Bold().Fore(ui::RGB(29, 53, 87))
      .At(180, 150, 3000, 255);
  // clang-format on
  for (int n = 0; n < 4; ++n) {
    // Rows stand 420 twips apart: n = 3 gives 540 + 1260 = 1800, and its list ends at 2115, above
    // the buttons at 2340.
    const int top = 540 + n * 420;
    ui::Design(Caption(n))
        .In(Picture5)
        .Caption(DesignCaption(n))
        .Clear()
        .At(180, top + 30, 1800, 255);
    ui::Design(List(n))
        .In(Picture5)
        .Style(2)
        .Tip("Category " + std::to_string(n + 1) + ".")
        .At(2040, top, 3000, 315);
  }
  ui::Design(lblWO).In(Picture5).Hidden().At(180, 2400, 1000, 255);
  ui::Design(Command21).In(Picture5).Caption("Save").Tip("Save changes.").At(2700, 2340, 1100, 420);
  ui::Design(Command15).In(Picture5).Caption("Close").Tip("Close.").At(3940, 2340, 1100, 420);
  Command15.SetCancel(true);
  Load = [this] { Form_Load(); };
  Command21.Click = [this] { Command21_Click(); };
  Command15.Click = [this] { Command15_Click(); };
}

// The labels run one ahead of the lists, since Label1 is the heading: category 0 is Label2 beside
// Combo1. The index is not checked, so callers must keep n within 0 to 3.
ui::Label& frmORMsg::Caption(int n) {
  ui::Label* labels[] = {&Label2, &Label3, &Label4, &Label5};
  return *labels[n];
}

ui::ComboBox& frmORMsg::List(int n) {
  ui::ComboBox* lists[] = {&Combo1, &Combo2, &Combo3, &Combo4};
  return *lists[n];
}

void frmORMsg::Form_Load() {
  Step(p_, [&] { Picture5.SetPicture(p_.Form<frmMain>().picFade.GetPicture()); });
}

void frmORMsg::Command21_Click() {
  // Read once, before the attempts, so that a repeated attempt writes the same values.
  const core::FieldValues values = ListValues(*this);
  // The categories by their names, as the window shows them.
  std::vector<std::string> names;
  // Drops the colon that LoadWOCustomCats or DesignCaption put after the name, so that messages
  // show the bare name. Replace takes out every colon, also one inside a name.
  for (int n = 0; n < 4; ++n) names.push_back(vb::Trim(vb::Replace(Caption(n).Caption(), ":", "")));
  std::vector<core::EditField> fields;
  // `fields` gets bare pointers into `values` and `names`. Both must be complete before this loop
  // and stay untouched until the save is over; adding to `names` here could move its strings and
  // leave earlier pointers dangling.
  for (int n = 0; n < 4; ++n) fields.push_back({values[n].first.c_str(), names[n].c_str()});
  const std::string wo = lblWO.Caption();
  core::FieldsSaved saved = core::FieldsSaved::Written;
  std::vector<std::string> clashes;
  // The block may run more than once, so it opens its own database and sets `saved` and `clashes`
  // afresh through the save call.
  const bool ok = core::Retry(p_, kSave, [&] {
    jet::Database db = p_.OpenData("QTASKS.MDB");
    db.BeginTrans();
    saved = core::SaveChangedFields(db, "OPENWO", "WONUM", wo, loaded, values, fields, clashes);
    // A removed order or a clash is an outcome, not a failure: the block returns normally, so no
    // retry is asked for, and the message follows after the transaction has ended.
    if (saved != core::FieldsSaved::Written) {
      db.Rollback();
      return;
    }
    db.CommitTrans();
  });
  // Here and after the two refusals below the window stays open with the user's choices; only a
  // completed save reaches the Unload at the end.
  if (!ok) return;
  if (saved == core::FieldsSaved::Removed) {
    Step(p_, [&] {
      p_.Driver().MsgBox(
          "Another user has already closed this work order. Cannot update work order.",
          ui::vbOKOnly | ui::vbCritical, "Work Order Removed");
    });
    return;
  }
  if (saved == core::FieldsSaved::Changed) {
    return core::ShowChangedElsewhere(p_, "the categories of this work order", "the order", clashes,
                                      "Work Order Changed");
  }
  if (!p_.Get<core::Settings>().QuietMode) {
    Step(p_, [&] {
      p_.Driver().MsgBox("Changes saved successfully.", ui::vbOKOnly | ui::vbInformation,
                         "Update Complete");
    });
  }
  Step(p_, [&] { ui::Unload(*this); });
}

void frmORMsg::Command15_Click() {
  Step(p_, [&] { ui::Unload(*this); });
}

namespace workorders {

void LoadWOCustomCats(core::Program& p, const std::string& wo, int mode) {
  frmORMsg& f = p.Form<frmORMsg>();
  // Stays empty when the database cannot be opened. The queries are then skipped, but the mode,
  // the order number and the display at the end still apply.
  std::optional<jet::Database> db;
  Step(p, [&] { db.emplace(p.OpenData("QTASKS.MDB")); });
  if (db) {
    Step(p, [&] {
      jet::Recordset rs = db->OpenRecordset("Select * from tRoutineHdr");
      // Without any header row no category is defined, so all four are disabled.
      if (rs.Eof()) {
        for (int n = 0; n < 4; ++n) {
          f.Caption(n).SetEnabled(false);
          f.List(n).SetEnabled(false);
        }
        return;
      }
      for (; !rs.Eof(); rs.MoveNext()) {
        const double type = vb::Val(core::FieldText(rs["rHdrType"]));
        // Compared as a number before the cast, so that an empty type (0) or one such as 2.5 is
        // skipped and never becomes an index. Type 3 gives n = 2, which is Label4 and Combo3.
        if (type != 1 && type != 2 && type != 3 && type != 4) continue;
        const int n = static_cast<int>(type) - 1;
        const bool on = vb::Val(core::FieldText(rs["rEnabled"])) == 1;
        f.Caption(n).SetEnabled(on);
        f.List(n).SetEnabled(on);
        f.Caption(n).SetCaption(on ? vb::Trim(core::FieldText(rs["rHeader"])) + ":"
                                   : DesignCaption(n));
      }
    });
    for (int n = 0; n < 4; ++n) {
      // A bound parameter can stand for a value but not for a table, so the name is joined into
      // the statement; it comes only from the loop counter, n = 0 giving tRtLookup1 and tLookup1.
      const std::string table = "tRtLookup" + std::to_string(n + 1);
      const std::string column = "tLookup" + std::to_string(n + 1);
      Step(p, [&] {
        jet::Recordset rs = db->OpenRecordset("Select * from " + table);
        ui::ComboBox& list = f.List(n);
        list.Clear();
        // The blank entry comes first and lets the user empty a category.
        list.AddItem(" ");
        for (; !rs.Eof(); rs.MoveNext()) list.AddItem(vb::Trim(core::FieldText(rs[column])));
      });
    }
    Step(p, [&] {
      jet::Recordset rs =
          db->OpenRecordset("Select rCat1, rCat2, rCat3, rCat4 from OpenWO where WONUM = ?", {wo});
      // With no row, `loaded` is not refilled and no list gets a selection here.
      if (rs.Eof()) return;
      f.loaded = core::StoredRow::Of(rs);
      for (int n = 0; n < 4; ++n) {
        const std::string value = vb::Trim(f.loaded.Text(Column(n)));
        ui::ComboBox& list = f.List(n);
        // Stays -1, no selection, when the stored value is empty or not among the entries.
        // Otherwise the first equal entry wins; letter case counts, and both sides are trimmed.
        int index = -1;
        for (int i = 0; i < list.ListCount() && index < 0 && !value.empty(); ++i) {
          if (list.List(i) == value) index = i;
        }
        Step(p, [&] { list.SetListIndex(index); });
      }
      // Must follow the selections above, because it records what the lists show now as the state
      // the save compares with.
      f.loaded.ShowAs(ListValues(f));
    });
  }
  for (int n = 0; n < 4; ++n) Step(p, [&] { f.List(n).SetLocked(mode == 0); });
  Step(p, [&] { f.Command21.SetVisible(mode != 0); });
  // The hidden label carries the order number to Command21_Click. It has to be set before Show,
  // which is modal and returns only once the window is closed.
  Step(p, [&] { f.lblWO.SetCaption(wo); });
  Step(p, [&] { f.Show(ui::vbModal, p.Form<frmMain>()); });
}

}  // namespace workorders
