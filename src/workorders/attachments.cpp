// The attachment arrays, their loader and the open order's save, the icon
// codes, the tree's node texts and the opening of a stored attachment.
#include "workorders/attachments.h"

#include <optional>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "host/shell.h"
#include "jet/database.h"
#include "jet/path.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/strings.h"
#include "workorders/lines.h"
#include "workorders/woparts.h"

namespace workorders {

namespace {

constexpr core::Failure kAttachLoadFail{"PV188", "Retrieval Failure",
                                        "Could not retrieve data from database."};
constexpr core::Failure kAttachSaveFail{"PV179", "Update Failed", "Could not update database."};

constexpr std::string_view kSeparator = " \xC2\xB7 \xC2\xB7 ";

std::string Caps(std::string_view text) {
  return vb::UCase(vb::Trim(text));
}

// The attachments of the order being edited as LoadAttachments read them.
struct AttachmentsAsRead : OrderLinesAsRead {};

// These values index both kAttachColumns and the rows built in SaveWOAttachments, so all three
// must keep the same order.
enum AttachColumn { kAttachWONum, kAttachTaskNum, kAttachTitle, kAttachPath, kAttachPic };
constexpr const char* kAttachColumns[] = {"WONum", "TaskNum", "AttachTitle", "AttachPath",
                                          "AttachPic"};

// The window shows the stored texts trimmed and saves them in capitals.
bool SameAttachment(const core::Line& stored, const core::Line& shown) {
  // The order and task numbers are left out, so a row that differs in its task number alone counts
  // as unchanged. A stored "Manual " equals a shown "MANUAL", which keeps rows from being
  // rewritten just for case or blanks.
  for (size_t at : {kAttachTitle, kAttachPath, kAttachPic})
    if (Caps(stored[at]) != Caps(shown[at])) return false;
  return true;
}

}  // namespace

// Element 0 is a blank filler that lets entry i sit at index i. Each of the three vectors must
// stay AttachCount + 1 long.
void AttachArrays::Clear() {
  AttachCount = 0;
  AttachTitles.assign(1, "");
  AttachPaths.assign(1, "");
  AttachPics.assign(1, "");
}

// After Clear the first entry lands at index 1 with AttachCount 1. Code that changes a vector
// directly must keep the count and the other two in step.
void AttachArrays::Add(std::string title, std::string path, std::string pic) {
  ++AttachCount;
  AttachTitles.push_back(std::move(title));
  AttachPaths.push_back(std::move(path));
  AttachPics.push_back(std::move(pic));
}

bool LoadAttachments(core::Program& p, const std::string& key, int mode) {
  AttachArrays& a = p.Get<AttachArrays>();
  AttachmentsAsRead& read = p.Get<AttachmentsAsRead>();
  // Every load forgets the earlier read, whatever its mode, so rows kept for one order don't
  // linger after a task or a closed order has been loaded into the shared arrays.
  read = {};
  const LineSource lines = LinesOf(p, key, mode, "Attach", "WOAttach", "cAttach");
  // No valid source is not a failure: the arrays are emptied, so the previous record's attachments
  // don't remain, and the result is true.
  if (!lines.valid) {
    a.Clear();
    return true;
  }
  // The order being edited keeps its rows as stored for its save.
  const bool editing = mode == 1;
  // Kept in the same trimmed capitals that SaveWOAttachments gives its number, so that the two can
  // be matched.
  if (editing) read.woNum = Caps(p.Get<PartHooks>().editedWONum());
  return ReadLines(
      p, kAttachLoadFail, lines,
      [&] {
        // A repeated attempt begins here again; without emptying both lists, rows from a broken
        // attempt would appear twice.
        a.Clear();
        read.lines.clear();
      },
      [&](jet::Recordset& rs) {
        auto text = [&](const char* column) { return vb::Trim(core::FieldText(rs.Value(column))); };
        a.Add(text("AttachTitle"), text("AttachPath"), text("AttachPic"));
        // The row is kept beside the trimmed texts of the arrays, as the save needs it to tell
        // what changed.
        if (editing) read.lines.push_back(StoredLine(rs, kAttachColumns));
      });
}

bool SaveWOAttachments(core::Program& p) {
  const PartHooks& h = p.Get<PartHooks>();
  return SaveWOAttachments(p, h.editedWONum(), h.detailTaskNum());
}

bool SaveWOAttachments(core::Program& p, const std::string& woNum, const std::string& taskNum) {
  const AttachArrays& a = p.Get<AttachArrays>();
  AttachmentsAsRead& read = p.Get<AttachmentsAsRead>();
  const std::string number = Caps(woNum);
  const std::string task = vb::UCase(vb::Trim(taskNum));
  core::Lines edited;
  // Starts at 1 because element 0 is the filler; with AttachCount 0 the list stays empty, which
  // means that the order has no attachments left.
  for (int i = 1; i <= a.AttachCount; ++i) {
    // The values must follow the order of kAttachColumns.
    edited.push_back({number, task, vb::UCase(a.AttachTitles[i]), vb::UCase(a.AttachPaths[i]),
                      vb::UCase(a.AttachPics[i])});
  }
  return SaveOrderLines(p, read, number,
                        {kAttachSaveFail, OrderAttachmentLines(number), SameAttachment,
                         "the attachments of this work order", kAttachTitle},
                        edited);
}

// Describes which WOAttach rows belong to an order. The number is bound to the "?" and not pasted
// into the condition, so a quote in it does no harm. It is used as given; SaveWOAttachments passes
// it trimmed and in capitals.
core::LineSet OrderAttachmentLines(const std::string& number) {
  return {"WOAttach",
          {std::begin(kAttachColumns), std::end(kAttachColumns)},
          "WONum = ?",
          {vb::Variant(number)},
          {kAttachTitle}};
}

std::string AttachIconCode(std::string_view path) {
  const std::string upper = vb::UCase(path);
  const std::string last3 = vb::Right(upper, 3);
  const std::string last4 = vb::Right(upper, 4);
  // Four-letter endings are compared with the last four characters, others with the last three:
  // "B.XLSX" ends in "LSX" by three and matches "XLSX" by four. No dot is looked for, and an
  // unlisted ending such as "JPEG" falls through to "5".
  auto endsIn = [&](std::initializer_list<std::string_view> ends) {
    for (std::string_view e : ends) {
      if ((e.size() == 4 ? last4 : last3) == e) return true;
    }
    return false;
  };
  if (endsIn({"EXE", "COM"})) return "1";
  if (endsIn({"BMP", "PCX", "JPG", "TIF", "PSD", "TGA", "GIF"})) return "2";
  if (endsIn({"MDB", "DBF"})) return "3";
  if (endsIn({"TXT", "ASC"})) return "4";
  if (endsIn({"PDF"})) return "6";
  if (endsIn({"XLS", "XLSX"})) return "7";
  if (endsIn({"DOC", "DOCX"})) return "8";
  return "5";
}

std::string AttachNodeText(std::string_view title, std::string_view path) {
  return std::string(title) + std::string(kSeparator) + std::string(path);
}

void OpenAttachment(core::Program& p, const std::string& storedPath) {
  const std::optional<std::string> file = jet::FindPath(vb::Trim(storedPath));
  // Starts as the shell's not-found code, so that an Open that doesn't return a result isn't taken
  // for a launch.
  int result = host::kShellFileNotFound;
  // A path that can't be resolved is still passed on as stored, which leaves the answer to the
  // shell and brings the user to the same message.
  core::Guard(p, [&] { result = p.Shell().Open(file ? *file : storedPath); });
  if (result > 32) return;
  core::Guard(p, [&] {
    p.Driver().MsgBox("No associated application found for this type of file.",
                      ui::vbOKOnly | ui::vbCritical, "Failed Execution");
  });
}

}  // namespace workorders
