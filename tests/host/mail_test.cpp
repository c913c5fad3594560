// The e-mail add-in stand-in: delivery through an SMTP relay (a loopback
// server of the test) and into the outbox folder, attachments, and the
// refusals.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <netinet/in.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <sstream>

#include "host/mail_addin.h"
#include "host/mail_message.h"
#include "host_fixtures.h"
#include "support/smtp_server.h"
#include "ui/whole_file.h"

namespace {

using testing_support::Base64Decode;
using testing_support::SmtpServer;

// The arguments of one SendMail call, as the notices fill them.
struct MailArgs {
  // The defaults make up a request that is accepted; a test changes just the fields it is about.
  // The tag is part of that: with "wrong" in its place the call is refused.
  std::string tag = host_test::kAccessTag;
  std::string senderName = "Ada Byron";
  std::string senderAddr = "ada@example.invalid";
  std::string recipientName = "Bob Fixer";
  std::string recipientAddr = "bob@example.invalid";
  std::string subject = "Work Order #000123 created";
  std::string body = "<html><body><p>Pump P-7 needs a new seal.</p></body></html>";
  // How the body is read: 0 takes it as the message text, 1 as the path of an HTML file to send.
  // The value 7 serves below as one that is refused.
  int kind = 0;
};

// Makes the short call, without file arguments. An empty answer means the message was delivered or
// written; any other text is the error. The sender's address also fills the two address arguments
// after the recipient's.
std::string Send(host::MailAddin& addin, const MailArgs& a) {
  return addin.SendMail(a.tag, "/h/three/", "/h/log/", "PALVERON", "000123", "0042", a.senderName,
                        a.senderAddr, "ws1", "North Plant", "NORMAL", a.recipientName,
                        a.recipientAddr, a.senderAddr, a.senderAddr, "", "", a.subject, a.body,
                        a.kind);
}

// Makes the long call, with its five file arguments. The recipient's address also stands where the
// short call passes the name, so recipientName has no effect here.
std::string SendWith(host::MailAddin& addin, const MailArgs& a,
                     const std::vector<std::string>& files) {
  std::vector<std::string> f = files;
  // Pads the list with empty strings, so that f[0] to f[4] exist whatever the caller gave. A list
  // of more than five files would be cut here without a word.
  f.resize(5);
  return addin.SendMail(a.tag, "/h/three/", "/h/log/", "PALVERON", a.subject, "0042", a.senderName,
                        a.senderAddr, "ws1", "North Plant", "NORMAL", a.recipientAddr,
                        a.recipientAddr, a.senderAddr, a.senderAddr, "", "", a.subject, a.body,
                        a.kind, f[0], f[1], f[2], f[3], f[4]);
}

// The text in "more" lands after the Tls line, still inside [Mail], so it can add keys to that
// section. An empty "tls" leaves the key in place with no value, which is not the same case as a
// missing key.
std::string RelayProfile(int port, const std::string& more = {}, const std::string& tls = "none") {
  return "\n[Mail]\nProgramFolder = /a/mail\nDataFolder = /d/mail\nRelayHost = 127.0.0.1\n"
         "RelayPort = " +
         std::to_string(port) + "\nTls = " + tls + "\n" + more;
}

host::MailStandIn AddIn(const std::string& extra) {
  return host::MailStandIn(host_test::SharedProfile(host_test::Profile(extra)));
}

// Finds a header by the line end before it, so the very first line of a message is never found,
// and a missing header gives "". Only the text up to the next line end is returned: for a folded
// header that is its first line, and HeaderText reads the whole.
std::string Header(const std::string& message, const std::string& name) {
  size_t at = message.find("\r\n" + name + ": ");
  if (at == std::string::npos) return "";
  // Skips the line end, the name, the colon and the blank: 2 + 2 characters besides the name, so 6
  // for "To".
  at += name.size() + 4;
  return message.substr(at, message.find("\r\n", at) - at);
}

std::string QpDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A "=" at a line end is a soft break and vanishes with its CR LF. This has to be tested
    // before the hex case, because std::stoi throws on "\r\n".
    if (text[i] == '=' && i + 2 < text.size() && text[i + 1] == '\r') {
      i += 2;
    } else if (text[i] == '=' && i + 2 < text.size()) {
      // Two hex digits give one byte: "=C3" becomes 0xC3. The i += 2 here and the loop's own ++i
      // together step over the three characters.
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The body of a single-part message, decoded.
std::string BodyOf(const std::string& message) {
  return QpDecode(message.substr(message.find("\r\n\r\n") + 4));
}

TEST(HostMail, SendsThroughTheRelay) {
  SmtpServer server;
  host::MailStandIn addin = AddIn(RelayProfile(server.port()));
  MailArgs args;
  // The two bytes C3 BC are one UTF-8 letter outside ASCII, so the subject cannot go out as it is.
  // Its 18 bytes become the 24 base64 characters of the encoded word expected below.
  args.subject = "Wartung f\xC3\xBCr Pumpe";
  ASSERT_EQ(Send(addin, args), "");
  std::vector<SmtpServer::Message> got = server.messages();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].mailFrom, "ada@example.invalid");
  EXPECT_EQ(got[0].recipients, std::vector<std::string>{"bob@example.invalid"});
  const std::string& m = got[0].data;
  EXPECT_EQ(Header(m, "From"), "Ada Byron <ada@example.invalid>");
  EXPECT_EQ(Header(m, "To"), "Bob Fixer <bob@example.invalid>");
  EXPECT_EQ(Header(m, "Subject"), "=?UTF-8?B?V2FydHVuZyBmw7xyIFB1bXBl?=");
  EXPECT_EQ(Header(m, "Content-Type"), "text/html; charset=UTF-8");
  // The body is given without a line end, and the message closes it with one.
  EXPECT_EQ(BodyOf(m), args.body + "\r\n");
  EXPECT_EQ(m.find("Content-Disposition"), std::string::npos)
      << "the short form carries no attachment";

