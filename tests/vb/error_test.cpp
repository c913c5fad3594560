// Runtime error texts, vb::Error, the Err object and the "resume next" guard.
#include "vb/error.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "vb/variant.h"

using namespace vb;

// An Error built from a number alone takes its text from the same table that ErrorDescription
// reads, and what() must carry that text too, since handlers for std::exception see nothing else.
TEST(VbErr, StandardDescriptions) {
  const std::vector<std::pair<long, std::string>> cases = {
      {5, "Invalid procedure call or argument"},
      {6, "Overflow"},
      {7, "Out of memory"},
      {9, "Subscript out of range"},
      {11, "Division by zero"},
      {13, "Type mismatch"},
      {51, "Internal error"},
      {53, "File not found"},
      {76, "Path not found"},
      {94, "Invalid use of Null"},
      {424, "Object required"},
      {429, "ActiveX component can't create object"},
      {438, "Object doesn't support this property or method"},
      {440, "Automation error"},
      {457, "This key is already associated with an element of this collection"},
      {1000, "Application-defined or object-defined error"},
  };
  for (const auto& [number, text] : cases) {
    EXPECT_EQ(ErrorDescription(number), text);
    Error e(number);
    EXPECT_EQ(e.description(), text);
    EXPECT_STREQ(e.what(), text.c_str());
  }

  // A text given to the constructor wins over the standard one, and the source is kept beside it.
  Error custom(1001, "Work order is locked", "frmCloseWO");
  EXPECT_EQ(custom.number(), 1001);
  EXPECT_STREQ(custom.what(), "Work order is locked");
  EXPECT_EQ(custom.source(), "frmCloseWO");
}

// The guard holds on to err and runs each lambda as one statement. An error ends only that lambda,
// so statement 3 still runs after statement 2 has failed.
TEST(VbErr, ResumeNextSkipsTheFailingStatement) {
  ErrObject err;
  ResumeNext rn(err);
  std::vector<int> ran;
  rn([&] { ran.push_back(1); });
  rn([&] {
    // CInt yields a 16-bit value, at most 32767, so 40000 overflows.
    CInt(40000.0);
    ran.push_back(2);  // not reached: the statement stops at its error
  });
  rn([&] { ran.push_back(3); });
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  EXPECT_EQ(err.Number, kErrOverflow);
  EXPECT_EQ(err.Description, "Overflow");
  EXPECT_TRUE(err);

  // A later error replaces the earlier one; a success leaves Err as it was.
  rn([] { throw Error(53, "", "Dir"); });
  rn([] {});
  // The Error was thrown with an empty text, so the standard text for 53 was filled in, while its
  // source "Dir" came through unchanged.
  EXPECT_EQ(err.Number, 53);
  EXPECT_EQ(err.Description, "File not found");
  EXPECT_EQ(err.Source, "Dir");

  err.Clear();
  EXPECT_FALSE(err);
  EXPECT_EQ(err.Description, "");
}

TEST(VbErr, ResumeNextIfTakesTheTrueArmOnError) {
  ErrObject err;
  ResumeNext rn(err);
  EXPECT_TRUE(rn.If([] { return CBool(Eq(Variant(1), Variant(1))); }));
  EXPECT_FALSE(rn.If([] { return false; }));
  EXPECT_EQ(err.Number, 0);
  // A condition that fails counts as true, so control enters the block guarded by the If, as in VB
  // under On Error Resume Next.
  EXPECT_TRUE(rn.If([]() -> bool { return CBool(Null); }));
  EXPECT_EQ(err.Number, kErrInvalidNull);

  EXPECT_EQ(rn.Value([] { return CLng("42"); }, -1), 42);
  // The second argument is the result when the conversion throws. The successful call before it
  // returned 42 and ignored the -1.
  EXPECT_EQ(rn.Value([] { return CLng("x"); }, -1), -1);
  EXPECT_EQ(err.Number, kErrTypeMismatch);
}

TEST(VbErr, OtherExceptionsMapToAutomationAndInternalErrors) {
  ErrObject err;
  ResumeNext rn(err);
  rn([] { throw std::runtime_error("database is locked"); });
  EXPECT_EQ(err.Number, kErrAutomation);
  EXPECT_EQ(err.Description, "database is locked");
  EXPECT_EQ(err.Source, "");

  // An int carries no message, so the standard text of the internal error is used.
  rn([] { throw 42; });
  EXPECT_EQ(err.Number, kErrInternal);
  EXPECT_EQ(err.Description, "Internal error");

  // bad_alloc is itself a std::exception, so it has to be told apart before the general case, or
  // it would be recorded as an automation error.
  rn([] { throw std::bad_alloc(); });
  EXPECT_EQ(err.Number, kErrOutOfMemory);

  // Outside a handler there is nothing to record.
  err.Clear();
  err.SetFromCurrentException();
  EXPECT_EQ(err.Number, 0);
}

TEST(VbErr, RaiseSetsErrAndThrows) {
  ErrObject err;
  try {
    // Raise fills err before it throws, so the exception and err hold the same number and text
    // afterwards.
    err.Raise(1001, "modSched", "Schedule is full");
    FAIL() << "Raise returned";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 1001);
    EXPECT_EQ(e.source(), "modSched");
    EXPECT_STREQ(e.what(), "Schedule is full");
  }
  EXPECT_EQ(err.Number, 1001);
  EXPECT_EQ(err.Description, "Schedule is full");

  ResumeNext rn(err);
  // Source and text are left out here. They must come out as empty and standard, not as the
  // "modSched" values of the earlier Raise.
  rn([&] { err.Raise(kErrSubscript); });
  EXPECT_EQ(err.Number, kErrSubscript);
  EXPECT_EQ(err.Description, "Subscript out of range");
  EXPECT_EQ(err.Source, "");
}
