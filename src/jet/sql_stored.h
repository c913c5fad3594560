// Where a statement's values hold the dates the program stored (see
// stored_dates.h), as the SQL writer asks: which values hold a stored text
// as a row holds it, which read it as a date, and which write such a date
// out as text again.
//
// A stored text read as a date reads as the day it was stored, on either
// workstation. SQL written before that rule corrected the old reading, in
// which the workstation's order read the stored text, by writing the date
// out with Format and reading that text as a date again ("cdate(format(
// format(dueon, 'MM/DD/YYYY'), 'DD/MM/YYYY'))"). Such a value, a stored date
// written as text and read again, keeps the old reading throughout, so that
// the SQL gives the dates it always gave.
#pragma once

#include <cstddef>

#include "jet/sql_ast.h"
#include "jet/sql_functions.h"

namespace jet::sql {

// Whether `e` gives a text as a row holds it: a column, or its trimmed
// text, its first characters, its Min, Max, First or Last. Literals and
// parameters hold what a user wrote.
bool HoldsStoredText(const Expr& e);

// Whether argument `i` of the call `e` of `f` is read as a date: a date
// argument of a date function (CDate, Month, DateDiff...), or the value of
// Format under a date pattern written in the statement.
bool ReadsArgAsDate(const Expr& e, const Func& f, size_t i);

// Whether `e` is a stored date written out as text: Format of a value that
// reads a stored text as a date somewhere (Format(col, 'MM/DD/YYYY'),
// Format(CDate(col), ...), Format(DateAdd('d', 1, col), ...), Format of
// another such text...), or the trimmed text or first characters of one.
// Read as a date again, it is the shape that corrects the old reading.
bool WritesStoredDate(const Expr& e);

}  // namespace jet::sql
