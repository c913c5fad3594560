// The safety window and its template library, the template-name window,
// and the work-instruction window, over the task window and over a work
// request's safety box.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/frmDataZoom.h"
#include "core/settings.h"
#include "support/demo_program.h"
#include "support/site.h"
#include "tasks/frmSafety.h"
#include "tasks/frmSaveTemp.h"
#include "tasks/frmWKInst.h"
#include "tasks/frmWOSetup.h"
#include "ui/testing.h"
#include "workorders/request_hooks.h"

namespace {

using test::Rows;
using ui::testing::Click;
using ui::testing::DblClick;
using ui::testing::Pick;
using ui::testing::Type;
using Strings = std::vector<std::string>;

const char* kPpe = "GENERAL PPE";

struct SafetySite : test::DemoProgramFixture {
  // The task window (not shown) as the holder of the texts.
  frmWOSetup& Task() { return p().Form<frmWOSetup>(); }
  // Opens the safety window over the task window's Text17.
  void InSafety(const std::function<void(frmSafety&)>& act) {
    driver.OnModalOnce<frmSafety>(act);
    const bool canSave = Task().Command1.Enabled();
    tasks::ShowSafety(p(), Task().Text17, canSave, canSave);
  }
  std::string Details(const std::string& name) {
    const Strings rows =
        Rows(site.qtasks(), "SELECT details FROM Safety WHERE template = ?", {name});
    return rows.empty() ? "<none>" : rows.front();
  }
  long Templates() { return std::stol(Rows(site.qtasks(), "SELECT count(*) FROM Safety").front()); }
  // Saves the safety window's text as a template named by typing `name`.
  void SaveAs(frmSafety& s, const std::string& name) {
    driver.OnModalOnce<frmSaveTemp>([&](frmSaveTemp& t) {
      Type(t.Text5, name);
      Click(t.Command3);
    });
    Click(s.Command4);
  }
};

TEST(SafetyTemplates, AddingPreviewAndAccepting) {
  SafetySite f;
  const std::string ppe = f.Details(kPpe);
  f.Task().Text17.SetText("");
  f.InSafety([&](frmSafety& s) {
    EXPECT_EQ(s.Label51.Caption(), std::to_string(f.Templates()));
    EXPECT_EQ(s.List1.ListIndex(), 0);
    // Added to an empty text it is the text; to a text, after a line break.
    Pick(s.List1, kPpe);
    Click(s.Command10);
    EXPECT_EQ(s.Text1.Text(), ppe);
    DblClick(s.List1);
    EXPECT_EQ(s.Text1.Text(), ppe + "\r\n" + ppe);
    // A preview shows the template and leaves the text alone.
    f.driver.OnModalOnce<frmDataZoom>([&](frmDataZoom& z) {
      EXPECT_EQ(z.Text1.Text(), ppe);
      Click(z.cmdCancel);
    });
    Click(s.cmdPreview);
    // "|" cannot be typed; accepting hands back the trimmed text with
    // grave accents.
    s.Text1.SetText("");
    Type(s.Text1, " Don't|stand under loads. ");
    Click(s.Command3);
  });
  EXPECT_EQ(f.Task().Text17.Text(), "Don`tstand under loads.");

  // Close hands nothing back.
  f.InSafety([](frmSafety& s) {
    s.Text1.SetText("other");
    Click(s.Command2);
  });
  EXPECT_EQ(f.Task().Text17.Text(), "Don`tstand under loads.");
}

// A template that is gone (deleted meanwhile, or none selected) cannot be
// read, and the text stays.
TEST(SafetyTemplates, AMissingTemplateIsSaidSo) {
  SafetySite f;
  f.Task().Text17.SetText("Keep.");
  f.InSafety([&](frmSafety& s) {
    Pick(s.List1, kPpe);
    test::Exec(f.site.qtasks(), "DELETE FROM Safety WHERE template = ?", {std::string(kPpe)});
    f.driver.ExpectMsgBox("Template could not be retrieved.");
    Click(s.Command10);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "PV128: Retrieval Failure");
    EXPECT_EQ(f.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbCritical);
    s.List1.SetListIndex(-1);
    Click(s.Command10);  // nothing selected: nothing asked
    f.driver.ExpectMsgBox("Template could not be retrieved.");
    DblClick(s.List1);
    EXPECT_EQ(s.Text1.Text(), "Keep.");
    Click(s.Command2);
  });
}

