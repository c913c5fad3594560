// Shared pieces of the demo site generator: day arithmetic and the texts
// the program stores dates and amounts in, the sizes, the working-day rule,
// and the row inserter.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/demo_model.h"
#include "jet/database.h"
#include "vb/datetime.h"

namespace host::demo {

// The day number becomes a double whose fraction is zero, so the split sees midnight of that day.
// The text builders below all start from these parts.
Ymd SplitDay(int day) {
  const vb::DateParts p = vb::SplitDate(vb::Date{static_cast<double>(day)});
  return {p.year, p.month, p.day};
}

// Day 0 of the next month is the last day of month m, and the smaller of the two dates wins:
// DayOf(2023, 2, 31) gives 28 February. Only the upper end is clamped.
int DayOf(int y, int m, int d) {
  const vb::Date last = vb::DateSerial(y, m + 1, 0);
  return static_cast<int>(std::min(vb::DateSerial(y, m, d), last).serial);
}

int WeekdayOf(int day) {
  return vb::Weekday(vb::Date{static_cast<double>(day)});
}

std::string Mdy(int day) {
  const Ymd t = SplitDay(day);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", t.m, t.d, t.y);
  return buf;
}

// Reads by fixed position, so month and day need their leading zeros: "03/07/2024" has its month
// at 0, day at 3 and year from 6.
int ParseMdy(const std::string& mdy) {
  return DayOf(std::stoi(mdy.substr(6)), std::stoi(mdy.substr(0, 2)), std::stoi(mdy.substr(3, 2)));
}

std::string LogTime(int day, int seconds, bool dayFirst) {
  const Ymd t = SplitDay(day);
  const int h = seconds / 3600, mi = seconds / 60 % 60, s = seconds % 60;
  // Hours 0 and 12 both show as 12; 47100 seconds is hour 13 and gives "01:05:00 pm".
  const int h12 = h % 12 == 0 ? 12 : h % 12;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d %s", dayFirst ? t.d : t.m,
                dayFirst ? t.m : t.d, t.y, h12, mi, s, h < 12 ? "am" : "pm");
  return buf;
}

std::string ShortDate(int day, bool dayFirst) {
  const Ymd t = SplitDay(day);
  char buf[16];
  if (dayFirst) {
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", t.d, t.m, t.y);
  } else {
    std::snprintf(buf, sizeof buf, "%d/%d/%04d", t.m, t.d, t.y);
  }
  return buf;
}

std::string SpanTime(int day, int seconds) {
  const Ymd t = SplitDay(day);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.m, t.d, t.y, seconds / 3600,
                seconds / 60 % 60, seconds % 60);
  return buf;
}

std::string MonthDay(int day) {
  const Ymd t = SplitDay(day);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d/%02d", t.m, t.d);
  return buf;
}

// Six is a minimum width: 1234567 keeps its seven digits.
std::string Six(long n) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%06ld", n);
  return buf;
}

std::string Money(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", value);
  return buf;
}

// Money's two decimals guarantee a point that stops the stripping, so 100.00 becomes "100." and
// then "100", keeping its whole-number zeros.
std::string Plain(double value) {
  std::string s = Money(value);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

const Scale& ScaleOf(DemoSize size) {
  // The values are positional, in the order of Scale's fields, so a field added or moved there
  // must be matched in all three tables.
  static const Scale kSmall{3, 3, 1, 2, 50, 12, 1, 60, 150, 4, 300, 3000, 2, 3};
  static const Scale kLarge{12, 5, 2, 3, 400, 40, 4, 400, 20000, 150, 50000, 500000, 40, 20};
  // Every task template once, every stock item of the small site.
  static const Scale kOld{2, 2, 1, 2, 50, 8, 1, 57, 60, 3, 80, 1000, 1, 3};
  return size == DemoSize::Large ? kLarge : size == DemoSize::Old ? kOld : kSmall;
}

// Work is placed on weekdays that are not plant holidays, as the site's
// MaintDay row and NoDay list say.
bool Model::IsWorkDay(int day) const {
  const int wd = WeekdayOf(day);
  if (wd == 1 || wd == 7) return false;
  // Compared without the year, so a listed day is off every year.
  const std::string md = MonthDay(day);
  for (const std::string& nd : noDays) {
    if (nd == md) return false;
  }
  return true;
}

// Returns the day itself when it is a work day.
int Model::PriorWorkDay(int day) const {
  while (!IsWorkDay(day)) --day;
  return day;
}

// Gives indexes into people, which hold only while that vector keeps its order.
std::vector<int> Model::Workers(std::string_view cls) const {
  std::vector<int> out;
  for (size_t i = 0; i < people.size(); ++i) {
    if (people[i].cls == cls && people[i].role != "0") out.push_back(static_cast<int>(i));
  }
  return out;
}

Inserter::Inserter(jet::Database& db, std::string_view table, std::string_view columns) : db_(db) {
  std::string marks;
  count_ = 1;
  // One column more than there are commas: "A, B, C" gives 3 and the marks "?, ?, ?".
  for (char c : columns) count_ += c == ',';
  for (size_t i = 0; i < count_; ++i) marks += i ? ", ?" : "?";
  sql_ = "INSERT INTO [" + std::string(table) + "] (" + std::string(columns) + ") VALUES (" +
         marks + ")";
}

void Inserter::Add(const jet::Params& values) {
  if (values.size() != count_) {
    throw std::logic_error("demo site: " + std::to_string(values.size()) + " values for " +
                           std::to_string(count_) + " columns in " + sql_);
  }
  db_.Execute(sql_, values);
  // Reached only when Execute has not thrown, so failed rows are not counted.
  ++rows_;
}

}  // namespace host::demo
