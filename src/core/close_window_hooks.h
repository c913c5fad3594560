// The windows of the history subsystem that the commands on one open work
// order open: the close window, and the skip and delete confirmations with
// the moves that follow them. The zoom window's commands reach them here.
// What a close command presets into the close window travels as one struct,
// which the window reads when it fills itself.
//
// history::Install sets them; unset, the command ends after its own guards.
#pragma once

#include <optional>
#include <string>

#include "core/hooks.h"

namespace core {

class Program;

// What a close command presets into the close window frmCloseWO, named by
// the labels that take each value.
struct CloseWOPresets {
  std::string Label9;   // the order's number
  std::string Label27;  // due date as shown
  std::string Label36;  // estimate as text ("2 HOURS 0 MINUTES")
  std::string Label48;  // time worked as text
  std::string Label52;  // downtime as text
  std::string Label17;  // completion badge, trimmed
  std::string Text3;    // activity-log history
  // Label42 ("Activity Log History") and Picture26 disabled: the history
  // text is empty.
  bool noLogHistory = false;
  std::string Label23, Label24, Label25;  // minutes worked, downtime, estimate
  std::string Label19;                    // project
  std::string Label12;                    // inventoried part quantity
  std::string Label21;                    // item type
  std::string Label22;                    // item, or item, " : " and description
  // Set by the callers that preset it; the zoom window leaves it as loaded.
  std::optional<std::string> lblTaskType;
  // Label34 and Label36 hidden (estimates hidden from the user); the zoom
  // window leaves them.
  bool hideEstimate = false;
};

struct CloseWindowHooks : HookGroup<CloseWindowHooks> {
  // frmCloseWO filled from the presets and shown modally; closing the order
  // from it unloads the zoom window.
  Hook<void(const CloseWOPresets&)> showCloseWO{this, "CloseWindowHooks::showCloseWO"};
  // frmSkipSI on the order (its lblWONum), shown modally; when confirmed,
  // SkipWO with the order and the dialog's user and date.
  Hook<void(const std::string& woNum)> skipWO{this, "CloseWindowHooks::skipWO"};
  // frmDeleteSI on the order, shown modally; when confirmed, DeleteWO.
  Hook<void(const std::string& woNum)> deleteWO{this, "CloseWindowHooks::deleteWO"};
  // DeleteWO without the dialog: the main window's multi-selection delete,
  // which sets MultiDeleteOn around its run.
  Hook<void(const std::string& woNum)> multiDeleteWO{this, "CloseWindowHooks::multiDeleteWO"};
};

// The presets of the order the main window's detail pane shows (its
// Label9), as every close command takes them; lblTaskType and hideEstimate
// are left to the caller.
CloseWOPresets CloseWOPresetsFromPane(Program& p);

}  // namespace core
