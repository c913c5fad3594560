// The loopback SMTP server of the mail tests.
#include "support/smtp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <stdexcept>

namespace testing_support {

// Each character adds 6 bits to `value`, and a byte is taken off as soon as 8 are pending. "TWE="
// gives 19, 22 and 4: after W there are 12 bits, so 1238 >> 4 = 77 ("M") goes out and 4 bits stay;
// E makes 10, which gives "a". The 2 bits left over are padding and are dropped.
std::string Base64Decode(const std::string& in) {
  static const std::string kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  int bits = 0;
  unsigned value = 0;
  for (char c : in) {
    size_t pos = kAlphabet.find(c);
    // This also passes over the "=" at the end, so padding needs no case of its own.
    if (pos == std::string::npos) continue;
    value = (value << 6) | static_cast<unsigned>(pos);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

namespace {

// The cast to unsigned char matters: toupper is undefined for a negative char, which a byte above
// 127 can be.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The address between angle brackets of "MAIL FROM:<a@b>".
std::string AngleAddress(const std::string& line) {
  size_t open = line.find('<');
  size_t close = line.find('>', open);
  if (open == std::string::npos || close == std::string::npos) return "";
  return line.substr(open + 1, close - open - 1);
}

class Connection {
 public:
  explicit Connection(int fd) : fd_(fd) {}
  // send may take only part of the text, so the loop goes on from `done`. MSG_NOSIGNAL turns a
  // write to a closed connection into an error instead of a SIGPIPE that would end the test
  // process. A failed send is not reported.
  void Send(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
      ssize_t n = ::send(fd_, text.data() + done, text.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }
  // One line without its CRLF; false when the peer closed.
  bool ReadLine(std::string& line) {
    // The buffer is searched before the socket is read, because one recv can bring several lines
    // or only part of one. What follows the first CRLF stays in `buffer_` for the next call.
    for (;;) {
      size_t end = buffer_.find("\r\n");
      if (end != std::string::npos) {
        line = buffer_.substr(0, end);
        buffer_.erase(0, end + 2);
        return true;
      }
      char chunk[4096];
      pollfd p{fd_, POLLIN, 0};
      // The 10 seconds apply to each wait for data. A client that falls silent ends the session as
      // a closed one does, so it cannot hold the server thread for good.
      if (::poll(&p, 1, 10000) <= 0) return false;
      ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) return false;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

 private:
  int fd_;
  std::string buffer_;
};

}  // namespace

SmtpServer::SmtpServer() : SmtpServer(Options{}) {}

SmtpServer::SmtpServer(Options options) : options_(std::move(options)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, so test programs running side by side do not collide;
  // getsockname below finds out which one it was.
  addr.sin_port = 0;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 4) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("bind");
  }
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // The thread starts last: the socket already listens, so a client may connect once the
  // constructor returns, and the throws above happen while there is no thread to join.
  thread_ = std::thread([this] { Run(); });
}

// The order counts: Run must have ended before its socket is closed. An idle server sees `stop_`
// within about 50 ms, but a session in progress is finished first, since Serve does not look at
// the flag.
SmtpServer::~SmtpServer() {
  stop_ = true;
  thread_.join();
  ::close(listenFd_);
}

// Returns a copy made under the lock, as the server thread may append while a test reads.
std::vector<SmtpServer::Message> SmtpServer::messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

std::vector<std::string> SmtpServer::commands() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

void SmtpServer::Run() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The short timeout is what lets the loop look at `stop_` again when no client comes.
    if (::poll(&p, 1, 50) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Served on this same thread, so a second client waits in the listen queue until the first
    // session ends.
    Serve(fd);
    ::close(fd);
  }
}

void SmtpServer::Serve(int fd) {
  Connection c(fd);
  c.Send("220 test.invalid ESMTP ready\r\n");
  bool authRequired = !options_.user.empty();
  bool authed = false;
  Message current;
  std::string line;
  // The credentials are recorded even when they are wrong, so a test can see what the client sent.
  // Each attempt sets `authed` anew, so a failed one after a success takes the login back.
  auto checkAuth = [&](const std::string& user, const std::string& password) {
    current.authUser = user;
    current.authPassword = password;
    authed = user == options_.user && password == options_.password;
    c.Send(authed ? "235 2.7.0 Authentication successful\r\n"
                  : "535 5.7.8 Authentication credentials invalid\r\n");
  };
  while (c.ReadLine(line)) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Recorded before the answer is sent, so a client that has its reply finds the command in
      // commands(). The further lines of an AUTH exchange and the text after DATA are read
      // elsewhere and do not get here.
      commands_.push_back(line);
    }
    std::string verb = Upper(line.substr(0, line.find(' ')));
    if (verb == "EHLO") {
      // One write: a reply in pieces waits for the client's delayed
      // acknowledgement of the first.
      c.Send(std::string("250-test.invalid\r\n") +
             (authRequired ? "250-AUTH PLAIN LOGIN\r\n" : "") + "250 8BITMIME\r\n");
    } else if (verb == "HELO") {
      c.Send("250 test.invalid\r\n");
    } else if (verb == "AUTH") {
      // Skips the five characters "AUTH ". "AUTH PLAIN AGEAYg==" leaves the mechanism PLAIN and
      // the argument "AGEAYg==".
      std::string rest = line.size() > 5 ? line.substr(5) : "";
      std::string mech = Upper(rest.substr(0, rest.find(' ')));
      std::string arg = rest.find(' ') == std::string::npos ? "" : rest.substr(rest.find(' ') + 1);
      if (mech == "PLAIN") {
        // The client may send its response with the command or wait for the 334 prompt; both ways
        // end in `arg`.
        if (arg.empty()) {
          c.Send("334 \r\n");
          if (!c.ReadLine(arg)) return;
        }
        std::string decoded = Base64Decode(arg);
        // The decoded text is an identity, NUL, user, NUL, password. "\0a\0b" has its NULs at 0
        // and 2, giving user "a" and password "b"; the identity before the first NUL is ignored.
        size_t a = decoded.find('\0');
        size_t b = decoded.find('\0', a + 1);
        if (a == std::string::npos || b == std::string::npos) {
          c.Send("501 5.5.2 Bad AUTH PLAIN\r\n");
          continue;
        }
        checkAuth(decoded.substr(a + 1, b - a - 1), decoded.substr(b + 1));
      } else if (mech == "LOGIN") {
        // The user name is asked for only when the command did not carry it; the password is asked
        // for in either case.
        std::string user = arg, password;
        if (user.empty()) {
          c.Send("334 VXNlcm5hbWU6\r\n");
          if (!c.ReadLine(user)) return;
        }
        c.Send("334 UGFzc3dvcmQ6\r\n");
        if (!c.ReadLine(password)) return;
        checkAuth(Base64Decode(user), Base64Decode(password));
      } else {
        c.Send("504 5.5.4 Unrecognized authentication type\r\n");
      }
    } else if (verb == "MAIL") {
      if (authRequired && !authed) {
        c.Send("530 5.7.0 Authentication required\r\n");
        continue;
      }
      current.mailFrom = AngleAddress(line);
      current.recipients.clear();
      c.Send("250 2.1.0 Ok\r\n");
    } else if (verb == "RCPT") {
      std::string to = AngleAddress(line);
      // Only this recipient is refused. Those accepted before or after it stay in the envelope, so
      // the message can still go to them.
      if (!options_.rejectRecipient.empty() && to == options_.rejectRecipient) {
        c.Send("550 5.1.1 No such user\r\n");
        continue;
      }
      current.recipients.push_back(to);
      c.Send("250 2.1.5 Ok\r\n");
    } else if (verb == "DATA") {
      if (current.recipients.empty()) {
        c.Send("554 5.5.1 No valid recipients\r\n");
        continue;
      }
      c.Send("354 End data with <CR><LF>.<CR><LF>\r\n");
      std::string data;
      while (c.ReadLine(line) && line != ".") {
        // Undoes the client's dot stuffing: "..a" becomes ".a". The end test above sees the raw
        // line, so a stuffed ".." is text and only a lone "." ends the message.
        if (!line.empty() && line[0] == '.') line.erase(0, 1);
        data += line + "\r\n";
      }
      current.data = data;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stored before the 250 goes out, so a test whose client reports success finds the message
        // in messages().
        messages_.push_back(current);
      }
      // The login stays for the next message on this connection, while the emptied recipients make
      // a DATA without a new RCPT fail with 554.
      current = Message{current.mailFrom, {}, {}, current.authUser, current.authPassword};
      c.Send("250 2.0.0 Ok: queued\r\n");
    } else if (verb == "RSET" || verb == "NOOP") {
      c.Send("250 2.0.0 Ok\r\n");
    } else if (verb == "QUIT") {
      // `quits_` counts over all connections: with `slowQuits` 1 only the first QUIT the server
      // gets is delayed. It needs no lock, as only the server thread uses it. The poll ends early
      // when the client closes or sends something.
      if (quits_++ < options_.slowQuits) {
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(options_.quitDelay.count()));
      }
      c.Send("221 2.0.0 Bye\r\n");
      return;
    } else {
      c.Send("502 5.5.2 Command not recognized\r\n");
    }
  }
}

}  // namespace testing_support
