// Running one report of the activity families in the reports window and
// reading the lines its body wrote.
#pragma once

#include <functional>
#include <string>

#include "core/settings.h"
#include "core/shared.h"
#include "reports_site.h"

namespace reports_test {

// Runs `code`; `before` acts in the reports window first (the "Combine
// WO/PR" box). The body's lines, after the runner's two heading lines, when
// the viewer shows; `expectViewer` false checks that it does not.
inline Strings RunBody(ReportsSite& s, long code, bool expectViewer = true,
                       const std::function<void(frmReports&)>& before = {}) {
  ViewerCapture v;
  if (expectViewer) v.Arm(s.driver);
  s.InReports([&](frmReports& f) {
    if (before) before(f);
    ReportsSite::Run(f, "_" + std::to_string(code));
  });
  if (!expectViewer) {
    EXPECT_EQ(s.p().IfLoaded<frmRepDisplay>(), nullptr);
    return {};
  }
  EXPECT_EQ(v.shown, 1);
  if (v.lines.size() < 2) return {};
  return Strings(v.lines.begin() + 2, v.lines.end());
}

// The catalogue's project-request clause covering work orders only.
inline void WorkOrdersOnly(ReportsSite& s) {
  s.p().Get<core::Settings>().ProjReqOn = true;
  s.p().Get<core::QueueState>().ShowWOs = true;
}

}  // namespace reports_test
