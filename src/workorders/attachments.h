// The attachments of a task, an open work order or a closed one: one shared
// set of arrays holds the lines of the record being viewed or edited, between
// the loader, the attachment window and the saves of the task, the request
// and the order.
#pragma once

#include <cstdint>
#include <string>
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
// (Attach); 1 the order being edited (WOAttach, PartHooks::editedWONum); 2
// the closed order `key` (cAttach); 3 and 4 the open and the closed order of
// the associated-orders window (PartHooks::remoteWONum). PV188. True when
// every row was read; after the report the arrays hold what the last
// attempt read.
bool LoadAttachments(core::Program& p, const std::string& key, int mode);

}  // namespace workorders
