// The routine window's item type and item: the lists from the add-ins,
// retired equipment, a missing add-in, and the item's picture in each of
// its states.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/pictures.h"
#include "core/shared.h"
#include "routines/frmAddRoutine.h"
#include "routines/routine_site.h"
#include "ui/constants.h"

namespace {

using test::Entries;
using test::RoutineSite;

// Chooses each type in Combo1 and reads back what Combo2 then lists. Entries are trimmed and
// upper-cased, so the id "pump-1 " with "Feed pump" is expected as "PUMP-1 : FEED PUMP"; a contact
// has no description and is listed by its name alone.
TEST(RoutineItemChoice, EachTypeListsItsAddInsItems) {
  RoutineSite f;
  Add(f.site, test::Equip{.e_ID = "pump-1 ", .e_Desc = "Feed pump", .e_DateRetired = ""});
  // The only row with a retirement date, and the only one left out of the list. PUMP-1 with an
  // empty date and FAN-3 with none both count as still in use.
  Add(f.site, test::Equip{.e_ID = "PUMP-2", .e_Desc = "Old pump", .e_DateRetired = "01/05/2020"});
  Add(f.site, test::Equip{.e_ID = "FAN-3", .e_Desc = "Roof fan"});  // no retirement date at all
  Add(f.site, test::qItems{.Item = "MTR-7", .Desc = "Spare motor"});
  Add(f.site, test::Listing{.Company_Name = "O'Neil Pumps"});
  frmAddRoutine& w = f.Filled();
  EXPECT_EQ(Entries(w.Combo1), (std::vector<std::string>{"EQUIPMENT", "INVENTORY", "CONTACT"}));

  w.Combo1.SetText("EQUIPMENT");
  EXPECT_EQ(Entries(w.Combo2),
            (std::vector<std::string>{"PUMP-1 : FEED PUMP", "FAN-3 : ROOF FAN"}));
  EXPECT_TRUE(w.Command8.Enabled());
  w.Combo1.SetText("CONTACT");
  EXPECT_EQ(Entries(w.Combo2), std::vector<std::string>{"O'NEIL PUMPS"});
  EXPECT_FALSE(w.Command8.Enabled());
  // Contacts have no hierarchy, whatever task is chosen after the type.
  w.Combo3.SetText(test::kDayTask);
  EXPECT_FALSE(w.Command8.Enabled());
  w.Combo1.SetText("INVENTORY");
  EXPECT_EQ(Entries(w.Combo2), std::vector<std::string>{"MTR-7 : SPARE MOTOR"});
  EXPECT_TRUE(w.Command8.Enabled());

  // Without its add-in a type lists nothing, and says nothing.
  f.p().EquipDLOC.clear();
  // InvDLOC stays set, so INVENTORY is not tried below. It is also the type chosen at this point,
  // so the first pass starts from a filled list and shows that the old entry is cleared.
  f.p().ContactDLOC.clear();
  for (const char* type : {"EQUIPMENT", "CONTACT"}) {
    w.Combo1.SetText(type);
    EXPECT_TRUE(Entries(w.Combo2).empty()) << type;
  }
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

// Image3 is the picture for an item without one, Image4 the picture for a file that cannot be
// found. BigPicPath follows the choice: it is emptied in the first case but keeps the stored path
// in the second.
TEST(RoutineItemChoice, TheItemShowsItsPicture) {
  RoutineSite f;
  const std::string logo = (f.site.appFolder() / core::kPicLogo).string();
  const std::string gone = (f.site.root() / "pictures" / "gone.png").string();
  // The blanks around the stored path must be trimmed, as both checks compare with the bare path.
  Add(f.site, test::Listing{.Company_Name = "O'NEIL PUMPS", .Logo_Path = " " + logo + " "});
  // "(none)", "*.bmp" and no value at all are three stored forms of having no picture, and they
  // must look the same to the user.
  Add(f.site,
      test::Equip{.e_ID = "PUMP-1", .e_Desc = "Feed pump", .e_DateRetired = "", .Image = "(none)"});
  Add(f.site,
      test::Equip{.e_ID = "PUMP-2", .e_Desc = "Pump", .e_DateRetired = "", .Image = "*.bmp"});
  Add(f.site, test::Equip{.e_ID = "PUMP-3", .e_Desc = "Pump", .e_DateRetired = ""});
  Add(f.site, test::Equip{.e_ID = "PUMP-4", .e_Desc = "Pump", .e_DateRetired = "", .Image = gone});
  frmAddRoutine& w = f.Filled();
  // A reference, so each check below reads the path as the latest choice left it.
  const std::string& bigPicPath = f.p().Get<core::PictureZoom>().BigPicPath;

  w.Combo1.SetText("CONTACT");
  w.Combo2.SetText("O'NEIL PUMPS");
  EXPECT_EQ(w.Image1.GetPicture().Path(), logo);
  EXPECT_EQ(bigPicPath, logo);

  w.Combo1.SetText("EQUIPMENT");
  for (const char* item : {"PUMP-1 : FEED PUMP", "PUMP-2 : PUMP", "PUMP-3 : PUMP"}) {
    w.Combo2.SetText(item);
    EXPECT_EQ(w.Image1.GetPicture(), w.Image3.GetPicture()) << item;
    EXPECT_EQ(bigPicPath, "") << item;
  }
  w.Combo2.SetText("PUMP-4 : PUMP");
  EXPECT_EQ(w.Image1.GetPicture(), w.Image4.GetPicture());
  EXPECT_EQ(bigPicPath, gone);
  // Were the two pictures equal, the checks above could not tell an item without a picture from
  // one whose file is gone.
  EXPECT_FALSE(w.Image3.GetPicture() == w.Image4.GetPicture());
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

// An item gone from its add-in since the list was filled: one box titled
// with the type's code, no log line.
TEST(RoutineItemChoice, AMissingItemIsReportedOnce) {
  RoutineSite f;
  struct Case {
    const char* type;
    const char* item;
    const char* title;
    std::filesystem::path file;
    const char* table;
  };
  const Case cases[] = {
      {"EQUIPMENT", "PUMP-1 : FEED PUMP", "PV106: Retrieval Failure", f.equip(), "Equip"},
      {"INVENTORY", "MTR-7 : SPARE MOTOR", "PV105: Retrieval Failure", f.inv(), "qItems"},
      {"CONTACT", "ACME", "PV104: Retrieval Failure", f.contacts(), "Listing"}};
  Add(f.site, test::Equip{.e_ID = "PUMP-1", .e_Desc = "Feed pump", .e_DateRetired = ""});
  Add(f.site, test::qItems{.Item = "MTR-7", .Desc = "Spare motor"});
  Add(f.site, test::Listing{.Company_Name = "ACME"});
  frmAddRoutine& w = f.Filled();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    w.Combo1.SetText(c.type);
    // The row goes after the type has filled the list and before the item is chosen. Deleted
    // earlier, the item would not be listed at all.
    test::Exec(c.file, std::string("DELETE FROM ") + c.table);
    f.driver.ExpectMsgBox(c.title);
    w.Combo2.SetText(c.item);
    EXPECT_EQ(f.driver.MsgBoxes().back().Prompt, "Could not retrieve data from database.");
  }
  // Three cases and three boxes in total, so no case reported its failure twice.
  EXPECT_EQ(f.driver.MsgBoxes().size(), 3u);
  // "PV10" begins all three codes, PV104 to PV106, so one search covers them.
  EXPECT_EQ(f.LogText().find("PV10"), std::string::npos);
}

}  // namespace
