// The descriptions read once for a list or a report answer every key as
// the single lookups do, including the odd keys an add-in's file may hold.
#include "core/item_descriptions.h"

#include <gtest/gtest.h>

#include <string>

#include "core/lookups.h"
#include "support/lookup_site.h"
#include "vb/strings.h"

namespace {

using test::Broken;
using test::LookupSite;

// Checks that one ItemDescriptions object gives the same texts as GetEquipDesc and GetItemDesc,
// and stays silent when it can read nothing. Rows go into the add-ins' files first, then the
// object is asked; the single lookups serve as a second witness for the equipment and inventory
// cases.
TEST(CoreItemDescriptions, AnswerEveryKeyAsTheSingleLookupsDo) {
  LookupSite f;
  core::Program& p = f.p();
  Add(f.site, test::Equip{.e_ID = "PUMP-7", .e_Desc = "  FEED PUMP "});
  Add(f.site, test::Equip{.e_ID = "valve-2", .e_Desc = "Stored in lower case"});
  Add(f.site, test::Equip{.e_ID = " FAN-3 ", .e_Desc = "Stored with blanks"});
  // These two keys differ only in letter case, so "Mix-4" fits both and the row stored first must
  // win.
  Add(f.site, test::Equip{.e_ID = "MIX-4", .e_Desc = "First of two"});
  Add(f.site, test::Equip{.e_ID = "mix-4", .e_Desc = "Second of two"});
  // An empty key must not find this row: the case asking for "" expects no text.
  Add(f.site, test::Equip{.e_Desc = "No key at all"});
  Add(f.site, test::Equip{.e_ID = "Öl-5", .e_Desc = "Oil pump"});
  Add(f.site, test::qItems{.Item = "p-1", .Desc = " SEAL KIT "});

  const struct {
    const char* type;
    const char* item;
    const char* description;
  } cases[] = {
      {"EQUIPMENT", " pump-7 ", "FEED PUMP"},
      {"EQUIPMENT", "VALVE-2", "Stored in lower case"},
      {"EQUIPMENT", "FAN-3", ""},  // the stored key is compared as it stands
      {"EQUIPMENT", "Mix-4", "First of two"},
      {"EQUIPMENT", "", ""},
      {"EQUIPMENT", "öl-5", "Oil pump"},
      {"EQUIPMENT", "PUMP-8", ""},
      {" inventory ", "P-1", "SEAL KIT"},
      {"INVENTORY", "PUMP-7", ""},
      {"CONTACT", "PUMP-7", ""},
  };
  core::ItemDescriptions d(p);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " '" + c.item + "'");
    EXPECT_EQ(d.Of(c.type, c.item), c.description);
    // Trimmed and upper-cased so that " inventory " is compared with GetItemDesc too; "CONTACT"
    // has no lookup to compare with here.
    const std::string type = vb::UCase(vb::Trim(c.type));
    if (type == "EQUIPMENT") {
      EXPECT_EQ(core::GetEquipDesc(p, c.item), c.description);
    } else if (type == "INVENTORY") {
      EXPECT_EQ(core::GetItemDesc(p, c.item), c.description);
    }
  }
}

TEST(CoreItemDescriptions, AMissingOrUnreadableAddInAnswersNothingQuietly) {
  {
    LookupSite f({.addIns = false});
    core::ItemDescriptions d(f.p());
    EXPECT_EQ(d.Equipment("PUMP-7"), "");
    EXPECT_EQ(d.Inventory("P-1"), "");
  }
  LookupSite f;
  Add(f.site, test::Equip{.e_ID = "PUMP-7", .e_Desc = "FEED PUMP"});
  Add(f.site, test::qItems{.Item = "P-1", .Desc = "SEAL KIT"});
  core::ItemDescriptions d(f.p());
  {
    // The object was made while the file was still in place, so the empty answer shows that the
    // equipment is read at the first question and not in the constructor.
    Broken equip(f.equip());
    EXPECT_EQ(d.Equipment("PUMP-7"), "");
  }
  // The inventory's file is read on its own, when first asked.
  EXPECT_EQ(d.Inventory("P-1"), "SEAL KIT");
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
  EXPECT_EQ(f.LogText(), "");
}

}  // namespace
