// The summary report window.
#include "admin/frmSummary.h"

#include <utility>

#include "admin/window_frame.h"
#include "core/failure.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "ui/design.h"

frmSummary::frmSummary(core::Program& p) : Form(p.Driver(), "frmSummary"), p_(p) {
  core::DesignDialogFrame(*this, "Summary Report", 6000, 4440);
  admin::DesignHeader(6000, Picture5, Picture3, Picture4);
  const std::pair<ui::Label*, const char*> captions[] = {
      {&Label1, "Number of Open Work Orders:"},   {&Label2, "Number of Open Attachments:"},
      {&Label3, "Number of Open Parts/Tools:"},   {&Label4, "Number of Closed Work Orders:"},
      {&Label5, "Number of Closed Attachments:"}, {&Label12, "Number of Closed Parts/Tools:"},
  };
  // Paired with captions by position, and the label numbers do not run in step: Label8 belongs to
  // Label1, Label6 to Label5 and Label7 to Label12. Reordering one array alone would put a count
  // beside the wrong caption.
  ui::Label* counts[] = {&Label8, &Label9, &Label10, &Label11, &Label6, &Label7};
  int top = 960;
  for (int i = 0; i < 6; ++i) {
    ui::Design(*captions[i].first).Caption(captions[i].second).Clear().At(360, top, 3240, 255);
    // The text stays N/A until a count is written from outside; neither this constructor nor the
    // Load handler fills it.
    ui::Design(*counts[i]).Caption("N/A").Clear().At(3720, top, 1800, 255);
    // The wider step after the third row parts open from closed: the tops are 960, 1290, 1620,
    // then 2100, 2430 and 2760.
    top += i == 2 ? 480 : 330;
  }
  ui::Design(Command15).Caption("Close").At(4560, 3480, 1200, 390);
  const std::pair<ui::PictureBox*, const char*> icons[] = {
      {&picVSWO, core::kPicDetailWO},
      {&picVSPR, core::kPicDetailPR},
      {&picMissingAsset, core::kPicMissingAsset},
      {&picAssetNo, core::kPicAssetNo},
      {&picClosedCheckPrj, core::kPicCloseOnTimeStar},
      {&picClosedCheck, core::kPicCloseOnTime},
      {&picCheckNo, core::kPicCheckNo},
      {&picCheckYes, core::kPicCheckYes},
      {&picViewProj, core::kPicViewPR},
      {&picViewWO, core::kPicViewWO},
      {&picNewDot, core::kPicNewDot},
      {&picHealthCold, core::kPicHealthCold},
      {&picHealthNone, core::kPicHealthNone},
      {&picHealthHot, core::kPicHealthHot},
      {&picHealthWarm, core::kPicHealthWarm},
      {&picHealthFrozen, core::kPicHealthFrozen},
  };
  // Done in the constructor rather than in Load, so the icons are stored as soon as the form
  // object is built, before its Load handler runs.
  for (const auto& [box, file] : icons) core::StorePicture(p_, *box, file);
  Load = [this] {
    admin::ShowBanner(p_, *this, Picture5, Picture4);
    core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture3); });
  };
  Command15.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}
