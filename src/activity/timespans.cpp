// The timespan marks and flags, the log window's timespan panel and the
// linking of new orders to running spans. Costs: RefreshTSLinks reads the
// unflagged and the flagged orders once each and writes two updates.
#include "activity/timespans.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "activity/frmLog.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "jet/error.h"
#include "jet/where.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/work_request.h"

namespace activity {

namespace {

// Tracks downtime spans as mark rows in Ind_Audit and as the TSActive flag on OpenWO, and sets the
// log window's panel from them. Moments travel as text, in the display format on the panel and
// month first in the marks, and both readers end in Join and ReadClock. ApplySpanMark moves the
// flags of a whole item when a span starts or ends, and RefreshTSLinks gives a flag to orders that
// have none. In the window, Command4_Click proposes the current time and Command5_Click checks and
// fixes it, after which ApplyTimespanState leaves the panel alone.
std::string TimespansText(const vb::Variant& v) {
  return core::FieldText(v);
}

std::string Two(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

// Builds the 24-hour form that ReadClock takes back, each part padded to two digits: five past
// nine and three seconds gives "09:05:03".
std::string Clock(vb::Date d) {
  return Two(vb::Hour(d)) + ":" + Two(vb::Minute(d)) + ":" + Two(vb::Second(d));
}

// "hh:mm:ss" after the date part; nullopt when it is no time.
std::optional<vb::Date> ReadClock(const std::string& text) {
  int h = 0, m = 0, s = 0;
  // Catches whatever follows the seconds: "10:20:30x" fills four fields and is refused, just as
  // "10:20" is with two.
  char tail = 0;
  const int n = std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &tail);
  if (n != 3 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return std::nullopt;
  return vb::TimeSerial(h, m, s);
}

// The date and the time of "<date> <time>".
std::optional<vb::Date> Join(std::optional<vb::Date> day, const std::string& text) {
  // The last space splits off the clock, so in "03/15/2024 10:20:30 PM" ReadClock gets "PM" and
  // the whole text is refused.
  const size_t space = text.rfind(' ');
  if (!day || space == std::string::npos) return std::nullopt;
  const std::optional<vb::Date> time = ReadClock(vb::Trim(text.substr(space + 1)));
  if (!time) return std::nullopt;
  // A serial holds the day in its whole part and the time in its fraction (06:00 is 0.25). The
  // floor drops a time the day may already carry, so that two times are never added up.
  return vb::Date{std::floor(day->serial) + time->serial};
}

}  // namespace

std::string ShownMoment(core::Program& p, vb::Date moment) {
  return vb::Format(vb::Variant(moment), p.Flags.DateFmt) + " " + Clock(moment);
}

std::optional<vb::Date> ReadShownMoment(core::Program& p, const std::string& text) {
  const std::string t = vb::Trim(text);
  // The first space ends the date, so the display format must give a date without spaces for the
  // text to be read back.
  const size_t space = t.find(' ');
  if (space == std::string::npos) return std::nullopt;
  return Join(workorders::RequestShownDate(p, t.substr(0, space)), t);
}

// The format is fixed and does not follow DateFmt, so marks already written stay readable when the
// display format is changed.
std::string StoredMoment(vb::Date moment) {
  return vb::Format(vb::Variant(moment), "mm/dd/yyyy") + " " + Clock(moment);
}

std::optional<vb::Date> ReadStoredMoment(const std::string& text) {
  const std::string t = vb::Trim(text);
  int mo = 0, d = 0, y = 0;
  // Reads only the date at the front; Join takes the clock from the same text. Years below 100 are
  // refused here because DateSerial in VB would place them in a century by its own rule.
  if (std::sscanf(t.c_str(), "%d/%d/%d", &mo, &d, &y) != 3 || mo < 1 || mo > 12 || d < 1 ||
      d > 31 || y < 100)
    return std::nullopt;
  return Join(vb::DateSerial(y, mo, d), t);
}

// Counts the minute marks passed, not the elapsed time: 10:00:59 to 10:01:00 gives 1, and 23:50 to
// 00:10 on the next day gives 20. An end before the start gives a negative number.
long SpanMinutes(vb::Date start, vb::Date end) {
  const auto wholeMinutes = [](vb::Date d) {
    // Hour and Minute are used instead of the serial times 1440, because a day fraction held in
    // binary can fall just short of the minute it stands for.
    return std::llround(std::floor(d.serial) * 1440) + vb::Hour(d) * 60 + vb::Minute(d);
  };
  return static_cast<long>(wholeMinutes(end) - wholeMinutes(start));
}

// Only the bare mark "START" belongs to a running span, as ApplySpanMark renames it when the span
// ends. A row whose text cannot be read as a moment also gives nullopt.
std::optional<vb::Date> OpenSpanStart(jet::Database& qtasks, const std::string& woNum) {
  jet::Recordset rs = qtasks.OpenRecordset(
      "Select TimeSpan from Ind_Audit where TimeMark = 'START' and WONum = ?", {woNum});
  if (rs.Eof()) return std::nullopt;
  return ReadStoredMoment(TimespansText(rs.Value(0)));
}

// Joins OpenWO to itself: w is the given order, o the other orders with the same type and item.
// Only "Y" counts, since "A" marks an order that is merely linked. An order that is not in OpenWO
// gives "" as well.
std::string OtherInitiator(jet::Database& qtasks, const std::string& woNum) {
  jet::Recordset rs = qtasks.OpenRecordset(
      "Select o.WONum from OpenWO o inner join OpenWO w on o.RoutType = w.RoutType and "
      "o.RoutItem = w.RoutItem where w.WONum = ? and o.WONum <> w.WONum and o.TSActive = 'Y'",
      {woNum});
  return rs.Eof() ? std::string() : vb::Trim(TimespansText(rs.Value(0)));
}

// The order must still be in OpenWO, since its type and item select the rows to flag; otherwise
// error 3021 is thrown before anything is written. Any mark other than "START" takes the ending
// path.
void ApplySpanMark(jet::Database& qtasks, const std::string& woNum, const std::string& mark) {
  std::string type, item;
  {
    jet::Recordset rs =
        qtasks.OpenRecordset("Select RoutType, RoutItem from OpenWO where WONum = ?", {woNum});
    if (rs.Eof()) throw jet::Error(3021, "No current record.");
    type = TimespansText(rs.Value(0));
    item = TimespansText(rs.Value(1));
  }
  if (mark == "START") {
    // The order matters: this update also sets the initiating order to "A", and the next one
    // raises it to "Y". The other way round no order of the item would be left as the initiator.
    qtasks.Execute("Update OpenWO set TSActive = 'A' where RoutType = ? and RoutItem = ?",
                   {type, item});
    qtasks.Execute("Update OpenWO set TSActive = 'Y' where WONum = ?", {woNum});
    return;
  }
  // One more than the highest number present, so that a span whose pair
  // was deleted leaves no number used twice.
  long highest = 0;
  {
    jet::Recordset rs = qtasks.OpenRecordset(
        "Select TimeMark from Ind_Audit where WONum = ? and TimeMark LIKE '_START*'", {woNum});
    // Dropping the six characters of "_START" leaves the number. It is compared as a number, so
    // that "_START10" ranks above "_START9", which a comparison of texts would reverse.
    for (; !rs.Eof(); rs.MoveNext())
      highest = std::max(highest, std::lround(vb::Val(TimespansText(rs.Value(0)).substr(6))));
  }
  // With "_START1" and "_START3" present the new pair becomes "_START4" and "_END4"; with no
  // numbered mark it becomes 1.
  const std::string n = std::to_string(highest + 1);
  // Both marks get the same number, which is what keeps a start and its end together. Once the
  // bare "START" is gone, OpenSpanStart finds no running span for this order.
  qtasks.Execute("Update Ind_Audit set TimeMark = ? where WONum = ? and TimeMark = 'START'",
                 {"_START" + n, woNum});
  qtasks.Execute("Update Ind_Audit set TimeMark = ? where WONum = ? and TimeMark = 'END'",
                 {"_END" + n, woNum});
  qtasks.Execute("Update OpenWO set TSActive = 'N' where RoutType = ? and RoutItem = ?",
                 {type, item});
}

std::string LockedText(const std::string& initiator) {
  return "Downtime is locked due to an active timespan.  To end this timespan, perform an "
         "activity log on work order #" +
         initiator + ".";
}

void RefreshTSLinks(core::Program& p) {
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    // Nearly always every order carries its flag: the item index, which
    // holds the flag, answers that without reading the orders.
    static constexpr const char* kUnflagged =
        " from OpenWO where TRIM(TSActive) = '' or Isnull(TSActive)=True";
    if (db.OpenRecordset(std::string("Select Top 1 RoutType") + kUnflagged).Eof()) return;
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> unflagged;
    {
      jet::Recordset rs =
          db.OpenRecordset(std::string("Select WONum, RoutType, RoutItem") + kUnflagged);
      for (; !rs.Eof(); rs.MoveNext())
        unflagged.push_back(
            {TimespansText(rs.Value(0)), {TimespansText(rs.Value(1)), TimespansText(rs.Value(2))}});
    }
    if (unflagged.empty()) return;
    // An item with a running span answers "A" whichever of its flagged
    // orders is read first.
    std::map<std::pair<std::string, std::string>, bool> running;
    {
      jet::Recordset rs = db.OpenRecordset(
          "Select RoutType, RoutItem, TSActive from OpenWO where TRIM(TSActive) <> ''");
      for (; !rs.Eof(); rs.MoveNext()) {
        const std::string flag = vb::UCase(vb::Trim(TimespansText(rs.Value(2))));
        // A new key starts as false and turns true for good at the first "Y" or "A". Keys are put
        // in upper case because Jet compares text without regard to case while the map does not;
        // the lookup below must fold them the same way.
        bool& r =
            running[{vb::UCase(TimespansText(rs.Value(0))), vb::UCase(TimespansText(rs.Value(1)))}];
        r = r || flag == "Y" || flag == "A";
      }
    }
    std::vector<std::string> linked, unlinked;
    for (const auto& [wo, key] : unflagged) {
      // An item without any flagged order is not in the map and counts as having no running span,
      // so its orders get "N".
      auto it = running.find({vb::UCase(key.first), vb::UCase(key.second)});
      (it != running.end() && it->second ? linked : unlinked).push_back(wo);
    }
    for (const auto& [flag, numbers] : {std::pair{"A", &linked}, std::pair{"N", &unlinked}}) {
      if (numbers->empty()) continue;
      jet::Where w;
      w.And("WONum in", *numbers);
      // The flag must come first, because its placeholder stands in the SET part, ahead of those
      // for the order numbers.
      jet::Params params{std::string(flag)};
      for (const vb::Variant& v : w.Params()) params.push_back(v);
      db.Execute("Update OpenWO set TSActive = ?" + w.Sql(), params);
    }
  });
}

}  // namespace activity

