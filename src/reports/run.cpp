/*
 * Keeps one hook for each report code above 3 in the catalogue and gives a running body its means
 * of writing lines and stopping. SetBody fills the hooks at install time, and the runner later
 * looks one up with Of and calls it with a ReportRun. Put passes each line to the viewer, the
 * widest-line record and the progress work, in that order.
 */
#include "reports/run.h"

#include <deque>
#include <stdexcept>

#include "core/frmRepDisplay.h"
#include "core/program.h"
#include "reports/catalogue.h"
#include "ui/busy.h"
#include "vb/strings.h"

namespace reports {

namespace {

// The hooks' names, "ReportBodies::code<N>", made once and kept for the
// program's life (hooks hold their names as C strings).
const std::map<long, const char*>& BodyNames() {
  // A deque does not move its elements on push_back, so the c_str pointers stored in the map stay
  // valid while more names are added.
  static std::deque<std::string> texts;
  static const std::map<long, const char*> names = [] {
    std::map<long, const char*> m;
    for (long code : CatalogueCodes()) {
      if (code <= 3) continue;
      texts.push_back("ReportBodies::code" + std::to_string(code));
      m[code] = texts.back().c_str();
    }
    return m;
  }();
  return names;
}

}  // namespace

void ReportRun::Put(const std::string& line) {
  viewer.List1.AddItem(line);
  NoteLine(line);
  if (busy_) busy_->Step();
}

void ReportRun::NoteLine(const std::string& line) {
  if (line.size() <= widestChars_) return;  // no more characters than bytes
  const size_t chars = static_cast<size_t>(vb::Len(line));
  if (chars <= widestChars_) return;
  widestChars_ = chars;
  widest_ = line;
}

BodyEnd ReportRun::Stop() {
  // The callback may be empty, and calling an empty std::function would throw.
  if (hideWait_) hideWait_();
  return BodyEnd::Stopped;
}

ReportBodies::ReportBodies() {
  for (const auto& [code, name] : BodyNames()) {
    hooks_.push_back(std::make_unique<Body>(this, name));
    byCode_[code] = hooks_.back().get();
  }
}

ReportBodies::~ReportBodies() = default;

ReportBodies::Body* ReportBodies::Of(long code) {
  const auto it = byCode_.find(code);
  return it == byCode_.end() ? nullptr : it->second;
}

void SetBody(core::Program& p, long code, BodyFn body) {
  ReportBodies::Body* hook = p.Get<ReportBodies>().Of(code);
  if (!hook) throw std::out_of_range("no catalogue entry has report code " + std::to_string(code));
  *hook = std::move(body);
}

}  // namespace reports
