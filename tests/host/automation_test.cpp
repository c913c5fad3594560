// Automation objects by name: the registry, the stand-ins an installation
// offers, and the site override every sibling add-in accepts.
#include <gtest/gtest.h>

#include "common/error_of.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/excel.h"
#include "host/standins.h"
#include "host_fixtures.h"
#include "vb/error.h"

namespace {

using host::Automation;

// Drives the automation registry from registration to use: a factory goes in under a name, a
// request runs it, and the object comes back as the interface asked for or the request ends in a
// numbered error. The first test registers its own factories, with this class as the object made.
// The others let RegisterStandIns fill the registry from a profile text, then read the folders
// back through the objects. Each test builds its own registry, so no registration carries over.
class FakePurchasing : public host::PurchasingAddin {
 public:
  void SetOverride(const std::string&, const std::string&) override {}
  // A fixed path found in no profile here, so reading it back proves that the object came from the
  // test's own factory.
  std::string CLOC() override { return "/fake"; }
  std::string DLOC() override { return "/fake/data"; }
};

TEST(HostAutomation, CreatesRegisteredObjectsByNameIgnoringCase) {
  Automation automation;
  try {
    // Only vb::Error is caught below, so an exception of another type fails the test too.
    automation.CreateObject("tarvence.clsMain");
    FAIL() << "created an object nobody registered";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.number(), 429);
    EXPECT_EQ(e.description(), "ActiveX component can't create object");
  }
  int made = 0;
  automation.Register("olmbery.clsmain", [&] {
    ++made;
    return std::make_unique<FakePurchasing>();
  });
  auto purchasing = automation.CreateObjectAs<host::PurchasingAddin>("OLMBERY.clsMain");
  EXPECT_EQ(purchasing->CLOC(), "/fake");
  EXPECT_EQ(made, 1);
  // An object that lacks the interface fails as a call of a missing member.
  EXPECT_EQ(ErrorOf([&] { automation.CreateObjectAs<host::MailAddin>("olmbery.clsmain"); }), 438);
  // A factory that fails is a failed creation.
  automation.Register("Broken.Object", []() -> std::unique_ptr<host::AutomationObject> {
    // This is not a vb::Error, so the 429 below shows that CreateObject turns a foreign exception
    // into the same error as an unknown name.
    throw std::runtime_error("no");
  });
  EXPECT_EQ(ErrorOf([&] { automation.CreateObject("broken.object"); }), 429);
  // The name was registered in lower case; removing it in capitals shows that Unregister ignores
  // case as well.
  automation.Unregister("OLMBERY.CLSMAIN");
  EXPECT_EQ(ErrorOf([&] { automation.CreateObject("olmbery.clsmain"); }), 429);
}

TEST(HostAutomation, OffersTheAddInsTheProfileInstalls) {
  // Two folders end in a slash on purpose: "/a/mail/" must read back as "/a/mail", and "/d/purch/"
  // as "/d/purch".
  const std::string installed =
      "\n[Mail]\nProgramFolder = /a/mail/\nDataFolder = /d/mail\nOutboxFolder = /o\n"
      "[Purchasing]\nProgramFolder = /a/purch\nDataFolder = /d/purch/\n"
      "[Inventory]\nProgramFolder = /a/inv\nDataFolder = /d/inv\n"
      "[Equipment]\nProgramFolder = /a/eq\nDataFolder = /d/eq\n"
      "[Contacts]\nProgramFolder = /a/ct\nDataFolder = /d/ct\n";
  Automation automation;
  host::RegisterStandIns(
      automation, {host_test::SharedProfile(host_test::Profile(installed)), nullptr, nullptr});
  auto mail = automation.CreateObjectAs<host::MailAddin>("Brisolt.clsMain");
  EXPECT_EQ(mail->CLOC(), "/a/mail");
  auto purchasing = automation.CreateObjectAs<host::PurchasingAddin>("olmbery.clsmain");
  EXPECT_EQ(purchasing->DLOC(), "/d/purch");
  EXPECT_NE(automation.CreateObjectAs<host::HostLibrary>("qivolib.clsQivo"), nullptr);
  EXPECT_NE(automation.CreateObjectAs<host::excel::Application>("Excel.application"), nullptr);
  EXPECT_EQ(automation.CreateObjectAs<host::InventoryAddin>("TARVENCE.clsMain")->DLOC(), "/d/inv");
  EXPECT_EQ(automation.CreateObjectAs<host::EquipmentAddin>("quenmar.clsmain")->CLOC(), "/a/eq");
  EXPECT_EQ(automation.CreateObjectAs<host::ContactAddin>("dastrel.clsMain")->DLOC(), "/d/ct");

  // Without their sections in the profile the five add-ins stay unregistered and give 429, while
  // the host library needs none.
  Automation bare;
  host::RegisterStandIns(bare, {host_test::SharedProfile(host_test::Profile()), nullptr, nullptr});
  for (const char* name : {"Brisolt.clsMain", "olmbery.clsmain", "quenmar.clsMain",
                           "dastrel.clsMain", "tarvence.clsMain"}) {
    EXPECT_EQ(ErrorOf([&] { bare.CreateObject(name); }), 429) << name;
  }
  EXPECT_NE(bare.CreateObjectAs<host::HostLibrary>("Qivolib.clsQivo"), nullptr);
}

TEST(HostAutomation, SiteOverrideNeedsTheKey) {
  Automation automation;
  host::RegisterStandIns(automation,
                         {host_test::SharedProfile(host_test::Profile(
                              "\n[Purchasing]\nProgramFolder = /a/purch\nDataFolder = /d/purch\n")),
                          nullptr, nullptr});
  auto addin = automation.CreateObjectAs<host::PurchasingAddin>("olmbery.clsmain");
  addin->SetOverride("/sites/east", "WRONG99");
  EXPECT_EQ(addin->DLOC(), "/d/purch");
  // The key without its first character: a near miss must leave the folder as it was, just like a
  // wholly wrong key.
  addin->SetOverride("/sites/east", std::string(host_test::kOverrideKey).substr(1));
  EXPECT_EQ(addin->DLOC(), "/d/purch");
  // The key is compared trimmed and without letter case; paths keep theirs.
  addin->SetOverride(" /sites/East/ ", "  ovr9k2p ");
  EXPECT_EQ(addin->DLOC(), "/sites/East");
  // An accepted override moves the data folder alone; the program folder still comes from the
  // profile.
  EXPECT_EQ(addin->CLOC(), "/a/purch");
}

}  // namespace
