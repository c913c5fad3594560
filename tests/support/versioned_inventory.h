// The inventory add-in stand-in answering its registration with a version
// the test chooses, for the checks that depend on the add-in's version.
//
//   p.Automation().Register(host::kInventoryProgId, [profile] {
//     return std::make_unique<test::VersionedInventory>(profile, "Version 1.9");
//   });
#pragma once

#include <memory>
#include <string>

#include "host/siblings.h"
#include "vb/collection.h"

namespace test {

class VersionedInventory : public host::InventoryStandIn {
 public:
  VersionedInventory(std::shared_ptr<const host::HostProfile> profile, std::string version)
      : InventoryStandIn(std::move(profile), nullptr), version_(std::move(version)) {}
  vb::Collection Register() override {
    vb::Collection c;
    c.Add(vb::Variant("Tarvence"));
    c.Add(vb::Variant(version_));
    return c;
  }

 private:
  std::string version_;
};

}  // namespace test
