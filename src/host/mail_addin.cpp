// The e-mail add-in stand-in and its two ways of delivery.
#include "host/mail_addin.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string_view>

#include "host/ini.h"
#include "host/mail_message.h"
#include "host/mail_queue.h"
#include "host/profile.h"
#include "host/system.h"
#include "ui/whole_file.h"

namespace host {
namespace {

// Checks and composes an e-mail from the caller's fields and delivers it through an SMTP relay, a
// mail queue or an outbox folder. Both SendMail forms lead to Send, which reads body and
// attachment files, embeds local pictures, composes the text and then picks the route: a relay
// host comes before an outbox, and QueueLater turns relay mail into queued mail. Results are
// strings, where an empty one means success and other text is the reason for the failure. The
// random digits made here go into Content-IDs, message ids and outbox file names; each thread has
// its own generator, so no lock is needed.
std::string RandomHex(int digits) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static const char* kHex = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < digits; ++i) s += kHex[rng() % 16];
  return s;
}

// A path without a slash is returned whole.
std::string FileName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Gives the right-hand side of Content-IDs and message ids, with "localhost" standing in when the
// address has no "@".
std::string DomainOf(const std::string& address) {
  size_t at = address.find('@');
  return at == std::string::npos ? "localhost" : address.substr(at + 1);
}

// Works on ASCII letters alone, whatever the locale, so the bytes of UTF-8 characters pass
// unchanged.
char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Where `what` starts in `text` from `from` on, letter case aside.
size_t FindNoCase(const std::string& text, std::string_view what, size_t from) {
  // Only the text is lowered, so `what` must be given in lower case.
  for (size_t i = from; i + what.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < what.size() && LowerAscii(text[i + k]) == what[k]) ++k;
    if (k == what.size()) return i;
  }
  return std::string::npos;
}

// Each picture an HTML body shows from this computer (an <img> whose src
// is a file name, relative to `base`, a path or a file:// address) goes
// into the message with a Content-ID that the src then names; one whose
// file cannot be read is left out of the body. Web addresses stay.
void InlineBodyPictures(MailMessage& message, const std::filesystem::path& base) {
  std::string& html = message.body;
  size_t at = 0;
  while ((at = FindNoCase(html, "<img", at)) != std::string::npos) {
    const size_t end = html.find('>', at);
    if (end == std::string::npos) break;
    // The src attribute's value: quoted or bare.
    size_t name = at + 4;
    size_t valueStart = std::string::npos, valueEnd = std::string::npos;
    while ((name = FindNoCase(html, "src", name)) != std::string::npos && name < end) {
      // The character before the name must be white space, which keeps "data-src" from being taken
      // for "src". Reading name - 1 stays within the tag because the search starts after "<img".
      const bool separate = std::isspace(static_cast<unsigned char>(html[name - 1]));
      size_t i = name + 3;
      while (i < end && std::isspace(static_cast<unsigned char>(html[i]))) ++i;
      if (!separate || i >= end || html[i] != '=') {
        name += 3;
        continue;
      }
      ++i;
      while (i < end && std::isspace(static_cast<unsigned char>(html[i]))) ++i;
      if (i < end && (html[i] == '"' || html[i] == '\'')) {
        const size_t close = html.find(html[i], i + 1);
        // A closing quote beyond the first ">" leaves valueStart unset, and the tag is then passed
        // over unchanged.
        if (close == std::string::npos || close > end) break;
        valueStart = i + 1;
        valueEnd = close;
      } else {
        valueStart = i;
        valueEnd = i;
        while (valueEnd < end && !std::isspace(static_cast<unsigned char>(html[valueEnd])) &&
               html[valueEnd] != '/')
          ++valueEnd;
      }
      break;
    }
    if (valueStart == std::string::npos) {
      at = end;
      continue;
    }
    std::string src = html.substr(valueStart, valueEnd - valueStart);
    if (FindNoCase(src, "file://", 0) == 0) src = src.substr(7);
    // Tested after the prefix is gone, so a remaining "://" means a web address. Pictures that
    // already use cid: or data: are in the message as they are and are left alone.
    const bool local = src.find("://") == std::string::npos && FindNoCase(src, "cid:", 0) != 0 &&
                       FindNoCase(src, "data:", 0) != 0 && !src.empty();
    if (!local) {
      at = end;
      continue;
    }
    std::filesystem::path file = src;
    // Without a base folder a relative name has nothing to be resolved against; the empty path
    // makes the read below fail, and the tag is removed.
    if (file.is_relative()) file = base.empty() ? std::filesystem::path() : base / file;
    MailAttachment picture;
    try {
      if (file.empty()) throw std::runtime_error("no folder");
      picture.data = ReadTextFile(file.string());
    } catch (const std::exception&) {
      // The whole tag goes, up to and including its ">". The position at stays put, since the text
      // after the tag has moved there.
      html.erase(at, end + 1 - at);
      continue;
    }
    picture.fileName = file.filename().string();
    picture.contentType = ContentTypeFor(picture.fileName);
    // The counter keeps ids apart within one message and the random digits keep them apart between
    // messages, as in "picture1." followed by 12 hex digits, "@" and the sender's domain.
    picture.contentId = "picture" + std::to_string(message.pictures.size() + 1) + "." +
                        RandomHex(12) + "@" + DomainOf(message.fromAddress);
    const std::string cid = "cid:" + picture.contentId;
    html.replace(valueStart, valueEnd - valueStart, cid);
    message.pictures.push_back(std::move(picture));
    // The position of ">" shifts by the difference in length: with end at 30, a value of 5
    // characters and a cid of 45, the search goes on from 70.
    at = end + cid.size() - (valueEnd - valueStart);
  }
}

