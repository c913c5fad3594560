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
// before another workstation's save: it opens on the order as stored, so
// that save is shown and counts as made before the window opened.
TEST(ZoomSaveTwoWorkstations, APaneReadBeforeTheOtherSaveIsReadAgainOnOpening) {
  struct Case {
    const char* name;
    std::function<void(frmMax&)> edit;
    const char* row;
  } cases[] = {
      {"instructions", [](frmMax& w) { w.Text1.SetText("Check the seals."); },
       "(1) EMERGENCY|Check the seals."},
      {"priority", [](frmMax& w) { Pick(w.Combo2, "(2) HIGH"); },
       "(2) HIGH|Loosen the guard bolts."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MaxSite f;
    f.Select(kInHouse);
    test::Exec(f.site.qtasks(), "UPDATE OpenWO SET Priority = '(1) EMERGENCY' WHERE WONum = ?",
               {kInHouse});
    f.driver.OnModalOnce<frmMax>([&](frmMax& w) {
      EXPECT_EQ(w.Combo2.Text(), "(1) EMERGENCY");
      c.edit(w);
      Click(w.Command21);
      EXPECT_FALSE(w.Visible());
    });
    f.main().Command11.Fire(f.main().Command11.Click);
    EXPECT_EQ(f.Row(kInHouse, "Priority, WorkInst"), c.row);
  }
}

// Workstation A saves one field while workstation B, another program on
// the site, saves another, before or after A's save. When A opens the order
// again, from the pane it has shown since, both show there and in the
// window.
TEST(ZoomSaveTwoWorkstations, ReopenedAfterASaveTheOrderShowsBothWorkstationsChanges) {
  using Edit = std::function<void(frmMax&)>;
  using Shown = std::function<std::string(frmMax&)>;
  struct Field {
    Edit edit;
    Shown shown;
    const char* value;
  };
  const Field priority{[](frmMax& w) { Pick(w.Combo2, "(1) EMERGENCY"); },
                       [](frmMax& w) { return w.Combo2.Text(); }, "(1) EMERGENCY"};
  const Field instructions{[](frmMax& w) { w.Text1.SetText("Check the seals."); },
                           [](frmMax& w) { return w.Text1.Text(); }, "Check the seals."};
  const Field safety{[](frmMax& w) { w.Text2.SetText("Wear gloves."); },
                     [](frmMax& w) { return w.Text2.Text(); }, "Wear gloves."};
  const Field estimate{[](frmMax& w) { w.Text12.SetText("4"); },
                       [](frmMax& w) { return w.Text12.Text(); }, "4"};
  struct Case {
    const char* name;
    const Field& a;
    const Field& b;
    bool bFirst;  // B saves while A's window is open, before A's save
  } cases[] = {
      {"A priority, B instructions first", priority, instructions, true},
      {"A priority, B instructions after", priority, instructions, false},
      {"A estimate, B safety after", estimate, safety, false},
      {"A safety, B priority after", safety, priority, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MaxSite f;
    // B's save, in its own edit window: the one open at the fork, or one it
    // opens.
    auto bSaves = [&](frmMax* open) {
      const int status = test_processes::AsAnotherWorkstation([&] {
        if (open) {
          c.b.edit(*open);
          Click(open->Command21);
        } else {
          f.Edit(kInHouse, [&](frmMax& w) {
            c.b.edit(w);
            Click(w.Command21);
          });
        }
        return f.calls.back() == "box Work Order updated successfully." ? 0 : 1;
      });
      EXPECT_EQ(status, 0);
    };
    f.Edit(kInHouse, [&](frmMax& w) {
      if (c.bFirst) bSaves(&w);
      c.a.edit(w);
      Click(w.Command21);
      EXPECT_EQ(f.calls.back(), "box Work Order updated successfully.");
    });
    if (!c.bFirst) bSaves(nullptr);
    for (bool zoom : {false, true}) {
      f.driver.OnModalOnce<frmMax>([&](frmMax& w) {
        EXPECT_EQ(c.a.shown(w), c.a.value) << (zoom ? "zoom" : "edit");
        EXPECT_EQ(c.b.shown(w), c.b.value) << (zoom ? "zoom" : "edit");
        Click(w.Command20);
      });
      if (zoom) {
        PressKey(f.main().MF1, ui::vbKeyZ, ui::vbAltMask);
      } else {
        f.main().Command11.Fire(f.main().Command11.Click);
      }
    }
  }
}

}  // namespace
}  // namespace max_test
