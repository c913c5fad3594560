// The frequency window over the task window's hidden boxes: how it opens
// on the stored values, OK's fifteen checks, what it writes per type and
// for the seasonal window, the unit lookup, and a read-only opening.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/pickers.h"
#include "core/picklists.h"
#include "support/demo_program.h"
#include "tasks/frmFreq.h"
#include "tasks/frmWOSetup.h"
#include "ui/testing.h"
#include "vb/datetime.h"

namespace {

using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::PressKey;
using ui::testing::Type;
using Strings = std::vector<std::string>;

constexpr ui::Color kGrey = ui::RGB(224, 224, 224);
constexpr ui::Color kLightGreen = ui::RGB(220, 236, 160);

// The six stored values, Text11 to Text16.
using Values = std::array<std::string, 6>;

struct FreqSite : test::DemoProgramFixture {
  // The task window's holder boxes.
  frmWOSetup& Task() { return p().Form<frmWOSetup>(); }
  std::array<ui::TextBox*, 6> Holders() {
    frmWOSetup& w = Task();
    return {&w.Text11, &w.Text12, &w.Text13, &w.Text14, &w.Text15, &w.Text16};
  }
  void Hold(const Values& v) {
    for (size_t i = 0; i < 6; ++i) Holders()[i]->SetText(v[i]);
  }
  Values Held() {
    Values v;
    for (size_t i = 0; i < 6; ++i) v[i] = Holders()[i]->Text();
    return v;
  }
  // Opens the window on the held values; `act` plays the user and must
  // close it.
  void InWindow(const std::function<void(frmFreq&)>& act) {
    driver.OnModalOnce<frmFreq>(act);
    tasks::ShowFrequency(p(), Task());
  }
  // Opens the window on `held`, lets `act` fill it, presses OK (closing the
  // window if OK refused) and answers what the holders then hold.
  Values Ok(const Values& held, const std::function<void(frmFreq&)>& act) {
    Hold(held);
    InWindow([&](frmFreq& f) {
      act(f);
      Click(f.Command1);
      if (f.IsLoaded()) {
        ADD_FAILURE() << "OK refused";
        Click(f.Command2);
      }
    });
    return Held();
  }
};

const Values kNew = {"", "", "", "", "", ""};

void Season(frmFreq& f, const char* from, const char* to) {
  if (f.Check1.Value() != ui::vbChecked) Click(f.Check1);
  f.Text5.SetText(from);
  f.Text6.SetText(to);
}

TEST(TaskFrequency, OpensOnTheStoredValues) {
  FreqSite s;
  // Fixed weekday 4|7: the fourth Saturday, whatever place Saturday has in
  // the list; with a seasonal window.
  s.Hold({"6", "4|7", "", "1", "12/01", "02/28"});
  s.InWindow([](frmFreq& f) {
    EXPECT_TRUE(f.Option6.Value());
    EXPECT_EQ(f.Combo1.Text(), "Fourth");
    EXPECT_EQ(f.Combo2.Text(), "Saturday");
    EXPECT_EQ(f.Combo2.List(0), "Monday");
    EXPECT_EQ(f.Combo3.ListIndex(), -1);
    EXPECT_TRUE(f.Picture16.Enabled());
    EXPECT_FALSE(f.Picture3.Enabled());
    EXPECT_EQ(f.Picture16.BackColor(), kLightGreen);
    EXPECT_EQ(f.Picture3.BackColor(), kGrey);
    EXPECT_EQ(f.Check1.Value(), ui::vbChecked);
    EXPECT_EQ(f.Picture14.BackColor(), kLightGreen);
    EXPECT_EQ(f.Text5.Text() + "-" + f.Text6.Text(), "12/01-02/28");
    Click(f.Command2);
  });
  EXPECT_EQ(s.Held(), (Values{"6", "4|7", "", "1", "12/01", "02/28"}));  // close writes nothing

  // An amount without "|" gives the week only; OK then stops at the
  // weekday without a message.
  s.Hold({"6", "3", "", "0", "", ""});
  s.InWindow([&](frmFreq& f) {
    EXPECT_EQ(f.Combo1.Text(), "Third");
    EXPECT_EQ(f.Combo2.ListIndex(), -1);
    Click(f.Command1);
    EXPECT_TRUE(f.Combo2.HasFocus());
    Click(f.Command2);
  });
  EXPECT_TRUE(s.driver.MsgBoxes().empty());

  // A meter task's unit is selected, and one no longer in Units is added.
  s.Hold({"4", "250", "STROKES", "0", "", ""});
  s.InWindow([](frmFreq& f) {
    EXPECT_TRUE(f.Option4.Value());
    EXPECT_EQ(f.Text4.Text(), "250");
    EXPECT_EQ(f.Combo3.Text(), "STROKES");
    EXPECT_EQ(f.Combo3.ListCount(), 8);
    EXPECT_EQ(f.Check1.Value(), ui::vbUnchecked);
    EXPECT_EQ(f.Picture14.BackColor(), kGrey);
    Click(f.Command2);
  });
  s.Hold({"4", "250", "BARRELS", "0", "", ""});
  s.InWindow([](frmFreq& f) {
    EXPECT_EQ(f.Combo3.Text(), "BARRELS");
    EXPECT_EQ(f.Combo3.ListCount(), 9);
    Click(f.Command2);
  });

  // A new task: no type; the day and seasonal panels are the enabled ones.
  s.Hold(kNew);
  s.InWindow([](frmFreq& f) {
    for (ui::OptionButton* o :
         {&f.Option1, &f.Option2, &f.Option3, &f.Option4, &f.Option5, &f.Option6})
      EXPECT_FALSE(o->Value());
    EXPECT_TRUE(f.Picture3.Enabled());
    EXPECT_TRUE(f.Picture14.Enabled());
    for (ui::PictureBox* panel : {&f.Picture3, &f.Picture4, &f.Picture16})
      EXPECT_EQ(panel->BackColor(), kGrey);
    Click(f.Command2);
  });
}

// OK's checks in order: the first that fails names itself (the weekday
// lists without a message) and keeps the window and the task as they were.
TEST(TaskFrequency, OkChecksInOrder) {
  struct Case {
    const char* what;
    std::function<void(frmFreq&)> state;
    const char* message;  // "" for none
    const char* title;
    std::function<ui::Control&(frmFreq&)> focus;
  };
  const char* kValue = "Invalid frequency value.";
  const char* kStart = "Invalid starting date.";
  const char* kEnd = "Invalid ending date.";
  auto type = [](ui::OptionButton frmFreq::*option) {
    return [option](frmFreq& f) { Click(f.*option); };
  };
  const Case cases[] = {
      {"no week", type(&frmFreq::Option6), "", "",
       [](frmFreq& f) -> ui::Control& { return f.Combo1; }},
      {"no weekday",
       [](frmFreq& f) {
         Click(f.Option6);
         Pick(f.Combo1, "First");
       },
       "", "", [](frmFreq& f) -> ui::Control& { return f.Combo2; }},
      {"no days", [](frmFreq& f) { f.Text2.SetText(" "); }, kValue, "Invalid Value",
       [](frmFreq& f) -> ui::Control& { return f.Text2; }},
      {"month day 0",
       [](frmFreq& f) {
         Click(f.Option2);
         Type(f.Text1, "0");
       },
       kValue, "Invalid Value", [](frmFreq& f) -> ui::Control& { return f.Text1; }},
      {"month day 32",
       [](frmFreq& f) {
         Click(f.Option2);
         Type(f.Text1, "32");
       },
       "Invalid Date setting for frequency.", "Invalid Value",
       [](frmFreq& f) -> ui::Control& { return f.Text1; }},
      {"no years", type(&frmFreq::Option3), kValue, "Invalid Value",
       [](frmFreq& f) -> ui::Control& { return f.Text3; }},
      {"meter 0",
       [](frmFreq& f) {
         Click(f.Option4);
         Type(f.Text4, "00");
       },
       kValue, "Invalid Value", [](frmFreq& f) -> ui::Control& { return f.Text4; }},
      {"meter without unit",
       [](frmFreq& f) {
         Click(f.Option4);
         Type(f.Text4, "500");
       },
       "Invalid Unit selection.", "Invalid Value",
       [](frmFreq& f) -> ui::Control& { return f.Combo3; }},
      {"no start", [](frmFreq& f) { Season(f, " ", "02/28"); }, kStart, "Invalid Date",
       [](frmFreq& f) -> ui::Control& { return f.Text5; }},
      {"no end", [](frmFreq& f) { Season(f, "12/01", ""); }, kEnd, "Invalid Date",
       [](frmFreq& f) -> ui::Control& { return f.Text6; }},
      {"start 5/1", [](frmFreq& f) { Season(f, "5/1", "02/28"); }, kStart, "Invalid Date",
       [](frmFreq& f) -> ui::Control& { return f.Text5; }},
      {"end 0228", [](frmFreq& f) { Season(f, "12/01", "0228"); }, kEnd, "Invalid Date",
       [](frmFreq& f) -> ui::Control& { return f.Text6; }},
      {"start 13/45", [](frmFreq& f) { Season(f, "13/45", "02/28"); }, kStart, "Invalid Date",
       [](frmFreq& f) -> ui::Control& { return f.Text5; }},
      {"end 02/30", [](frmFreq& f) { Season(f, "12/01", "02/30"); }, kEnd, "Invalid Date",
       [](frmFreq& f) -> ui::Control& { return f.Text6; }},
      {"start 00/10", [](frmFreq& f) { Season(f, "00/10", "02/28"); }, kStart, "Invalid Date",
       [](frmFreq& f) -> ui::Control& { return f.Text5; }},
      {"one day", [](frmFreq& f) { Season(f, "05/01", "05/01"); }, "Invalid suspension range.",
       "Invalid Range", [](frmFreq& f) -> ui::Control& { return f.Text6; }},
      {"one day typed two ways", [](frmFreq& f) { Season(f, "05-01", "05/1"); },
       "Invalid suspension range.", "Invalid Range",
       [](frmFreq& f) -> ui::Control& { return f.Text6; }},
  };
  FreqSite s;
  const Values held = {"1", "30", "", "0", "", ""};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.Hold(held);
    const size_t boxes = s.driver.MsgBoxes().size();
    s.InWindow([&](frmFreq& f) {
      if (*c.message) s.driver.ExpectMsgBox(c.message);
      c.state(f);
      Click(f.Command1);
      ASSERT_TRUE(f.IsLoaded());
      if (*c.message) {
        EXPECT_EQ(s.driver.MsgBoxes().back().Title, c.title);
        EXPECT_EQ(s.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbCritical);
      } else {
        EXPECT_EQ(s.driver.MsgBoxes().size(), boxes);
      }
      EXPECT_TRUE(c.focus(f).HasFocus());
      Click(f.Command2);
    });
    EXPECT_EQ(s.Held(), held);
  }
}

