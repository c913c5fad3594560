// The About window's design, its web link and its picture store.
#include "core/frmAbout.h"

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "host/shell.h"
#include "ui/driver.h"

namespace {

void CaptionLabel(ui::Label& l, const char* text, int left, int top, int width) {
  l.SetCaption(text);
  l.SetBackStyle(0);
  l.SetAlignment(ui::vbRightJustify);
  l.SetForeColor(ui::RGB(90, 90, 90));
  l.Move(left, top, width, 255);
}

// Sets no caption: the text of a value label is not part of the design and has to be filled in
// separately.
void ValueLabel(ui::Label& l, int left, int top, int width) {
  l.SetBackStyle(0);
  l.SetFontBold(true);
  l.Move(left, top, width, 255);
}

}  // namespace

// Lays out the window, fills the picture store and connects the handlers. The pictures that depend
// on other parts of the program, the faded background and the logo, wait for Form_Load.
frmAbout::frmAbout(core::Program& p) : Form(p.Driver(), "frmAbout"), p_(p) {
  SetCaption("About the Palveron");
  SetBorderStyle(ui::vbFixedDialog);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(ui::vbStartUpOwner);
  SetBackColor(ui::RGB(255, 255, 255));
  Move(0, 0, 6900, 4290);

  Picture5.SetBorderStyle(0);
  Picture5.Move(0, 0, 6900, 1380);
  // SetContainer comes before Move for the controls of this header strip, because their positions
  // count from the corner of Picture5 and not from the form's.
  Picture1.SetContainer(&Picture5);
  Picture1.SetBorderStyle(0);
  Picture1.SetAutoSize(true);
  Picture1.Move(240, 180);
  Picture2.SetContainer(&Picture5);
  Picture2.SetBorderStyle(0);
  Picture2.SetVisible(false);
  Picture2.Move(300, 240, 480, 480);
  Picture4.SetContainer(&Picture5);
  Picture4.SetBorderStyle(0);
  Picture4.SetVisible(false);
  Picture4.Move(5760, 420, 480, 480);
  Label2.SetContainer(&Picture5);
  Label2.SetBackStyle(0);
  Label2.SetFontSize(14);
  Label2.SetFontBold(true);
  Label2.SetForeColor(ui::RGB(25, 55, 90));
  Label2.Move(1500, 300, 5000, 420);
  Label4.SetContainer(&Picture5);
  Label4.SetBackStyle(0);
  Label4.SetForeColor(ui::RGB(60, 60, 60));
  Label4.Move(1500, 780, 4000, 255);
  picPreRelease.SetContainer(&Picture5);
  picPreRelease.SetBorderStyle(0);
  picPreRelease.SetBackColor(ui::RGB(255, 255, 255));
  picPreRelease.SetVisible(false);
  picPreRelease.Move(5400, 780, 1200, 300);

  // Four rows, 300 apart. A caption starts at 240 and is 1260 wide, so its right-justified text
  // ends at 1500, and the value beside it starts at 1620, leaving a gap of 120.
  CaptionLabel(Label5, "User:", 240, 1620, 1260);
  ValueLabel(Label9, 1620, 1620, 4900);
  CaptionLabel(Label6, "Account:", 240, 1920, 1260);
  ValueLabel(Label13, 1620, 1920, 4900);
  CaptionLabel(Label7, "Title:", 240, 2220, 1260);
  ValueLabel(Label14, 1620, 2220, 4900);
  CaptionLabel(Label8, "Access:", 240, 2520, 1260);
  ValueLabel(Label10, 1620, 2520, 4900);
  Label3.SetBackStyle(0);
  Label3.SetWordWrap(true);
  Label3.SetForeColor(ui::RGB(110, 110, 110));
  Label3.SetFontSize(7);
  Label3.Move(240, 2940, 6300, 420);
  Label3.SetCaption(p.Profile().constants.legalNotice);
  lblChip.SetCaption("www.palveron.example");
  lblChip.SetBackStyle(0);
  lblChip.SetForeColor(ui::RGB(0, 0, 200));
  lblChip.SetFontUnderline(true);
  lblChip.Move(240, 3480, 3000, 255);
  cmdClose.SetCaption("&Close");
  // As the default button it also answers Enter.
  cmdClose.SetDefault(true);
  cmdClose.Move(5340, 3360, 1215, 405);

  // These boxes get no position or size here; they only hold pictures for other windows, which can
  // take them once the form has been constructed, without its being shown.
  core::StorePicture(p, picLockClosed, core::kPicLockClosed);
  core::StorePicture(p, picLockOpen, core::kPicLockOpen);
  core::StorePicture(p, picBGWO, core::kPicDetailWO);
  core::StorePicture(p, picBGPR, core::kPicDetailPR);
  core::StorePicture(p, picUp, core::kPicArrowUp);
  core::StorePicture(p, picDown, core::kPicArrowDown);
  core::StorePicture(p, picCloseOT, core::kPicCloseOnTime);
  core::StorePicture(p, picCloseOTStar, core::kPicCloseOnTimeStar);
  core::StorePicture(p, picCloseLate, core::kPicCloseLate);
  core::StorePicture(p, picCloseEarly, core::kPicCloseEarly);

  Load = [this] { Form_Load(); };
  cmdClose.Click = [this] { cmdClose_Click(); };
  lblChip.Click = [this] { lblChip_Click(); };
}

void frmAbout::Form_Load() {
  // Each picture is fetched under its own guard, so one that fails is left out and the window
  // still opens with the rest.
  core::Guard(p_, [&] { Picture5.SetPicture(p_.Form<frmMain>().picFade.GetPicture()); });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });
  // At 1440 twips to the inch, 12 twips per pixel means 120 dpi. Three controls get other
  // positions there, for example lblChip moves from 240 to 3400; at 15 twips (96 dpi) the
  // constructor's layout stands.
  if (p_.Driver().TwipsPerPixelX() == 12) {
    core::Guard(p_, [&] { lblChip.SetLeft(3400); });
    core::Guard(p_, [&] { Picture2.Move(290, 180); });
    core::Guard(p_, [&] { Picture4.Move(5620, 380); });
  }
}

void frmAbout::cmdClose_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmAbout::lblChip_Click() {
  // Without kReportNoLog the failure also goes to the host log. kReportNoErrorText keeps the
  // recorded error out of the message box, which shows only these two lines.
  static constexpr core::Failure kLink{"PV157", "DLL Call Failure",
                                       "An incompatibility problem has been experienced with "
                                       "your DLL.\r\nYour QIVOLIB.DLL file needs to be updated.",
                                       core::kReportNoErrorText};
  bool opened = false;
  try {
    // The result follows the ShellExecute convention: values above 32 mean success, 32 and below
    // are error codes.
    opened = p_.Shell().Open(core::kMakerWebSite) > 32;
  } catch (...) {
    // An exception leaves opened false, so it ends in the same single report as a refused call.
    // There is no retry here.
    p_.RecordError();
  }
  if (!opened) core::ReportFailure(p_, kLink);
}
