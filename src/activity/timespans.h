// Downtime timespans: an item's span runs from a "START" mark on the
// initiating order (TSActive "Y", the item's other open orders "A") to the
// "END" mark that a log on that order writes, whose downtime is the span's
// length; the marks are then numbered "_START<n>" and "_END<n>".
#pragma once

#include <optional>
#include <string>

#include "vb/variant.h"

namespace core {
class Program;
}
namespace jet {
class Database;
}

namespace activity {

// A moment as the panels show it: DateFmt and " HH:MM:SS" (24-hour clock).
std::string ShownMoment(core::Program& p, vb::Date moment);
// The same read back; nullopt when it is no date and time.
std::optional<vb::Date> ReadShownMoment(core::Program& p, const std::string& text);
// A moment as the marks store it: "mm/dd/yyyy hh:mm:ss", month first.
std::string StoredMoment(vb::Date moment);
std::optional<vb::Date> ReadStoredMoment(const std::string& text);

// Whole minutes from start to end, the seconds of both dropped.
long SpanMinutes(vb::Date start, vb::Date end);

// The start of the order's running span (its "START" row), if any.
std::optional<vb::Date> OpenSpanStart(jet::Database& qtasks, const std::string& woNum);

// The order of another open order of the same item that started a running
// span, or "" when there is none.
std::string OtherInitiator(jet::Database& qtasks, const std::string& woNum);

// After a row with the mark: for "START" the item's orders get "A" and
// this one "Y"; for "END" the marks are numbered with one more than the
// highest number present and the item's orders get "N".
void ApplySpanMark(jet::Database& qtasks, const std::string& woNum, const std::string& mark);

// Links the open orders without a flag to the running spans of their
// items ("A"), or marks them "N". Failing steps are skipped.
void RefreshTSLinks(core::Program& p);

// The lock banner of a linked order.
std::string LockedText(const std::string& initiator);

}  // namespace activity
