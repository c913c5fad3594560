// A finished workbook read back before it is kept.
//
// The workbook library writes each part of a workbook (its sheets, its
// table of shared texts, its styles, its lists of parts) to a temporary
// file first, without checking those writes, and then copies what it reads
// back into the archive with a CRC-32 of what it read: a part that a full
// temporary folder cut short, or that lost a stretch in its middle while
// the folder was full for a moment, is a well-formed member of a
// well-formed archive, only shorter. So the check reads the archive member
// by member (zip_reader.h: the directory against each member's header,
// each member inflated with its size and CRC-32 checked), and looks into
// what each part says, against what the save handed the library:
// - the parts every workbook has are there: its list of contents, its
//   relationships, the workbook, one sheet part for each sheet, its
//   styles, and the table of shared texts when its cells refer to one;
// - each XML part is not empty and ends with the closing tag of its root
//   element, every element closed;
// - each sheet holds as many rows and as many cells as were written, and
//   the texts written into its own cells, in order;
// - the table of shared texts holds as many entries as it declares and as
//   were written, the texts written in their order, and declares as many
//   cells referring to it as were written; no cell refers past its end;
// - every part that a part names (a relationship's target, a part that
//   the list of contents overrides) is there, and every relationship that
//   a part refers to (a sheet's drawing, a drawing's picture) is in that
//   part's relationships.
// Texts are compared by a digest (TextDigest), as a reader of the workbook
// reads them. It holds a slice of a member at a time, whatever the
// workbook's size, and its lists of names and relationships.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host::excel {

// A digest of texts in their order, each as a reader of a workbook finds
// it: the XML's character references and the spreadsheet's "_xHHHH_"
// escapes read as the characters they stand for, each text summed on its
// own with its length and then into the whole. Not a defence against
// anyone: it finds what a file lost or a writer changed.
class TextDigest {
 public:
  // One whole text, as handed to the library.
  void Add(std::string_view text);
  // One piece of a text as an XML part holds it; End() closes the text.
  void AddXml(std::string_view piece);
  void End();

  uint64_t Value() const { return whole_; }
  long Texts() const { return texts_; }

 private:
  // The text with the XML's references read, on its way to Unescaped.
  void Referenced(std::string_view piece);
  // The text with the spreadsheet's escapes read, on its way to the sum.
  void Unescaped(std::string_view piece);
  void Sum(std::string_view bytes);
  void Mix(uint64_t& h, uint64_t word) const;

  uint64_t whole_ = 0;
  long texts_ = 0;
  // The text under way: its sum, its length, and the bytes short of a
  // word of eight.
  uint64_t sum_ = 0, length_ = 0, word_ = 0;
  int filled_ = 0;
  std::string reference_;  // a character reference begun ("&amp")
  std::string escape_;     // an escape begun ("_x00")
};

// What the save handed the library for one sheet.
struct SheetWritten {
  long rows = 0;
  long cells = 0;
  // The texts written into the sheet's own cells (the library's
  // constant-memory mode); with shared texts, none.
  TextDigest texts;
};

// What the save handed the library for a workbook.
struct WorkbookWritten {
  std::vector<SheetWritten> sheets;
  // Whether the cells' texts stand in a table of shared texts, the cells
  // that refer to it, and the texts it holds, in its order.
  bool sharedTable = false;
  long sharedCells = 0;
  TextDigest sharedTexts;
};

struct WorkbookCheck {
  // Why the workbook is not whole ("" when it is).
  std::string fault;
  // The fault is a part cut short, empty, missing, or holding less than
  // was written: what the library's temporary files lost. Otherwise the
  // archive itself is damaged (the file it was written to).
  bool inPart = false;
  // The bytes the faulty part holds.
  uint64_t partBytes = 0;
  // The check stopped early when asked to; it found no fault so far.
  bool stopped = false;
};

// Checks the workbook of `size` bytes open on `fd` against what was
// written. Stops early once `stop` is set.
WorkbookCheck CheckWorkbookFile(int fd, off_t size, const WorkbookWritten& written,
                                const std::atomic<bool>* stop = nullptr);

}  // namespace host::excel
