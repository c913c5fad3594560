/*
 * Counts the open work orders whose approval is still requested and shows the result in the main
 * window. CheckPendingApprovals runs automatic approval first and counts afterwards, then either
 * hides the badge or writes the number through ShowApprovalCount, and may start the timer of
 * frmApproveBox. BuildBalloonRegion works apart from that and turns the two point tables into a
 * region for the screen's resolution.
 */
#include "approvals/pending.h"

#include <cmath>
#include <vector>

#include "approvals/auto_approve.h"
#include "approvals/frmApproveBox.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "jet/database.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace approvals {

namespace {

constexpr core::Failure kPendingFailure{"PV252", "Retrieval Error",
                                        "Could not retrieve data from database."};

// The balloon's corners and tail, in pixels at 15 twips per pixel.
constexpr int kBalloonPointX[23] = {3,  99, 102, 102, 98, 61, 61, 59, 58, 56, 55, 53,
                                    53, 51, 50,  49,  48, 47, 39, 37, 4,  0,  0};
// Paired by index with kBalloonPointX, so both tables must keep the same order and the 23 entries
// the loop reads.
constexpr int kBalloonPointY[23] = {2,  2,  5,  50, 54, 54, 55, 57, 60, 62, 65, 67,
                                    68, 70, 73, 74, 74, 73, 56, 54, 54, 50, 5};

}  // namespace

ui::Region BuildBalloonRegion(core::Program& p, double scaleX, double scaleY, int offsetX,
                              int offsetY) {
  const double tppX = p.Driver().TwipsPerPixelX();
  const double tppY = p.Driver().TwipsPerPixelY();
  std::vector<ui::PointPx> points;
  points.reserve(23);
  for (int i = 0; i < 23; ++i) {
    // nearbyint rounds halves to the even neighbour.
    const double x = std::nearbyint(kBalloonPointX[i] * 15 / tppX);
    // At 12 twips per pixel a y of 2 gives 2.5 and rounds to 2, while 54 gives 67.5 and rounds to
    // 68. The scale comes after the rounding, and the cast then cuts off the fraction.
    const double y = std::nearbyint(kBalloonPointY[i] * 15 / tppY);
    points.push_back(
        {static_cast<int>(x * scaleX) + offsetX, static_cast<int>(y * scaleY) + offsetY});
  }
  return ui::Region::Polygon(std::move(points), ui::Region::kAlternate);
}

void CheckPendingApprovals(core::Program& p) {
  core::Retry(p, kPendingFailure, [&] {
    ApplyAutoApproval(p);
    jet::Database db = p.OpenData(core::kQTasks);
    // A count without grouping returns one row even when no order matches, so the field is read
    // without an Eof test.
    jet::Recordset rs =
        db.OpenRecordset("SELECT count(ReqApproval) as APC from OpenWO where REqApproval = '1'");
    const long count = static_cast<long>(vb::Val(core::FieldText(rs["APC"])));
    frmMain& m = p.Form<frmMain>();
    if (count == 0) {
      m.picAppCount.SetVisible(false);
      return;
    }
    if (m.Command31.Enabled() && m.Command31.Visible() &&
        !p.Get<core::OptionStore>().IsChecked(core::kBoxNoPendingBalloon)) {
      p.Form<frmApproveBox>().Timer1.SetEnabled(true);
    }
    if (!p.Get<core::PrefSwitches>().AppButtonHide) m.picAppCount.SetVisible(true);
    ShowApprovalCount(p, count);
  });
}

}  // namespace approvals
