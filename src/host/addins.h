// The interfaces of the program's neighbours, one per programmatic name: the
// host library and the sibling add-ins. Each offers exactly the members the
// program calls, with their argument orders; the lists the original passes
// by reference (AddReserved's list and month-first flag) are references here,
// so the callee's changes reach the caller.
//
// Create them through Automation::CreateObjectAs<T>(name).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/automation.h"

namespace vb {
class Collection;
}

namespace host {

class MailQueueBatch;

inline constexpr std::string_view kHostLibraryProgId = "Qivolib.clsQivo";
inline constexpr std::string_view kInventoryProgId = "tarvence.clsMain";
inline constexpr std::string_view kEquipmentProgId = "quenmar.clsMain";
inline constexpr std::string_view kContactsProgId = "dastrel.clsMain";
inline constexpr std::string_view kPurchasingProgId = "olmbery.clsmain";
inline constexpr std::string_view kMailProgId = "Brisolt.clsMain";
inline constexpr std::string_view kExcelProgId = "Excel.Application";

// The host product's automation library. Every member does nothing (and
// answers an empty text) until BSLMS has been given the access tag.
class HostLibrary : public AutomationObject {
 public:
  // Write-only properties, set before a call.
  virtual void BSLMS(const std::string& tag) = 0;
  virtual void setDTFormat(const std::string& format) = 0;
  virtual void CurDate(const std::string& date) = 0;
  virtual void NoClick(int value) = 0;
  // The host folder for the following calls (the log's folder).
  virtual void QivoPath(const std::string& folder) = 0;

  // Appends a line to the host's log under the user's name.
  virtual void writeLog(const std::string& text, const std::string& user) = 0;
  // The date picker (style 2 or 3): the picked date as text, "" when cancelled.
  virtual std::string qLoadCal(int style) = 0;
  // Printout header lines: company lines 1 to 9, support lines 1 to 4.
  virtual std::string compinfo(int line) = 0;
  virtual std::string qSupport(int line) = 0;
  // Reminders: DetUser names the user that the next RemCreate is for.
  virtual void DetUser(const std::string& fullName, const std::string& eMail,
                       const std::string& jobTitle, const std::string& acctId) = 0;
  virtual void RemCreate(const std::string& userDbFolder, const std::string& fullName,
                         const std::string& createdOn, const std::string& remindOn,
                         const std::string& note, int calStyle, const std::string& source,
                         const std::string& reference, const std::string& acctId,
                         const std::string& hostFolder2) = 0;
};

// What every sibling add-in answers: the site override and its folders.
class SiblingAddin : public AutomationObject {
 public:
  // Works on the site's data from now on, when the key is the override key
  // (compared trimmed and without letter case); otherwise nothing happens.
  virtual void SetOverride(const std::string& sitePath, const std::string& key) = 0;
  // The add-in's program folder and data folder.
  virtual std::string CLOC() = 0;
  virtual std::string DLOC() = 0;
};

// "tarvence.clsMain": inventory, stock and part reservations.
class InventoryAddin : public SiblingAddin {
 public:
  // Item 2 is the version text ("Version 2.0").
  virtual vb::Collection Register() = 0;
  // Shows the item's record; false when the item does not exist.
  virtual bool iView(const std::string& item) = 0;
  // Reserves parts; each line is work order, part and quantity joined by the
  // middle dot. An order's lines of a part replace what it held of that
  // part, so a quantity of 0 gives the part back. True when every line was
  // reserved; otherwise false, and the list is replaced by the lines that
  // failed, each with its reason.
  virtual bool AddReserved(std::vector<std::string>& list, bool& monthFirst,
                           const std::string& key) = 0;
  // "" when the order's reserved parts can be consumed, else the reason.
  virtual std::string CheckAvailQuantity(const std::string& woNum, const std::string& key,
                                         bool monthFirst) = 0;
  // The host hand-over, given before ConsumeParts.
  virtual void R_PATH(const vb::Collection& paths) = 0;
  virtual void R_USER(const vb::Collection& user) = 0;
  virtual void R_FLAG(const vb::Collection& flags) = 0;
  // Takes the order's reserved parts out of stock.
  virtual bool ConsumeParts(const std::string& woNum, const std::string& key, bool monthFirst,
                            const std::string& fullName) = 0;
  // Releases the order's reservations ("*": every order's).
  virtual bool DeleteReserved(const std::string& woNum, const std::string& key,
                              const std::string& fullName) = 0;
  // Ends the use.
  virtual void Drop() = 0;
};

// "quenmar.clsMain": equipment.
class EquipmentAddin : public SiblingAddin {
 public:
  virtual bool iView(const std::string& item) = 0;
};

// "dastrel.clsMain": contacts and contractors. The program passes the
// contact as one of the two texts and leaves the other empty.
class ContactAddin : public SiblingAddin {
 public:
  virtual bool cView(const std::string& first, const std::string& second) = 0;
};

// "olmbery.clsmain": purchasing.
class PurchasingAddin : public SiblingAddin {};

// "Brisolt.clsMain": e-mail. Answers "" when the message went out, else the
// reason it did not.
class MailAddin : public SiblingAddin {
 public:
  virtual std::string SendMail(const std::string& accessTag, const std::string& hostFolderA,
                               const std::string& hostFolderB, const std::string& caller,
                               const std::string& itemRef, const std::string& senderAcct,
                               const std::string& senderName, const std::string& senderAddr,
                               const std::string& workstation, const std::string& site,
                               const std::string& mailClass, const std::string& recipientName,
                               const std::string& recipientAddr, const std::string& senderAddr2,
                               const std::string& senderAddr3, const std::string& spare1,
                               const std::string& spare2, const std::string& subject,
                               const std::string& body, int bodyKind) = 0;
  virtual std::string SendMail(const std::string& accessTag, const std::string& hostFolderA,
                               const std::string& hostFolderB, const std::string& caller,
                               const std::string& itemRef, const std::string& senderAcct,
                               const std::string& senderName, const std::string& senderAddr,
                               const std::string& workstation, const std::string& site,
                               const std::string& mailClass, const std::string& recipientName,
                               const std::string& recipientAddr, const std::string& senderAddr2,
                               const std::string& senderAddr3, const std::string& spare1,
                               const std::string& spare2, const std::string& subject,
                               const std::string& body, int bodyKind,
                               const std::string& attachment1, const std::string& attachment2,
                               const std::string& attachment3, const std::string& attachment4,
                               const std::string& attachment5) = 0;
  // Asks that the following messages be handed to a queue that delivers
  // them later, so that SendMail does not wait for delivery; true when it
  // will (its answer then says whether the message was queued). With a
  // `batch`, the messages wait in it until its owner queues them together.
  virtual bool QueueLater(MailQueueBatch* /*batch*/) { return false; }
  // The queue folder whose messages QueueLater(batch) gathers in the batch
  // (host/mail_queue.h), empty when the messages go another way.
  virtual std::filesystem::path QueueFolder() { return {}; }
};

}  // namespace host
