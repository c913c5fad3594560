// Mail message composition.
#include "host/mail_message.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <random>

#include "host/text.h"

namespace host {
namespace {

bool IsAscii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool IsControl(char ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  return (c < 0x20 && c != '\t') || c == 0x7F;
}

std::string NoBreaks(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (IsControl(c)) c = ' ';
  }
  return out;
}

// Header lines are kept to 78 characters where they can be; none may pass
// 998.
constexpr size_t kLineLength = 78;

// The length of the last line of a header text whose first line holds
// `used` characters already.
size_t LastLine(std::string_view text, size_t used) {
  const size_t fold = text.rfind("\r\n");
  return fold == std::string_view::npos ? used + text.size() : text.size() - fold - 2;
}

// RFC 2047 encoded words, each under the 75-character limit and on a line
// of its own, the first fitting after `used` characters.
std::string EncodedWords(std::string_view text, size_t used) {
  constexpr size_t kFrame = 12;  // "=?UTF-8?B?" and "?="
  constexpr size_t kWordRoom = 75 - kFrame;
  std::string out;
  size_t i = 0;
  size_t room = used + kFrame + 4 < kLineLength ? kLineLength - used - kFrame : 4;
  room = std::min(room, kWordRoom);
  while (i < text.size()) {
    // Three bytes give four base64 characters; keep whole UTF-8 sequences.
    size_t n = std::min<size_t>(std::max<size_t>(room / 4 * 3, 4), text.size() - i);
    while (n > 1 && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
      --n;
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + Base64Encode(text.substr(i, n), 0) + "?=";
    i += n;
    room = kWordRoom;
  }
  return out;
}

// Plain ASCII folded before blanks so that no line passes the length, the
// first line holding `used` characters already; nothing when a word is too
// long for a line of its own.
std::optional<std::string> FoldAtBlanks(std::string_view text, size_t used) {
  std::string out;
  size_t line = used;
  for (size_t i = 0; i < text.size();) {
    size_t next = text.find(' ', i + 1);
    if (next == std::string_view::npos) next = text.size();
    const std::string_view word = text.substr(i, next - i);  // with its leading blank
    if (line + word.size() > kLineLength && word.size() > 1 && word.front() == ' ' &&
        !out.empty()) {
      out += "\r\n";
      line = 0;
    }
    if (line + word.size() > kLineLength) return std::nullopt;
    out += word;
    line += word.size();
    i = next;
  }
  return out;
}

// A header text that goes after `used` characters of its line: as it is
// when it is ASCII and fits, folded at blanks when it is ASCII that can be,
// else as encoded words.
std::string EncodeHeaderText(std::string_view text, size_t used) {
  if (IsAscii(text)) {
    if (used + text.size() <= kLineLength) return std::string(text);
    if (std::optional<std::string> folded = FoldAtBlanks(text, used)) return *folded;
  }
  return EncodedWords(text, used);
}

// A display name after `used` characters of its line: a phrase, or a
// quoted string when it holds characters that a phrase cannot, or encoded
// words when it is not ASCII or too long for the line.
std::string DisplayName(std::string_view name, size_t used) {
  bool plain = true;
  for (char c : name) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_' ||
          c == '!' || c == '#' || c == '$' || c == '%' || c == '&' || c == '*' || c == '+' ||
          c == '/' || c == '=' || c == '?' || c == '^' || c == '{' || c == '}' || c == '~')) {
      plain = false;
    }
  }
  std::string out(name);
  if (!plain) {
    out = "\"";
    for (char c : name) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += "\"";
  }
  if (!IsAscii(name) || used + out.size() > kLineLength) return EncodedWords(name, used);
  return out;
}

// "Name <address>", the address on a line of its own when the name leaves
// no room for it.
std::string Mailbox(std::string_view name, std::string_view address, size_t used) {
  const std::string angle = "<" + std::string(address) + ">";
  if (name.empty() || name == address) return std::string(address);
  const std::string shown = DisplayName(NoBreaks(name), used);
  const bool fits = LastLine(shown, used) + 1 + angle.size() <= kLineLength;
  return shown + (fits ? " " : "\r\n ") + angle;
}

