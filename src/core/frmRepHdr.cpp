// The report-header options and their store.
#include "core/frmRepHdr.h"

#include "core/failure.h"
#include "core/frmBigLogo.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace core {

// Moves two settings, the choice of header and the path of an own header image, between the eKeys
// table and the controls of one dialog, which hold them while it is loaded. Loading turns the rows
// rptHeader and rptFile into option buttons, button states and a path. The browse and option
// handlers change only the controls, and nothing reaches the database until Command16_Click writes
// both rows in one transaction. ShowReportingOptions loads first and then shows the dialog
// modally, so the user starts from the stored values.
void LoadRepHdrOptions(Program& p) {
  static constexpr Failure kLoad{"PV143", "Retrieval Error",
                                 "Could not retrieve data from database."};
  frmRepHdr& h = p.Form<frmRepHdr>();
  Retry(p, kLoad, [&] {
    jet::Database db = p.OpenData(kQMParm);
    auto value = [&](const char* key) {
      jet::Recordset rs =
          db.OpenRecordset(std::string("SELECT [Value] from eKeys where [Variable] = '") + key + "'");
      // An empty result would otherwise have no row to read, so it is raised as an error inside
      // the Retry and takes the kLoad failure path.
      if (rs.Eof()) throw vb::Error(3021, "No current record.");
      return rs.Value(0);
    };
    const vb::Variant header = value("rptHeader");
    // Only a value that reads as the number 1 selects the own header: "1" does, while "0", Null or
    // plain text gives the standard one.
    const bool own = !vb::IsNull(header) && vb::Val(FieldText(header)) == 1;
    h.Option2.SetValue(own);
    h.Option1.SetValue(!own);
    h.Command1.SetEnabled(own);
    h.Command2.SetEnabled(own);
    const vb::Variant file = value("rptFile");
    // Null becomes an empty path. The single space that a save with the standard header stores
    // comes back as a space, which is why the readers of Text1 in this class trim it.
    h.Text1.SetText(vb::IsNull(file) ? std::string() : vb::UCase(FieldText(file)));
  });
}