  // Several recipients in one text; plain comments go as plain text.
  args.recipientAddr = "bob@example.invalid; carol@example.invalid";
  // In SMTP a line with a single dot ends the message, so a leading dot is doubled on the way and
  // taken off by the receiver. The text must come back with one dot, and with each bare LF turned
  // into CR LF. The kind is still 0: the missing HTML alone makes this text/plain.
  args.body = "Please check.\n. a line that starts with a dot\nDone.";
  ASSERT_EQ(Send(addin, args), "");
  got = server.messages();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].recipients,
            (std::vector<std::string>{"bob@example.invalid", "carol@example.invalid"}));
  EXPECT_EQ(Header(got[1].data, "Content-Type"), "text/plain; charset=UTF-8");
  EXPECT_EQ(BodyOf(got[1].data), "Please check.\r\n. a line that starts with a dot\r\nDone.\r\n");
}

TEST(HostMail, UsesTheProfilesSenderAndCredentials) {
  // The three values are the user and password the relay expects and the recipient it rejects; an
  // empty one here means no recipient is rejected.
  SmtpServer server({"relay-user", "relay-Pass-Word", ""});
  host::MailStandIn addin =
      AddIn(RelayProfile(server.port(),
                         "RelayUser = relay-user\nRelayPassword = relay-Pass-Word\n"
                         "FromAddress = cmms@example.invalid\n"));
  ASSERT_EQ(Send(addin, MailArgs{}), "");
  std::vector<SmtpServer::Message> got = server.messages();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].authUser, "relay-user");
  EXPECT_EQ(got[0].authPassword, "relay-Pass-Word");
  // FromAddress replaces the caller's address both in the envelope and in From. The caller's name
  // stays, and the caller's own address moves to Reply-To, so answers still reach that person.
  EXPECT_EQ(got[0].mailFrom, "cmms@example.invalid");
  EXPECT_EQ(Header(got[0].data, "From"), "Ada Byron <cmms@example.invalid>");
  EXPECT_EQ(Header(got[0].data, "Reply-To"), "ada@example.invalid");

  // A refused login is reported, without the password.
  host::MailStandIn wrong =
      AddIn(RelayProfile(server.port(), "RelayUser = relay-user\nRelayPassword = not-Right-42\n"));
  std::string error = Send(wrong, MailArgs{});
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find("not-Right-42"), std::string::npos) << error;
  // Still the one message from the first add-in; the refused login added none.
  EXPECT_EQ(server.messages().size(), 1u);
}

