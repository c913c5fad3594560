// The sibling add-in stand-ins that work on their own database files:
// inventory ("tarvence.clsMain"), equipment ("quenmar.clsMain"), contacts
// ("dastrel.clsMain"), and purchasing ("olmbery.clsmain"), which the program
// only asks for its folders.
#pragma once

#include <memory>

#include "host/addins.h"
#include "host/standin_base.h"

namespace ui {
class Driver;
}

namespace host {

class PurchasingStandIn : public SiblingStandIn<PurchasingAddin> {
 public:
  explicit PurchasingStandIn(std::shared_ptr<const HostProfile> profile)
      : SiblingStandIn<PurchasingAddin>(profile, profile->purchasing) {}
};

}  // namespace host