// A file name parameter: plain when it is simple ASCII, else RFC 2231.
std::string FileNameParameter(std::string_view name) {
  bool simple = IsAscii(name);
  for (char c : name) {
    if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) simple = false;
  }
  if (simple) return "filename=\"" + std::string(name) + "\"";
  std::string out = "filename*=UTF-8''";
  static const char* kHex = "0123456789ABCDEF";
  for (char ch : name) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string Boundary() {
  std::random_device rd;
  std::string b = "=_pv_";
  static const char* kChars = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int i = 0; i < 24; ++i) b += kChars[rd() % 36];
  return b;
}

}  // namespace

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), IsControl);
}

bool IsPlainAddress(std::string_view a) {
  if (a.size() > 254) return false;
  size_t at = a.find('@');
  if (at == std::string_view::npos || at == 0 || at + 1 >= a.size()) return false;
  if (a.find('@', at + 1) != std::string_view::npos) return false;
  for (char ch : a) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7F || ch == '"' || ch == '<' || ch == '>' || ch == ',' || ch == ';' ||
        ch == '(' || ch == ')' || ch == '[' || ch == ']' || ch == '\\' || ch == ':') {
      return false;
    }
  }
  return true;
}

std::vector<std::string> SplitAddresses(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(";,", start);
    if (end == std::string_view::npos) end = text.size();
    std::string part = TrimBlanks(text.substr(start, end - start));
    if (!part.empty()) out.push_back(std::move(part));
    start = end + 1;
  }
  return out;
}

bool LooksLikeHtml(std::string_view text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '<') continue;
    char c = text[i + 1];
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '/' || c == '!') {
      if (text.find('>', i) != std::string_view::npos) return true;
    }
  }
  return false;
}

std::string ContentTypeFor(std::string_view fileName) {
  size_t dot = fileName.rfind('.');
  std::string ext;
  if (dot != std::string_view::npos) {
    for (char c : fileName.substr(dot + 1))
      ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  static const std::pair<const char*, const char*> kTypes[] = {
      {"htm", "text/html; charset=UTF-8"},
      {"html", "text/html; charset=UTF-8"},
      {"txt", "text/plain; charset=UTF-8"},
      {"csv", "text/csv; charset=UTF-8"},
      {"pdf", "application/pdf"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},
      {"bmp", "image/bmp"},
      {"xls", "application/vnd.ms-excel"},
      {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"doc", "application/msword"},
      {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"vsd", "application/vnd.visio"},
  };
  for (const auto& [e, type] : kTypes) {
    if (ext == e) return type;
  }
  return "application/octet-stream";
}

std::string Base64Encode(std::string_view data, size_t lineLength) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t column = 0;
  auto put = [&](char c) {
    if (lineLength && column == lineLength) {
      out += "\r\n";
      column = 0;
    }
    out += c;
    ++column;
  };
  size_t i = 0;
  for (; i + 2 < data.size(); i += 3) {
    uint32_t v = (static_cast<unsigned char>(data[i]) << 16) |
                 (static_cast<unsigned char>(data[i + 1]) << 8) |
                 static_cast<unsigned char>(data[i + 2]);
    put(kAlphabet[v >> 18]);
    put(kAlphabet[(v >> 12) & 63]);
    put(kAlphabet[(v >> 6) & 63]);
    put(kAlphabet[v & 63]);
  }
  if (i < data.size()) {
    uint32_t v = static_cast<unsigned char>(data[i]) << 16;
    if (i + 1 < data.size()) v |= static_cast<unsigned char>(data[i + 1]) << 8;
    put(kAlphabet[v >> 18]);
    put(kAlphabet[(v >> 12) & 63]);
    put(i + 1 < data.size() ? kAlphabet[(v >> 6) & 63] : '=');
    put('=');
  }
  return out;
}

