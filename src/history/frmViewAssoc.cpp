// The multi-item associations window.
#include "history/frmViewAssoc.h"

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/itemlinks.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "jet/database.h"
#include "ui/design.h"
#include "vb/strings.h"

frmViewAssoc::frmViewAssoc(core::Program& p) : Form(p.Driver(), "frmViewAssoc"), p_(p) {
  SetCaption("Multi-Item Associations");
  SetBorderStyle(ui::vbFixedSingle);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 6240, 5760);
  // clang-format off
  ui::Design(Picture7).Border(0).At(0, 0, 6240, 5760);
  ui::Design(Label2).In(Picture7).Caption("Routine #:").Clear().At(120, 150, 1100, 255);
  ui::Design(Label1).In(Picture7).Clear().Bold().At(1260, 150, 2000, 255);
  ui::Design(List1).In(Picture7).At(120, 480, 5880, 3900);
  ui::Design(Label3).In(Picture7).Caption("Associations:").Clear().At(120, 4500, 1200, 255);
  ui::Design(Label4).In(Picture7).Clear().Bold().Tip("Displays the number of associations.")
      .At(1380, 4500, 1000, 255);
  ui::Design(lblItem).In(Picture7).Hidden().At(3000, 4500, 100, 255);
  ui::Design(Command2).In(Picture7).Caption("Close").Tip("Close screen.").At(4860, 4860, 1140, 375);
  // clang-format on
  Load = [this] { core::Guard(p_, [&] { List1.SetHorizontalExtent(600); }); };
  Activate = [this] { Form_Activate(); };
  List1.DblClick = [this] { List1_DblClick(); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

void frmViewAssoc::Form_Activate() {
  core::Guard(p_, [&] {
    frmMain* m = p_.IfLoaded<frmMain>();
    Picture7.SetPicture(m ? m->picFade.GetPicture() : core::ProgramPicture(p_, core::kPicFade));
  });
  core::Guard(p_, [&] { List1.SetVisible(false); });
  core::Guard(p_, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset(
        "Select miRoutType, miRoutItem, miResp from rMultiItem where miRoutNum = ? order by "
        "miRoutItem, miRoutType asc",
        {Label1.Caption()});
    List1.Clear();
    for (; !rs.Eof(); rs.MoveNext()) {
      const bool inHouse = vb::Val(core::FieldText(rs.Value("miResp"))) == 0;
      List1.AddItem(core::FieldText(rs.Value("miRoutItem")) + " : " +
                    core::FieldText(rs.Value("miRoutType")) + (inHouse ? "·IH" : "·CW"));
    }
  });
  core::Guard(p_, [&] { List1.SetVisible(true); });
  core::Guard(p_, [&] { Label4.SetCaption(std::to_string(List1.ListCount())); });
  core::Guard(p_, [&] {
    if (List1.ListCount() > 0) List1.SetListIndex(0);
  });
}

void frmViewAssoc::List1_DblClick() {
  const std::string entry = List1.ListIndex() >= 0 ? List1.Text() : "";
  if (vb::Trim(entry).empty()) return;
  const size_t colon = entry.find(':');
  const std::string item = vb::Trim(entry.substr(0, colon));
  std::string kind;
  if (colon != std::string::npos) {
    kind = entry.substr(colon + 1);
    const size_t dot = kind.find("·");
    if (dot != std::string::npos) kind = kind.substr(0, dot);
    kind = vb::Trim(kind);
  }
  core::Guard(p_, [&] { lblItem.SetCaption(item); });
  core::Guard(p_, [&] {
    if (kind == "EQUIPMENT") core::ShowEquipDetails(p_);
    if (kind == "CONTACT") core::ShowContactDetails(p_);
    if (kind == "INVENTORY") core::ShowInvDetails(p_);
  });
}
