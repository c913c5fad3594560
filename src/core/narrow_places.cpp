// The places of narrow_places.h.
#include "core/narrow_places.h"

#include <algorithm>

#include "core/failure.h"
#include "ui/control.h"

namespace core {

void NarrowPlaces::Apply(Program& p, bool narrow, const std::vector<Place>& narrowPlaces) {
  // A control missing from the list is not moved, so the wide call must name it too.
  for (const Place& n : narrowPlaces) {
    auto designed = std::find_if(design_.begin(), design_.end(),
                                 [&](const Place& d) { return d.control == n.control; });
    if (designed == design_.end()) {
      // Recorded before the Move below, so a first call that is already narrow still keeps the
      // earlier place.
      design_.push_back({n.control, n.control->Left(), n.control->Top(), n.control->Width()});
      // push_back may reallocate and invalidates the old end iterator, so the new element is
      // located afresh.
      designed = design_.end() - 1;
    }
    const Place& to = narrow ? n : *designed;
    Step(p, [&] { to.control->Move(to.left, to.top, to.width, to.control->Height()); });
  }
}

}  // namespace core