// The text being uploaded and how much of it libcurl has taken. The text is not owned and must
// outlive the transfer.
struct UploadState {
  const std::string* data;
  size_t offset = 0;
};

// libcurl calls this repeatedly for up to size * count bytes. Once offset reaches the end it
// returns 0, which libcurl takes as the end of the upload.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
  auto* state = static_cast<UploadState*>(user);
  size_t room = size * count;
  size_t left = state->data->size() - state->offset;
  size_t n = left < room ? left : room;
  std::memcpy(buffer, state->data->data() + state->offset, n);
  state->offset += n;
  return n;
}

// Without this, curl_easy_init would do the global set-up itself, which is not guaranteed to be
// thread-safe in every build of libcurl; call_once lets several threads send at the same time.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Rejects characters that would end the host part of the relay's URL or change its meaning. A
// colon is allowed because IPv6 addresses contain it. The cast to unsigned matters where char is
// signed: bytes from 0x80 up would otherwise be negative and count as control characters.
bool ValidRelayHost(const std::string& host) {
  if (host.empty()) return false;
  for (char c : host) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || c == '/' || c == '@' || c == '?' || c == '#' || c == '\\') {
      return false;
    }
  }
  return true;
}

}  // namespace

MailStandIn::MailStandIn(std::shared_ptr<const HostProfile> profile)
    : SiblingStandIn<MailAddin>(profile, profile->mailAddIn) {}

// The unnamed parameters keep the add-in's call shape and have no effect here.
std::string MailStandIn::SendMail(
    const std::string& accessTag, const std::string&, const std::string&, const std::string&,
    const std::string&, const std::string&, const std::string& senderName,
    const std::string& senderAddr, const std::string&, const std::string&, const std::string&,
    const std::string& recipientName, const std::string& recipientAddr, const std::string&,
    const std::string&, const std::string&, const std::string&, const std::string& subject,
    const std::string& body, int bodyKind) {
  return Send(accessTag, senderName, senderAddr, recipientName, recipientAddr, subject, body,
              bodyKind, {});
}

std::string MailStandIn::SendMail(
    const std::string& accessTag, const std::string&, const std::string&, const std::string&,
    const std::string&, const std::string&, const std::string& senderName,
    const std::string& senderAddr, const std::string&, const std::string&, const std::string&,
    const std::string& recipientName, const std::string& recipientAddr, const std::string&,
    const std::string&, const std::string&, const std::string&, const std::string& subject,
    const std::string& body, int bodyKind, const std::string& attachment1,
    const std::string& attachment2, const std::string& attachment3, const std::string& attachment4,
    const std::string& attachment5) {
  // Unused attachment places may be blank; Send skips them.
  return Send(accessTag, senderName, senderAddr, recipientName, recipientAddr, subject, body,
              bodyKind, {attachment1, attachment2, attachment3, attachment4, attachment5});
}

// Answers false, and leaves the mode as it was, when a relay is set without an outbox folder;
// later sends then go straight to the relay. The batch is not owned and must live as long as
// messages are sent through this object; with a null batch each message is queued on its own.
bool MailStandIn::QueueLater(MailQueueBatch* batch) {
  const MailSettings& m = profile().mail;
  if (!m.relayHost.empty() && m.outboxFolder.empty()) return false;
  queue_ = true;
  batch_ = batch;
  return true;
}

