// The sibling add-in stand-ins that work on their own database files:
// inventory ("tarvence.clsMain") on qInvm.mdb, equipment ("quenmar.clsMain")
// on qEInfo.mdb, contacts ("dastrel.clsMain") on qMatrix.mdb, each in the
// add-in's data folder (or the site folder after an override); and
// purchasing ("olmbery.clsmain"), which the program only asks for folders.
//
// The item viewers show the record in a read-only message box through the
// window driver.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/addins.h"
#include "host/standin_base.h"
#include "vb/collection.h"

namespace ui {
class Driver;
}

namespace host {

// Stock and reservations live in qInvm.mdb: the on-hand quantity is the
// column QtyOnHand of Inventory (one row per item, warehouse and stock
// location), reservations are rows of Reserved (WONum, Item, Qty,
// ReservedOn, ReservedBy), and consumption is written to InvTrans. The
// add-in adds the column and its two tables when they are missing.
//
// A part is available for an order as far as the stock on hand exceeds what
// other orders have reserved.
class InventoryStandIn : public SiblingStandIn<InventoryAddin> {
 public:
  InventoryStandIn(std::shared_ptr<const HostProfile> profile, ui::Driver* driver);

  vb::Collection Register() override;
  bool iView(const std::string& item) override;
  // Lines with the same order and part are added together, and replace what
  // was reserved for that order and part before, so a quantity of 0 gives
  // that reservation back; a reservation whose quantity does not change is
  // left as it is. A line whose part is unknown, whose quantity is not a
  // number of zero or more, or, for a reservation that grows, that the stock
  // cannot cover is handed back as "order·part·quantity·reason": lowering a
  // reservation is never short. Either all good lines are reserved or, on a
  // database failure, none.
  bool AddReserved(std::vector<std::string>& list, bool& monthFirst,
                   const std::string& key) override;
  std::string CheckAvailQuantity(const std::string& woNum, const std::string& key,
                                 bool monthFirst) override;
  void R_PATH(const vb::Collection& paths) override { paths_ = paths; }
  void R_USER(const vb::Collection& user) override { user_ = user; }
  void R_FLAG(const vb::Collection& flags) override { flags_ = flags; }
  // Takes the order's reserved quantities out of stock, from the item's
  // locations in warehouse and location order, less what InvTrans shows was
  // taken for the order already: an order is consumed once, however often
  // it is asked (a consumption made again after a kill, a re-opened order
  // closed again takes only what was added). False, changing nothing, when
  // the key is wrong or the stock no longer covers them.
  bool ConsumeParts(const std::string& woNum, const std::string& key, bool monthFirst,
                    const std::string& fullName) override;
  bool DeleteReserved(const std::string& woNum, const std::string& key,
                      const std::string& fullName) override;
  void Drop() override {}

 private:
  std::string DatabasePath() const;
  ui::Driver* driver_;
  vb::Collection paths_, user_, flags_;
};

class EquipmentStandIn : public SiblingStandIn<EquipmentAddin> {
 public:
  EquipmentStandIn(std::shared_ptr<const HostProfile> profile, ui::Driver* driver);
  // Shows the row of Equip whose e_ID is the item.
  bool iView(const std::string& item) override;

 private:
  ui::Driver* driver_;
};

class ContactStandIn : public SiblingStandIn<ContactAddin> {
 public:
  ContactStandIn(std::shared_ptr<const HostProfile> profile, ui::Driver* driver);
  // Shows the company of Listing named by whichever text is not blank (the
  // second first), by its name or its vendor number, with its people.
  bool cView(const std::string& first, const std::string& second) override;

 private:
  ui::Driver* driver_;
};

class PurchasingStandIn : public SiblingStandIn<PurchasingAddin> {
 public:
  explicit PurchasingStandIn(std::shared_ptr<const HostProfile> profile)
      : SiblingStandIn<PurchasingAddin>(profile, profile->purchasing) {}
};

}  // namespace host
