// The e-mail add-in stand-in ("Brisolt.clsMain"): SendMail composes the
// message and hands it to the mail relay of the host profile, or, with no
// relay configured, writes it as an .eml file into the outbox folder.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/addins.h"
#include "host/standin_base.h"

namespace host {

struct MailSettings;

class MailStandIn : public SiblingStandIn<MailAddin> {
 public:
  explicit MailStandIn(std::shared_ptr<const HostProfile> profile);

  std::string SendMail(const std::string& accessTag, const std::string& hostFolderA,
                       const std::string& hostFolderB, const std::string& caller,
                       const std::string& itemRef, const std::string& senderAcct,
                       const std::string& senderName, const std::string& senderAddr,
                       const std::string& workstation, const std::string& site,
                       const std::string& mailClass, const std::string& recipientName,
                       const std::string& recipientAddr, const std::string& senderAddr2,
                       const std::string& senderAddr3, const std::string& spare1,
                       const std::string& spare2, const std::string& subject,
                       const std::string& body, int bodyKind) override;
  std::string SendMail(const std::string& accessTag, const std::string& hostFolderA,
                       const std::string& hostFolderB, const std::string& caller,
                       const std::string& itemRef, const std::string& senderAcct,
                       const std::string& senderName, const std::string& senderAddr,
                       const std::string& workstation, const std::string& site,
                       const std::string& mailClass, const std::string& recipientName,
                       const std::string& recipientAddr, const std::string& senderAddr2,
                       const std::string& senderAddr3, const std::string& spare1,
                       const std::string& spare2, const std::string& subject,
                       const std::string& body, int bodyKind, const std::string& attachment1,
                       const std::string& attachment2, const std::string& attachment3,
                       const std::string& attachment4, const std::string& attachment5) override;
  // With a relay, into the relay's queue (host/mail_queue.h), or into
  // `batch`; without one the outbox is written at once anyway.
  bool QueueLater(MailQueueBatch* batch) override;
  // With a relay and an outbox folder, the relay's queue in the outbox.
  std::filesystem::path QueueFolder() override;

 private:
  std::string Send(const std::string& accessTag, const std::string& senderName,
                   const std::string& senderAddr, const std::string& recipientName,
                   const std::string& recipientAddr, const std::string& subject,
                   const std::string& body, int bodyKind,
                   const std::vector<std::string>& attachments);
  bool queue_ = false;
  MailQueueBatch* batch_ = nullptr;
};

// Delivers a composed message through the SMTP relay of the settings: ""
// when the relay accepted it, else the reason. Credentials are never part of
// the answer. `accepted`, when given, is called as soon as the relay has
// answered the message's data with its acceptance, before the conversation
// ends (QUIT), which a slow relay may take its time to answer.
std::string SendThroughRelay(const MailSettings& settings, const std::string& envelopeFrom,
                             const std::vector<std::string>& recipients, const std::string& message,
                             const std::function<void()>& accepted = {});

// Writes a message into the outbox folder under a new unique name (written
// to a temporary name first, then linked into place): "" on success, else the
// reason. `written` receives the file's path.
std::string WriteToOutbox(const std::filesystem::path& folder, const std::string& message,
                          std::filesystem::path* written = nullptr);

}  // namespace host