TEST(TaskFrequency, WhatOkWrites) {
  struct Case {
    const char* what;
    Values held;
    std::function<void(frmFreq&)> act;
    Values written;
  };
  const Case cases[] = {
      {"days as typed; a meter task's unit stays",
       {"4", "250", "HOURS", "0", "", ""},
       [](frmFreq& f) {
         Click(f.Option1);
         Type(f.Text2, "007");
       },
       {"1", "007", "HOURS", "0", "", ""}},
      {"fixed month day 31",
       kNew,
       [](frmFreq& f) {
         Click(f.Option2);
         Type(f.Text1, "31");
       },
       {"2", "31", "", "0", "", ""}},
      {"years",
       kNew,
       [](frmFreq& f) {
         Click(f.Option3);
         Type(f.Text3, "2");
       },
       {"3", "2", "", "0", "", ""}},
      {"meter with a unit",
       kNew,
       [](frmFreq& f) {
         Click(f.Option4);
         Type(f.Text4, "1500");
         Pick(f.Combo3, "CYCLES");
       },
       {"4", "1500", "CYCLES", "0", "", ""}},
      {"cascading drops amount, unit and season",
       {"1", "30", "HOURS", "1", "06/01", "08/31"},
       [](frmFreq& f) {
         Type(f.Text2, "5");
         Click(f.Option5);
         EXPECT_FALSE(f.Check1.Enabled());
         EXPECT_FALSE(f.Picture14.Enabled());
       },
       {"5", "0", "", "0", "", ""}},
      {"second Tuesday",
       kNew,
       [](frmFreq& f) {
         Click(f.Option6);
         Pick(f.Combo1, "Second");
         Pick(f.Combo2, "Tuesday");
       },
       {"6", "2|3", "", "0", "", ""}},
      {"Sunday is weekday 1",
       kNew,
       [](frmFreq& f) {
         Click(f.Option6);
         Pick(f.Combo1, "First");
         Pick(f.Combo2, "Sunday");
       },
       {"6", "1|1", "", "0", "", ""}},
      {"a season across the year end",
       {"1", "30", "", "0", "", ""},
       [](frmFreq& f) { Season(f, "12/01", "02/28"); },
       {"1", "30", "", "1", "12/01", "02/28"}},
      {"seasonal dates stored MM/DD",
       {"1", "30", "", "0", "", ""},
       [](frmFreq& f) { Season(f, "02-29", "11/5"); },
       {"1", "30", "", "1", "02/29", "11/05"}},
      {"season off",
       {"1", "30", "", "1", "06/01", "08/31"},
       [](frmFreq& f) { Click(f.Check1); },
       {"1", "30", "", "0", "", ""}},
      {"no type: only the season",
       kNew,
       [](frmFreq& f) { Season(f, "06/01", "08/31"); },
       {"", "", "", "1", "06/01", "08/31"}},
  };
  FreqSite s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(s.Ok(c.held, c.act), c.written);
  }
  EXPECT_TRUE(s.driver.MsgBoxes().empty());
}

