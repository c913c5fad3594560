// Reading the texts the program stores dates as (see stored_dates.h).
#include "jet/stored_dates.h"

#include <cctype>

#include "vb/datetime.h"

namespace jet {
namespace {

// Steps through a text by the pieces of the stored form.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : t_(text) {}

  bool AtEnd() const { return i_ == t_.size(); }

  bool Eat(char c) {
    if (i_ >= t_.size() || t_[i_] != c) return false;
    ++i_;
    return true;
  }

  // minDigits to maxDigits digits, as a number.
  bool Digits(size_t minDigits, size_t maxDigits, int& value) {
    size_t n = 0;
    value = 0;
    while (n < maxDigits && i_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[i_]))) {
      value = value * 10 + (t_[i_] - '0');
      ++i_, ++n;
    }
    return n >= minDigits;
  }

  // "AM" or "PM" in any case.
  bool Meridiem() {
    if (t_.size() - i_ < 2) return false;
    const char a = static_cast<char>(std::tolower(static_cast<unsigned char>(t_[i_])));
    const char m = static_cast<char>(std::tolower(static_cast<unsigned char>(t_[i_ + 1])));
    if ((a != 'a' && a != 'p') || m != 'm') return false;
    i_ += 2;
    return true;
  }

 private:
  std::string_view t_;
  size_t i_ = 0;
};

// "h:mm", "h:mm:ss", either with " am" or " pm"; the hour in one or two
// digits, the rest in two.
bool TimeOfDay(Scanner& s) {
  int hour, minute, second;
  if (!s.Digits(1, 2, hour) || !s.Eat(':') || !s.Digits(2, 2, minute)) return false;
  if (s.Eat(':') && !s.Digits(2, 2, second)) return false;
  if (s.AtEnd()) return true;
  return s.Eat(' ') && s.Meridiem() && s.AtEnd();
}

}  // namespace

std::optional<vb::Date> ReadStoredDate(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  Scanner s(text);
  int month, day, year;
  if (!s.Digits(1, 2, month) || !s.Eat('/') || !s.Digits(1, 2, day) || !s.Eat('/') ||
      !s.Digits(4, 4, year))
    return std::nullopt;
  // A first number past 12 would be read as the day: such a text was not
  // written month first.
  if (month < 1 || month > 12) return std::nullopt;
  if (!s.AtEnd() && !(s.Eat(' ') && TimeOfDay(s))) return std::nullopt;
  // With the month known to be one, a month-first reading takes the
  // numbers as written or finds no date.
  return vb::ParseDate(text, vb::DateOrder::MonthFirst);
}

}  // namespace jet
