// The work request window before its save: how it opens, the due date that
// the priority sets, the item's list, picture and timespan state, class and
// individual, the key filters, the list editors and links, the new
// timespan and the windows it opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/frmBigLogo.h"
#include "core/itemlinks.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/pictures.h"
#include "core/shared.h"
#include "support/rows.h"
#include "vb/strings.h"
#include "workorders/attachments.h"
#include "workorders/request_hooks.h"
#include "workorders/request_site.h"
#include "workorders/woparts.h"
#include "support/upgraded_site.h"

namespace {

using namespace request_test;
using test::Rows;

// Grey marks a time box that is locked by a running timespan; white is the colour of an open box
// and of the timespan button without a start.
constexpr ui::Color kGrey = ui::RGB(224, 224, 224);
constexpr ui::Color kWhite = ui::RGB(255, 255, 255);

TEST(WorkRequestForm, ItOpensClearedAndFilled) {
  RequestSite f;
  // The due date is the day of the request plus these days: 03/10/2025 plus 2 gives the 03/12/2025
  // expected in Text1 and Text11.
  f.settings().ManualPostDays = 2;
  // The arrays of whatever was edited before are emptied.
  f.p().Get<workorders::PartArrays>().Add("0", "OLD", "1", "1");
  f.p().Get<workorders::AttachArrays>().Add("OLD", "/OLD.TXT", "4");
  // A type reserved to approvers is offered to an approver only.
  test::Add(f.site, test::tType{.TaskType = "AUDIT"});
  test::Exec(f.site.qtasks(), "INSERT INTO tTypeApprv (TaskTypeApprv) VALUES ('AUDIT')");
  // Counts the items that are not retired. The trim lets a date of blanks count as none, and the
  // item list must have exactly this many rows.
  const std::string inService = Rows(f.site.addInDataFolder("Equipment") / "qEInfo.mdb",
                                     "SELECT count(*) FROM Equip WHERE trim(e_DateRetired) = ''")
                                    .front();
  // Access level and site are the same in both runs. Only the full name changes, so it alone
  // decides whether AUDIT is offered.
  for (bool approver : {true, false}) {
    SCOPED_TRACE(approver);
    f.p().UserInfo.AccessLevel = "1";
    f.p().UserInfo.FullName = approver ? "Lukas Castillo" : "Grace Andersen";
    f.WithRequest([&](frmWorkRequest& w) {
      EXPECT_EQ(f.p().Get<workorders::PartArrays>().PartCount, 0);
      EXPECT_EQ(f.p().Get<workorders::AttachArrays>().AttachCount, 0);
      EXPECT_EQ(w.Combo3.Text(), "(3) NORMAL");
      EXPECT_EQ(w.Combo4.Text(), "EQUIPMENT");
      EXPECT_EQ(std::to_string(w.Combo10.ListCount()), inService);
      // The list is filled, but no item is chosen for the user.
      EXPECT_EQ(w.Combo10.Text(), "");
      EXPECT_EQ(w.Label4.Caption(), "Date request needs to be done:");
      EXPECT_EQ(w.Text1.Text(), "03/12/2025");
      EXPECT_EQ(w.Text11.Text(), "03/12/2025");
      EXPECT_EQ(w.Label35.Caption(), "03/10/2025");
      EXPECT_EQ(w.Combo12.Text(), vb::UCase(f.p().UserInfo.FullName));
      EXPECT_EQ(w.Combo14.List(0), " ");
      EXPECT_EQ(w.Combo13.List(0), " ");
      EXPECT_GE(w.Combo5.FindExact("NONE"), 0);
      EXPECT_TRUE(w.Option4.Value());
      EXPECT_TRUE(w.Frame4.Enabled());
      EXPECT_FALSE(w.Frame5.Enabled());
      // Project requests are on for everyone on the demo site.
      EXPECT_TRUE(w.Check1.Visible());
      EXPECT_TRUE(w.Picture27.Visible());
      EXPECT_EQ(w.Combo3.Width(), 2900);
      EXPECT_EQ(w.Combo1.FindExact("AUDIT") >= 0, approver);
      // Without attachments the button carries Picture11; once a file is attached it changes to
      // Picture10, as the save tests check.
      EXPECT_EQ(w.Command5.GetPicture(), w.Picture11.GetPicture());
      Click(w.Command2);
    });
  }
  // Checked after the window has closed twice: a value left above 0 would carry over to whatever
  // uses the shared lists next.
  EXPECT_EQ(f.p().Get<core::PickLists>().EmpListBusy, 0);
}

TEST(WorkRequestForm, ThePrioritySetsTheDueDate) {
  RequestSite f;
  f.settings().ManualPostDays = 2;
  f.settings().PriorityDays2 = 3;
  // DaysOut is 9, yet the expected date is not 03/19/2025: the days come from the settings, and a
  // priority without a level there falls back to ManualPostDays.
  test::Add(f.site, test::tPrior{.tPrior = "(5) SOMEDAY", .KeyClass = "5", .DaysOut = "9"});
  // HIGH takes PriorityDays2, so 03/10/2025 plus 3 is 03/13/2025. The other two get no days from
  // their priority and use the 2 manual days, which gives 03/12/2025.
  const struct {
    const char* priority;
    bool byPriority;
    const char* due;
  } kCases[] = {
      {"(2) HIGH", true, "03/13/2025"},
      {"(3) NORMAL", false, "03/12/2025"},   // 0 days
      {"(5) SOMEDAY", false, "03/12/2025"},  // no level of that name
  };
  f.WithRequest([&](frmWorkRequest& w) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.priority);
      // No case expects this date, so a match below proves that the pick wrote the date and did
      // not just leave the one from the case before.
      w.Text1.SetText("12/31/2025");
      Pick(w.Combo3, c.priority);
      EXPECT_EQ(w.Text11.Text(), c.due);
      EXPECT_EQ(w.Text1.Text(), c.due);
      // A date fixed by the priority is not for the user to edit, so the box and its button
      // disappear, though the box still holds the date.
      EXPECT_EQ(w.Text1.Visible(), !c.byPriority);
      EXPECT_EQ(w.Command29.Visible(), !c.byPriority);
      EXPECT_EQ(w.Label4.Caption(), c.byPriority
                                        ? "Requested date of completion is set by priority level."
                                        : "Date request needs to be done:");
    }
    Click(w.Command2);
  });
}