TEST(HostMail, LongFormCarriesAttachments) {
  host_test::TempDir dir;
  host_test::WriteFile(dir / "tbltmp.htm", "<html><body>Work order page</body></html>");
  // The length is given because the first byte is zero and would otherwise end the literal at
  // once: 4 bytes and the 7 letters of "picture" make 11.
  std::string binary("\x00\x01\xFF\xFEpicture", 11);
  host_test::WriteFile(dir / "photo \xC3\xA9t\xC3\xA9.png", binary);
  SmtpServer server;
  host::MailStandIn addin = AddIn(RelayProfile(server.port()));
  MailArgs args;
  args.body = "See the attached order.";
  // The empty second slot lies between two files on purpose: it must be passed over without ending
  // the list.
  ASSERT_EQ(
      SendWith(addin, args,
               {(dir / "tbltmp.htm").string(), "", (dir / "photo \xC3\xA9t\xC3\xA9.png").string()}),
      "");
  ASSERT_EQ(server.messages().size(), 1u);
  const std::string m = server.messages()[0].data;
  EXPECT_NE(Header(m, "Content-Type").find("multipart/mixed; boundary="), std::string::npos);
  EXPECT_NE(m.find("Content-Disposition: attachment; filename=\"tbltmp.htm\""), std::string::npos);
  // A file name outside ASCII is sent in the extended form, percent-encoded as UTF-8: the blank is
  // %20 and each accented letter two bytes, %C3%A9.
  EXPECT_NE(m.find("filename*=UTF-8''photo%20%C3%A9t%C3%A9.png"), std::string::npos);
  size_t part = m.find("Content-Type: image/png");
  ASSERT_NE(part, std::string::npos);
  // The part's data starts after the blank line that ends its own headers. It runs to the first
  // "--", which can only belong to the boundary, since the base64 alphabet has no hyphen.
  size_t start = m.find("\r\n\r\n", part) + 4;
  EXPECT_EQ(Base64Decode(m.substr(start, m.find("--", start) - start)), binary);

  // Body kind 1: the message is the HTML file itself.
  args.kind = 1;
  args.body = (dir / "tbltmp.htm").string();
  ASSERT_EQ(SendWith(addin, args, {}), "");
  EXPECT_EQ(BodyOf(server.messages()[1].data), "<html><body>Work order page</body></html>\r\n");

  // A file that cannot be read stops the message: nothing half-sent.
  args.kind = 0;
  EXPECT_NE(SendWith(addin, args, {(dir / "gone.pdf").string()}), "");
  args.kind = 1;
  args.body = (dir / "gone.htm").string();
  EXPECT_NE(SendWith(addin, args, {}), "");
  // The two messages are the one with attachments and the HTML file; neither failed call reached
  // the relay's list.
  EXPECT_EQ(server.messages().size(), 2u);
}

// The pictures of an HTML page travel with it: the header picture next to
// the page goes inline with a Content-ID that the page names; a picture
// whose file is missing is left out, one on the web stays as it is.
TEST(HostMail, AnHtmlPageCarriesItsPicturesInline) {
  host_test::TempDir dir;
  // 4 marker bytes, 14 characters of text and 2 last bytes make 20; without the length the literal
  // would end at the zero byte.
  const std::string jpeg("\xFF\xD8\xFF\xE0header picture\x00\x01", 20);
  host_test::WriteFile(dir / "CMP.JPG", jpeg);
  // Three cases in one page: a picture that exists, one whose file is missing, written with
  // capitals and single quotes, and one with a web address.
  host_test::WriteFile(dir / "tbltmp.htm",
                       "<html><body><img src=\"CMP.JPG\" alt=\"\"><IMG alt='x' SRC='GONE.JPG'>"
                       "<img src=\"https://example.invalid/logo.png\"><p>Order 000123</p>"
                       "</body></html>");
  SmtpServer server;
  host::MailStandIn addin = AddIn(RelayProfile(server.port()));
  MailArgs args;
  args.kind = 1;
  args.body = (dir / "tbltmp.htm").string();
  ASSERT_EQ(SendWith(addin, args, {}), "");
  // With an attachment as well, the page and its picture stay one part.
  host_test::WriteFile(dir / "notes.txt", "notes");
  ASSERT_EQ(SendWith(addin, args, {(dir / "notes.txt").string()}), "");
  const std::vector<SmtpServer::Message> got = server.messages();
  ASSERT_EQ(got.size(), 2u);
  // With no attachment the page and its picture are the whole message, so multipart/related is the
  // outermost type. The second message has multipart/mixed outside, to hold the notes as well.
  EXPECT_NE(
      Header(got[0].data, "Content-Type").find("multipart/related; type=\"text/html\"; boundary="),
      std::string::npos);
  EXPECT_NE(Header(got[1].data, "Content-Type").find("multipart/mixed; boundary="),
            std::string::npos);
  for (const SmtpServer::Message& sent : got) {
    const std::string& m = sent.data;
    const size_t html = m.find("Content-Type: text/html; charset=UTF-8");
    ASSERT_NE(html, std::string::npos);
    const size_t htmlStart = m.find("\r\n\r\n", html) + 4;
    // Cuts the page out up to the next boundary and decodes it before searching, because soft line
    // breaks may fall in the middle of a tag.
    const std::string page = QpDecode(m.substr(htmlStart, m.find("\r\n--", htmlStart) - htmlStart));
    const size_t cid = page.find("<img src=\"cid:");
    ASSERT_NE(cid, std::string::npos) << page;
    // The text searched for, from "<img" to "cid:", is 14 characters long; the id runs from there
    // to the closing quote.
    const std::string id = page.substr(cid + 14, page.find('"', cid + 14) - cid - 14);
    // Compares everything from that closing quote to the end of the page, which shows that the
    // whole tag of GONE.JPG is gone and the web picture is untouched.
    EXPECT_EQ(page.substr(page.find('"', cid + 14)),
              "\" alt=\"\"><img src=\"https://example.invalid/logo.png\"><p>Order 000123</p>"
              "</body></html>");
    // The page names the id bare, while the part's header has it in angle brackets; the two must
    // match for a mail reader to show the picture.
    const size_t part = m.find("Content-ID: <" + id + ">");
    ASSERT_NE(part, std::string::npos) << m;
    // Searches backwards for the type and, on the next line, forwards for the disposition, so the
    // part's headers are expected in the order type, id, disposition.
    EXPECT_NE(m.rfind("Content-Type: image/jpeg", part), std::string::npos);
    EXPECT_NE(m.find("Content-Disposition: inline; filename=\"CMP.JPG\"", part), std::string::npos);
    const size_t start = m.find("\r\n\r\n", part) + 4;
    EXPECT_EQ(Base64Decode(m.substr(start, m.find("--", start) - start)), jpeg);
  }
}

