// A small SMTP server on the loopback interface for the mail tests. It
// accepts one connection at a time, speaks enough of SMTP for a client
// library (EHLO, AUTH PLAIN and LOGIN, MAIL, RCPT, DATA, RSET, NOOP, QUIT)
// and records the envelope and the message of every transaction.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class SmtpServer {
 public:
  struct Options {
    std::string user;  // when set, AUTH is offered and required
    std::string password;
    std::string rejectRecipient;  // RCPT TO of this address gets 550
    // The answers to the first `slowQuits` QUIT commands wait `quitDelay`,
    // or until the client goes away: a relay slow to end the conversation.
    int slowQuits = 0;
    std::chrono::milliseconds quitDelay{0};
  };
  struct Message {
    std::string mailFrom;
    std::vector<std::string> recipients;
    std::string data;  // as received, dots unstuffed, CRLF line ends
    std::string authUser;
    std::string authPassword;
  };

  SmtpServer();
  explicit SmtpServer(Options options);
  ~SmtpServer();
  SmtpServer(const SmtpServer&) = delete;
  SmtpServer& operator=(const SmtpServer&) = delete;

  int port() const { return port_; }
  std::vector<Message> messages() const;
  // Every command line the clients sent, in order (AUTH lines included).
  std::vector<std::string> commands() const;

 private:
  void Run();
  void Serve(int fd);
  Options options_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<Message> messages_;
  std::vector<std::string> commands_;
  int quits_ = 0;
};

// Decodes base64 text (characters outside the alphabet are skipped), as
// AUTH lines and attachments carry it.
std::string Base64Decode(const std::string& in);

}  // namespace testing_support
