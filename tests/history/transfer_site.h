// A site for the transfer's tests: an upgraded site with the add-ins known,
// a fixed clock (20 March 2025, 10:00), a recording inventory add-in, and
// hooks that record the queue refills, the notices and the windows the
// transfer unloads. Orders are made with their parts, log rows and
// attachments by Order().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activity/install.h"
#include "core/approval_hooks.h"
#include "core/settings.h"
#include "core/startup.h"
#include "history/install.h"
#include "history/transfer.h"
#include "host/addins.h"
#include "support/lookup_site.h"
#include "vb/collection.h"
#include "vb/datetime.h"

namespace test {

using Strings = std::vector<std::string>;

// What the inventory add-in was asked, and how it answers.
struct InventoryCalls {
  Strings calls;
  bool consumeAnswer = true;
  bool releaseAnswer = true;
  bool consumeThrows = false;
  // CheckAvailQuantity's answer: blank when the parts can be consumed.
  std::string availAnswer;
  std::function<void()> onConsume;
  // The hand-over as the add-in received it: each item's type and text.
  Strings handedOver;
};

class RecordingInventory : public host::InventoryAddin {
 public:
  explicit RecordingInventory(std::shared_ptr<InventoryCalls> c) : c_(std::move(c)) {}
  void SetOverride(const std::string& site, const std::string& key) override {
    c_->calls.push_back("SetOverride " + site + " " + key);
  }
  std::string CLOC() override { return ""; }
  std::string DLOC() override { return ""; }
  vb::Collection Register() override { return {}; }
  bool iView(const std::string&) override { return true; }
  bool AddReserved(std::vector<std::string>&, bool&, const std::string&) override { return true; }
  std::string CheckAvailQuantity(const std::string& wo, const std::string&, bool) override {
    c_->calls.push_back("CheckAvailQuantity " + wo);
    return c_->availAnswer;
  }
  void R_PATH(const vb::Collection& c) override { Hand("R_PATH", c); }
  void R_USER(const vb::Collection& c) override { Hand("R_USER", c); }
  void R_FLAG(const vb::Collection& c) override { Hand("R_FLAG", c); }
  bool ConsumeParts(const std::string& wo, const std::string& key, bool monthFirst,
                    const std::string& user) override {
    c_->calls.push_back("ConsumeParts " + wo + " " + key + (monthFirst ? " month-first " : " ") +
                        user);
    if (c_->onConsume) c_->onConsume();
    if (c_->consumeThrows) throw vb::Error(429, "ActiveX component can't create object");
    return c_->consumeAnswer;
  }
  bool DeleteReserved(const std::string& wo, const std::string& key,
                      const std::string& user) override {
    c_->calls.push_back("DeleteReserved " + wo + " " + key + " " + user);
    return c_->releaseAnswer;
  }
  void Drop() override { c_->calls.push_back("Drop"); }

 private:
  void Hand(const char* what, const vb::Collection& c) {
    c_->calls.push_back(what);
    std::string items = what;
    for (long i = 1; i <= c.Count(); ++i)
      items += std::string(" ") + vb::TypeName(c.Item(i)) + ":" + vb::CStr(c.Item(i));
    c_->handedOver.push_back(items);
  }
  std::shared_ptr<InventoryCalls> c_;
};

struct TransferSite : LookupSite {
  explicit TransferSite(SiteOptions o = {}) : LookupSite(std::move(o)) {
    vb::SetClock([] { return vb::Date{vb::DateSerial(2025, 3, 20).serial + 10.0 / 24}; });
    p().UserInfo.FullName = "Dana Reyes";
    p().Automation().Register("tarvence.clsMain",
                              [c = inventory] { return std::make_unique<RecordingInventory>(c); });
    history::Install(p());
    activity::Install(p());
    p().Get<core::StartUpHooks>().loadWOQueue = [this] { events.push_back("refill"); };
    core::ApprovalHooks& n = p().Get<core::ApprovalHooks>();
    n.notifyWOClosed = [this](const std::string& wo) { events.push_back("closed " + wo); };
    n.notifyWOSkipped = [this](const std::string& wo) { events.push_back("skipped " + wo); };
    n.notifyWODeleted = [this](const std::string& wo) { events.push_back("deleted " + wo); };
    history::TransferWindowHooks& w = p().Get<history::TransferWindowHooks>();
    w.unloadCloseWO = [this] { events.push_back("unload frmCloseWO"); };
    w.unloadMax = [this] { events.push_back("unload frmMax"); };
    Add(site, EMPS{.EmpNo = "E7", .EmpName = "LEE PARK", .Rate = " 31.5 ", .EmpClass = "MECH"});
    Add(site, ClassWage{.ClassName = "MECH", .AvgWage = "12.5"});
  }
  ~TransferSite() { vb::ResetClock(); }

  core::Settings& S() { return p().Get<core::Settings>(); }

