// Errors of the database layer, numbered and worded as DAO reports them.
#pragma once

#include <string>

#include "vb/error.h"

namespace jet {

// clang-format off
enum DaoErr : long {
  kErrNoCurrentRecord = 3021,      // "No current record."
  kErrFileNotFound = 3024,         // "Could not find file '<path>'."
  kErrNotValidPath = 3044,         // "'<path>' isn't a valid path."
  kErrCantOpen = 3051,             // "The Microsoft Jet database engine cannot open the file '<path>'..."
  kErrTooFewParameters = 3061,     // "Too few parameters. Expected <n>."
  kErrSyntaxInQueryExpr = 3075,    // "Syntax error in query expression '<expr>'."
  kErrCantFindTable = 3078,        // "The Microsoft Jet database engine cannot find the input table or query '<name>'..."
  kErrDuplicateValue = 3022,       // "The changes you requested to the table were not successful because they would create duplicate values..."
  kErrSyntaxInFrom = 3131,         // "Syntax error in FROM clause."
  kErrSyntaxInInsert = 3134,       // "Syntax error in INSERT INTO statement."
  kErrSyntaxInUpdate = 3144,       // "Syntax error in UPDATE statement."
  kErrSyntaxInCreate = 3290,       // "Syntax error in CREATE TABLE statement."
  kErrFieldTooSmall = 3163,        // "The field is too small to accept the amount of data you attempted to add..."
  kErrTableExists = 3010,          // "Table '<name>' already exists."
  kErrFieldExists = 3191,          // "Cannot define field more than once."
  kErrItemNotFound = 3265,         // "Item not found in this collection."
  kErrLocked = 3260,               // "Couldn't update; currently locked by user '<user>' on machine '<machine>'."
  kErrCouldNotLock = 3218,         // "Could not update; currently locked."
  kErrReadOnly = 3027,             // "Cannot update. Database or object is read-only."
  kErrUpdateWithoutEdit = 3020,    // "Update or CancelUpdate without AddNew or Edit."
  kErrNotUpdatable = 3073,         // "Operation must use an updatable query."
  kErrZeroLength = 3315,           // "Field '<name>' cannot be a zero-length string."
  kErrRequired = 3314,             // "The field '<name>' cannot contain a Null value because the Required property..."
  kErrTypeConversion = 3464,       // "Data type mismatch in criteria expression."
  kErrUndefinedFunction = 3085,    // "Undefined function '<name>' in expression."
  kErrInvalidOperation = 3219,     // "Invalid operation."
  kErrNotSupported = 3251,         // "Operation is not supported for this type of object."
  kErrReservedWord = 3141,         // "The SELECT statement includes a reserved word or an argument name that is misspelled or missing, or the punctuation is incorrect."
  kErrInvalidSqlStatement = 3129,  // "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."
  kErrGeneric = 3146,              // an engine failure with no DAO counterpart; SQLite's text
  kErrQueryTooLong = 3234,         // "The query took too long and was stopped after <time>. ..."
  kErrTooLarge = 3035,             // "The report is too large to show: it passed <n> rows. ..."
};
// clang-format on

// A database error. The source is "DAO.Database", "DAO.Recordset",
// "DAO.Field"... as DAO names them. Database passwords never appear in the
// description.
class Error : public vb::Error {
 public:
  Error(long number, std::string description, std::string source = "DAO.Database")
      : vb::Error(number, std::move(description), std::move(source)) {}
};

// Whether `number` is that of a user statement stopped at one of its limits
// (the time limit, the read budget) rather than refused.
inline bool IsStopped(long number) {
  return number == kErrQueryTooLong || number == kErrTooLarge;
}

}  // namespace jet
