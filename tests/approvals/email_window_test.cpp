// The e-mail window: what the manual e-mail settings and the two openers
// preset, its refusals, what a send hands to the add-in (recipient kinds,
// both message kinds, the order's attachments), and the print flags after.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "approvals/frmEMail.h"
#include "approvals_site.h"
#include "core/mail_hooks.h"
#include "core/print_templates.h"
#include "core/shared.h"
#include "ui/testing.h"

namespace {

using approvals_test::ApprovalsSite;
using approvals_test::kOpenOrder;
using approvals_test::Strings;
namespace t = ui::testing;

struct EMailSite : ApprovalsSite {
  // The send writes the order's printout from the program's template.
  EMailSite() { core::WriteProgramTemplates(site.appFolder()); }
  // Opens the window as the main window's button does (or, with
  // `fromPrint`, as the print window's) and runs `use` while it shows.
  void WithWindow(const std::function<void(frmEMail&)>& use, bool fromPrint = false) {
    bool shown = false;
    driver.OnModalOnce<frmEMail>([&](frmEMail& f) {
      shown = true;
      use(f);
      if (p().IfLoaded<frmEMail>()) ui::Unload(f);
    });
    core::PrintFlags& flags = p().Get<core::PrintFlags>();
    flags.MailFromPrint = fromPrint;
    p().Get<core::MailHooks>().showEMail(kOpenOrder);
    flags.MailFromPrint = false;
    EXPECT_TRUE(shown);
  }
  // Sends with the confirmation answered Yes and the outcome box expected.
  void Send(frmEMail& f, const std::string& outcome = "E-Mail has been sent successfully.") {
    driver.ExpectMsgBox("Are you sure you want to send this item via e-mail?", ui::vbYes);
    driver.ExpectMsgBox(outcome);
    t::Click(f.cmdSend);
  }
};

struct Preset {
  const char* name;
  std::function<void(core::Settings&)> set;
  bool fromPrint;
  bool html;
  bool attach, attachEnabled;
  const char* selected;  // "3", "4", "5" or "" for none
  Strings enabled;       // enabled recipient options
};

TEST(ApprovalsEMailWindow, SettingsAndOpenersPresetTheWindow) {
  const std::vector<Preset> cases = {
      {"defaults", [](core::Settings&) {}, false, false, false, true, "3", {"3", "4", "5"}},
      {"html, attachments, account",
       [](core::Settings& s) { s.MailDefHTML = s.MailDefAttach = s.MailDefAccount = true; },
       false,
       true,
       true,
       true,
       "4",
       {"3", "4", "5"}},
      {"free address",
       [](core::Settings& s) { s.MailDefFree = true; },
       false,
       false,
       false,
       true,
       "5",
       {"3", "4", "5"}},
      {"the default kind disabled",
       [](core::Settings& s) { s.MailDefAccount = s.MailAcctOff = true; },
       false,
       false,
       false,
       true,
       "",
       {"3", "5"}},
      {"from the print window",
       [](core::Settings& s) { s.MailDefAttach = true; },
       true,
       false,
       false,
       false,
       "3",
       {"3", "4", "5"}},
  };
  for (const Preset& c : cases) {
    SCOPED_TRACE(c.name);
    EMailSite f;
    c.set(f.settings());
    f.WithWindow(
        [&](frmEMail& w) {
          EXPECT_EQ(w.Option1.Value(), c.html);
          EXPECT_EQ(w.Option2.Value(), !c.html);
          EXPECT_EQ(w.txtNotes.Enabled(), !c.html);
          EXPECT_EQ(w.chkAttach.Value(), c.attach ? 1 : 0);
          EXPECT_EQ(w.chkAttach.Enabled(), c.attachEnabled);
          std::string selected;
          Strings enabled;
          for (auto [n, o] : {std::pair{"3", &w.Option3}, {"4", &w.Option4}, {"5", &w.Option5}}) {
            if (o->Value()) selected = n;
            if (o->Enabled()) enabled.push_back(n);
          }
          EXPECT_EQ(selected, c.selected);
          EXPECT_EQ(enabled, c.enabled);
          EXPECT_EQ(w.lblMsg.Caption(), c.fromPrint ? "REPORT" : "Work Order # 900001");
          EXPECT_EQ(w.lblWO.Caption(), c.fromPrint ? "" : "900001");
          // The assignee O'NEIL preset among the accounts, address out of sight.
          if (w.Combo2.Enabled()) {
            EXPECT_EQ(w.Combo2.Text(),
                      "O'NEIL" + approvals::AccountSeparator() + "oneil@plant.example");
          }
        },
        c.fromPrint);
  }
}

TEST(ApprovalsEMailWindow, RefusesWhatCannotBeSent) {
  EMailSite f;
  f.WithWindow([&](frmEMail& w) {
    // A typed address without "@".
    t::Click(w.Option5);
    w.Text1.SetText("bob at plant");
    f.driver.ExpectMsgBox(
        "System cannot send e-mail because it doesn't appear a valid e-mail address has been "
        "entered.");
    t::Click(w.cmdSend);
    EXPECT_EQ(w.Text1.SelLength(), 12);
    // An empty address: nothing said, nothing sent.
    w.Text1.SetText("  ");
    t::Click(w.cmdSend);
    // Answering No keeps the window.
    w.Text1.SetText("bob@plant.example");
    f.driver.ExpectMsgBox("Are you sure you want to send this item via e-mail?", ui::vbNo);
    t::Click(w.cmdSend);
    EXPECT_TRUE(w.Visible());
    // E-mail switched off meanwhile.
    f.settings().MailOff = true;
    f.driver.ExpectMsgBox("Your administrator has disabled e-mail capabilities.");
    t::Click(w.cmdSend);
  });
  EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Disabled Feature");
  // Every recipient kind disabled.
  f.settings().MailOff = false;
  f.settings().MailSuppOff = f.settings().MailAcctOff = f.settings().MailFreeOff = true;
  f.WithWindow([&](frmEMail& w) {
    f.driver.ExpectMsgBox(
        "No available selections for sending e-mail(s). Please contact your administrator.");
    t::Click(w.cmdSend);
  });
  EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Invalid Configuration");
  EXPECT_TRUE(f.mail->sent.empty());
}

TEST(ApprovalsEMailWindow, SendsTheOrderWithItsFirstFiveAttachmentsEitherWay) {
  for (const bool html : {true, false}) {
    SCOPED_TRACE(html);
    EMailSite f;
    Strings files;
    for (int i = 1; i <= 7; ++i) {
      const auto path = f.site.root() / ("doc" + std::to_string(i) + ".pdf");
      if (i != 3) test::WriteFile(path, "page");  // the third is gone
      files.push_back(path.string());
      Add(f.site, test::WOAttach{.WONum = kOpenOrder, .AttachPath = " " + path.string() + " "});
    }
    f.WithWindow([&](frmEMail& w) {
      t::Click(html ? w.Option1 : w.Option2);
      w.chkAttach.SetValue(1);
      t::Click(w.Option5);
      w.Text1.SetText("  Someone@Else.example ");
      w.txtNotes.SetText("Please see the attached order.");
      f.Send(w);
      EXPECT_EQ(f.p().IfLoaded<frmEMail>(), nullptr);
    });
    ASSERT_EQ(f.mail->sent.size(), 1u);
    const test::MailCall& m = f.mail->sent[0];
    EXPECT_TRUE(m.longForm);
    EXPECT_EQ(m.subject(), "Work Order #900001");
    EXPECT_EQ(m.itemRef(), "Work Order #900001");
    EXPECT_EQ(m.recipientName(), "Someone@Else.example");
    EXPECT_EQ(m.recipientAddr(), "Someone@Else.example");
    const std::string page = (f.site.appFolder() / "tbltmp.htm").string();
    if (html) {
      EXPECT_EQ(m.bodyKind, 1);
      EXPECT_EQ(m.body(), page);
      EXPECT_EQ(m.attachments(), (Strings{files[0], files[1], "", files[3], files[4]}));
    } else {
      EXPECT_EQ(m.bodyKind, 0);
      EXPECT_EQ(m.body(), "Please see the attached order.");
      EXPECT_EQ(m.attachments(), (Strings{page, files[0], files[1], "", files[3]}));
    }
    EXPECT_NE(
        f.site.HostLogText().find("ERROR: PV413 : File Error - attachment not found: " + files[2]),
        std::string::npos);
    // The printout is back to printing: both flags off again.
    const core::PrintFlags& flags = f.p().Get<core::PrintFlags>();
    EXPECT_FALSE(flags.PrintForMail);
    EXPECT_FALSE(flags.PrintAttachments);
  }
}

TEST(ApprovalsEMailWindow, RecipientKindsAndTheReportFromThePrintWindow) {
  EMailSite f;
  Add(f.site,
      test::Listing{
          .Company_Name = "ZETA WORKS", .EMail = "SALES@ZETA.EXAMPLE", .vendor_number = "Z-1"});
  // A contractor stored in capitals is sent to in small letters.
  f.WithWindow([&](frmEMail& w) {
    // Companies and the persons of companies are both offered.
    bool person = false;
    for (int i = 0; i < w.Combo1.ListCount(); ++i)
      person = person || w.Combo1.List(i).find(" - ") != std::string::npos;
    EXPECT_TRUE(person);
    t::Click(w.Option3);
    t::Pick(w.Combo1, "ZETA WORKS \xC2\xB7 SALES@ZETA.EXAMPLE (*)");
    f.Send(w);
  });
  // An account exactly as the host stores it: the order's assignee.
  f.settings().MailDefAccount = true;
  f.WithWindow([&](frmEMail& w) { f.Send(w); });
  // A report from the print window: nothing of the order goes with it.
  f.settings().MailDefAccount = false;
  f.WithWindow(
      [&](frmEMail& w) {
        t::Click(w.Option2);
        t::Pick(w.Combo1, "ZETA WORKS \xC2\xB7 SALES@ZETA.EXAMPLE (*)");
        f.Send(w);
      },
      true);
  ASSERT_EQ(f.mail->sent.size(), 3u);
  EXPECT_EQ(f.mail->Addresses(),
            (Strings{"sales@zeta.example", "oneil@plant.example", "sales@zeta.example"}));
  EXPECT_EQ(f.mail->sent[2].subject(), "Palveron Report");
  EXPECT_EQ(f.mail->sent[2].attachments(),
            (Strings{(f.site.appFolder() / "tbltmp.htm").string(), "", "", "", ""}));
}

TEST(ApprovalsEMailWindow, ARefusedMessageSaysSoAndTheWindowCloses) {
  EMailSite f;
  f.mail->answer = [](const test::MailCall&) { return std::string("no relay"); };
  f.settings().MailDefAccount = true;
  f.WithWindow([&](frmEMail& w) {
    f.Send(w, "E-Mail was not sent successfully.\r\n(no relay)");
    EXPECT_EQ(f.p().IfLoaded<frmEMail>(), nullptr);
  });
  EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Error");
}

// An order whose page cannot be written is not sent: the page file would
// still hold the order printed before it. The user is told why and the
// window stays for another try.
TEST(ApprovalsEMailWindow, AnOrderWhosePageCannotBeWrittenIsNotSent) {
  EMailSite f;
  // The page's place is taken by a folder, which no page replaces.
  std::filesystem::create_directories(f.site.appFolder() / "tbltmp.htm" / "kept");
  f.WithWindow([&](frmEMail& w) {
    t::Click(w.Option5);
    w.Text1.SetText("someone@else.example");
    f.Send(w, "PV300 : Conversion Error");
    EXPECT_NE(f.p().IfLoaded<frmEMail>(), nullptr);
  });
  EXPECT_TRUE(f.mail->sent.empty());
}

}  // namespace