TEST(HostMail, RefusesHeaderInjectionAndBadRequests) {
  SmtpServer server;
  host::MailStandIn addin = AddIn(RelayProfile(server.port()));
  // Thirteen copies of the valid request, each spoiled in one field, so a refusal can only come
  // from that field. A new case needs this count raised too.
  std::vector<MailArgs> bad(13);
  bad[0].subject = "Hello\r\nBcc: victim@example.invalid";
  bad[1].subject = "Hello\nX-Injected: 1";
  bad[2].recipientAddr = "bob@example.invalid\r\nBcc: victim@example.invalid";
  bad[3].senderName = "Ada\rBcc: victim@example.invalid";
  bad[4].recipientName = "Bob\nBcc: victim@example.invalid";
  bad[5].recipientAddr = "bob at example";
  bad[6].recipientAddr = "  ";
  bad[7].tag = "wrong";
  bad[8].kind = 7;
  // The length keeps the zero byte inside the subject: 4 + 1 + 4 characters.
  bad[9].subject = std::string("Pump\0seal", 9);
  bad[10].senderName = "Ada\x01";
  bad[11].recipientName = "Bob\x7F";
  // Well formed except for its length: 250 characters and the 16 of the domain part with its "@"
  // make 266.
  bad[12].recipientAddr = std::string(250, 'b') + "@example.invalid";
  for (const MailArgs& a : bad) EXPECT_NE(Send(addin, a), "") << a.subject;
  EXPECT_TRUE(server.messages().empty());
  EXPECT_TRUE(server.commands().empty()) << "the relay was not even contacted";

  // The relay's refusal of a recipient is the answer.
  SmtpServer picky({"", "", "bob@example.invalid"});
  host::MailStandIn toPicky = AddIn(RelayProfile(picky.port()));
  EXPECT_NE(Send(toPicky, MailArgs{}), "");
}

