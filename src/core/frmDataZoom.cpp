// The data zoom's design, layout and buttons.
#include "core/frmDataZoom.h"

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shading.h"
#include "ui/driver.h"
#include "vb/strings.h"

// Shows a text in a locked box on a fading panel, and lays the panel out again at each resize. The
// caller puts the text into Text1; Form_Load brings the picture and the font size, and
// Form_Activate counts the characters. Copy leaves the window open, while Use hands the text to
// writeBack and then unloads it. Controls sit in Picture5, so their positions are relative to that
// panel.
frmDataZoom::frmDataZoom(core::Program& p) : Form(p.Driver(), "frmDataZoom"), p_(p) {
  SetCaption("Data Zoom");
  SetShowInTaskbar(false);
  SetMinButton(false);
  SetStartUpPosition(ui::vbStartUpScreen);
  Move(0, 0, 7200, 4800);
  Picture5.SetBorderStyle(0);
  // White goes on past the fading picture as the window widens.
  Picture5.SetBackColor(ui::kWhite);
  Picture5.Move(-100, 0, 7400, 4800);
  Text1.SetContainer(&Picture5);
  Text1.SetMultiLine(true);
  Text1.SetScrollBars(2);
  Text1.SetLocked(true);
  Text1.Move(220, 120, 6860, 3440);
  Label1.SetContainer(&Picture5);
  Label1.SetCaption("Data Length:");
  Label1.SetBackStyle(0);
  Label1.Move(220, 3650, 1000, 255);
  Label2.SetContainer(&Picture5);
  Label2.SetCaption("0 characters.");
  Label2.SetBackStyle(0);
  Label2.SetFontBold(true);
  Label2.Move(1260, 3650, 2000, 255);
  Command1.SetContainer(&Picture5);
  Command1.SetCaption("Co&py");
  Command1.SetToolTipText("Copy the text to your clipboard.");
  Command1.Move(5670, 3700, 615, 375);
  Command17.SetContainer(&Picture5);
  Command17.SetCaption("&Use");
  Command17.SetToolTipText("Use this text.");
  Command17.SetVisible(false);
  Command17.Move(5010, 3700, 615, 375);
  cmdCancel.SetContainer(&Picture5);
  cmdCancel.SetCaption("&Close");
  cmdCancel.Move(6330, 3700, 615, 375);

  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  Resize = [this] { Form_Resize(); };
  Command1.Click = [this] { Command1_Click(); };
  Command17.Click = [this] { Command17_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmDataZoom::Form_Load() {
  core::Guard(p_, [&] { Picture5.SetPicture(p_.Form<frmMain>().picFade.GetPicture()); });
  core::Guard(
      p_, [&] { Text1.SetFontSize(vb::CDbl(vb::Variant(p_.Get<core::Settings>().MemoFontSize))); });
}

// The length is taken on activation, not on loading, so that it counts the text the caller has put
// in by then. "Pump" gives "4 characters."
void frmDataZoom::Form_Activate() {
  core::Guard(p_,
              [&] { Label2.SetCaption(std::to_string(vb::Len(Text1.Text())) + " characters."); });
}

void frmDataZoom::Form_Resize() {
  const int w = Width();
  const int h = Height();
  // The panel starts at -100 and is 200 wider than the window, so it reaches past both sides. It
  // gets its new size before the shading below, which reads that size back from Picture5.
  core::Guard(p_, [&] { Picture5.SetWidth(w + 200); });
  core::Guard(p_, [&] { Picture5.SetHeight(h); });
  // The fading picture over the whole panel of a window larger than it.
  if (const frmMain* m = p_.IfLoaded<frmMain>()) {
    core::Guard(p_, [&] {
      Picture5.SetPicture(core::ShadeOver(m->picFade.GetPicture(), Picture5, Picture5.Width(),
                                          Picture5.Height(), ui::kWhite));
    });
  }
  core::Guard(p_, [&] { Text1.Move(Text1.Left(), Text1.Top(), w - 340, h - 1360); });
  core::Guard(p_, [&] { cmdCancel.Move(w - 790, h - 1100); });
  // The buttons are placed from right to left, each from the one before, so the order matters. A
  // step of 660 is a button's 615 plus a gap of 45: in a window 7,200 wide, Close stands at 6,410,
  // Copy at 5,750 and Use at 5,090.
  core::Guard(p_, [&] { Command1.Move(cmdCancel.Left() - 660, cmdCancel.Top()); });
  core::Guard(p_, [&] { Command17.Move(Command1.Left() - 660, cmdCancel.Top()); });
  core::Guard(p_, [&] { Label1.SetTop(h - 1150); });
  core::Guard(p_, [&] { Label2.SetTop(h - 1150); });
}

void frmDataZoom::Command1_Click() {
  ui::Driver& d = p_.Driver();
  core::Guard(p_, [&] { d.ClipboardClear(); });
  core::Guard(p_, [&] { d.ClipboardSetText(Text1.Text()); });
  core::Guard(p_, [&] {
    d.MsgBox("Information has been copied to your clipboard.", ui::vbOKOnly | ui::vbInformation,
             "Copy to Clipboard");
  });
}

void frmDataZoom::Command17_Click() {
  core::Guard(p_, [&] {
    // An unset writeBack is empty, and calling an empty std::function throws, hence the test. The
    // text is read before the window is unloaded.
    if (writeBack) writeBack(Text1.Text());
  });
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmDataZoom::cmdCancel_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}