  // An open in-house order of routine 000012 on PUMP-7 with a plain part,
  // an inventory part, a cost line, two log rows and an attachment.
  void Order(const std::string& wo) {
    Add(site, OpenWO{.WONum = wo,
                     .DueOn = "03/18/2025",
                     .RoutNum = "000012",
                     .RoutType = "EQUIPMENT",
                     .RoutItem = "PUMP-7",
                     .WOGenDate = "03/01/2025",
                     .PerComp = "50",
                     .TaskNum = "000045",
                     .TaskDesc = "Grease the feed pump",
                     .TaskType = "PM",
                     .Priority = "(3) NORMAL",
                     .EstTime = "60",
                     .Resp = "0",
                     .Class = "MECH",
                     .AssignTo = "LEE PARK",
                     .AuditTrail = "old text",
                     .ReqBy = "SYSTEM",
                     .CmpMin = "30",
                     .RVariable = "0",
                     .ReqApproval = "0",
                     .Downtime = "5",
                     .TaxOpt = "3",
                     .TaxMisc = "1",
                     .wStat = "H",
                     .wUser = "X",
                     .wDate = "03/02/2025",
                     .TSActive = "N",
                     .WorkList = "NIGHTS",
                     .NWOProj = "0"});
    Add(site, WOParts{.WONum = wo,
                      .TaskNum = "000045",
                      .Part = "RAG",
                      .PartQty = "2",
                      .PartCost = "0.5",
                      .Inventoried = 0});
    Add(site, WOParts{.WONum = wo,
                      .TaskNum = "000045",
                      .Part = "BRG-6204",
                      .PartQty = "1",
                      .PartCost = "7.25",
                      .Inventoried = 1});
    Add(site, WOParts{.WONum = wo,
                      .TaskNum = "000045",
                      .Part = "FREIGHT",
                      .PartQty = "1",
                      .PartCost = "12",
                      .Inventoried = 2});
    Add(site, Ind_Audit{.WONum = wo,
                        .AccountID = "E7",
                        .LogDate = "03/19/2025 09:00:00 am",
                        .CmpMin = "20",
                        .Downtime = "5",
                        .AuditTrail = "Greased",
                        .TimeMark = "_START1",
                        .TimeSpan = "03/19/2025 09:00:00"});
    Add(site, Ind_Audit{.WONum = wo,
                        .AccountID = "SYSTEM",
                        .LogDate = "03/19/2025 10:00:00 am",
                        .CmpMin = "10",
                        .Downtime = "0",
                        .AuditTrail = "Checked"});
    Add(site, WOAttach{.WONum = wo,
                       .TaskNum = "000045",
                       .AttachTitle = "Manual",
                       .AttachPath = "/docs/pump.pdf",
                       .AttachPic = "6"});
    Add(site, oMultiItem{.miWONum = wo, .miRoutNum = "000012"});
  }

  // Log rows of 15 minutes on the order for two items of routine 000012,
  // in-house, each with its routine line (an estimate of 30): what the
  // close from the activity log files.
  void LogItems(const std::string& wo) {
    for (const char* item : {"PUMP-7", "FAN-2"}) {
      Add(site, Ind_Audit{.WONum = wo,
                          .AccountID = "E7",
                          .LogDate = "03/20/2025 09:00:00 am",
                          .CmpMin = "15",
                          .Downtime = "0",
                          .AuditTrail = item,
                          .miRoutItem = item,
                          .miRoutType = "EQUIPMENT",
                          .miResp = "0"});
      Add(site, rMultiItem{.miRoutNum = "000012",
                           .miRoutType = "EQUIPMENT",
                           .miRoutItem = item,
                           .miResp = "0",
                           .miAssignTo = "LEE PARK",
                           .miEstTime = "30"});
    }
  }

  // The order's rows in the open tables, table by table.
  Strings Open(const std::string& wo) {
    Strings out;
    for (const char* t : {"OpenWO", "WOParts", "Ind_Audit", "WOAttach"})
      for (const std::string& r :
           Rows(site.qtasks(), std::string("SELECT * FROM ") + t + " WHERE WONum = ?", {wo}))
        out.push_back(std::string(t) + ": " + r);
    return out;
  }
  // The number's rows in history.
  Strings History(const std::string& wo) {
    Strings out;
    for (const char* t : {"WOC", "cParts", "cAudit", "cAttach"})
      for (const std::string& r :
           Rows(site.qwoc(), std::string("SELECT * FROM ") + t + " WHERE WONum = ?", {wo}))
        out.push_back(std::string(t) + ": " + r);
    return out;
  }
  // One column of the number's WOC rows.
  Strings WOCColumn(const std::string& wo, const std::string& column) {
    return Rows(site.qwoc(), "SELECT " + column + " FROM WOC WHERE WONum = ?", {wo});
  }
  vb::Date Day(int y, int m, int d) { return vb::DateSerial(y, m, d); }

  std::shared_ptr<InventoryCalls> inventory = std::make_shared<InventoryCalls>();
  Strings events;
};

}  // namespace test
