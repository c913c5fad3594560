// The makers of the views of each family of controls (see control_view.h).
// Each returns nullptr for a control that is not of its family.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ui {
class Control;
}

namespace qtui::detail {

class ControlView;
class FormWindow;

ControlView* MakeSimpleView(FormWindow& window, ui::Control& control);
ControlView* MakeGraphicView(FormWindow& window, ui::Control& control);
ControlView* MakeListView(FormWindow& window, ui::Control& control);
ControlView* MakeGridView(FormWindow& window, ui::Control& control);
ControlView* MakeTreeView(FormWindow& window, ui::Control& control);
ControlView* MakeChartView(FormWindow& window, ui::Control& control);
ControlView* MakeHtmlView(FormWindow& window, ui::Control& control);

// The labels a chart's view writes along its value axis `axisId` (the
// left or the right one), top to bottom; nothing for another view.
std::vector<std::string> ChartValueLabels(const ControlView& view, int axisId);

// Where a label's view draws the top of its caption, in pixels from its
// own top; nothing for another view.
std::optional<int> LabelCaptionTop(const ControlView& view);

}  // namespace qtui::detail
