// A site for the work-request tests: a Program on a copy of the small demo
// site (requests need approval, individual logging, timespans and project
// requests on), the main window loaded and shown with the queue filled, the
// clock fixed at Monday 10 March 2025, 10:15:30, and the user the demo's
// maintenance manager. The calls into later subsystems (notices, the close
// into history) and the message boxes are recorded in one list, in order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/frmMain.h"
#include "core/approval_hooks.h"
#include "core/option_store.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/transfer_hooks.h"
#include "queue/load_queue.h"
#include "support/demo_program.h"
#include "support/site.h"
#include "ui/testing.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "workorders/frmWorkRequest.h"
#include "workorders/work_request.h"

namespace request_test {

using Strings = std::vector<std::string>;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::PressKey;
using ui::testing::Type;

struct RequestSite : test::DemoProgramFixture {
  RequestSite() {
    vb::SetClock([] {
      return vb::Date{vb::DateSerial(2025, 3, 10).serial + (10 * 3600 + 15 * 60 + 30) / 86400.0};
    });
    p().UserInfo.AcctID = "1001";
    p().UserInfo.FullName = "Lukas Castillo";
    core::ApprovalHooks& n = p().Get<core::ApprovalHooks>();
    n.notifyNeedsApproval = [this](const std::string& wo) {
      calls.push_back("needs approval " + wo);
    };
    n.notifyWOCreated = [this](const std::string& wo) { calls.push_back("created " + wo); };
    p().Get<core::TransferHooks>().closeWO = [this](const std::string& wo, bool entryLog,
                                                    const std::string& by, vb::Date date) {
      calls.push_back("close " + wo + " " + (entryLog ? "1" : "0") + " " + by + " " +
                      vb::Format(vb::Variant(date), "mm/dd/yyyy"));
    };
    // The success messages are answered and recorded in order with the
    // calls; any other box must be expected by the test.
    driver.OnMsgBox([this](const ui::MsgBoxCall& box) -> std::optional<int> {
      if (box.Title != "Success") return std::nullopt;
      calls.push_back("box " + box.Prompt);
      return ui::vbOK;
    });
    frmMain& m = p().Form<frmMain>();
    m.Show();
    queue::LoadWOQueue(p());
  }
  ~RequestSite() { vb::ResetClock(); }

  frmMain& main() { return p().Form<frmMain>(); }
  core::Settings& settings() { return p().Get<core::Settings>(); }
  void Approval(bool on) { p().Get<core::OptionStore>().SetChecked(core::kBoxApproveRequests, on); }
  std::string Counter() { return test::Rows(site.qtasks(), "SELECT WONum FROM Counters").front(); }
  // The number the next order gets (the demo site's numbers are all in use
  // below the counter).
  std::string NextNumber() { return vb::Format(vb::Variant(std::stol(Counter()) + 1), "000000"); }
  // Rows of the order in one table, each as its fields joined by "|".
  Strings Of(const std::string& sql, const std::string& wo) {
    return test::Rows(site.qtasks(), sql, {wo});
  }

  // Opens the window with Alt+A on the queue and runs `act` in it; the
  // window must be closed when `act` returns.
  void WithRequest(const std::function<void(frmWorkRequest&)>& act) {
    driver.OnModalOnce<frmWorkRequest>([&](frmWorkRequest& w) { act(w); });
    PressKey(main().MF1, ui::vbKeyA, ui::vbAltMask);
  }

  // The entries of a plain in-house request for a piece of equipment.
  static void Fill(frmWorkRequest& w) {
    Pick(w.Combo1, "CORRECTIVE");
    Pick(w.Combo10, "P1L1-FORK-01 : ELECTRIC FORKLIFT 01 - LIFTMOR");
    Type(w.Combo11, "fatima brennan");
    Type(w.Text6, "mast chain noise");
    Type(w.Text4, "Chain rattles when lifting.");
    Pick(w.Combo6, "MECHANIC");
    Type(w.Text9, "1");
    Type(w.Text10, "30");
  }

  Strings calls;
};

}  // namespace request_test
