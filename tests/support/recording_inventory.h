// The inventory add-in as a recorder, for tests that register it by name in
// place of the stand-in: each call is kept as a line of text, and the
// answer of AddReserved is the test's.
//
//   auto calls = std::make_shared<test::InventoryCalls>();
//   p.Automation().Register(host::kInventoryProgId,
//                           [calls] { return std::make_unique<test::RecordingInventory>(calls); });
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/addins.h"
#include "vb/collection.h"

namespace test {

struct InventoryCalls {
  std::vector<std::string> calls;  // "AddReserved [line] [line] month-first KEY", "Drop"...
  bool answer = true;              // what AddReserved answers
  std::string refusal;             // added to each line it hands back when answering false
};

class RecordingInventory : public host::InventoryAddin {
 public:
  explicit RecordingInventory(std::shared_ptr<InventoryCalls> r) : r_(std::move(r)) {}
  void SetOverride(const std::string& site, const std::string& key) override {
    r_->calls.push_back("SetOverride " + site + " " + key);
  }
  std::string CLOC() override { return "/inv"; }
  std::string DLOC() override { return "/inv/data"; }
  vb::Collection Register() override { return {}; }
  bool iView(const std::string& item) override {
    r_->calls.push_back("iView " + item);
    return true;
  }
  bool AddReserved(std::vector<std::string>& list, bool& monthFirst,
                   const std::string& key) override {
    std::string call = "AddReserved";
    for (const std::string& line : list) call += " [" + line + "]";
    r_->calls.push_back(call + (monthFirst ? " month-first " : " day-first ") + key);
    if (!r_->answer) {
      for (std::string& line : list) line += r_->refusal;
    }
    return r_->answer;
  }
  std::string CheckAvailQuantity(const std::string&, const std::string&, bool) override {
    return "";
  }
  void R_PATH(const vb::Collection&) override {}
  void R_USER(const vb::Collection&) override {}
  void R_FLAG(const vb::Collection&) override {}
  bool ConsumeParts(const std::string&, const std::string&, bool, const std::string&) override {
    return true;
  }
  bool DeleteReserved(const std::string&, const std::string&, const std::string&) override {
    return true;
  }
  void Drop() override { r_->calls.push_back("Drop"); }

 private:
  std::shared_ptr<InventoryCalls> r_;
};

}  // namespace test
