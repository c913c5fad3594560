// Runtime errors: the standard descriptions, vb::Error, and the Err object.
#include "vb/error.h"

#include <exception>
#include <new>

namespace vb {

// Covers numbers that ErrNum has no name for, such as 52 or 70, so an Error built from a bare
// number still gets its own text.
std::string ErrorDescription(long number) {
  switch (number) {
    case 3:
      return "Return without GoSub";
    case 5:
      return "Invalid procedure call or argument";
    case 6:
      return "Overflow";
    case 7:
      return "Out of memory";
    case 9:
      return "Subscript out of range";
    case 10:
      return "This array is fixed or temporarily locked";
    case 11:
      return "Division by zero";
    case 13:
      return "Type mismatch";
    case 14:
      return "Out of string space";
    case 28:
      return "Out of stack space";
    case 51:
      return "Internal error";
    case 52:
      return "Bad file name or number";
    case 53:
      return "File not found";
    case 54:
      return "Bad file mode";
    case 55:
      return "File already open";
    case 57:
      return "Device I/O error";
    case 58:
      return "File already exists";
    case 61:
      return "Disk full";
    case 62:
      return "Input past end of file";
    case 67:
      return "Too many files";
    case 68:
      return "Device unavailable";
    case 70:
      return "Permission denied";
    case 71:
      return "Disk not ready";
    case 75:
      return "Path/File access error";
    case 76:
      return "Path not found";
    case 91:
      return "Object variable or With block variable not set";
    case 92:
      return "For loop not initialized";
    case 93:
      return "Invalid pattern string";
    case 94:
      return "Invalid use of Null";
    case 380:
      return "Invalid property value";
    case 424:
      return "Object required";
    case 429:
      return "ActiveX component can't create object";
    case 438:
      return "Object doesn't support this property or method";
    case 440:
      return "Automation error";
    case 457:
      return "This key is already associated with an element of this collection";
    default:
      return "Application-defined or object-defined error";
  }
}

namespace {

// Takes the description by reference because it moves a non-empty one out; the caller must not
// read its own string afterwards.
std::string DescriptionOrStandard(long number, std::string& description) {
  return description.empty() ? ErrorDescription(number) : std::move(description);
}

}  // namespace

// The base is initialised first and may empty the description parameter, so description_ is copied
// back from what(). Error(6) thus ends with "Overflow" in both places.
Error::Error(long number, std::string description, std::string source)
    : std::runtime_error(DescriptionOrStandard(number, description)),
      number_(number),
      description_(what()),
      source_(std::move(source)) {}

// Rethrows the current exception so that the catch clauses can sort it by type. Cancelled would
// land in the std::exception clause as error 440, which is why ResumeNext lets it pass before
// calling this.
void ErrObject::SetFromCurrentException() {
  std::exception_ptr current = std::current_exception();
  // Leaves the previous error in place, as rethrowing a null pointer is undefined.
  if (!current) return;  // nothing is being handled
  try {
    std::rethrow_exception(current);
  } catch (const Error& e) {
    Number = e.number();
    Description = e.description();
    Source = e.source();
  } catch (const std::bad_alloc&) {
    // This clause must stay ahead of std::exception, the base of bad_alloc, or running out of
    // memory would be recorded as 440 instead of 7.
    Number = kErrOutOfMemory;
    Description = ErrorDescription(kErrOutOfMemory);
    Source.clear();
  } catch (const std::exception& e) {
    Number = kErrAutomation;
    Description = e.what();
    Source.clear();
  } catch (...) {
    // Reached by thrown values outside std::exception, such as an int, which carry no text to
    // keep.
    Number = kErrInternal;
    Description = ErrorDescription(kErrInternal);
    Source.clear();
  }
}

// Fills the object before throwing, so the error can be read even if the catcher never calls
// SetFromCurrentException. Raise(11) leaves Number 11, "Division by zero" and an empty Source.
void ErrObject::Raise(long number, std::string source, std::string description) {
  Error e(number, std::move(description), std::move(source));
  // Read from e, since the parameters have been moved from and e holds the standard text when none
  // was given.
  Number = e.number();
  Description = e.description();
  Source = e.source();
  throw e;
}

}  // namespace vb