TEST(WorkRequestForm, TheItemsListsAndPictures) {
  RequestSite f;
  test::WritePictures(f.site.root() / "pictures");
  const std::filesystem::path image = f.site.root() / "pictures" / core::kPicLogo;
  // Each item takes another path through the picture code: a file that exists, a path that leads
  // nowhere, and the text (none) for no picture. The fourth item, GONE-1, is there to be deleted
  // while the window is open.
  test::Add(f.site, test::Equip{.e_ID = "PIC-1",
                                .e_Desc = "WITH PICTURE",
                                .e_DateRetired = "",
                                .e_Status = "RUNNING",
                                .Image = image.string()});
  test::Add(f.site, test::Equip{.e_ID = "PIC-2",
                                .e_Desc = "LOST PICTURE",
                                .e_DateRetired = "",
                                .e_Status = "RUNNING",
                                .Image = "/nowhere/pump.png"});
  test::Add(f.site, test::Equip{.e_ID = "PIC-3",
                                .e_Desc = "NO PICTURE",
                                .e_DateRetired = "",
                                .e_Status = "RUNNING",
                                .Image = "(none)"});
  test::Add(
      f.site,
      test::Equip{.e_ID = "GONE-1", .e_Desc = "SOLD", .e_DateRetired = "", .e_Status = "RUNNING"});
  f.WithRequest([&](frmWorkRequest& w) {
    // Bound by reference, so each check below reads the path that the latest pick left in the
    // shared zoom state.
    std::string& big = f.p().Get<core::PictureZoom>().BigPicPath;
    Pick(w.Combo10, "PIC-1 : WITH PICTURE");
    EXPECT_EQ(w.Image1.GetPicture().Path(), image.string());
    EXPECT_EQ(big, image.string());
    Pick(w.Combo10, "PIC-2 : LOST PICTURE");
    // A lost file shows the substitute Image4 but keeps its path, while (none) shows Image3 and
    // empties the path. The two cases must not be merged.
    EXPECT_EQ(w.Image1.GetPicture(), w.Image4.GetPicture());
    EXPECT_EQ(big, "/nowhere/pump.png");
    Pick(w.Combo10, "PIC-3 : NO PICTURE");
    EXPECT_EQ(w.Image1.GetPicture(), w.Image3.GetPicture());
    EXPECT_EQ(big, "");
    // An item gone since the list was filled: one box, no log line.
    test::Exec(f.site.addInDataFolder("Equipment") / "qEInfo.mdb",
               "DELETE FROM Equip WHERE e_ID = 'GONE-1'");
    f.driver.ExpectMsgBox("PV106: Retrieval Failure");
    Pick(w.Combo10, "GONE-1 : SOLD");
    EXPECT_EQ(f.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(f.driver.MsgBoxes().back().Prompt, "Could not retrieve data from database.");

    // The handler is set before the click because the click opens the window modally and returns
    // only once it is closed.
    f.driver.OnModalOnce<frmBigLogo>([](frmBigLogo& z) { ui::Unload(z); });
    Click(w.Image1);

    // Contacts by name, without a hierarchy; inventory items.
    Pick(w.Combo4, "CONTACT");
    // A contact is listed by its name alone, while inventory rows join number and description with
    // a colon, as equipment rows do.
    EXPECT_GE(w.Combo10.FindExact("NORTHGATE HYDRAULICS"), 0);
    EXPECT_FALSE(w.Command16.Enabled());
    Pick(w.Combo4, "INVENTORY");
    EXPECT_GE(w.Combo10.FindExact("LUB-EP2-400G : EP2 LITHIUM GREASE CARTRIDGE 400G"), 0);
    EXPECT_TRUE(w.Command16.Enabled());
    // A type whose add-in is not installed lists nothing.
    f.p().InvDLOC.clear();
    // INVENTORY is already chosen, so this pick shows that choosing the same type again rebuilds
    // the list and leaves no rows from the earlier fill.
    Pick(w.Combo4, "INVENTORY");
    EXPECT_EQ(w.Combo10.ListCount(), 0);
    Click(w.Command2);
  });
  EXPECT_EQ(f.site.HostLogText().find("PV106"), std::string::npos);
}

// An item that already has an active timespan takes no downtime and no new
// timespan.
TEST(WorkRequestForm, AnItemWithAnActiveTimespan) {
  RequestSite f;
  // With timespans off, the locks below would have nothing to act on, so the test stops here.
  ASSERT_TRUE(f.settings().TimespanOn);
  // The demo site draws its running timespans afresh for each day: an item
  // all of whose open orders carry a running or linked span, and one none of
  // whose orders does.
  auto itemWhere = [&](const char* having) {
    const Strings items =
        Rows(f.site.qtasks(), std::string("SELECT RoutItem FROM OpenWO WHERE RoutType = "
                                          "'EQUIPMENT' GROUP BY RoutItem HAVING ") +
                                  having + " ORDER BY RoutItem");
    // A fatal assertion cannot be used in a lambda that returns a value, so the failure is
    // recorded here and the next line avoids calling front on an empty list.
    EXPECT_FALSE(items.empty()) << having;
    if (items.empty()) return std::string();
    const std::string& item = items.front();
    return item + " : " +
           Rows(f.site.addInDataFolder("Equipment") / "qEInfo.mdb",
                "SELECT e_Desc FROM Equip WHERE e_ID = '" + item + "'")
               .front();
  };
  // An item with a mix is left out of both queries. Orders marked Y, A and N give a sum of 2
  // against a count of 3, which is neither all nor none.
  const std::string running = itemWhere("SUM(IIF(TSActive IN ('Y', 'A'), 1, 0)) = COUNT(*)");
  const std::string idle = itemWhere("SUM(IIF(TSActive IN ('Y', 'A'), 1, 0)) = 0");
  f.WithRequest([&](frmWorkRequest& w) {
    // Ticked before the item is chosen, so the pick has to take back a choice already made as well
    // as lock the box.
    Click(w.chkNewTimespan);
    Pick(w.Combo10, running);
    for (ui::TextBox* box : {&w.Text12, &w.Text13}) {
      EXPECT_EQ(box->Text(), "0");
      EXPECT_FALSE(box->Enabled());
      EXPECT_EQ(box->BackColor(), kGrey);
    }
    EXPECT_TRUE(w.Picture24.Visible());
    EXPECT_EQ(w.chkNewTimespan.Value(), ui::vbUnchecked);
    EXPECT_FALSE(w.chkNewTimespan.Enabled());

    // The locks belong to the chosen item and not to the window: moving to an idle item must lift
    // them.
    Pick(w.Combo10, idle);
    EXPECT_TRUE(w.Text12.Enabled());
    EXPECT_EQ(w.Text12.BackColor(), kWhite);
    EXPECT_FALSE(w.Picture24.Visible());
    EXPECT_TRUE(w.chkNewTimespan.Enabled());
    Click(w.Command2);
  });
}

// A new timespan: its start comes from the timespan window; the entry log
// cannot start one.
TEST(WorkRequestForm, ANewTimespan) {
  RequestSite f;
  // The question mark differs from the empty start that the window passes at first, so the check
  // for an empty string also proves that the hook was called.
  std::string shownStart = "?";
  // Receives the start held so far and returns the chosen one, which the window puts into Label40.
  f.p().Get<workorders::RequestHooks>().showNewTimespan = [&](const std::string& start) {
    shownStart = start;
    return std::string("03/10/2025 08:00:00");
  };
  f.WithRequest([&](frmWorkRequest& w) {
    Click(w.chkNewTimespan);
    EXPECT_TRUE(w.cmdEditTS.Visible());
    // While a new timespan is ticked, the entry log button and the downtime hours are locked.
    EXPECT_FALSE(w.Command12.Enabled());
    EXPECT_FALSE(w.Text13.Enabled());
    Click(w.cmdEditTS);
    EXPECT_EQ(shownStart, "");
    EXPECT_EQ(w.Label40.Caption(), "03/10/2025 08:00:00");
    // Yellow shows that a start has been set; white means there is none yet.
    EXPECT_EQ(w.cmdEditTS.BackColor(), ui::RGB(255, 255, 0));
    // Unticking drops the start along with the button. Otherwise a start that was given up could
    // still be in Label40 at the save.
    Click(w.chkNewTimespan);
    EXPECT_FALSE(w.cmdEditTS.Visible());
    EXPECT_EQ(w.cmdEditTS.BackColor(), kWhite);
    EXPECT_EQ(w.Label40.Caption(), "");
    EXPECT_TRUE(w.Text13.Enabled());
    EXPECT_TRUE(w.Command12.Enabled());
    Click(w.Command2);
  });
}

TEST(WorkRequestForm, ClassOrIndividual) {
  RequestSite f;
  f.WithRequest([&](frmWorkRequest& w) {
    // Without a class the staff quantity takes no key, backspace included.
    Type(w.Text7, "3");
    EXPECT_EQ(w.Text7.Text(), "");
    Pick(w.Combo6, "MECHANIC");
    Type(w.Text7, "3");
    EXPECT_EQ(w.Text7.Text(), "3");
    // Class and individual exclude each other. A person clears the class and counts as a staff of
    // 1; a class clears the person but keeps the list of names, so that the user can change back.
    Pick(w.Combo7, "GRACE ANDERSEN");
    EXPECT_EQ(w.Combo6.Text(), "");
    EXPECT_EQ(w.Text7.Text(), "1");
    Pick(w.Combo6, "ELECTRICIAN");
    EXPECT_EQ(w.Combo7.Text(), "");
    EXPECT_GE(w.Combo7.FindExact("GRACE ANDERSEN"), 0);
    // Contracted work: the other panel.
    Click(w.Option3);
    EXPECT_TRUE(w.Frame5.Enabled());
    EXPECT_FALSE(w.Frame4.Enabled());
    Click(w.Command2);
  });
}

TEST(WorkRequestForm, TheKeyFilters) {
  // Each row types its text key by key and gives what the field should hold afterwards. The bar is
  // dropped throughout, but the apostrophe only in some fields: the description and the details
  // keep it. In the rate the second point and the letter go, so 1.2.3x becomes 1.23. In the
  // minutes the 5 that would make 75 is refused and leaves 7, while 45 stands.
  const struct {
    const char* what;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    ui::Control& (*field)(frmWorkRequest&);
    const char* typed;
    const char* text;
  } kCases[] = {
      {"requester", [](frmWorkRequest& w) -> ui::Control& { return w.Combo11; }, "o'neil|x",
       "ONEILX"},
      {"phone", [](frmWorkRequest& w) -> ui::Control& { return w.Text5; }, "ext'12|", "EXT12"},
      {"description", [](frmWorkRequest& w) -> ui::Control& { return w.Text6; }, "it's|ok",
       "IT'SOK"},
      {"details", [](frmWorkRequest& w) -> ui::Control& { return w.Text4; }, "a|b'c", "ab'c"},
      {"contractor", [](frmWorkRequest& w) -> ui::Control& { return w.Combo8; }, "o'neil", "ONEIL"},
      {"rate", [](frmWorkRequest& w) -> ui::Control& { return w.Text2; }, "1.2.3x", "1.23"},
      {"hours", [](frmWorkRequest& w) -> ui::Control& { return w.Text9; }, "1a2", "12"},
      {"75 minutes", [](frmWorkRequest& w) -> ui::Control& { return w.Text10; }, "75", "7"},
      {"45 minutes", [](frmWorkRequest& w) -> ui::Control& { return w.Text12; }, "45", "45"},
  };
  RequestSite f;
  f.WithRequest([&](frmWorkRequest& w) {
    Click(w.Option3);
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.what);
      Type(c.field(w), c.typed);
      const ui::Control& field = c.field(w);
      // Only text boxes and combo boxes can be cases here. Whatever is not a text box is cast to a
      // combo box unchecked, so a field of a third kind needs its own branch.
      const std::string text = dynamic_cast<const ui::TextBox*>(&field)
                                   ? static_cast<const ui::TextBox&>(field).Text()
                                   : static_cast<const ui::ComboBox&>(field).Text();
      EXPECT_EQ(text, c.text);
    }
    // The requester's limit of 50 characters.
    w.Combo11.SetText(std::string(50, 'A'));
    Type(w.Combo11, "b");
    EXPECT_EQ(w.Combo11.Text(), std::string(50, 'A'));
    // Enter moves on.
    Type(w.Combo11, "\n");
    EXPECT_TRUE(w.Text5.HasFocus());
    Type(w.Text5, "\n");
    EXPECT_TRUE(w.Text6.HasFocus());
    Type(w.Text9, "\n");
    EXPECT_TRUE(w.Text10.HasFocus());
    Click(w.Command2);
  });
}

