// The part reservations of a live run: the inventory add-in it holds, and
// the report of the lines the add-in could not reserve.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace core {
class Program;
}
namespace host {
class InventoryAddin;
}

namespace generation {

// Writes the failure report TransactionErrors/ReservationFailures_[<site>_]
// <HHMMSSAMPM>.txt under the program's folder, making the folder when it is
// missing: the heading, then one line per failed line, whole or not at all
// (ui::WholeFile). Answers the file written, or "" when it could not be
// written (and then why in `problem`, when given).
std::string WriteReservationFailures(core::Program& p, const std::vector<std::string>& lines,
                                     std::string* problem = nullptr);

// The inventory add-in for the length of a live run: made when the add-in
// is installed, told the site when a site folder is set, and dropped at the
// end of the run or of a failed attempt.
class InventoryUse {
 public:
  explicit InventoryUse(core::Program& p) : p_(p) {}
  ~InventoryUse();
  void Create();
  // Hands the recorded reservations over (workorders::HandOverReservations)
  // through this add-in; when the add-in refuses lines that no earlier
  // hand-over had refused so (ReservationHandOver::newlyRefused), writes the
  // report of those lines and the host-log line. When the add-in
  // cannot be reached, or another workstation's hand-over keeps the turn, a
  // host-log line (naming a hand-over that has hung): the rows wait for the
  // next hand-over, and the run goes on.
  void Reserve();
  void Drop();

 private:
  core::Program& p_;
  std::unique_ptr<host::InventoryAddin> addin_;
};

}  // namespace generation
