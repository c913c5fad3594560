// The shared small windows (date popup, data zoom, image zoom) and the busy
// bar.
#include <gtest/gtest.h>

#include "core/frmBigLogo.h"
#include "core/frmDataZoom.h"
#include "core/frmDateDetail.h"
#include "core/frmWOSplash.h"
#include "core/option_store.h"
#include "core/program.h"
#include "core/shared.h"
#include "host/addins.h"
#include "host/automation.h"
#include "support/site.h"

namespace {

// Each test loads a window from the program's slot, works its controls through the headless driver
// and reads back what they show. A modal Show gives control to a handler registered beforehand,
// which must look at the window and close it. Message boxes are announced before the click that
// raises them. The date popup is the table-driven case: left 14000 becomes 15360 - 3420 = 11940,
// and an unrolled popup from top 10000 climbs 25 steps of 30 to 9250, where its 2270 just fit
// above 11520.
TEST(CoreDatePopup, UnrollsWhenAnimationsAreOnAndStaysOnScreen) {
  struct Case {
    bool animate;
    int left, top;
    int height, endLeft, endTop;
  };
  const int screenW = 1024 * 15, screenH = 768 * 15;
  const Case cases[] = {
      {false, 1000, 1000, 2280, 1000, 1000},
      {false, 14000, 10000, 2280, screenW - 3420, screenH - 2280},  // beyond right and bottom
      {false, -500, 1000, 2280, 0, 1000},
      {true, 1000, 1000, 2270, 1000, 1000},
      {true, 1000, 10000, 2270, 1000, screenH - 2270},  // up 30 for each step below the edge
  };
  for (const Case& c : cases) {
    test::ProgramFixture f;
    f.p().Get<core::OptionStore>().SetChecked(core::kBoxAnimations, c.animate);
    frmDateDetail& d = f.p().Form<frmDateDetail>();
    d.Move(c.left, c.top);
    int height = 0, left = 0, top = 0;
    // The handler has to be in place before Show, which is modal. Size and position are copied out
    // here because the window is unloaded before Show returns.
    f.driver.OnModalOnce<frmDateDetail>([&](frmDateDetail& w) {
      height = w.Height();
      left = w.Left();
      top = w.Top();
      ui::Unload(w);
    });
    d.Show(ui::vbModal);
    EXPECT_EQ(height, c.height) << c.animate << " " << c.left << "," << c.top;
    EXPECT_EQ(left, c.endLeft) << c.left;
    EXPECT_EQ(top, c.endTop) << c.top;
  }
}

TEST(CoreDatePopup, CalendarFailureIsReported) {
  test::ProgramFixture f;
  core::Program& p = f.p();
  p.RetryLimit = 2;
  // Without this registration the calendar has no library to call, so both ways of opening it, the
  // button and the date label, end in their own error number.
  p.Automation().Unregister(host::kHostLibraryProgId);
  frmDateDetail& d = p.Form<frmDateDetail>();
  f.driver.ExpectMsgBox("PV214 : DLL Call Failure");
  d.cmdCal.Fire(d.cmdCal.Click);
  const ui::MsgBoxCall& box = f.driver.MsgBoxes().back();
  // The prompt goes on with a detail in brackets that is not compared. Its first line break is
  // followed by a letter, not a bracket, so the cut falls after the fixed text.
  EXPECT_EQ(box.Prompt.substr(0, box.Prompt.find("\r\n(")),
            "Could not invoke calendar. \r\nEnsure you are using the latest version of the Qivo "
            "DLL.");
  f.driver.ExpectMsgBox("PV215 : DLL Call Failure");
  d.lblDueDate.Fire(d.lblDueDate.Click);
}

TEST(CoreDataZoom, ShowsTheLengthAndCopiesTheText) {
  test::ProgramFixture f;
  core::Program& p = f.p();
  // Empty text is copied like any other: the clipboard ends up empty and the same confirmation
  // appears.
  for (const std::string& text : {std::string(), std::string("Twelve chars")}) {
    frmDataZoom& z = p.Form<frmDataZoom>();
    z.Text1.SetText(text);
    f.driver.OnModalOnce<frmDataZoom>([&](frmDataZoom& w) {
      EXPECT_EQ(w.Label2.Caption(), text.empty() ? "0 characters." : "12 characters.");
      f.driver.ExpectMsgBox("Copy to Clipboard");
      w.Command1.Fire(w.Command1.Click);
      w.cmdCancel.Fire(w.cmdCancel.Click);
    });
    z.Show(ui::vbModal);
    EXPECT_EQ(f.driver.ClipboardGetText(), text);
    EXPECT_EQ(f.driver.MsgBoxes().back().Prompt, "Information has been copied to your clipboard.");
  }
  // The layout follows the window; the write-back goes to its caller.
  frmDataZoom& z = p.Form<frmDataZoom>();
  z.Move(0, 0, 9000, 6000);
  EXPECT_EQ(z.Text1.Width(), 9000 - 340);
  EXPECT_EQ(z.Text1.Height(), 6000 - 1360);
  EXPECT_EQ(z.cmdCancel.Left(), 9000 - 790);
  EXPECT_EQ(z.Command17.Left(), z.cmdCancel.Left() - 1320);
  std::string written;
  z.writeBack = [&](const std::string& t) { written = t; };
  z.Text1.SetText("SELECT 1");
  // The button hands the text to writeBack and unloads the window, so afterwards the slot is asked
  // and z is left alone.
  z.Command17.Fire(z.Command17.Click);
  EXPECT_EQ(written, "SELECT 1");
  EXPECT_FALSE(p.Slot<frmDataZoom>().Loaded());
}

TEST(CoreImageZoom, MenusAndSizes) {
  test::ProgramFixture f;
  core::Program& p = f.p();
  frmBigLogo& z = p.Form<frmBigLogo>();
  z.Image1.SetPicture(ui::Picture::Blank(40, 30));
  // A height of 600 comes back as 701, the resize handling's lower bound.
  z.SetHeight(600);
  EXPECT_EQ(z.Height(), 701);
  z.Move(0, 0, 6000, 5000);
  z.menStretch.Fire(z.menStretch.Click);
  EXPECT_TRUE(z.menStretch.Checked());
  EXPECT_FALSE(z.menNormal.Checked());
  EXPECT_EQ(z.Image1.Width(), 6000 - 120);
  EXPECT_EQ(z.Image1.Height(), 5000 - 800);
  // While Stretch is checked the image follows each resize; Normal then returns it to 40 pixels at
  // 15 twips, 600.
  z.SetWidth(7000);
  EXPECT_EQ(z.Image1.Width(), 7000 - 120);
  z.menNormal.Fire(z.menNormal.Click);
  EXPECT_EQ(z.Image1.Width(), 600);  // back to the picture's own size
  f.driver.ExpectMsgBox("Clipboard Cleared");
  z.menClearClip.Fire(z.menClearClip.Click);

  // Launching the picture's file.
  const std::string file = (f.site.root() / "pump.txt").string();
  test::WriteFile(file, "a picture");
  struct Case {
    std::string level, path, title;
  };
  // Access is judged before the path, so level 0 gets the same refusal with and without a file. A
  // path of blanks counts as no image.
  const Case cases[] = {{"0", "", "Invalid Access."},
                        {"0", file, "Invalid Access."},
                        {"1", "  ", "No Image"},
                        {"2", file, ""}};
  for (const Case& c : cases) {
    p.UserInfo.AccessLevel = c.level;
    p.Get<core::PictureZoom>().BigPicPath = c.path;
    // Shell calls pile up over the cases, so each is measured against the count before its click.
    const size_t shells = f.driver.ShellCalls().size();
    if (!c.title.empty()) f.driver.ExpectMsgBox(c.title);
    z.menEdit.Fire(z.menEdit.Click);
    if (c.title.empty()) {
      EXPECT_EQ(f.driver.ShellCalls().size(), shells + 1);
    } else {
      EXPECT_EQ(f.driver.ShellCalls().size(), shells);
    }
  }
  EXPECT_EQ(f.driver.MsgBoxes().back().Prompt, "Image cannot be launched.");
}

TEST(CoreBusyBar, GrowsFiveTimesASecondAndStartsAgain) {
  test::ProgramFixture f;
  core::Program& p = f.p();
  // The window reads this variable as its clock. At 1150 only 150 have passed and the bar stays at
  // 0; at 1210 it grows by 50; at 1410, exactly 200 later, it steps again.
  long now = 1000;
  frmWOSplash& s = p.Form<frmWOSplash>();
  s.GetTickCount = [&] { return now; };
  EXPECT_EQ(s.Shape1.Width(), 0);
  s.Show();
  EXPECT_TRUE(core::BusyBarVisible(p));
  EXPECT_TRUE(s.Timer1.Enabled());
  now += 150;
  f.driver.AdvanceTime(2);
  EXPECT_EQ(s.Shape1.Width(), 0);
  now += 60;
  f.driver.AdvanceTime(2);
  EXPECT_EQ(s.Shape1.Width(), 50);
  s.Shape1.SetWidth(5400);
  now += 200;
  f.driver.AdvanceTime(2);
  EXPECT_EQ(s.Shape1.Width(), 0);  // 5,450 is past the end
  s.Label1.Fire(s.Label1.Click);
  EXPECT_FALSE(core::BusyBarVisible(p));
  EXPECT_FALSE(p.Slot<frmWOSplash>().Loaded());
}

}  // namespace
