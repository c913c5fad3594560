// Composition of Internet mail messages (RFC 5322 with MIME): headers with
// encoded words for non-ASCII texts, a quoted-printable body, the pictures
// an HTML body shows as base64 parts of a multipart/related part, and
// attachments as base64 parts of a multipart/mixed message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

struct MailAttachment {
  std::string fileName;     // the name shown to the recipient
  std::string contentType;  // e.g. "application/pdf"
  std::string data;         // the file's bytes
  std::string contentId;    // a picture the HTML body shows as "cid:" + this
};

struct MailMessage {
  std::string fromName;
  std::string fromAddress;
  std::vector<std::string> to;  // addresses
  std::string toName;           // display name when there is one recipient
  std::string replyTo;          // empty: none
  std::string subject;
  std::string body;
  bool html = false;
  std::vector<MailAttachment> attachments;
  // The pictures the HTML body shows, each with its contentId.
  std::vector<MailAttachment> pictures;
};

// True when a text may not go into a header field: a line break (which
// would start a header of its own) or another control character (NUL...);
// a tab is allowed.
bool HasControlCharacter(std::string_view text);

// A plain address "local@domain" of at most 254 characters: no blanks,
// quotes, angle brackets, commas, semicolons or control characters, one "@"
// with text on both sides.
bool IsPlainAddress(std::string_view address);

// Splits a recipient text at ";" and "," into trimmed addresses.
std::vector<std::string> SplitAddresses(std::string_view text);

// Whether a body text is HTML markup (it holds a tag).
bool LooksLikeHtml(std::string_view text);

// The content type for a file name's extension ("application/octet-stream"
// for unknown ones).
std::string ContentTypeFor(std::string_view fileName);

// The whole message with CRLF line ends. `date` is an RFC 5322 date and
// `messageId` the text between the angle brackets of Message-ID. Long
// header texts are folded onto several lines. The caller has refused header
// fields with control characters; any that remain are replaced by blanks
// here.
std::string ComposeMessage(const MailMessage& message, std::string_view date,
                           std::string_view messageId);

// The current local time as an RFC 5322 date ("Tue, 04 Mar 2025 09:05:00 +0100").
std::string Rfc5322Date();

// Encoders, exposed for tests.
std::string Base64Encode(std::string_view data, size_t lineLength = 76);
std::string QuotedPrintableEncode(std::string_view text);

}  // namespace host