// The list editors and the code lookups through the administration's
// windows; the item, contractor and hierarchy links.
TEST(WorkRequestForm, LookupsAndLinks) {
  RequestSite f;
  core::Pickers& answers = f.p().Get<core::Pickers>();
  std::string asked;
  f.p().Get<core::AdminLookupHooks>().showLookup = [&] {
    asked = answers.LookupType + " " + answers.LookupPrev;
    // The type is stored as Audit and picked as audit, while the window must show it as AUDIT, so
    // neither spelling may reach the field unchanged.
    test::Add(f.site, test::tType{.TaskType = "Audit"});
    answers.LookupPick = "audit";
  };
  // This hook sets no answer. BRG must therefore stay in Combo14, even though the lookup before it
  // answered with audit.
  f.p().Get<core::AdminLookupHooks>().showLookup2 = [&](const std::string& kind) {
    asked = kind + " " + answers.LookupPrev;
  };
  std::string tree;
  f.p().Get<workorders::RequestHooks>().showHierarchy = [&](const std::string& kind) {
    tree = kind;
    return std::string("P1L1-FORK-01 : ELECTRIC FORKLIFT 01 - LIFTMOR");
  };
  f.WithRequest([&](frmWorkRequest& w) {
    Pick(w.Combo1, "CORRECTIVE");
    PressKey(w.Combo1, ui::vbKeyF2);
    EXPECT_EQ(asked, "TY CORRECTIVE");
    EXPECT_EQ(w.Combo1.Text(), "AUDIT");
    Pick(w.Combo14, "BRG");
    PressKey(w.Combo14, ui::vbKeyF2);
    EXPECT_EQ(asked, "FAIL BRG");
    EXPECT_EQ(w.Combo14.Text(), "BRG");

    Click(w.Command16);
    EXPECT_EQ(tree, "1");
    EXPECT_EQ(w.Combo10.Text(), "P1L1-FORK-01 : ELECTRIC FORKLIFT 01 - LIFTMOR");
    // The item links read the request while it shows.
    core::ItemLinkHooks& links = f.p().Get<core::ItemLinkHooks>();
    // The link asks the open window, so it returns the item that the hierarchy has just put there.
    EXPECT_EQ(links.Find(core::ItemKind::Equipment), w.Combo10.Text());
    w.Combo8.SetText("NORTHGATE HYDRAULICS");
    f.p().Get<core::ItemLinks>().ContactSource = 1;
    EXPECT_EQ(links.Find(core::ItemKind::Contact), "NORTHGATE HYDRAULICS");

    // Without the add-ins.
    f.p().EquipDLOC.clear();
    f.p().EquipCLOC.clear();
    f.driver.ExpectMsgBox("You must have the Quenmar add-in installed\r\nto modify Cost Centers.");
    Click(w.Command9);
    f.driver.ExpectMsgBox(
        "To assign an Equipment item, you must have\r\nthe QUENMAR add-in installed.");
    PressKey(w.Combo10, ui::vbKeyF2);
    f.driver.ExpectMsgBox("You must have the QUENMAR add-in installed to use this feature.");
    Click(w.Command16);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Missing Add-In");
    Click(w.Command2);
  });
  // Once the window has closed, the hook has no request to read and answers with nothing, so the
  // link does not reach for a window that is gone.
  EXPECT_EQ(f.p().Get<core::ItemLinkHooks>().workRequest(core::ItemKind::Equipment), std::nullopt);
}

// Safety, the close, and what closing leaves.
TEST(WorkRequestForm, SafetyAndClose) {
  RequestSite f;
  // A counter instead of a flag, so that a second call during the same close would show.
  int closedMI = 0;
  f.p().Get<workorders::RequestHooks>().closeMIRoutine = [&] { ++closedMI; };
  // The hook gets the text box itself and writes into it; nothing is returned for the window to
  // copy.
  f.p().Get<workorders::RequestHooks>().showSafety = [](ui::TextBox& text17) {
    text17.SetText("Lock out first.");
  };
  f.WithRequest([&](frmWorkRequest& w) {
    Click(w.Command8);
    EXPECT_EQ(w.Text17.Text(), "Lock out first.");
    // Raised by hand so that the 0 expected afterwards can only come from the close.
    f.p().Get<core::PickLists>().EmpListBusy = 1;
    Click(w.Command2);
  });
  EXPECT_EQ(closedMI, 1);
  EXPECT_EQ(f.p().Get<core::PickLists>().EmpListBusy, 0);
  // The window must be unloaded and not just hidden, so that the next request starts with a fresh
  // one.
  EXPECT_EQ(f.p().IfLoaded<frmWorkRequest>(), nullptr);
}

}  // namespace
