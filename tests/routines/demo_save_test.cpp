// A new meter routine on the small demo site, entered in the routine
// window as a user does, saved and opened again: the window shows what was
// entered, the row holds it, every routine of the meter shares its
// readings, and the counter has moved past its number.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/picklists.h"
#include "core/settings.h"
#include "routines/frmAddRoutine.h"
#include "routines/routine_lists.h"
#include "routines/routine_numbers.h"
#include "routines/routine_openers.h"
#include "routines/routine_site.h"
#include "support/demo_program.h"
#include "ui/testing.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

using test::Rows;
using ui::testing::Click;
using ui::testing::Pick;
using Strings = std::vector<std::string>;

TEST(RoutineSaveOnDemoSite, ANewMeterRoutineIsStoredAndLoadsAsEntered) {
  test::DemoProgramFixture f;
  core::Program& p = f.p();
  const std::filesystem::path qtasks = f.site.qtasks();
  // A meter task, and the meter most routines read.
  const Strings tasks = Rows(qtasks,
                             "SELECT TaskNum, UCase(Trim(TaskNum & ' : ' & TaskDesc)) FROM qTasks "
                             "WHERE FreqType = '4' ORDER BY TaskNum");
  const Strings meters = Rows(qtasks,
                              "SELECT metType FROM rTasks WHERE metType <> '' GROUP BY metType "
                              "ORDER BY count(*) DESC, metType");
  ASSERT_FALSE(tasks.empty() || meters.empty());
  const std::string taskNum = tasks[0].substr(0, tasks[0].find('|'));
  const std::string taskEntry = tasks[0].substr(tasks[0].find('|') + 1);
  const std::string meter = meters[0];
  const std::string number = routines::GetNextRoutNum(p);
  ASSERT_EQ(number.size(), 6u);

  // The window as the Routine Manager's new command leaves it.
  frmAddRoutine& w = p.Form<frmAddRoutine>();
  core::LoadItemTypes(p, {&w.Combo1});
  routines::LoadRoutineTaskList(p, w);
  core::LoadMeterTypes(p, &w.Combo4);
  w.Text1.SetText(number);
  w.lblTaxLabor.SetCaption("1");
  w.lblTaxParts.SetCaption("1");
  w.SetModes("NEW", "EDIT");

  Strings entered;
  std::string item;
  std::string current;  // the reading entered
  f.driver.OnModalOnce<frmAddRoutine>([&](frmAddRoutine& w) {
    Pick(w.Combo1, "EQUIPMENT");
    // An item that has no routine of this task yet.
    for (int i = 0; i < w.Combo2.ListCount() && item.empty(); ++i) {
      const std::string key = routines::KeyOf(w.Combo2.List(i));
      if (Rows(qtasks, "SELECT RoutNum FROM rTasks WHERE RoutItem = ? AND TaskNum = ?",
               {key, taskNum})
              .empty()) {
        item = key;
        Pick(w.Combo2, i);
      }
    }
    Pick(w.Combo3, taskEntry);
    Pick(w.Combo4, meter);
    const long reading = static_cast<long>(vb::Val(w.Text3.Text())) + 25;
    current = std::to_string(reading);
    w.Text3.SetText(current);
    w.Text4.SetText(std::to_string(reading + 100000));
    w.Text5.SetText("0");
    Click(w.Check1);
    Click(w.Check3);
    entered = test::WindowValues(w);
    if (!p.Get<core::Settings>().QuietMode) f.driver.ExpectMsgBox("Routine successfully added.");
    Click(w.Command4);
    EXPECT_TRUE(w.IsUnloaded());
  });
  w.Show(ui::vbModal);
  ASSERT_FALSE(item.empty());

  const std::string today = vb::Format(vb::Variant(vb::Today()), "mm/dd/yyyy");
  const Strings stored = Rows(
      qtasks,
      "SELECT RoutNum, RoutType, RoutItem, RoutStart, AutoGen, RoutSuspend, metCurr, metLast, "
      "metType, TaskNum, RoutedOn, RoutedBy, TimesGen, CascRoutine, RVariable, EnableOR, "
      "ORTaxOpt, LastMeterDate, MetPoint, Phantom, RProj, LastCount FROM rTasks WHERE RoutNum = ?",
      {number});
  EXPECT_EQ(stored, Strings{number + "|EQUIPMENT|" + item + "|" + today + "|1|0|" + current + "|" +
                            current + "|" + meter + "|" + taskNum + "|" + today + "|" +
                            p.UserInfo.FullName + "|0||0|0|3||0|N|0|"});
  // Every routine of the meter shares the readings.
  EXPECT_EQ(Rows(qtasks,
                 "SELECT DISTINCT metCurr & '/' & metRollover & '/' & metRollStart FROM rTasks "
                 "WHERE metType = ?",
                 {meter}),
            Strings{current + "/" + std::to_string(std::stol(current) + 100000) + "/0"});
  EXPECT_EQ(Rows(qtasks, "SELECT RouteNum FROM Counters"),
            Strings{vb::Format(vb::Variant(std::stol(number) + 1), "000000")});

  bool loaded = false;
  f.driver.OnModalOnce<frmAddRoutine>([&](frmAddRoutine& w) {
    loaded = true;
    Strings shown = test::WindowValues(w);
    // The stored last reading is the current one ("Synchronize last
    // schedule date for this routine.").
    for (std::string& v : entered) {
      if (v.rfind("Text6=", 0) == 0) v = "Text6=" + current;
    }
    EXPECT_EQ(shown, entered);
    EXPECT_EQ(w.Label17.Caption(), "0");
    EXPECT_EQ(w.Label5.Caption(), "NO HISTORY");
    ui::Unload(w);
  });
  EXPECT_TRUE(routines::OpenRoutineForEdit(p, number));
  EXPECT_TRUE(loaded);
  jet::CloseAllCached();  // the site's folder goes with the test
}

}  // namespace
