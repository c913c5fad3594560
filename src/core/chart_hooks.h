// The windows of the chart subsystem as the windows before it open them:
// the main window's charts button (Command25) and the history viewer's
// (frmSelWO.Command25) open the performance charts. charts::Install sets
// the hooks.
#pragma once

#include "core/hooks.h"

namespace core {

struct ChartWindowHooks : HookGroup<ChartWindowHooks> {
  // frmCharts "Performance Charts", shown modally: sized like the main
  // window less 600 twips when AutoSizeForms is on and at least 7,600
  // twips high, with the main window's logo. Nothing while the busy bar
  // frmWOSplash shows.
  Hook<void()> showPerformanceCharts{this, "ChartWindowHooks::showPerformanceCharts"};
};

}  // namespace core
