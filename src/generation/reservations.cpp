// Reservations through the inventory add-in and their failure report.
#include "generation/reservations.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "core/failure.h"
#include "core/program.h"
#include "generation/run_state.h"
#include "host/addins.h"
#include "ui/whole_file.h"
#include "vb/datetime.h"
#include "vb/strings.h"
#include "workorders/part_reservations.h"

namespace generation {

namespace {

using vb::Blank;

// "HHMMSSAMPM": the 12-hour clock, then AM or PM.
std::string TimeStamp(vb::Date now) {
  // Midnight and noon both have a remainder of 0 and are written as 12, and the suffix tells them
  // apart. So 00:05:09 gives "120509AM", 12:05:09 gives "120509PM" and 13:05:09 gives "010509PM".
  const int hour = vb::Hour(now);
  const int twelve = hour % 12 == 0 ? 12 : hour % 12;
  return fmt::format("{:02}{:02}{:02}{}", twelve, vb::Minute(now), vb::Second(now),
                     hour < 12 ? "AM" : "PM");
}

}  // namespace

std::string WriteReservationFailures(core::Program& p, const std::vector<std::string>& lines,
                                     std::string* problem) {
  namespace fs = std::filesystem;
  // The clock is read once, so the file name and the "Generated on" line show the same moment.
  const vb::Date now = vb::Now();
  std::string name = "ReservationFailures_";
  if (!Blank(p.Flags.CurSiteName)) name += p.Flags.CurSiteName + "_";
  name += TimeStamp(now) + ".txt";
  const fs::path folder = fs::path(p.AppFolder) / "TransactionErrors";
  const fs::path file = folder / name;
  std::error_code ec;
  // The error code keeps a failure here from throwing. It is not looked at, because the outcome is
  // judged by Commit below.
  fs::create_directories(folder, ec);
  ui::WholeFileStream out(ui::WholeFile::Replacing(file.string()));
  const std::string crlf = "\r\n";
  out << "Qivo CMMS - Palveron" << crlf << "Part Reservation Failure Report" << crlf
      << "Generated on: " << vb::CStr(vb::Variant(now)) << crlf << "User: " << p.UserInfo.FullName
      << crlf << crlf << "WO#" << kResvSeparator << "Part Number" << kResvSeparator << "Qty"
      << kResvSeparator << "Cost" << crlf << std::string(24, '-') << crlf;
  for (const std::string& line : lines) out << line << crlf;
  if (!out.Commit()) {
    if (problem) *problem = out.File().Problem();
    return {};
  }
  return out.File().Path();
}

// Defined here, where host/addins.h is included: the header only forward-declares InventoryAddin,
// and the unique_ptr needs the full type to delete it.
InventoryUse::~InventoryUse() = default;

void InventoryUse::Create() {
  // With a blank InvDLOC the pointer stays null. Reserve then still runs and passes that null on
  // to HandOverReservations.
  if (Blank(p_.InvDLOC)) return;
  addin_ = p_.Automation().CreateObjectAs<host::InventoryAddin>(host::kInventoryProgId);
  if (!Blank(p_.Paths.SiteFolder)) {
    addin_->SetOverride(p_.Paths.SiteFolder, p_.Profile().constants.overrideKey);
  }
}

void InventoryUse::Reserve() {
  const workorders::ReservationHandOver h =
      workorders::HandOverReservations(p_, workorders::Patience::kFull, addin_.get());
  // The rows were not handed over, so there are no refusals to report. The run is not stopped:
  // this logs and returns instead of throwing.
  if (!h.handedOver) {
    workorders::LogHandOver(p_, h);
    return;
  }
  // A refusal an earlier hand-over told already is not told again.
  if (h.newlyRefused.empty()) return;
  std::string problem;
  const std::string file = WriteReservationFailures(p_, h.newlyRefused, &problem);
  if (!file.empty()) {
    core::WriteHostLog(p_,
                       "ERROR: Part Reservation failed! Check reservation failure file for "
                       "details.");
  } else {
    core::WriteHostLog(p_,
                       "ERROR: Part Reservation failed! The reservation failure file could "
                       "not be written in " +
                           (std::filesystem::path(p_.AppFolder) / "TransactionErrors").string() +
                           ". " + problem);
  }
}

// Does nothing when no add-in is held, so both a failed attempt and the end of the run may call
// it. The add-in's own Drop is called only when InvResvDLOC is set, but the pointer is released
// either way.
void InventoryUse::Drop() {
  if (!addin_) return;
  if (!Blank(p_.InvResvDLOC)) core::Guard(p_, [&] { addin_->Drop(); });
  addin_.reset();
}

}  // namespace generation