std::string QuotedPrintableEncode(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  // The line being written is the end of `out` from here on.
  size_t lineStart = 0;
  // A blank or tab at the end of a line would be lost in transport.
  auto encodeTrailingBlank = [&] {
    if (out.size() > lineStart && (out.back() == ' ' || out.back() == '\t')) {
      const unsigned char c = static_cast<unsigned char>(out.back());
      out.back() = '=';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  };
  auto endLine = [&](bool hardBreak) {
    if (hardBreak) encodeTrailingBlank();
    out += hardBreak ? "\r\n" : "=\r\n";
    lineStart = out.size();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c == '\n' || c == '\r') {
      endLine(true);
      continue;
    }
    const size_t line = out.size() - lineStart;
    // A leading dot is encoded so no relay can take the line for the end.
    const bool encoded =
        !((c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t') || (line == 0 && c == '.');
    if (line + (encoded ? 3 : 1) > 73) endLine(false);
    if (encoded) {
      out += '=';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  // Trailing whitespace on the last line.
  encodeTrailingBlank();
  return out;
}

std::string Rfc5322Date() {
  static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  long offset = tm.tm_gmtoff / 60;
  char sign = offset < 0 ? '-' : '+';
  if (offset < 0) offset = -offset;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", kDays[tm.tm_wday],
                tm.tm_mday, kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec,
                sign, offset / 60, offset % 60);
  return buf;
}

std::string ComposeMessage(const MailMessage& m, std::string_view date,
                           std::string_view messageId) {
  std::string h;
  h += "Date: " + std::string(date) + "\r\n";
  h += "From: " + Mailbox(m.fromName, NoBreaks(m.fromAddress), 6) + "\r\n";
  std::string to;
  for (const std::string& a : m.to) {
    if (!to.empty()) to += ",\r\n ";
    to += m.to.size() == 1 ? Mailbox(m.toName, NoBreaks(a), 4) : NoBreaks(a);
  }
  h += "To: " + to + "\r\n";
  if (!m.replyTo.empty()) h += "Reply-To: " + NoBreaks(m.replyTo) + "\r\n";
  h += "Subject: " + EncodeHeaderText(NoBreaks(m.subject), 9) + "\r\n";
  h += "Message-ID: <" + NoBreaks(messageId) + ">\r\n";
  h += "MIME-Version: 1.0\r\n";

  std::string bodyType = m.html ? "text/html; charset=UTF-8" : "text/plain; charset=UTF-8";
  // The body part: the text, or the HTML with the pictures it shows.
  std::string body = "Content-Type: " + bodyType +
                     "\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
                     QuotedPrintableEncode(ToUtf8(m.body)) + "\r\n";
  if (m.html && !m.pictures.empty()) {
    const std::string related = Boundary();
    std::string part =
        "Content-Type: multipart/related; type=\"text/html\"; boundary=\"" + related + "\"\r\n\r\n";
    part += "--" + related + "\r\n" + body;
    for (const MailAttachment& a : m.pictures) {
      part += "--" + related + "\r\n";
      part += "Content-Type: " + NoBreaks(a.contentType) + "\r\n";
      part += "Content-Transfer-Encoding: base64\r\n";
      part += "Content-ID: <" + NoBreaks(a.contentId) + ">\r\n";
      part +=
          "Content-Disposition: inline; " + FileNameParameter(NoBreaks(a.fileName)) + "\r\n\r\n";
      part += Base64Encode(a.data) + "\r\n";
    }
    part += "--" + related + "--\r\n";
    body = std::move(part);
  }
  if (m.attachments.empty()) return h + body;
  std::string boundary = Boundary();
  h += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  h += "This is a multi-part message in MIME format.\r\n";
  h += "--" + boundary + "\r\n";
  h += body;
  for (const MailAttachment& a : m.attachments) {
    h += "--" + boundary + "\r\n";
    h += "Content-Type: " + NoBreaks(a.contentType) + "\r\n";
    h += "Content-Transfer-Encoding: base64\r\n";
    h += "Content-Disposition: attachment; " + FileNameParameter(NoBreaks(a.fileName)) + "\r\n\r\n";
    h += Base64Encode(a.data) + "\r\n";
  }
  h += "--" + boundary + "--\r\n";
  return h;
}

}  // namespace host