// The test relay offers no STARTTLS. With a relay user, the login goes out
// in plain text only when the profile says "none": without a word on TLS,
// with "auto" and with "required" the message is refused before any
// credential is sent. Without a user, "auto" still delivers in plain text.
TEST(HostMail, ARelayWithoutStartTlsNeverSeesThePassword) {
  SmtpServer server({"relay-user", "relay-Pass-Word", ""});
  const std::string login = "RelayUser = relay-user\nRelayPassword = relay-Pass-Word\n";
  // Written out by hand because RelayProfile puts in a Tls line each time, and the first case
  // needs a profile without that key.
  const std::string noTlsKey =
      "\n[Mail]\nProgramFolder = /a/mail\nDataFolder = /d/mail\n"
      "RelayHost = 127.0.0.1\nRelayPort = " +
      std::to_string(server.port()) + "\n" + login;
  for (const std::string& profile : {noTlsKey, RelayProfile(server.port(), login, ""),
                                     RelayProfile(server.port(), login, "auto"),
                                     RelayProfile(server.port(), login, "required")}) {
    host::MailStandIn addin = AddIn(profile);
    EXPECT_NE(Send(addin, MailArgs{}), "") << profile;
  }
  EXPECT_TRUE(server.messages().empty());
  // A login can carry the password inside the AUTH command or as a base64 line of its own after
  // it. So no command may begin with AUTH, and each is also decoded and searched for the password.
  for (const std::string& c : server.commands()) {
    EXPECT_NE(c.rfind("AUTH", 0), 0u) << c;
    EXPECT_EQ(Base64Decode(c).find("relay-Pass-Word"), std::string::npos) << c;
  }

  host::MailStandIn explicitlyPlain = AddIn(RelayProfile(server.port(), login, "none"));
  EXPECT_EQ(Send(explicitlyPlain, MailArgs{}), "");
  SmtpServer open;
  host::MailStandIn automatic = AddIn(RelayProfile(open.port(), "", "auto"));
  EXPECT_EQ(Send(automatic, MailArgs{}), "");
  // The only message here is that of the "none" profile; the four refused attempts left nothing.
  EXPECT_EQ(server.messages().size(), 1u);
  EXPECT_EQ(open.messages().size(), 1u);
}

TEST(HostMail, UnreachableRelayIsAnError) {
  // A port nobody listens on: bind one, and close it again.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address has port 0, which lets the system choose a free port; getsockname then
  // tells which one it was.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  // Must hold the size of the address before the call, as getsockname reads it as the room
  // available and writes back the length used.
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  host::MailStandIn addin = AddIn(RelayProfile(ntohs(addr.sin_port)));
  EXPECT_NE(Send(addin, MailArgs{}), "");
}

TEST(HostMail, WithoutRelayWritesTheOutbox) {
  host_test::TempDir dir;
  // Neither "out" nor "box" exists yet, so the first message has to create both folders.
  std::filesystem::path outbox = dir / "out" / "box";
  host::MailStandIn addin = AddIn(
      "\n[Mail]\nProgramFolder = /a/mail\nDataFolder = /d/mail\nOutboxFolder = " + outbox.string() +
      "\n");
  // The umask belongs to the whole process, so it is fixed for the sends and put back after them.
  // With 022 a new file of mode 0666 ends up as 0644, the permissions checked below, whatever the
  // user's own setting.
  const mode_t mask = ::umask(022);
  ASSERT_EQ(Send(addin, MailArgs{}), "");
  // The same message again: it must get a file of its own and not replace the first.
  ASSERT_EQ(Send(addin, MailArgs{}), "");
  // A disk that cannot hold a message: none is written, and the answer
  // names the file and why.
  ui::WholeFile::FailWritesAfter(100, ENOSPC);
  // The write error is set just before this one call and reset straight after it.
  const std::string full = Send(addin, MailArgs{});
  ui::WholeFile::FailWritesAfter(0, 0);
  ::umask(mask);
  // The file's name is not known beforehand, so the answer is checked in two pieces: its start up
  // to the folder, and its end from ".eml" on.
  EXPECT_EQ(full.rfind("The outbox folder cannot be written. Cannot save \"" + outbox.string(), 0),
            0u)
      << full;
  EXPECT_TRUE(full.ends_with(".eml\": there is not enough space on the disk.")) << full;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(outbox)) files.push_back(e.path());
  ASSERT_EQ(files.size(), 2u) << "two messages, two files, no temporary left";
  for (const auto& f : files) {
    EXPECT_EQ(f.extension(), ".eml");
    // The mode a new file of the user gets, in the folder that is the
    // user's alone.
    EXPECT_EQ(std::filesystem::status(f).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    std::string m = host_test::ReadFile(f);
    // Date is the first line of the message, where Header cannot find it, so the start of the text
    // is compared instead.
    EXPECT_EQ(m.rfind("Date: ", 0), 0u);
    EXPECT_EQ(Header(m, "To"), "Bob Fixer <bob@example.invalid>");
    EXPECT_NE(Header(m, "Message-ID"), "");
  }

  // With neither a relay nor an outbox folder there is nowhere to put the message, and that must
  // be an error rather than a silent loss.
  host::MailStandIn nowhere = AddIn("\n[Mail]\nProgramFolder = /a/mail\nDataFolder = /d/mail\n");
  EXPECT_NE(Send(nowhere, MailArgs{}), "");
}

