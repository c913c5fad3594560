// The attachment arrays and their loader.
#include "workorders/attachments.h"

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "vb/strings.h"
#include "workorders/lines.h"

namespace workorders {

namespace {

constexpr core::Failure kLoadFail{"PV188", "Retrieval Failure",
                                  "Could not retrieve data from database."};

}  // namespace

void AttachArrays::Clear() {
  AttachCount = 0;
  AttachTitles.assign(1, "");
  AttachPaths.assign(1, "");
  AttachPics.assign(1, "");
}

void AttachArrays::Add(std::string title, std::string path, std::string pic) {
  ++AttachCount;
  AttachTitles.push_back(std::move(title));
  AttachPaths.push_back(std::move(path));
  AttachPics.push_back(std::move(pic));
}

bool LoadAttachments(core::Program& p, const std::string& key, int mode) {
  AttachArrays& a = p.Get<AttachArrays>();
  const LineSource lines = LinesOf(p, key, mode, "Attach", "WOAttach", "cAttach");
  if (!lines.valid) {
    a.Clear();
    return true;
  }
  return ReadLines(
      p, kLoadFail, lines, [&] { a.Clear(); },
      [&](jet::Recordset& rs) {
        auto text = [&](const char* column) { return vb::Trim(core::FieldText(rs.Value(column))); };
        a.Add(text("AttachTitle"), text("AttachPath"), text("AttachPic"));
      });
}

}  // namespace workorders
