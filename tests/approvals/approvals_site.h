// A copy of the small demo site (or of the old one, SiteOptions::demo) with
// the whole program installed, a recording e-mail add-in, a pause clock the
// tests read, and a few people and orders of the tests' own: the user Ada
// Admin, two mechanics (one of them O'NEIL), a requester known by number,
// an employee without address.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "approvals/mail.h"
#include "core/program.h"
#include "core/settings.h"
#include "support/demo_program.h"
#include "support/recording_mail.h"
#include "support/rows.h"

namespace approvals_test {

using Strings = std::vector<std::string>;

inline constexpr const char* kOpenOrder = "900001";
inline constexpr const char* kClosedOrder = "900002";

struct ApprovalsSite : test::DemoProgramFixture {
  explicit ApprovalsSite(test::SiteOptions o = {}) : DemoProgramFixture(std::move(o)) {
    core::Program& pr = p();
    pr.UserInfo.FullName = "ADA ADMIN";
    pr.UserInfo.EMailAddr = " Ada@Plant.example ";
    pr.MailCLOC = "/mail";
    test::RegisterRecordingMail(pr, mail);
    pr.Get<approvals::MailPause>().sleep = [this](std::chrono::milliseconds ms) {
      pausedMs += ms.count();
    };
    test::Exec(site.qtasks(), "Delete from NotifyRules");
    using test::EMPS;
    Add(site, EMPS{.EmpNo = "T-1",
                   .EmpName = "BOB FIXER",
                   .EMail = "bob@plant.example",
                   .EmpClass = "TESTMECH",
                   .Role = "1"});
    Add(site, EMPS{.EmpNo = "T-2",
                   .EmpName = "O'NEIL",
                   .EMail = "oneil@plant.example",
                   .EmpClass = "TESTELEC",
                   .Role = "1"});
    Add(site,
        EMPS{.EmpNo = "T-3", .EmpName = "ADA ADMIN", .EMail = "ada@plant.example", .Role = "2"});
    Add(site, EMPS{.EmpNo = "R-77",
                   .EmpName = "RITA REQUESTER",
                   .EMail = "rita@plant.example",
                   .Role = "1"});
    Add(site, EMPS{.EmpNo = "T-5", .EmpName = "NO MAIL", .EMail = "", .Role = "1"});
    Add(site, test::uMultiClass{.EmpNo = "T-2", .Class = "TESTMECH"});
    Add(site, test::OpenWO{.WONum = kOpenOrder,
                           .RoutType = "CONTACT",
                           .RoutItem = "ACME & SONS",
                           .WOGenDate = "03/05/2026",
                           .TaskDesc = "<b>A&B</b>",
                           .TaskType = "REPAIR",
                           .Priority = "2",
                           .EstTime = "125",
                           .AssignTo = "O'NEIL",
                           .ReqBy = "R-77",
                           .CmpMin = "",
                           .ReqApproval = "1",
                           .Downtime = "30.5"});
    Add(site, test::WOC{.WONum = kClosedOrder,
                        .RoutType = "CONTACT",
                        .RoutItem = "ACME & SONS",
                        .WOGenDate = "03/05/2026",
                        .TaskDesc = "<b>A&B</b>",
                        .TaskType = "REPAIR",
                        .Priority = "2",
                        .EstTime = "125",
                        .ReqBy = "rita.direct@plant.example",
                        .CmpMin = "61",
                        .Downtime = "0"});
  }

  // Lists the accounts for a rule, in this order.
  void Rule(const std::string& rule, const Strings& accounts) {
    for (const std::string& a : accounts) Add(site, test::NotifyRules{.Account = a, .Rule = rule});
  }

  core::Settings& settings() { return p().Get<core::Settings>(); }

  std::shared_ptr<test::MailCalls> mail = std::make_shared<test::MailCalls>();
  long pausedMs = 0;
};

}  // namespace approvals_test