// The lines of a message's header section.
std::vector<std::string> HeaderLines(const std::string& message) {
  std::vector<std::string> lines;
  const size_t end = message.find("\r\n\r\n");
  // Folded lines are kept apart, as it is their single lengths that count. For the last header
  // line "next" equals "end", so "at" moves past it and the loop stops.
  for (size_t at = 0; at < end;) {
    const size_t next = message.find("\r\n", at);
    lines.push_back(message.substr(at, next - at));
    at = next + 2;
  }
  return lines;
}

// A header's text unfolded, its encoded words decoded.
std::string HeaderText(const std::string& message, const std::string& name) {
  size_t at = message.find("\r\n" + name + ": ") + name.size() + 4;
  std::string value;
  for (;;) {
    const size_t eol = message.find("\r\n", at);
    value += message.substr(at, eol - at);
    // A line that begins with a blank continues the header. Its blank is kept as part of the
    // value, which restores a text folded at its blanks exactly.
    if (message[eol + 2] != ' ') break;
    at = eol + 2;
  }
  if (value.find("=?") == std::string::npos) return value;
  std::string out;
  std::istringstream tokens(value);
  for (std::string token; tokens >> token;) {
    if (token.rfind("=?UTF-8?B?", 0) == 0 && token.ends_with("?="))
      out += Base64Decode(token.substr(10, token.size() - 12));
    else
      out += " " + token;
  }
  return out;
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// No header line passes 78 characters: long texts are folded at blanks, or
// written as encoded words where they have none, and read back whole.
TEST(HostMail, LongHeaderTextsAreFoldedIntoShortLines) {
  for (const std::string& text :
       {std::string(2000, 'x'), Repeat("Replace the seal of pump P-7 ", 70),
        Repeat("Wartung f\xC3\xBCr ", 120), std::string(60, 'y')}) {
    SCOPED_TRACE(text.substr(0, 30));
    host::MailMessage m;
    // Ends in a blank, as do two of the texts above, so a blank at the end of a name or subject
    // must survive the folding too.
    m.fromName = Repeat("Maintenance Office ", 6);
    m.fromAddress = "cmms@example.invalid";
    m.to = {"bob@example.invalid"};
    // 300 bytes do not split a letter: in the text of 13-byte repeats the cut falls after 23 of
    // them and a "W". The 60 letters "y" stay whole; they fit on the Subject line, but "To: " with
    // the address would make 86 characters and has to be folded.
    m.toName = text.substr(0, 300);
    m.subject = text;
    m.body = "Body";
    // The date and message ID are handed in, so the result does not depend on the clock.
    const std::string message =
        host::ComposeMessage(m, "Tue, 04 Mar 2025 09:05:00 +0100", "a1.1@example.invalid");
    for (const std::string& line : HeaderLines(message)) EXPECT_LE(line.size(), 78u) << line;
    EXPECT_EQ(HeaderText(message, "Subject"), text);
    EXPECT_EQ(HeaderText(message, "To"), m.toName + " <bob@example.invalid>");
    EXPECT_EQ(HeaderText(message, "From"), m.fromName + " <cmms@example.invalid>");
  }
}

TEST(HostMail, QuotedPrintableKeepsLinesShortAndEndsSafe) {
  std::string text(200, 'x');
  // A blank before a line end and a tab at the very end are the places where mail transport may
  // strip white space, so both must be encoded, as =20 and =09.
  text += " \nend\t";
  std::string qp = host::QuotedPrintableEncode(text);
  size_t start = 0;
  while (start < qp.size()) {
    size_t end = qp.find("\r\n", start);
    // The last line has no line end; "end" then becomes the size of the text, and start = end + 2
    // leaves the loop.
    if (end == std::string::npos) end = qp.size();
    // The 76 includes the "=" of a soft break, so the 200 letters need at least three lines.
    EXPECT_LE(end - start, 76u);
    start = end + 2;
  }
  EXPECT_NE(qp.find("=20\r\nend=09"), std::string::npos) << qp;
  EXPECT_EQ(QpDecode(qp), std::string(200, 'x') + " \r\nend\t");
}

}  // namespace
