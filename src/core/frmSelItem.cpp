// The item picker: the kind list, the item list of the chosen kind, OK and
// Cancel.
#include "core/frmSelItem.h"

#include "core/failure.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "jet/database.h"
#include "vb/strings.h"

namespace {

// The text before the first ":", or the whole text; trimmed, in capitals.
std::string BeforeColon(const std::string& text) {
  const long colon = vb::InStr(text, ":");
  return vb::UCase(vb::Trim(colon > 0 ? vb::Left(text, colon - 1) : text));
}

}  // namespace

frmSelItem::frmSelItem(core::Program& p) : Form(p.Driver(), "frmSelItem"), p_(p) {
  core::DesignDialogFrame(*this, "Item Selection", 5400, 2460);
  Picture1.SetBorderStyle(0);
  Picture1.Move(0, 0, 5400, 2100);
  // The captions are painted on the panel, which would hide them otherwise.
  Label1.SetContainer(&Picture1);
  Label2.SetContainer(&Picture1);
  // ...and show the panel's picture around their text.
  Label1.SetBackStyle(ui::vbTransparent);
  Label2.SetBackStyle(ui::vbTransparent);
  Label1.SetCaption("Item Type:");
  Label1.Move(120, 120, 1500, 255);
  Combo1.SetStyle(2);
  Combo1.Move(120, 390, 2400, 315);
  Label2.SetCaption("Item:");
  Label2.Move(120, 810, 1500, 255);
  Combo2.SetStyle(2);
  Combo2.Move(120, 1080, 5040, 315);
  Command3.SetCaption("&OK");
  Command3.SetDefault(true);
  Command3.Move(2880, 1560, 1095, 375);
  Command15.SetCaption("&Cancel");
  Command15.SetCancel(true);
  Command15.Move(4065, 1560, 1095, 375);

  Load = [this] { Form_Load(); };
  Combo1.Click = [this] { Combo1_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command15.Click = [this] { Command15_Click(); };
}

void frmSelItem::Form_Load() {
  core::Guard(p_, [&] {
    const ui::Picture fade = core::FadePicture(p_);
    SetPicture(fade);
    Picture1.SetPicture(fade);
  });
  core::Guard(p_, [&] {
    Combo1.Clear();
    Combo2.Clear();
  });
  for (const char* kind : {"CONTACT", "EQUIPMENT", "INVENTORY"})
    core::Guard(p_, [&] { Combo1.AddItem(kind); });
  core::Guard(p_, [&] {
    Combo2.SetDropHeight(230);
    Combo2.SetDropWidth(400);
  });
  // Selecting the kind fills the item list at once.
  core::Guard(p_, [&] { Combo1.SetText("EQUIPMENT"); });
}

void frmSelItem::Combo1_Click() {
  static constexpr core::Failure kFail{"PV146", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  const std::string kind = Combo1.Text();
  std::string folder, file, sql;
  bool withDesc = true;
  if (kind == "EQUIPMENT") {
    folder = p_.EquipDLOC, file = core::kEquipDb, sql = "SELECT e_ID, e_Desc from Equip";
  } else if (kind == "CONTACT") {
    folder = p_.ContactDLOC, file = core::kContactDb, sql = "SELECT * from Listing";
    withDesc = false;
  } else if (kind == "INVENTORY") {
    folder = p_.InvDLOC, file = core::kInvDb, sql = "Select Item, Desc from qItems";
  } else {
    return;
  }
  // Without the kind's add-in no item of that kind can be chosen: the list
  // of the kind chosen before must not stay on offer under the new kind.
  if (vb::Trim(folder).empty()) {
    core::Guard(p_, [&] { Combo2.Clear(); });
    return;
  }
  core::Retry(p_, kFail, [&] {
    jet::Database db = p_.OpenFile(folder, file);
    jet::Recordset rs = db.OpenRecordset(sql);
    Combo2.Clear();
    for (; !rs.Eof(); rs.MoveNext()) {
      std::string entry =
          vb::Trim(core::FieldText(withDesc ? rs.Value(0) : rs.Value("Company_Name")));
      if (withDesc) entry += " : " + vb::Trim(core::FieldText(rs.Value(1)));
      Combo2.AddItem(vb::UCase(entry));
    }
  });
}

void frmSelItem::Command3_Click() {
  if (vb::Trim(Combo1.Text()).empty()) {
    core::Guard(p_, [&] { Combo1.SetFocus(); });
    return;
  }
  if (vb::Trim(Combo2.Text()).empty()) {
    core::Guard(p_, [&] { Combo2.SetFocus(); });
    return;
  }
  core::Pickers& a = p_.Get<core::Pickers>();
  a.SelOK = "x";
  a.SelType = BeforeColon(Combo1.Text());
  a.SelValue = BeforeColon(Combo2.Text());
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmSelItem::Command15_Click() {
  core::Pickers& a = p_.Get<core::Pickers>();
  a.SelType = " ";
  a.SelValue = " ";
  a.SelOK = " ";
  core::Guard(p_, [&] { ui::Unload(*this); });
}
