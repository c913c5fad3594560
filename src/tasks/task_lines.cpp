// The task's lines: which columns make a part or an attachment line, how the
// window shows one, and their read and merge.
#include "tasks/task_lines.h"

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "vb/strings.h"
#include "vb/variant.h"
#include "workorders/attachments.h"
#include "workorders/woparts.h"

namespace tasks {

namespace {

using core::Line;
using core::Lines;

// A part line as an entry of the arrays: kind, part, quantity, cost.
Line ShownPart(const Line& stored) {
  return {vb::Trim(stored[4]), vb::Trim(stored[1]), vb::Trim(stored[2]), vb::Trim(stored[3])};
}

// An attachment line as an entry of the arrays: title, path, icon code.
Line ShownAttachment(const Line& stored) {
  return {vb::Trim(stored[1]), vb::Trim(stored[2]), vb::Trim(stored[3])};
}

// A number the editors show in their own format ("4.50" for "4.5") is the
// same number.
bool SameAmount(const std::string& a, const std::string& b) {
  if (vb::Trim(a) == vb::Trim(b)) return true;
  return vb::IsNumeric(vb::Variant(a)) && vb::IsNumeric(vb::Variant(b)) && vb::Val(a) == vb::Val(b);
}

bool SameCaps(const std::string& a, const std::string& b) {
  return vb::UCase(vb::Trim(a)) == vb::UCase(vb::Trim(b));
}

// Whether a part line the save would write is a stored one as the window
// and the parts editor show it: trimmed, amounts in their own format, any
// kind but "1" as another part.
bool SamePart(const Line& stored, const Line& edited) {
  return SameCaps(stored[0], edited[0]) && vb::Trim(stored[1]) == vb::Trim(edited[1]) &&
         SameAmount(stored[2], edited[2]) && SameAmount(stored[3], edited[3]) &&
         (vb::Trim(stored[4]) == "1") == (vb::Trim(edited[4]) == "1");
}

// The same of an attachment line, which the save writes in capitals.
bool SameAttachment(const Line& stored, const Line& edited) {
  return SameCaps(stored[0], edited[0]) && SameCaps(stored[1], edited[1]) &&
         SameCaps(stored[2], edited[2]) && SameAmount(stored[3], edited[3]);
}

// The arrays as the lines the save writes.
Lines EditedParts(const std::string& number, const workorders::PartArrays& a) {
  Lines lines;
  for (int i = 1; i <= a.PartCount; ++i)
    lines.push_back({number, a.PartNames[i], a.PartQtys[i], a.PartCosts[i], a.PartInv[i]});
  return lines;
}

// Attachments are stored in capitals.
Lines EditedAttachments(const std::string& number, const workorders::AttachArrays& a) {
  Lines lines;
  for (int i = 1; i <= a.AttachCount; ++i)
    lines.push_back({vb::UCase(number), vb::UCase(a.AttachTitles[i]), vb::UCase(a.AttachPaths[i]),
                     vb::UCase(a.AttachPics[i])});
  return lines;
}

// Reads one kind of line under `failure`'s retry rule; `show` adds each to
// the arrays after `clear`.
bool ReadKind(core::Program& p, const core::Failure& failure, const core::LineSet& set,
              Lines& stored, const std::function<void()>& clear,
              const std::function<void(const Line&)>& show) {
  return core::Retry(p, failure, [&] {
    clear();
    stored.clear();
    jet::Database db = p.OpenData(core::kQTasks);
    stored = core::ReadLines(db, set);
    for (const Line& line : stored) show(line);
  });
}

// One kind of line written: a new task's replace the rows its number has,
// a stored task's are merged, each line the window left alone as stored.
// Answers the clashing lines.
Lines WriteKind(jet::Database& db, const core::LineSet& set, bool isNew, const Lines& loaded,
                Lines edited, const core::SameLine& same) {
  if (isNew) {
    db.Execute("Delete * from " + set.table + " where " + set.where, set.params);
    return core::SaveLines(db, set, {}, edited).clashes;
  }
  return core::SaveLines(db, set, loaded, core::KeepStoredTexts(loaded, std::move(edited), same))
      .clashes;
}

}  // namespace

core::LineSet TaskPartLines(const std::string& number) {
  return {"Parts",
          {"TaskNum", "Part", "PartQty", "PartCost", "Inventoried"},
          "TaskNum = ?",
          {vb::Variant(number)},
          {1, 4}};
}

core::LineSet TaskAttachmentLines(const std::string& number) {
  return {"Attach",
          {"TaskNum", "AttachTitle", "AttachPath", "AttachPic"},
          "TaskNum = ?",
          {vb::Variant(number)},
          {1}};
}

bool ReadTaskLines(core::Program& p, const std::string& number, LoadedTask& loaded) {
  static constexpr core::Failure kAttachFail{"PV188", "Retrieval Failure",
                                             "Could not retrieve data from database."};
  static constexpr core::Failure kPartsFail{"PV189", "Retrieval Failure",
                                            "Could not retrieve data from database."};
  workorders::AttachArrays& attachments = p.Get<workorders::AttachArrays>();
  workorders::PartArrays& parts = p.Get<workorders::PartArrays>();
  const bool attachmentsRead = ReadKind(
      p, kAttachFail, TaskAttachmentLines(number), loaded.attachments, [&] { attachments.Clear(); },
      [&](const Line& line) {
        Line e = ShownAttachment(line);
        attachments.Add(std::move(e[0]), std::move(e[1]), std::move(e[2]));
      });
  const bool partsRead = ReadKind(
      p, kPartsFail, TaskPartLines(number), loaded.parts, [&] { parts.Clear(); },
      [&](const Line& line) {
        Line e = ShownPart(line);
        parts.Add(std::move(e[0]), std::move(e[1]), std::move(e[2]), std::move(e[3]));
      });
  return attachmentsRead && partsRead;
}

void WriteTaskLines(jet::Database& db, const std::string& number, bool isNew,
                    const LoadedTask& loaded, const workorders::PartArrays& parts,
                    const workorders::AttachArrays& attachments, WriteClashes& clashes) {
  for (const Line& line : WriteKind(db, TaskPartLines(number), isNew, loaded.parts,
                                    EditedParts(number, parts), SamePart))
    clashes.parts.push_back(vb::Trim(line[1]));
  for (const Line& line : WriteKind(db, TaskAttachmentLines(number), isNew, loaded.attachments,
                                    EditedAttachments(number, attachments), SameAttachment))
    clashes.attachments.push_back(vb::Trim(line[1]));
}

}  // namespace tasks
