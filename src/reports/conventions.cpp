#include "reports/conventions.h"

#include <cctype>
#include <cmath>

#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "reports/run.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace reports {

std::string ParamLine(std::string_view label, std::string_view value) {
  std::string line(label);
  if (line.size() < 13) line.resize(13, ' ');
  return line + ": " + std::string(value);
}

namespace {

vb::DateOrder WorkstationOrder(core::Program& p) {
  return p.MonthFirst ? vb::DateOrder::MonthFirst : vb::DateOrder::DayFirst;
}

// A picked date in the host's display format; as picked when it is no date.
std::string ShownPicked(core::Program& p, const std::string& picked) {
  const std::optional<vb::Date> d = vb::ParseDate(vb::Trim(picked), WorkstationOrder(p));
  return d ? vb::Format(vb::Variant(*d), p.Flags.DateFmt) : picked;
}

// "MDY", "DMY" or "YMD": the order of a format such as "DD/MM/YYYY".
const char* OrderOfFormat(std::string_view format) {
  for (char c : format) {
    switch (std::toupper(static_cast<unsigned char>(c))) {
      case 'D':
        return "DMY";
      case 'Y':
        return "YMD";
      case 'M':
        return "MDY";
      default:
        break;
    }
  }
  return "MDY";
}

}  // namespace

std::string DateRangeLine(core::Program& p) {
  const core::Pickers& a = p.Get<core::Pickers>();
  return ParamLine("DATE RANGE",
                   ShownPicked(p, a.SelFromDate) + " - " + ShownPicked(p, a.SelToDate));
}

std::string Pad(std::string_view text, std::string_view pattern) {
  return vb::Format(vb::Variant(std::string(text)), std::string(pattern));
}

std::string ItemLine(core::Program& p, std::string_view itemType, std::string_view item) {
  std::string line = "Item: " + std::string(item);
  const std::string type = vb::UCase(vb::Trim(std::string(itemType)));
  std::string description;
  if (type == "EQUIPMENT") description = core::GetEquipDesc(p, std::string(item));
  if (type == "INVENTORY") description = core::GetItemDesc(p, std::string(item));
  if (!description.empty()) line += " - " + vb::UCase(description);
  return line;
}

std::string Hours(double minutes) {
  return Amount(minutes / 60);
}

std::string HoursAndMinutes(long minutes) {
  const long hours = minutes / 60;
  const long rest = minutes % 60;
  return std::to_string(hours) + (hours == 1 ? " HOUR " : " HOURS ") + std::to_string(rest) +
         (rest == 1 ? " MINUTE" : " MINUTES");
}

std::string Amount(double value) {
  return vb::Format(vb::Variant(value), "0.00");
}

bool CostsVisible(core::Program& p) {
  return p.UserInfo.AccessLevel == "2" || p.SysRights[16] == "1";
}

bool Cancelled(core::Program& p) {
  return vb::Trim(p.Get<core::Pickers>().SelOK).empty();
}

jet::Where OrdersWhere(core::Program& p) {
  return p.Get<RunState>().ProjReq;
}

std::optional<DateWindow> PickedWindow(core::Program& p) {
  const core::Pickers& a = p.Get<core::Pickers>();
  const std::optional<vb::Date> from = vb::ParseDate(vb::Trim(a.SelFromDate), WorkstationOrder(p));
  const std::optional<vb::Date> to = vb::ParseDate(vb::Trim(a.SelToDate), WorkstationOrder(p));
  if (!from || !to) return std::nullopt;
  return DateWindow{*from, *to};
}

std::string StoredDateOf(std::string_view column) {
  return "StoredDate(" + std::string(column) + ")";
}

std::string StoredDateOr1900(std::string_view column) {
  const std::string c(column);
  return "StoredDate(IIf(IsNull(" + c + "), '01/01/1900', " + c + "))";
}

std::string LogDateOf(core::Program& p, std::string_view column) {
  // With a month-first DateFmt both stamp forms are read month first: one
  // reading, without testing each stamp's form.
  if (std::string_view(OrderOfFormat(p.Flags.DateFmt)) == "MDY") return StoredDateOf(column);
  const std::string c(column);
  // The log save's stamp is read month first; any other stamp, and one of
  // that shape that is no date month first, in the order of DateFmt.
  return "IIf(" + c + " Like '##/##/#### ##:##:## [AP]M' And Not IsNull(StoredDate(" + c +
         ")), StoredDate(" + c + "), DateInOrder(" + c + ", '" + OrderOfFormat(p.Flags.DateFmt) +
         "'))";
}

void AndDateWindow(jet::Where& where, const std::string& dateExpr,
                   const std::optional<DateWindow>& window) {
  if (!window) {
    where.And("1 = 0");
    return;
  }
  // Whole days: from the first day's midnight to the last moment of the
  // last day, so that stamps with a time of day fall in their day. One
  // Between reads the expression once per row.
  where.And(dateExpr + " Between ? And ?", vb::Variant(vb::Date{std::floor(window->from.serial)}),
            vb::Variant(vb::Date{std::floor(window->to.serial) + 1 - 1e-7}));
}

std::string MonthKeyOf(const std::string& dateExpr) {
  return "Format(" + dateExpr + ", 'yyyy/mm')";
}

std::string LatestOf(const std::string& dateExpr) {
  return "Max(" + dateExpr + ")";
}

}  // namespace reports
