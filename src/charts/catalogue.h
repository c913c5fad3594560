// The catalogue of the Performance Charts window: its lines, the chart code
// each line carries, and the project-request condition of the window's
// options.
#pragma once

#include <string>
#include <vector>

#include "jet/where.h"

namespace charts {

// The middle dot (U+00B7) before each line's code.
inline constexpr const char* kCodeDot = "\u00B7";

// The 67 lines: group headings, chart lines and blank lines, each with its
// code behind the middle dot at its 77th character (0 for headings and
// blank lines).
const std::vector<std::string>& CatalogueLines();

// The text behind the first middle dot of a line, trimmed ("" when there is
// none), and its numeric value as a whole number (0 when it cannot be read).
std::string CodeText(const std::string& line);
long ChartCode(const std::string& codeText);

// Which orders the options ask for.
enum class ChartOrigin {
  All,        // Option1: scheduled work orders and work requests
  Scheduled,  // Option2: routine number other than 'N/A'
  Requests,   // Option3: routine number 'N/A'
};

// The project-request condition: with project requests in use and not
// combined (Check3), the kind the main window's queue shows (work orders or
// project requests); then the origin of the options.
jet::Where ProjReqCondition(bool projReqOn, bool combined, bool showWOs, ChartOrigin origin);

}  // namespace charts