// --- The log window's timespan panel ---

namespace {

constexpr ui::Color kTimespansGrey = ui::RGB(224, 224, 224);
using ui::kWhite;

}  // namespace

// Sets the panel for one of three cases: no span running, a span this order started, or a span
// another order of the item started. Each control is set under its own guard, so that trouble with
// one does not keep the rest from being set.
void frmLog::ApplyTimespanState() {
  core::Program& p = p_;
  const core::Settings& s = p.Get<core::Settings>();
  if (!s.TimespanOn) {
    core::Guard(p, [&] { Picture13.SetVisible(false); });
    return;
  }
  // A moment already SET stays as the user left it.
  if (vb::Trim(Label13.Caption()) == "1") return;
  frmMain* m = p.IfLoaded<frmMain>();
  const bool running = p.Get<activity::LogState>().LogTSActive;
  // Used for Check2 below: with both of these showing it stays disabled even when finishAllowed is
  // true.
  const bool closure = Picture17.Visible() && picMulti.Visible();
  // While a span runs the downtime comes from its length, so the two entry boxes are greyed and
  // closed and the three lines are shown.
  auto downtime = [&](bool locked) {
    for (ui::TextBox* box : {&Text1, &Text2}) {
      core::Guard(p, [&] {
        box->SetEnabled(!locked);
        box->SetBackColor(locked ? kTimespansGrey : kWhite);
      });
    }
    for (ui::Line* line : {&Line1, &Line2, &Line3}) core::Guard(p, [&] { line->SetVisible(locked); });
  };
  if (!running) {
    core::Guard(p, [&] { Picture13.SetVisible(vb::Trim(Label22.Caption()) != "MULTIPLE ITEM TASK"); });
    core::Guard(p, [&] { Picture13.SetEnabled(true); });
    core::Guard(p, [&] { Picture16.SetVisible(false); });
    downtime(false);
    core::Guard(p, [&] { Command4.SetCaption("ACTIVATE"); });
    core::Guard(p, [&] { Label12.SetCaption("Activated On:"); });
    core::Guard(p, [&] { Check1.SetEnabled(true); });
    core::Guard(p, [&] { Check2.SetEnabled(finishAllowed && !closure); });
    return;
  }
  // "Y" and "A" show different pictures in the main window's indicator;
  // when the two pictures cannot be told apart (a picture file missing),
  // the order's flag answers.
  bool initiating = false;
  core::Guard(p, [&] {
    // Without the main window, or when the flag cannot be read, the order counts as linked and its
    // panel stays disabled.
    if (!m) return;
    if (!(m->Picture25.GetPicture() == m->Picture26.GetPicture())) {
      initiating = m->picTS.GetPicture() == m->Picture25.GetPicture();
      return;
    }
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select TSActive from OpenWO where WONum = ?",
                                         {vb::Trim(Label9.Caption())});
    initiating = !rs.Eof() && vb::UCase(vb::Trim(core::FieldText(rs.Value(0)))) == "Y";
  });
  core::Guard(p, [&] { Picture13.SetVisible(true); });
  // Only the initiating order may end the span. A linked order gets Picture16 and a text naming
  // the order to log on instead.
  core::Guard(p, [&] { Picture13.SetEnabled(initiating); });
  downtime(true);
  core::Guard(p, [&] { Command4.SetCaption("DEACTIVATE"); });
  core::Guard(p, [&] { Label12.SetCaption("Deactivated On:"); });
  core::Guard(p, [&] { Check1.SetEnabled(false); });
  core::Guard(p, [&] { Check2.SetEnabled(false); });
  core::Guard(p, [&] { Picture16.SetVisible(!initiating); });
  if (initiating) return;
  // Stays in the banner when no order of the item carries "Y" or the read fails. The item comes
  // from the main window's labels, not from this order's own row.
  std::string initiator = "UNKNOWN";
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset(
        "SELECT WONum from OpenWO where TSActive = 'Y' and RoutType = ? and RoutItem = ?",
        {m ? vb::Trim(m->Label17.Caption()) : "", m ? vb::Trim(m->Label26.Caption()) : ""});
    if (!rs.Eof()) initiator = vb::Trim(core::FieldText(rs.Value(0)));
  });
  core::Guard(p, [&] { Label15.SetCaption(activity::LockedText(initiator)); });
}