// The window reads seasonal dates month first on every workstation: with a
// day-first short date "05/13" is still May 13 and "13/05" no date.
TEST(TaskFrequency, SeasonalDatesAreMonthFirstOnADayFirstWorkstation) {
  struct DayFirst {
    DayFirst() : saved(vb::CurrentDateOrder()) { vb::SetDateOrder(vb::DateOrder::DayFirst); }
    ~DayFirst() { vb::SetDateOrder(saved); }
    vb::DateOrder saved;
  } dayFirst;
  FreqSite s;
  s.p().MonthFirst = false;
  EXPECT_EQ(s.Ok({"1", "30", "", "0", "", ""}, [](frmFreq& f) { Season(f, "05/13", "09/30"); }),
            (Values{"1", "30", "", "1", "05/13", "09/30"}));
  s.InWindow([&](frmFreq& f) {
    Season(f, "13/05", "09/30");
    s.driver.ExpectMsgBox("Invalid starting date.");
    Click(f.Command1);
    Click(f.Command2);
  });
  EXPECT_EQ(s.Held()[4], "05/13");
}

TEST(TaskFrequency, KeysLookupAndReadOnly) {
  FreqSite s;
  s.Hold({"4", "10", "HOURS", "0", "", ""});
  s.InWindow([&](frmFreq& f) {
    // Amounts take digits only; dates digits, "/" and "-".
    Type(f.Text4, "\b\b1a2.5\n");
    EXPECT_EQ(f.Text4.Text(), "125");
    Click(f.Check1);
    Type(f.Text5, "05.13x");
    EXPECT_EQ(f.Text5.Text(), "0513");
    f.Text6.SetText(" 09/30 ");
    Click(f.Text6);
    EXPECT_EQ(f.Text6.SelLength(), 5);

    // The unit lookup (Command3, F2 in the list) asks for units; a new unit
    // it adds is chosen, and without a pick the previous unit comes back.
    core::Pickers& answers = s.p().Get<core::Pickers>();
    Strings asked;
    s.p().Get<core::AdminLookupHooks>().showLookup = [&] {
      asked.push_back(answers.LookupType + " " + answers.LookupPick + "|" + answers.LookupPrev);
      f.Combo3.AddItem("GALLONS");
      answers.LookupPick = asked.size() == 1 ? "gallons" : "";
    };
    Click(f.Command3);
    EXPECT_EQ(f.Combo3.Text(), "GALLONS");
    PressKey(f.Combo3, ui::vbKeyF2);
    EXPECT_EQ(f.Combo3.Text(), "GALLONS");
    EXPECT_EQ(asked, (Strings{"UM |HOURS", "UM |GALLONS"}));
    Click(f.Command2);
  });

  // A task window that cannot save shows the frequency without OK.
  s.Task().Command1.SetEnabled(false);
  s.InWindow([](frmFreq& f) {
    EXPECT_FALSE(f.Command1.Enabled());
    Click(f.Command2);
  });
  EXPECT_EQ(s.Held(), (Values{"4", "10", "HOURS", "0", "", ""}));
}

}  // namespace