std::filesystem::path MailStandIn::QueueFolder() {
  return MailQueueFolder(profile().mail);
}

std::string MailStandIn::Send(const std::string& accessTag, const std::string& senderName,
                              const std::string& senderAddr, const std::string& recipientName,
                              const std::string& recipientAddr, const std::string& subject,
                              const std::string& body, int bodyKind,
                              const std::vector<std::string>& attachments) {
  const HostProfile& p = profile();
  // Comes first, so that a caller with the wrong tag gets no file read and no message sent.
  if (accessTag != p.constants.accessTag)
    return "The e-mail request was refused: wrong access tag.";

  // A line break in a header field would let the caller add headers of its
  // own (or recipients), and other control characters (NUL...) have no place
  // in one either, so such a message is not sent at all.
  for (const std::string* field :
       {&senderName, &senderAddr, &recipientName, &recipientAddr, &subject}) {
    if (HasControlCharacter(*field)) {
      return "The message was refused: the subject or an address holds a line break or another "
             "control character.";
    }
  }

  MailMessage message;
  message.to = SplitAddresses(recipientAddr);
  if (message.to.empty()) return "The message has no recipient address.";
  // One bad address refuses the message for all recipients, so there is no partial delivery.
  for (const std::string& a : message.to) {
    if (!IsPlainAddress(a)) return "The recipient address \"" + a + "\" is not valid.";
  }
  message.toName = TrimBlanks(recipientName);

  std::string sender = TrimBlanks(senderAddr);
  // The profile's address takes precedence over the caller's as the sender. The caller's address,
  // if valid and different, becomes the reply address, so that answers still reach the person who
  // wrote.
  message.fromAddress = p.mail.fromAddress.empty() ? sender : p.mail.fromAddress;
  if (!IsPlainAddress(message.fromAddress)) return "The message has no valid sender address.";
  message.fromName = TrimBlanks(senderName);
  if (IsPlainAddress(sender) && sender != message.fromAddress) message.replyTo = sender;
  message.subject = subject;

  switch (bodyKind) {
    case 0:
      message.body = body;
      // Kind 0 carries the text itself, and whether it is HTML is judged from its content; kind 1
      // carries the path of a file that is taken as HTML.
      message.html = LooksLikeHtml(body);
      break;
    case 1:
      try {
        message.body = ReadTextFile(body);
      } catch (const std::exception&) {
        return "The message file \"" + body + "\" cannot be read.";
      }
      message.html = true;
      break;
    default:
      return "The message body kind " + std::to_string(bodyKind) + " is not known.";
  }

  if (message.html) {
    // Relative picture names are resolved against the message file's folder. A body passed as text
    // has no folder, so its relative pictures are taken out.
    InlineBodyPictures(message, bodyKind == 1 ? std::filesystem::path(body).parent_path()
                                              : std::filesystem::path());
  }

  // An unreadable attachment stops the whole message, unlike an unreadable picture, which is just
  // left out of the body.
  for (const std::string& path : attachments) {
    if (TrimBlanks(path).empty()) continue;
    MailAttachment a;
    try {
      a.data = ReadTextFile(path);
    } catch (const std::exception&) {
      return "The attachment \"" + path + "\" cannot be read.";
    }
    a.fileName = FileName(path);
    a.contentType = ContentTypeFor(a.fileName);
    message.attachments.push_back(std::move(a));
  }

  // The message id joins 16 random hex digits, the time in seconds and the sender's domain.
  std::string id = RandomHex(16) + "." + std::to_string(std::time(nullptr)) + "@" +
                   DomainOf(message.fromAddress);
  std::string composed = ComposeMessage(message, Rfc5322Date(), id);

  // The queue mode matters only with a relay; without one the message is written to the outbox at
  // once.
  if (!p.mail.relayHost.empty()) {
    if (queue_) {
      QueuedMail queued{message.toName, message.fromAddress, message.to, std::move(composed)};
      if (batch_) {
        // The empty answer here means that the message was handed to the batch, not that it was
        // delivered.
        batch_->Add(MailQueueFolder(p.mail), std::move(queued));
        return "";
      }
      return QueueMail(MailQueueFolder(p.mail), queued);
    }
    return SendThroughRelay(p.mail, message.fromAddress, message.to, composed);
  }
  if (!p.mail.outboxFolder.empty()) return WriteToOutbox(p.mail.outboxFolder, composed);
  return "E-mail delivery is not set up: the host profile names no mail relay and no outbox "
         "folder.";
}