TEST(SafetyTemplates, SavingReplacesByNameAndDeletingAsks) {
  SafetySite f;
  const long count = f.Templates();
  f.Task().Text17.SetText("Hard hats.");
  f.InSafety([&](frmSafety& s) {
    // Saved under a new name, with the apostrophes of name and text as
    // grave accents in both boxes.
    s.Text1.SetText("  Wear the crew's hard hats. ");
    f.driver.ExpectMsgBox("Template successfully saved.");
    f.driver.OnModalOnce<frmSaveTemp>([&](frmSaveTemp& t) {
      t.Text5.SetText("crane's crew");
      Click(t.Command3);
      EXPECT_EQ(t.Text5.Text(), "crane`s crew");
    });
    Click(s.Command4);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Success");
    EXPECT_EQ(s.Text1.Text(), "  Wear the crew`s hard hats. ");
    EXPECT_EQ(f.Details("CRANE`S CREW"), "Wear the crew`s hard hats.");
    EXPECT_EQ(s.Label51.Caption(), std::to_string(count + 1));
    EXPECT_TRUE(s.List1.HasFocus());
    EXPECT_EQ(s.List1.ListIndex(), 0);

    // The same name in other letters replaces it without a question; the
    // selected entry's name is offered by the check box.
    s.Text1.SetText("Gloves.");
    Pick(s.List1, "CRANE`S CREW");
    f.driver.ExpectMsgBox("Template successfully saved.");
    f.driver.OnModalOnce<frmSaveTemp>([&](frmSaveTemp& t) {
      Click(t.Check1);
      EXPECT_EQ(t.Text5.Text(), "CRANE`S CREW");
      Click(t.Check1);
      EXPECT_EQ(t.Text5.Text(), "");
      t.Text5.SetText("crane`s Crew");
      Click(t.Command3);
    });
    Click(s.Command4);
    EXPECT_EQ(f.Details("CRANE`S CREW"), "Gloves.");
    EXPECT_EQ(f.Templates(), count + 1);

    // Deleting asks first; No keeps it.
    Pick(s.List1, "CRANE`S CREW");
    f.driver.ExpectMsgBox("Are you sure you want to delete the \r\nCRANE`S CREW template?",
                          ui::vbNo);
    Click(s.Command8);
    EXPECT_EQ(f.driver.MsgBoxes().back().Buttons,
              ui::vbYesNo | ui::vbDefaultButton2 | ui::vbInformation);
    EXPECT_EQ(f.Templates(), count + 1);
    f.driver.ExpectMsgBox("Are you sure you want to delete the ", ui::vbYes);
    f.driver.ExpectMsgBox("Template successfully deleted.");
    ui::testing::PressKey(s.List1, ui::vbKeyDelete);
    EXPECT_EQ(f.Details("CRANE`S CREW"), "<none>");
    EXPECT_EQ(s.Label51.Caption(), std::to_string(count));

    // A blank text is not saved; a blank name saves nothing.
    s.Text1.SetText(" ");
    Click(s.Command4);
    s.Text1.SetText("Gloves.");
    f.driver.OnModalOnce<frmSaveTemp>([&](frmSaveTemp& t) {
      Click(t.Command3);
      Click(t.Command2);
    });
    Click(s.Command4);
    Click(s.Command2);
  });
  EXPECT_EQ(f.Templates(), count);
  EXPECT_EQ(f.Task().Text17.Text(), "Hard hats.");
}

// The old template stays when the new one cannot be written.
TEST(SafetyTemplates, AFailedSaveKeepsTheOldTemplate) {
  SafetySite f;
  const std::string ppe = f.Details(kPpe);
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE INSERT ON Safety BEGIN SELECT RAISE(ABORT, "
                "'refused'); END");
  f.InSafety([&](frmSafety& s) {
    s.Text1.SetText("Nothing.");
    f.driver.ExpectMsgBox("PV129 : Update Failure");
    f.driver.OnModalOnce<frmSaveTemp>([&](frmSaveTemp& t) {
      t.Text5.SetText(kPpe);
      Click(t.Command3);
      EXPECT_TRUE(t.IsLoaded());
      Click(t.Command2);
    });
    Click(s.Command4);
    Click(s.Command2);
  });
  EXPECT_EQ(f.Details(kPpe), ppe);
  EXPECT_NE(f.site.HostLogText().find("ERROR: PV129 : Update Failure"), std::string::npos);
}