// Only proposes the current time, for a start and an end alike. The user can still change it, and
// nothing is fixed until Command5_Click accepts it.
void frmLog::Command4_Click() {
  core::Guard(p_, [&] { txtTimeSpan.SetText(activity::ShownMoment(p_, vb::Now())); });
  core::Guard(p_, [&] { Command5.SetEnabled(true); });
}

// Accepts the moment in the field as the start or the end of a span, depending on the caption of
// Command4. No mark is written here; the result is the text left in txtTimeSpan and the "1" in
// Label13.
void frmLog::Command5_Click() {
  core::Program& p = p_;
  auto refuse = [&](const char* text, const char* title) {
    core::Guard(p, [&] { p.Driver().MsgBox(text, ui::vbOKOnly | ui::vbCritical, title); });
    core::Guard(p, [&] { txtTimeSpan.SetFocus(); });
  };
  const std::string text = vb::Trim(txtTimeSpan.Text());
  const std::optional<vb::Date> moment = activity::ReadShownMoment(p, text);
  // The length is a check of its own: "03/15/24 10:20:30" has 17 characters and is refused, while
  // "3/15/2024 10:20:30" has 18 and passes.
  if (!moment || vb::Len(text) <= 17) {
    refuse("Timespan value is not a valid date.", "Invalid Date");
    return;
  }
  // The field now shows the moment as it was understood, in the standard form, before any further
  // check can refuse it.
  core::Guard(p, [&] { txtTimeSpan.SetText(activity::ShownMoment(p, *moment)); });
  if (vb::UCase(vb::Trim(Command4.Caption())) == "DEACTIVATE") {
    std::optional<vb::Date> start;
    core::Guard(p, [&] {
      jet::Database db = p.OpenData(core::kQTasks);
      start = activity::OpenSpanStart(db, vb::Trim(Label9.Caption()));
    });
    // The difference in days is turned into whole seconds, so rounding noise in the serials cannot
    // refuse an end equal to the start. One second earlier gives -1 and is refused, as is an end
    // for which no start can be read.
    if (!start || std::llround((moment->serial - start->serial) * 86400) < 0) {
      refuse("The date you selected to deactivate the timespan is before the timespan starting "
             "date.",
             "Invalid Timespan Date");
      return;
    }
  }
  core::Guard(p, [&] { Command4.SetEnabled(false); });
  core::Guard(p, [&] { txtTimeSpan.SetEnabled(false); });
  core::Guard(p, [&] { Command5.SetEnabled(false); });
  // A downtime typed earlier is replaced by "0", so that it cannot stand beside the length of the
  // span.
  for (ui::TextBox* box : {&Text1, &Text2}) {
    core::Guard(p, [&] {
      box->SetText("0");
      box->SetBackColor(kTimespansGrey);
      box->SetEnabled(false);
    });
  }
  for (ui::Line* line : {&Line1, &Line2, &Line3}) core::Guard(p, [&] { line->SetVisible(true); });
  for (ui::CheckBox* box : {&Check1, &Check2}) {
    core::Guard(p, [&] {
      box->SetValue(ui::vbUnchecked);
      box->SetEnabled(false);
    });
  }
  core::Guard(p, [&] { Label13.SetCaption("1"); });
  core::Guard(p, [&] { Picture13.SetBackColor(0xC0FFFF); });
  core::Guard(p, [&] {
    chkKeepVisible.SetValue(ui::vbUnchecked);
    chkKeepVisible.SetEnabled(false);
  });
}
