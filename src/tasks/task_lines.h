// A task's part and attachment lines between the store and the task window.
// The load reads them as stored and fills the shared arrays from that same
// read, so that the lines a save merges with are the ones its window showed;
// the save turns the arrays back into lines and merges them with those
// stored meanwhile (core/line_changes.h).
#pragma once

#include <string>

#include "core/line_changes.h"
#include "tasks/tasks.h"

namespace jet {
class Database;
}

namespace tasks {

// The task's part lines (TaskNum, Part, PartQty, PartCost, Inventoried; a
// line named by its part and kind) and attachment lines (TaskNum,
// AttachTitle, AttachPath, AttachPic; named by its title).
core::LineSet TaskPartLines(const std::string& number);
core::LineSet TaskAttachmentLines(const std::string& number);

// Reads the task's attachments (PV188) and parts (PV189), each under the
// retry rule, into the shared arrays, each value trimmed as the window shows
// it, and into `loaded` as they are stored. False when either could not be
// read (reported); the arrays then hold what the last attempt read.
bool ReadTaskLines(core::Program& p, const std::string& number, LoadedTask& loaded);

// Inside the save's transaction: the arrays as the task's lines. A new
// task's lines replace whatever rows its number has; a stored task's are
// merged with those stored now against the lines it loaded. The lines of a
// kind that clashes are left as they are and named in `clashes`.
void WriteTaskLines(jet::Database& db, const std::string& number, bool isNew,
                    const LoadedTask& loaded, const workorders::PartArrays& parts,
                    const workorders::AttachArrays& attachments, WriteClashes& clashes);

}  // namespace tasks
