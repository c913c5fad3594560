// The attachments of a task, an open work order or a closed one: one shared
// set of arrays holds the lines of the record being viewed or edited, between
// the loader, the attachment window and the saves of the task, the request
// and the order. An attachment is a title, the file's path and an icon code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {
class Program;
}

namespace workorders {

// The attachment arrays, p.Get<AttachArrays>(): entries 1 to AttachCount
// (element 0 unused) of the title, the file's path and the icon code as
// text.
struct AttachArrays {
  int16_t AttachCount = 0;
  std::vector<std::string> AttachTitles{""}, AttachPaths{""}, AttachPics{""};

  // Empties the arrays (AttachCount 0).
  void Clear();
  // Appends an entry as number AttachCount + 1.
  void Add(std::string title, std::string path, std::string pic);
};

// Fills the arrays with the attachments of one task or order, each value
// trimmed, in the order the rows are stored. Modes: 0 the task `key`
// (Attach); 1 the order being edited (WOAttach, PartHooks::editedWONum),
// whose stored rows are also kept for SaveWOAttachments; 2
// the closed order `key` (cAttach); 3 and 4 the open and the closed order of
// the associated-orders window (PartHooks::remoteWONum). PV188. True when
// every row was read; after the report the arrays hold what the last
// attempt read.
bool LoadAttachments(core::Program& p, const std::string& key, int mode);

// Stores the arrays as the rows of the order being edited
// (PartHooks::editedWONum, the task number of PartHooks::detailTaskNum).
bool SaveWOAttachments(core::Program& p);
// The same for a given order; true when saved. Only what changed since
// LoadAttachments read the order's rows is written, in one transaction: the
// rows removed here are deleted and those added inserted (task number,
// title, path and icon code in capitals), so that rows another workstation
// stored meanwhile stay and a failure keeps the old rows (PV179, "Update
// Failed"). When a row removed or changed here was also removed or changed
// there, nothing is stored and "Another user changed the attachments of
// this work order after you opened it: ..." names it by its title ("Work
// Order Changed"). Without a read of this order's rows the arrays replace
// the stored ones.
bool SaveWOAttachments(core::Program& p, const std::string& woNum, const std::string& taskNum);

// The icon code of a path, from its last three characters in capitals (four
// for XLSX and DOCX): "1" EXE, COM; "2" pictures; "3" MDB, DBF; "4" TXT, ASC;
// "6" PDF; "7" XLS, XLSX; "8" DOC, DOCX; "5" anything else.
std::string AttachIconCode(std::string_view path);

// A tree node's text: the title, " · · ", the path. A stored title or path
// may hold a middle dot itself, so the text is for the eye only; the tree
// keeps each node's title and path apart (AttachNodeParts).
std::string AttachNodeText(std::string_view title, std::string_view path);
struct AttachNodeParts {
  std::string title, path;
};

// Opens a stored attachment with the desktop's handler. The stored path may
// differ from the file's in letter case and separators; it is resolved to
// the real file first. A program or script is never started: the shell
// refuses it like a file without a handler, with "No associated application
// found for this type of file." ("Failed Execution").
void OpenAttachment(core::Program& p, const std::string& storedPath);

}  // namespace workorders
