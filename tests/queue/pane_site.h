// A queue site whose detail pane is real: the queue lists by number, the
// item pictures are told apart, and the hooks of later subsystems that the
// pane and the menus call are recorded.
#pragma once

#include <string>
#include <vector>

#include "core/approval_hooks.h"
#include "core/pictures.h"
#include "core/routine_links.h"
#include "queue/detail_pane.h"
#include "queue/views.h"
#include "queue_site.h"

namespace queue_test {

struct PaneSite : QueueSite {
  explicit PaneSite(test::SiteOptions o = {}) : QueueSite(std::move(o)) {
    SetKey("SFIL1", "SORT WORK ORDERS BY NUMBER");
    auto& pictures = p().Get<core::ProgramPictures>().loaded;
    for (const char* file : {core::kPicNoImage, core::kPicBadImage}) {
      pictures[file] = ui::Picture::Blank(8, 8);
    }
    queue::QueueHooks& h = p().Get<queue::QueueHooks>();
    p().Get<core::ApprovalHooks>().notifyWOFinished = [this](const std::string& wo) {
      notices.push_back(wo);
    };
    p().Get<core::RoutineOpenerHooks>().openRoutine = [this](const std::string& r,
                                                             core::RoutineCaller) {
      opened.push_back("routine " + r);
    };
    h.showAssociations = [this](const std::string& r) { opened.push_back("associations " + r); };
    h.showWOBreakdown = [this] { opened.push_back("breakdown"); };
  }

  // Fills the pane for an order; with `deferred` the timer fires too.
  void Show(const std::string& wo, bool deferred = true) {
    queue::LoadWODetails(p(), wo);
    if (deferred) driver.AdvanceTime(10);
  }
  // The current row and the pane on a listed order, as a click would.
  void Select(long row) {
    main().MF1.SetRow(row);
    core::ShowSelectedWO(p());
    driver.AdvanceTime(10);
  }
  void AddHistory(test::WOC row) {
    if (!row.CloseType) row.CloseType = "0";
    test::Add(site, row);
  }

  std::vector<std::string> notices;  // NotifyWOFinished
  std::vector<std::string> opened;   // windows of later subsystems
};

}  // namespace queue_test
