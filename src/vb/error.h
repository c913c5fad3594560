// Runtime errors of the language runtime and the Err object.
//
// A failing runtime operation throws vb::Error with the language's error
// number (6 Overflow, 13 Type mismatch, 94 Invalid use of Null...). Code that
// follows the original "resume next" style catches through ErrObject and the
// ResumeNext guard instead of letting exceptions cross a handler.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vb {

// Error numbers used by the runtime itself.
enum ErrNum : long {
  kErrReturnWithoutGosub = 3,
  kErrInvalidCall = 5,  // "Invalid procedure call or argument"
  kErrOverflow = 6,     // "Overflow"
  kErrOutOfMemory = 7,
  kErrSubscript = 9,           // "Subscript out of range"
  kErrDivByZero = 11,          // "Division by zero"
  kErrTypeMismatch = 13,       // "Type mismatch"
  kErrInternal = 51,           // "Internal error"
  kErrFileNotFound = 53,       // "File not found"
  kErrPathNotFound = 76,       // "Path not found"
  kErrObjectRequired = 424,    // "Object required"
  kErrCantCreateObject = 429,  // "ActiveX component can't create object"
  kErrNoSuchMember = 438,      // "Object doesn't support this property or method"
  kErrAutomation = 440,        // "Automation error"
  kErrKeyExists = 457,   // "This key is already associated with an element of this collection"
  kErrInvalidNull = 94,  // "Invalid use of Null"
};

// The standard description of a runtime error number ("Overflow"), or
// "Application-defined or object-defined error" for numbers it doesn't know.
std::string ErrorDescription(long number);

class Error : public std::runtime_error {
 public:
  explicit Error(long number, std::string description = {}, std::string source = {});
  long number() const { return number_; }
  const std::string& description() const { return description_; }
  const std::string& source() const { return source_; }

 private:
  long number_;
  std::string description_;
  std::string source_;
};

// The user stopped long work with the Cancel of its progress window
// (ui::BusyWork): not a failure, and never taken for one. The program's
// guards and retries let it pass (core::Guard, core::Retry), so the work
// ends at once; whoever began the work catches it and shows nothing.
class Cancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "The work was cancelled."; }
};

// The Err object: the last error caught by a guard.
struct ErrObject {
  long Number = 0;
  std::string Description;
  std::string Source;

  void Clear() {
    Number = 0;
    Description.clear();
    Source.clear();
  }
  // Records the exception being handled (call inside a catch block). A
  // vb::Error keeps its number; other exceptions become error 440 with their
  // what() text.
  void SetFromCurrentException();
  [[noreturn]] void Raise(long number, std::string source = {}, std::string description = {});
  explicit operator bool() const { return Number != 0; }
};

// Runs statements in "resume next" style: a statement that throws is skipped
// (the error is recorded in the ErrObject) and the next one runs; an if-test
// that throws counts as true, as the original language does.
//
//   vb::ResumeNext rn(err);
//   rn([&] { a.Close(); });
//   if (rn.If([&] { return x > 0; })) ...
class ResumeNext {
 public:
  explicit ResumeNext(ErrObject& err) : err_(err) {}

  template <class F>
  void operator()(F&& statement) {
    try {
      statement();
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      err_.SetFromCurrentException();
    }
  }

  template <class F>
  bool If(F&& condition) {
    try {
      return static_cast<bool>(condition());
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      err_.SetFromCurrentException();
      return true;
    }
  }

  // Evaluates an expression; on failure records the error and returns
  // `fallback`.
  template <class T, class F>
  T Value(F&& expr, T fallback) {
    try {
      return expr();
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      err_.SetFromCurrentException();
      return fallback;
    }
  }

  ErrObject& err() { return err_; }

 private:
  ErrObject& err_;
};

}  // namespace vb