void ShowReportingOptions(Program& p, const std::vector<std::string>& tagLegend) {
  LoadRepHdrOptions(p);
  frmRepHdr& f = p.Form<frmRepHdr>();
  Guard(p, [&] {
    // The list is emptied first, so a form that is still loaded does not show the legend twice.
    f.List1.Clear();
    for (const std::string& line : tagLegend) f.List1.AddItem(line);
  });
  Guard(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace core

namespace {
using ui::Design;
}

frmRepHdr::frmRepHdr(core::Program& p) : Form(p.Driver(), "frmRepHdr"), p_(p) {
  core::DesignDialogFrame(*this, "Reporting Options", 9480, 6315);
  // clang-format off
  Design(Picture2).Border(0).At(0, 0, 9480, 840).Picture(core::FadePicture(p));
  Design(Picture4).In(Picture2).At(7560, 120, 1560, 600);
  Design(Picture1).In(Picture4).At(0, 0, 1560, 600);
  Design(Frame1).Caption(" Report Header ").At(120, 960, 9120, 2280);
  Design(Option1).In(Frame1).Caption("Use standard header on all printouts.")
      .Tip("Select this option to use the standard header on every printout.").At(240, 300, 5400, 255);
  Design(Option2).In(Frame1).Caption("Use your own defined header on all printouts.")
      .Tip("Select this option to use your own header on all printouts.").At(240, 600, 5400, 255);
  Design(Text1).In(Frame1).Tip("Displays the path to your selected image file.").At(240, 960, 7080, 315);
  Design(Command1).In(Frame1).Caption("...").Tip("Click to browse for an image file.").At(7440, 960, 495, 315);
  Design(Command2).In(Frame1).Caption("Preview").At(7980, 960, 975, 315);
  // The header picture shown whole in its box, whatever its size.
  Design(Image1).In(Frame1).Stretch().At(240, 1380, 8640, 780);
  Design(Frame2).Caption(" Replacement Tags ").At(120, 3360, 9120, 1920);
  Design(List1).In(Frame2).Tip("Available replacement tags.").At(240, 300, 8640, 1500);
  Design(Command16).Caption("Save").Tip("Click to save the reporting options.").At(6840, 5400, 1140, 390);
  Design(Command15).Caption("Close").Tip("Click to close the reporting options menu.").At(8100, 5400, 1140, 390);
  // clang-format on
  List1.SetFontName("Courier New");
  // The user cannot type here; the path comes from the load or from the browse command, which
  // checks the extension.
  Text1.SetLocked(true);
  // The Click handlers are attached further down, so none of them runs for this initial choice and
  // the two buttons are disabled by hand to match it.
  Option1.SetValue(true);
  Command1.SetEnabled(false);
  Command2.SetEnabled(false);
  core::Guard(p, [&] {
    Image1.SetPicture(ui::Picture::Load(core::JoinPath(p.AppFolder, "CMP.JPG")));
  });
  Load = [this] { Form_Load(); };
  Option1.Click = [this] { Option1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Image1.Click = [this] { core::Guard(p_, [&] { core::ShowImageZoom(p_, Image1.GetPicture()); }); };
  Option2.Click = [this] { Option2_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command16.Click = [this] { Command16_Click(); };
  Command15.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

void frmRepHdr::Form_Load() {
  core::Guard(p_, [&] { Picture2.SetPicture(core::FadePicture(p_)); });
  core::Guard(p_, [&] {
    // 12 twips per pixel is 120 dpi, as an inch has 1440 twips. The logo box is then placed from
    // the right edge: with a width of 9480 its left is 9480 - 1560 - 200 = 7720 instead of the
    // designed 7560.
    if (p_.Driver().TwipsPerPixelX() == 12) {
      Picture4.SetTop(360);
      Picture4.SetLeft(Width() - Picture4.Width() - 200);
    }
  });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });
}

void frmRepHdr::Command2_Click() {
  const std::string path = vb::Trim(Text1.Text());
  if (path.empty()) return;
  core::Guard(p_, [&] { core::ShowImageZoom(p_, ui::Picture::Load(path)); });
}

// The path stays in Text1, so going back to Option2 before saving finds it again.
void frmRepHdr::Option1_Click() {
  Command1.SetEnabled(false);
  Command2.SetEnabled(false);
}

void frmRepHdr::Option2_Click() {
  Command1.SetEnabled(true);
  Command2.SetEnabled(true);
}

void frmRepHdr::Command1_Click() {
  constexpr const char* kPatterns = "*.BMP;*.JPG;*.GIF";
  core::Guard(p_, [&] {
    // The pattern list doubles as the mark for "nothing chosen": if the name is still this text
    // after the dialog, the handler returns and Text1 keeps its path. The patterns must stay in
    // capitals, because the name is compared after UCase.
    cd1.SetFileName(kPatterns);
    cd1.SetFilter(std::string("IMAGE FILES|") + kPatterns);
    cd1.SetDialogTitle("Select Image File:");
    cd1.SetInitDir(p_.AppFolder);
    cd1.ShowOpen();
  });
  std::string name = vb::UCase(vb::Trim(cd1.FileName()));
  if (name.empty() || name == kPatterns) return;
  if (name.size() >= 2) {
    // The first two characters are looked up as a drive, and "~" means there is no replacement. If
    // "H:" gives "\\SRV\ART", then "H:\PICS\A.JPG" becomes "\\SRV\ART\PICS\A.JPG".
    const std::string unc = core::GetUNCPath(name.substr(0, 2));
    if (unc != "~") name = unc + name.substr(2);
  }
  // The last four characters are compared, so "LOGO.JPG" passes, but "LOGO.JPEG" yields "JPEG" and
  // is refused.
  const std::string ext = name.size() >= 4 ? name.substr(name.size() - 4) : name;
  if (ext == ".BMP" || ext == ".JPG" || ext == ".GIF") {
    Text1.SetText(name);
    return;
  }
  core::Guard(p_, [&] {
    p_.Driver().MsgBox("Invalid image format selected.", ui::vbOKOnly | ui::vbCritical,
                       "Invalid Selection");
  });
}

void frmRepHdr::Command16_Click() {
  static constexpr core::Failure kSave{"PV145", "Update Failure", "Could not update database."};
  const bool own = Option2.Value();
  const std::string path = vb::UCase(vb::Trim(Text1.Text()));
  if (own && path.empty()) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("Your selected header image is blank. Please select an image.",
                         ui::vbOKOnly | ui::vbExclamation, "Missing Field");
    });
    // Focus goes to the browse button because the path box is locked.
    core::Guard(p_, [&] { Command1.SetFocus(); });
    return;
  }
  const bool saved = core::Retry(p_, kSave, [&] {
    jet::Database db = p_.OpenData(core::kQMParm);
    db.BeginTrans();
    try {
      // Both rows or neither: a row the site lacks is never created.
      db.Execute("Update eKeys SET [Value] = ? where Variable = 'rptHeader'",
                 {std::string(own ? "1" : "0")});
      // An UPDATE that matches no row is not an error in SQL, so the count is checked and a
      // missing row is raised as one.
      if (db.RecordsAffected() == 0) throw vb::Error(3021, "No current record.");
      // Saving the standard header overwrites the stored path with a single space, so an earlier
      // own path is not kept in the table.
      db.Execute("Update eKeys SET [Value] = ? where Variable = 'rptFile'",
                 {own ? path : std::string(" ")});
      if (db.RecordsAffected() == 0) throw vb::Error(3021, "No current record.");
      db.CommitTrans();
    } catch (...) {
      // The transaction is undone before the error goes on to Retry, so a further attempt starts
      // with neither row changed.
      db.Rollback();
      throw;
    }
  });
  // After a failed save the window stays open with the user's choices intact.
  if (!saved) return;
  if (!p_.Get<core::Settings>().QuietMode) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("Reporting options successfully saved.", ui::vbOKOnly | ui::vbInformation,
                         "Save Successful");
    });
  }
  core::Guard(p_, [&] { ui::Unload(*this); });
}
