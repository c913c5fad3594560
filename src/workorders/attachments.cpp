// The attachment arrays and their loader.
#include "workorders/attachments.h"

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "jet/where.h"
#include "vb/strings.h"
#include "workorders/woparts.h"

namespace workorders {

namespace {

constexpr core::Failure kLoadFail{"PV188", "Retrieval Failure",
                                  "Could not retrieve data from database."};

std::string Number(const core::Hook<std::string()>& hook) {
  return vb::UCase(vb::Trim(hook()));
}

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
  const PartHooks& h = p.Get<PartHooks>();
  const bool closed = mode == 2 || mode == 4;
  const char* table = mode == 0 ? "Attach" : closed ? "cAttach" : "WOAttach";
  jet::Where w;
  switch (mode) {
    case 0:
      w.And("TaskNum = ?", key);
      break;
    case 1:
      w.And("WONum = ?", Number(h.editedWONum));
      break;
    case 2:
      w.And("WONum = ?", key);
      break;
    case 3:
    case 4:
      w.And("WONum = ?", Number(h.remoteWONum));
      break;
    default:
      a.Clear();
      return true;
  }
  return core::Retry(p, kLoadFail, [&] {
    a.Clear();
    jet::Database db = p.OpenData(closed ? core::kQWoc : core::kQTasks);
    jet::Recordset rs =
        db.OpenRecordset(std::string("Select * from ") + table + w.Sql(), w.Params());
    for (; !rs.Eof(); rs.MoveNext()) {
      auto text = [&](const char* column) { return vb::Trim(core::FieldText(rs.Value(column))); };
      a.Add(text("AttachTitle"), text("AttachPath"), text("AttachPic"));
    }
  });
}

}  // namespace workorders