TEST(SafetyTemplates, ClearingAsksAboveFiftyCharactersAndQuietModeSaysNothing) {
  SafetySite f;
  f.p().Get<core::Settings>().QuietMode = true;
  f.InSafety([&](frmSafety& s) {
    s.Text1.SetText(std::string(50, 'x'));
    Click(s.cmdClear);
    EXPECT_EQ(s.Text1.Text(), "");
    s.Text1.SetText(std::string(51, 'x'));
    f.driver.ExpectMsgBox("Are you sure you want to clear the safety instructions?", ui::vbNo);
    Click(s.cmdClear);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Clear Information?");
    EXPECT_EQ(s.Text1.Text().size(), 51u);
    f.driver.ExpectMsgBox("Are you sure you want to clear the safety instructions?", ui::vbYes);
    Click(s.cmdClear);
    EXPECT_EQ(s.Text1.Text(), "");
    EXPECT_TRUE(s.Text1.HasFocus());
    // Saved and deleted without a word.
    s.Text1.SetText("Ear plugs.");
    f.SaveAs(s, "NOISE");
    Pick(s.List1, "NOISE");
    f.driver.ExpectMsgBox("Are you sure you want to delete the ", ui::vbYes);
    Click(s.Command8);
    Click(s.Command2);
  });
  EXPECT_EQ(f.driver.MsgBoxes().size(), 3u);
  EXPECT_EQ(f.Details("NOISE"), "<none>");
}

// A request's safety box: templates are changed by administrators and by
// regular accounts with right 3; any account may accept.
TEST(SafetyTemplates, TheWorkRequestsSafetyBox) {
  SafetySite f;
  ui::TextBox text17(nullptr, "Text17");
  text17.SetText("Old.");
  auto& show = f.p().Get<workorders::RequestHooks>().showSafety;
  struct Case {
    const char* level;
    const char* right3;
    bool templates;
  };
  for (const Case& c :
       {Case{"2", "0", true}, Case{"1", "1", true}, Case{"1", "0", false}, Case{"0", "1", false}}) {
    SCOPED_TRACE(std::string(c.level) + c.right3);
    f.p().UserInfo.AccessLevel = c.level;
    f.p().SysRights[3] = c.right3;
    f.driver.OnModalOnce<frmSafety>([&](frmSafety& s) {
      for (ui::CommandButton* b : {&s.Command8, &s.Command10, &s.Command4})
        EXPECT_EQ(b->Enabled(), c.templates) << b->Name();
      EXPECT_TRUE(s.cmdPreview.Enabled());
      EXPECT_TRUE(s.cmdClear.Enabled());
      EXPECT_EQ(s.Text1.Text(), "Old.");
      s.Text1.SetText(std::string("Level ") + c.level);
      Click(s.Command3);
    });
    show(text17);
    EXPECT_EQ(text17.Text(), std::string("Level ") + c.level);
    text17.SetText("Old.");
  }
}

TEST(WorkInstructions, EditingCopyingAndTheLayout) {
  SafetySite f;
  frmWOSetup& w = f.Task();
  w.Text6.SetText("1. Drain.");
  f.driver.OnModalOnce<frmWKInst>([&](frmWKInst& k) {
    EXPECT_EQ(k.Text1.Text(), "1. Drain.");
    k.Text1.SetText("1. Drain.\r\n2. Don't");
    // The box has the focus since the window opened: the user clicks after
    // its text and types.
    k.Text1.SetSelStart(static_cast<int>(k.Text1.Text().size()));
    Type(k.Text1, "|refill.");
    f.driver.ExpectMsgBox("Work instructions have been copied to your clipboard.");
    Click(k.cmdCopy);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Copy to Clipboard");
    EXPECT_EQ(f.driver.ClipboardGetText(), "1. Drain.\r\n2. Don'trefill.");
    k.Move(0, 0, 10000, 8000);
    EXPECT_EQ(k.Text1.Width(), 10000 - 340);
    EXPECT_EQ(k.Text1.Height(), 8000 - 2600);
    EXPECT_EQ(k.Command2.Left(), 10000 - 800);
    EXPECT_EQ(k.Command1.Top(), 8000 - 1100);
    Click(k.Command1);
  });
  tasks::ShowWorkInstructions(f.p(), w);
  // Handed back as typed: apostrophes are the task save's business.
  EXPECT_EQ(w.Text6.Text(), "1. Drain.\r\n2. Don'trefill.");
  f.driver.OnModalOnce<frmWKInst>([&](frmWKInst& k) {
    k.Text1.SetText("");
    Click(k.Command2);
  });
  tasks::ShowWorkInstructions(f.p(), w);
  EXPECT_EQ(w.Text6.Text(), "1. Drain.\r\n2. Don'trefill.");
}

}  // namespace
