// The program's pictures: the logo, window backgrounds, button faces and
// small state icons, kept as PNG files in the program folder.
//
// The files are drawn by WriteProgramPictures, so the program carries no
// image data of anyone else's; the program's start writes the ones that are
// missing or drawn differently by an earlier program. Beside each picture
// but the gradients lies the same drawing at twice the size
// (LargerPicture), which a screen that shows two pixels for one shows
// instead. Windows take them
// through ProgramPicture, which loads each file once, so two windows showing
// the same picture hold the same handle (the quick buttons compare their
// picture with the "on" picture that way).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ui/picture.h"

namespace ui {
class CommandButton;
}

namespace ui {
class Image;
class PictureBox;
}  // namespace ui

namespace core {

class Program;

// Window pictures.
inline constexpr const char* kPicLogo = "logo.png";
inline constexpr const char* kPicFade = "fade.png";
inline constexpr const char* kPicDetailWO = "detail_wo.png";
inline constexpr const char* kPicDetailPR = "detail_pr.png";
inline constexpr const char* kPicPanel = "panel.png";
// The colours the panel picture starts with at its top and ends in at its
// foot, as controls' colours (ui::RGB(0xF2, 0xF5, 0xF9), ui::RGB(0xDC,
// 0xE4, 0xEE)): a box on the panel's top takes the first, a box taller than
// the picture the second, so that the picture runs on into its colour.
inline constexpr uint32_t kPanelTopColour = 0xF9F5F2;
inline constexpr uint32_t kPanelFootColour = 0xEEE4DC;
inline constexpr const char* kPicHourglass = "wait.png";
inline constexpr const char* kPicNoImage = "item_none.png";
inline constexpr const char* kPicBadImage = "item_bad.png";
// State icons.
inline constexpr const char* kPicLockClosed = "lock_closed.png";
inline constexpr const char* kPicLockOpen = "lock_open.png";
inline constexpr const char* kPicCheckYes = "check_yes.png";
inline constexpr const char* kPicCheckNo = "check_no.png";
inline constexpr const char* kPicArrowUp = "arrow_up.png";
inline constexpr const char* kPicArrowDown = "arrow_down.png";
inline constexpr const char* kPicViewWO = "view_wo.png";
inline constexpr const char* kPicViewPR = "view_pr.png";
inline constexpr const char* kPicHasAttach = "attach_yes.png";
inline constexpr const char* kPicNoAttach = "attach_no.png";
inline constexpr const char* kPicCloseOnTime = "close_ontime.png";
inline constexpr const char* kPicCloseOnTimeStar = "close_ontime_star.png";
inline constexpr const char* kPicCloseLate = "close_late.png";
inline constexpr const char* kPicCloseEarly = "close_early.png";
// The tab lights of the work-order and close windows: the pane shown, and
// the other one.
inline constexpr const char* kPicTabLight = "tab_light.png";
inline constexpr const char* kPicTabNoLight = "tab_nolight.png";
// The queue's new-item dot and the display filter's assignment override
// button (in force or not).
inline constexpr const char* kPicNewDot = "new_dot.png";
inline constexpr const char* kPicOverrideOn = "override_on.png";
inline constexpr const char* kPicOverrideOff = "override_off.png";
// The Task Manager's small cell icons: a task with attachments, a task with
// a seasonal suspension window, a multi-item task.
inline constexpr const char* kPicTaskAttach = "task_attach.png";
inline constexpr const char* kPicSeason = "season.png";
inline constexpr const char* kPicTaskMulti = "task_multi.png";

// The detail pane's indicators: who requested the order, the timespan
// marks, the custom-category marks, contracted work and the meter reading.
inline constexpr const char* kPicReqSystem = "req_system.png";
inline constexpr const char* kPicReqUserWO = "req_user_wo.png";
inline constexpr const char* kPicReqUserPR = "req_user_pr.png";
inline constexpr const char* kPicTimespanOwn = "timespan_own.png";
inline constexpr const char* kPicTimespanOther = "timespan_other.png";
inline constexpr const char* kPicCategories = "categories.png";
inline constexpr const char* kPicOverride = "override.png";
inline constexpr const char* kPicCategoriesOverride = "categories_override.png";
inline constexpr const char* kPicContracted = "contracted.png";
inline constexpr const char* kPicMeterMark = "meter_mark.png";
inline constexpr const char* kPicMultiItem = "multi_item.png";
// The queue's snap indicators: activity health in four bands and none, and
// the equipment's state.
inline constexpr const char* kPicHealthHot = "health_hot.png";
inline constexpr const char* kPicHealthWarm = "health_warm.png";
inline constexpr const char* kPicHealthCold = "health_cold.png";
inline constexpr const char* kPicHealthFrozen = "health_frozen.png";
inline constexpr const char* kPicHealthNone = "health_none.png";
inline constexpr const char* kPicMissingAsset = "asset_missing.png";
inline constexpr const char* kPicAssetNo = "asset_down.png";
// The calendar's backgrounds: a non-working day, a day with an emergency
// order, and the bars by priority class 1 to 4 and of forecast orders.
inline constexpr const char* kPicCalNoWork = "cal_nowork.png";
inline constexpr const char* kPicCalUrgent = "cal_urgent.png";
// The colours those two end in at their foot.
inline constexpr uint32_t kCalNoWorkEnd = 0x92877D;  // a ui::Color
inline constexpr uint32_t kCalUrgentEnd = 0x272BB5;
inline constexpr const char* kPicBarUrgent = "bar_urgent.png";
inline constexpr const char* kPicBarHigh = "bar_high.png";
inline constexpr const char* kPicBarRest = "bar_rest.png";
inline constexpr const char* kPicBarLow = "bar_low.png";
inline constexpr const char* kPicBarForecast = "bar_forecast.png";

// The open-order hierarchy's tree image n (1 to 16), "tree_01.png".
std::string TreePicture(int n);

// The face of a command button, "btn_" + its role + ".png" ("btn_exit.png").
std::string ButtonPicture(std::string_view role);

// Makes `button` a picture button with the face of `role`, as the main
// window's buttons are (its tooltip says what it does). The "exit" button
// leaves the window as an "Exit" caption does (ui::Form::EscapeButton).
void PictureButton(Program& p, ui::CommandButton& button, std::string_view role);

// The picture of a file of the program folder, loaded once per program;
// an empty picture when the file is missing or unreadable.
ui::Picture ProgramPicture(Program& p, std::string_view file);

// Makes `box` a hidden picture box that holds a program picture for other
// windows to take.
void StorePicture(Program& p, ui::PictureBox& box, std::string_view file);

// Shows an item's picture file (as the item's add-in stores it) in `image`,
// and keeps the file for the image zoom (PictureZoom::BigPicPath): `none`
// when the item has no picture (an empty path, "(NONE)" or "*.BMP"),
// `unreadable` when the file cannot be shown.
void ShowItemPicture(Program& p, ui::Image& image, const std::string& file, const ui::Picture& none,
                     const ui::Picture& unreadable);

// The loaded pictures, p.Get<ProgramPictures>().
struct ProgramPictures {
  std::map<std::string, ui::Picture, std::less<>> loaded;
};

// The manifest of the pictures in the program folder (program_files.h).
inline constexpr const char* kPicturesManifest = "pictures.manifest";

// Writes every picture file that `folder` lacks, and replaces those an
// earlier program drew that nobody has changed since (all of them with
// `overwrite`); answers the files written. Throws when the folder cannot be
// written.
std::vector<std::filesystem::path> WriteProgramPictures(const std::filesystem::path& folder,
                                                        bool overwrite = false);

// The names of every picture file WriteProgramPictures makes, the larger
// copies included.
std::vector<std::string> ProgramPictureFiles();

// The name of the copy of picture `file` drawn at twice its size:
// "logo@2x.png" for "logo.png".
std::string LargerPicture(std::string_view file);

}  // namespace core
