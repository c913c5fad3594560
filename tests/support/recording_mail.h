// The e-mail add-in as a recorder, for tests that register it by name in
// place of the stand-in: each SendMail is kept with its arguments, and the
// answer is the test's (an empty text by default; a throw stands for an
// add-in that fails).
//
//   auto mail = std::make_shared<test::MailCalls>();
//   test::RegisterRecordingMail(p, mail);
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/program.h"
#include "host/addins.h"
#include "host/automation.h"

namespace test {

struct MailCall {
  // Arguments 1 to 19 in their order (index 0 is argument 1), then the
  // attachments of the long form.
  std::vector<std::string> args;
  int bodyKind = 0;
  bool longForm = false;
  const std::string& itemRef() const { return args[4]; }
  const std::string& recipientName() const { return args[11]; }
  const std::string& recipientAddr() const { return args[12]; }
  const std::string& subject() const { return args[17]; }
  const std::string& body() const { return args[18]; }
  std::vector<std::string> attachments() const {
    return longForm ? std::vector<std::string>(args.begin() + 19, args.end())
                    : std::vector<std::string>{};
  }
};

struct MailCalls {
  std::vector<MailCall> sent;  // every call that returned, in order
  int created = 0;             // instances made
  // The answer to a call (it may throw); "" when unset.
  std::function<std::string(const MailCall&)> answer;
  // The recipient addresses of the calls, in order.
  std::vector<std::string> Addresses() const {
    std::vector<std::string> out;
    for (const MailCall& c : sent) out.push_back(c.recipientAddr());
    return out;
  }
};

class RecordingMail : public host::MailAddin {
 public:
  explicit RecordingMail(std::shared_ptr<MailCalls> r) : r_(std::move(r)) { ++r_->created; }
  void SetOverride(const std::string&, const std::string&) override {}
  std::string CLOC() override { return "/mail"; }
  std::string DLOC() override { return "/mail/data"; }
  std::string SendMail(const std::string& a1, const std::string& a2, const std::string& a3,
                       const std::string& a4, const std::string& a5, const std::string& a6,
                       const std::string& a7, const std::string& a8, const std::string& a9,
                       const std::string& a10, const std::string& a11, const std::string& a12,
                       const std::string& a13, const std::string& a14, const std::string& a15,
                       const std::string& a16, const std::string& a17, const std::string& a18,
                       const std::string& a19, int kind) override {
    return Record(
        {{a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19},
         kind,
         false});
  }
  std::string SendMail(const std::string& a1, const std::string& a2, const std::string& a3,
                       const std::string& a4, const std::string& a5, const std::string& a6,
                       const std::string& a7, const std::string& a8, const std::string& a9,
                       const std::string& a10, const std::string& a11, const std::string& a12,
                       const std::string& a13, const std::string& a14, const std::string& a15,
                       const std::string& a16, const std::string& a17, const std::string& a18,
                       const std::string& a19, int kind, const std::string& f1,
                       const std::string& f2, const std::string& f3, const std::string& f4,
                       const std::string& f5) override {
    return Record({{a1,  a2,  a3,  a4,  a5,  a6,  a7,  a8, a9, a10, a11, a12,
                    a13, a14, a15, a16, a17, a18, a19, f1, f2, f3,  f4,  f5},
                   kind,
                   true});
  }

 private:
  std::string Record(MailCall call) {
    std::string answer = r_->answer ? r_->answer(call) : std::string();
    r_->sent.push_back(std::move(call));
    return answer;
  }
  std::shared_ptr<MailCalls> r_;
};

inline void RegisterRecordingMail(core::Program& p, std::shared_ptr<MailCalls> calls) {
  p.Automation().Register(host::kMailProgId,
                          [calls] { return std::make_unique<RecordingMail>(calls); });
}

}  // namespace test
