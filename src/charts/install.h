// What the chart subsystem fills of the program's hooks.
#pragma once

namespace core {
class Program;
}

namespace charts {

void Install(core::Program& p);

// Opens the Performance Charts window as the charts buttons do: nothing
// while the busy bar shows; otherwise sized like the main window less 600
// twips when AutoSizeForms is on, at least 7,600 twips high, with the main
// window's logo, modally.
void ShowPerformanceCharts(core::Program& p);

}  // namespace charts