// Delivers one composed message and blocks until the relay answers or a time limit passes. The
// callback `accepted` runs only after success, before the connection is closed.
std::string SendThroughRelay(const MailSettings& settings, const std::string& envelopeFrom,
                             const std::vector<std::string>& recipients, const std::string& message,
                             const std::function<void()>& accepted) {
  if (!ValidRelayHost(settings.relayHost)) return "The mail relay's host name is not valid.";
  InitCurlOnce();
  CURL* curl = curl_easy_init();
  if (!curl) return "The mail relay cannot be reached: out of memory.";

  bool implicit = settings.tls == MailTls::Implicit;
  // A port of 0 means the default: 465 when TLS starts with the connection, 25 otherwise.
  int port = settings.relayPort ? settings.relayPort : (implicit ? 465 : 25);
  std::string host = settings.relayHost;
  // An IPv6 address needs brackets so that its colons are not read as the port separator: "::1"
  // becomes "[::1]".
  if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";
  // libcurl sends the path part of an SMTP URL as the client's name in its greeting, hence the
  // computer name.
  std::string url = std::string(implicit ? "smtps://" : "smtp://") + host + ":" +
                    std::to_string(port) + "/" + ComputerName();

  // libcurl does not copy this list, the upload state or the error buffer, so they must stay alive
  // until the transfer is over; the list is freed after it.
  curl_slist* rcpt = nullptr;
  for (const std::string& r : recipients) rcpt = curl_slist_append(rcpt, ("<" + r + ">").c_str());
  std::string from = "<" + envelopeFrom + ">";
  UploadState upload{&message};
  char errorText[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  // With a relay user, a relay (or anyone on the way) that offers no
  // STARTTLS would receive the password in plain text: only a profile that
  // says "none" allows that.
  const bool login = !settings.relayUser.empty();
  switch (settings.tls) {
    case MailTls::Auto:
      // Without a login, Auto goes on unencrypted when the relay offers no STARTTLS; with one, the
      // transfer fails instead.
      curl_easy_setopt(curl, CURLOPT_USE_SSL,
                       static_cast<long>(login ? CURLUSESSL_ALL : CURLUSESSL_TRY));
      break;
    case MailTls::Required:
    case MailTls::Implicit:
      curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
      break;
    case MailTls::None:
      curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_NONE));
      break;
  }
  if (login) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, settings.relayUser.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.relayPassword.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));

  // The transfer ends with the relay's answer to the message's data; the
  // connection stays open until the cleanup, which says QUIT and waits for
  // its answer.
  CURLcode rc = curl_easy_perform(curl);
  if (rc == CURLE_OK && accepted) accepted();
  curl_slist_free_all(rcpt);
  curl_easy_cleanup(curl);
  if (rc == CURLE_OK) return "";
  // The buffer starts out empty, so an empty one means libcurl gave no details and the general
  // text for the code is used.
  std::string reason = errorText[0] ? errorText : curl_easy_strerror(rc);
  return "The mail relay did not take the message: " + reason;
}

// Stores the message as an .eml file named by local time and random digits, so names sort by time
// of writing. An existing folder keeps its permissions, because create_directories answers true
// only when it made one.
std::string WriteToOutbox(const std::filesystem::path& folder, const std::string& message,
                          std::filesystem::path* written) {
  std::error_code ec;
  // Messages name people and orders: a folder made here is the user's alone.
  if (std::filesystem::create_directories(folder, ec)) {
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
  }
  // Decides by the outcome and not by ec, since the folder may have existed before.
  if (!std::filesystem::is_directory(folder, ec)) {
    return "The outbox folder \"" + folder.string() + "\" cannot be created.";
  }
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  // Whole or not there, and never in place of another message.
  ui::WholeFile file = ui::WholeFile::New([&folder, stamp = std::string(stamp)](int) {
    return (folder / (stamp + "-" + RandomHex(8) + ".eml")).string();
  });
  file.Write(message);
  if (!file.Commit()) return "The outbox folder cannot be written. " + file.Problem();
  // Set only after the commit has succeeded; on failure the caller's path stays unchanged.
  if (written) *written = file.Path();
  return "";
}

}  // namespace host
