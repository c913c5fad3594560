// Two workstations editing the same order in the edit window: what one
// saved stays unless the other changed the same field, and then the other
// is refused with the fields named and its window kept open.
#include <gtest/gtest.h>

#include "common/processes.h"
#include "max_site.h"

namespace max_test {
namespace {

constexpr const char* kColumns = "Priority, WorkInst, EstTime, PerComp";

// Both workstations have the order open; the first saves its edit in
// another process, then this one saves its own.
struct TwoSaves {
  const char* name;
  std::function<void(frmMax&)> first, second;
  const char* row;      // Priority, WorkInst, EstTime and PerComp afterwards
  const char* clashes;  // "" when the second save goes through
};

TEST(ZoomSaveTwoWorkstations, OnlyTheSameFieldChangedByBothRefusesTheLaterSave) {
  auto priority = [](const char* level) { return [=](frmMax& w) { Pick(w.Combo2, level); }; };
  auto instructions = [](const char* text) { return [=](frmMax& w) { w.Text1.SetText(text); }; };
  auto hours = [](const char* estimate) { return [=](frmMax& w) { w.Text12.SetText(estimate); }; };
  auto both = [](std::function<void(frmMax&)> a, std::function<void(frmMax&)> b) {
    return [=](frmMax& w) {
      a(w);
      b(w);
    };
  };
  const TwoSaves cases[] = {
      {"priority, then instructions", priority("(1) EMERGENCY"), instructions("Check the seals."),
       "(1) EMERGENCY|Check the seals.|60|", ""},
      {"estimate, then priority: the completion of the first's estimate", hours("3"),
       priority("(2) HIGH"), "(2) HIGH|Loosen the guard bolts.|180|50", ""},
      {"priority, then priority", priority("(1) EMERGENCY"), priority("(2) HIGH"),
       "(1) EMERGENCY|Loosen the guard bolts.|60|", "Priority"},
      {"the same priority by both", priority("(1) EMERGENCY"),
       both(priority("(1) EMERGENCY"), instructions("Check the seals.")),
       "(1) EMERGENCY|Check the seals.|60|", ""},
      {"priority and estimate, then estimate and priority",
       both(priority("(1) EMERGENCY"), hours("2")), both(hours("4"), priority("(4) LOW")),
       "(1) EMERGENCY|Loosen the guard bolts.|120|75", "Priority and Estimated Time"},
  };
  for (const TwoSaves& c : cases) {
    SCOPED_TRACE(c.name);
    MaxSite f;
    f.Edit(kInHouse, [&](frmMax& w) {
      const int first = test_processes::AsAnotherWorkstation([&] {
        c.first(w);
        Click(w.Command21);
        return f.calls.back() == "box Work Order updated successfully." ? 0 : 1;
      });
      ASSERT_EQ(first, 0);
      c.second(w);
      const std::string refusal =
          *c.clashes ? "Another user changed this work order after you opened it: " +
                           std::string(c.clashes) +
                           ". Close the window and open the order again to see the changes."
                     : "";
      if (!refusal.empty()) f.driver.ExpectMsgBox(refusal);
      Click(w.Command21);
      if (refusal.empty()) {
        EXPECT_EQ(f.calls.back(), "box Work Order updated successfully.");
        EXPECT_FALSE(w.Visible());
      } else {
        EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Work Order Changed");
        EXPECT_EQ(f.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbCritical);
        EXPECT_TRUE(w.Visible());
        EXPECT_TRUE(w.Command21.Enabled());
      }
    });
    EXPECT_EQ(f.Row(kInHouse, kColumns), c.row);
  }
}

// The window is filled from the detail pane, which may have been read
// before another workstation's save: that save counts as made after the
// window opened.
TEST(ZoomSaveTwoWorkstations, APaneReadBeforeTheOtherSaveCountsAsOpenedBefore) {
  struct Case {
    const char* name;
    std::function<void(frmMax&)> edit;
    bool refused;
    const char* row;
  } cases[] = {
      {"instructions", [](frmMax& w) { w.Text1.SetText("Check the seals."); }, false,
       "(1) EMERGENCY|Check the seals."},
      {"priority", [](frmMax& w) { Pick(w.Combo2, "(2) HIGH"); }, true,
       "(1) EMERGENCY|Loosen the guard bolts."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MaxSite f;
    f.Select(kInHouse);
    test::Exec(f.site.qtasks(), "UPDATE OpenWO SET Priority = '(1) EMERGENCY' WHERE WONum = ?",
               {kInHouse});
    f.driver.OnModalOnce<frmMax>([&](frmMax& w) {
      EXPECT_EQ(w.Combo2.Text(), "(3) NORMAL");
      c.edit(w);
      if (c.refused)
        f.driver.ExpectMsgBox(
            "Another user changed this work order after you opened it: Priority. Close the window "
            "and open the order again to see the changes.");
      Click(w.Command21);
      if (w.Visible()) Click(w.Command20);
    });
    f.main().Command11.Fire(f.main().Command11.Click);
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(f.Row(kInHouse, "Priority, WorkInst"), c.row);
  }
}

}  // namespace
}  // namespace max_test
