// A finished workbook read back before it is kept.
//
// The workbook library writes each part of a workbook (its sheets, its
// styles, its lists of parts) to a temporary file first, without checking
// those writes, and then copies what it reads back into the archive with
// a CRC-32 of what it read: a part that a full temporary folder cut short
// is a well-formed member of a well-formed archive, only shorter. So the
// check reads the archive member by member (zip_reader.h: the directory
// against each member's header, each member inflated with its size and
// CRC-32 checked), and looks into what each part says:
// - the parts every workbook has are there: its list of contents, its
//   relationships, the workbook, one sheet part for each sheet, its styles;
// - each XML part is not empty and ends with the closing tag of its root
//   element;
// - each sheet holds as many rows as the save handed the library for it.
// It holds a slice of a member at a time, whatever the workbook's size.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace host::excel {

struct WorkbookCheck {
  // Why the workbook is not whole ("" when it is).
  std::string fault;
  // The fault is a part cut short, empty, missing, or a sheet short of
  // rows: what the library's temporary files lost. Otherwise the archive
  // itself is damaged (the file it was written to).
  bool inPart = false;
  // The bytes the faulty part holds.
  uint64_t partBytes = 0;
  // The check stopped early when asked to; it found no fault so far.
  bool stopped = false;
};

// Checks the workbook of `size` bytes open on `fd`, written with
// `sheetRows[i]` rows on sheet i + 1. Stops early once `stop` is set.
WorkbookCheck CheckWorkbookFile(int fd, off_t size, const std::vector<long>& sheetRows,
                                const std::atomic<bool>* stop = nullptr);

}  // namespace host::excel
