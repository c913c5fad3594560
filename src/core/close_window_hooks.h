// The closing windows of the history subsystem as the commands of the main
// window and the work-order window open them: the Close Work Order window
// with what the command presets into it, the skip and delete dialogs with
// the skip or deletion that follows a confirmation, and the multi-selection
// delete's deletion without a dialog. Each command applies its own guards
// first. history::Install sets the hooks; unset, a command opens nothing.
#pragma once

#include <optional>
#include <string>

#include "core/hooks.h"

namespace core {

class Program;

// What a Close command presets into frmCloseWO, from the selected order as
// the main window's detail pane shows it.
struct CloseWOPresets {
  std::string woNum;         // Label9
  std::string dueOn;         // Label27: the due date as the pane shows it
  std::string workedText;    // Label48: "1 HOURS 30 MINUTES"
  std::string downtimeText;  // Label52
  std::string completion;    // Label17: the pane's completion text, trimmed
  std::string auditTrail;    // Text3: the order's activity text
  std::string cmpMin;        // Label23: minutes worked so far (CmpMin)
  std::string downtime;      // Label24: downtime minutes so far
  std::string estTime;       // Label25: the estimate in minutes
  std::string project;       // Label19
  std::string itemType;      // Label21
  std::string item;          // Label22: the item, or "item : description"
  // The task type (lblTaskType) and the estimate text (Label36, with
  // Label34 and Label36 shown unless estimates are hidden for the user).
  // The work-order window's Close leaves them unset, and the window keeps
  // its own.
  std::optional<std::string> taskType;
  std::optional<std::string> estimateText;
};

// The presets of the order the main window's detail pane shows (Label9),
// all of them set.
CloseWOPresets CloseWOPresetsFromPane(Program& p);

struct CloseWindowHooks : HookGroup<CloseWindowHooks> {
  // Unloads the activity log window, presets frmCloseWO "Close Work Order"
  // and shows it modally.
  Hook<void(const CloseWOPresets& presets)> showCloseWO{this, "CloseWindowHooks::showCloseWO"};
  // The skip dialog frmSkipSI for the order; when the user confirms, SkipWO
  // in the name and on the date the dialog gives. True when confirmed.
  Hook<bool(const std::string& woNum)> showSkipSI{this, "CloseWindowHooks::showSkipSI"};
  // The delete dialog frmDeleteSI for the order; when the user confirms,
  // DeleteWO. True when confirmed.
  Hook<bool(const std::string& woNum)> showDeleteSI{this, "CloseWindowHooks::showDeleteSI"};
  // DeleteWO without a dialog (the main window's multi-selection delete).
  Hook<void(const std::string& woNum)> deleteWO{this, "CloseWindowHooks::deleteWO"};
};

}  // namespace core
