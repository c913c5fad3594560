// The inventory add-in's own stand-in on the site's file, busy for as long
// as a test says: in a program that has a name (`who`) and whose gate the
// test has closed, AddReserved leaves "<who>.waiting" in the gate folder
// and goes on once the test opens the gate ("<who>.go").
//
//   test::Gates gates(site.root() / "gates");
//   p.Automation().Register(host::kInventoryProgId, [&] {
//     return std::make_unique<test::GatedInventory>(site.sharedProfile(), gates, &who);
//   });
//   gates.Close("A");  // before the program named "A" is forked
//   ... gates.Reached("A", 5000) ... gates.Open("A");
#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/siblings.h"
#include "support/site.h"

namespace test {

// Files by which a test and its forked programs meet.
class Gates {
 public:
  explicit Gates(std::filesystem::path dir) : dir_(std::move(dir)) {
    std::filesystem::create_directories(dir_);
  }
  void Close(const std::string& who) {
    std::filesystem::remove(File(who, "go"));
    WriteFile(File(who, "closed"), "");
  }
  void Open(const std::string& who) { WriteFile(File(who, "go"), ""); }
  bool Closed(const std::string& who) const {
    return std::filesystem::exists(File(who, "closed")) &&
           !std::filesystem::exists(File(who, "go"));
  }
  void Arrive(const std::string& who) { WriteFile(File(who, "waiting"), ""); }
  // Whether `who` has come to its gate within `ms` milliseconds.
  bool Reached(const std::string& who, int ms) const {
    return Await([&] { return std::filesystem::exists(File(who, "waiting")); }, ms);
  }
  // Waits until `done` answers true, at most `ms` milliseconds; its answer.
  template <class F>
  static bool Await(F&& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      if (done()) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      ::usleep(2000);
    }
  }

 private:
  std::filesystem::path File(const std::string& who, const char* what) const {
    return dir_ / (who + "." + what);
  }
  std::filesystem::path dir_;
};

class GatedInventory : public host::InventoryStandIn {
 public:
  GatedInventory(std::shared_ptr<const host::HostProfile> profile, Gates& gates,
                 const std::string* who)
      : InventoryStandIn(std::move(profile), nullptr), gates_(gates), who_(who) {}
  bool AddReserved(std::vector<std::string>& list, bool& monthFirst,
                   const std::string& key) override {
    if (!who_->empty() && gates_.Closed(*who_)) {
      gates_.Arrive(*who_);
      Gates::Await([&] { return !gates_.Closed(*who_); }, 60000);
    }
    return InventoryStandIn::AddReserved(list, monthFirst, key);
  }

 private:
  Gates& gates_;
  const std::string* who_;
};

}  // namespace test
