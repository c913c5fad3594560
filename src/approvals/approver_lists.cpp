/*
 * Builds two name lists from two databases: the names a table in the tasks database holds, and the
 * accounts in the user database that qualify by role but are not among them. Load does this for
 * both public loaders, which differ only in the ListSource they pass. ShowApprovalAccess puts the
 * approver lists into the window before the modal Show, and nothing is written back here.
 */
#include "approvals/approver_lists.h"

#include "approvals/frmAppUsers.h"
#include "approvals/frmTaskTypesAppr.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "vb/strings.h"

namespace approvals {

namespace {

// The SQL strings here are spliced into the query text, so they must be fixed literals; only the
// site id is bound as a parameter.
struct ListSource {
  core::Failure failure;
  const char* table;
  const char* roleCondition;      // EMPS' own role, without a site
  const char* siteRoleCondition;  // the role at the current site
};

// A name is listed when the table holds it, trimmed and ignoring case.
AccountLists Load(core::Program& p, const ListSource& s) {
  AccountLists lists;
  core::Retry(p, s.failure, [&] {
    // The body may run again after a failure, so both lists start empty; otherwise names from the
    // failed attempt would appear twice.
    lists = {};
    {
      jet::Database db = p.OpenData(core::kQTasks);
      jet::Recordset rs = db.OpenRecordset(std::string("Select UserName from ") + s.table);
      for (; !rs.Eof(); rs.MoveNext())
        lists.listed.push_back(vb::Trim(core::FieldText(rs.Value(0))));
    }
    jet::Database users = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
    jet::Recordset rs;
    if (vb::Trim(p.Paths.SiteFolder).empty()) {
      rs = users.OpenRecordset(std::string("Select EmpName from EMPS where ") + s.roleCondition);
    } else {
      rs = users.OpenRecordset(
          std::string("SELECT emps.EmpName from EMPS, usites where emps.empno = usites.empno and "
                      "usites.siteid = ? and usites.role<>-1 and ") +
              s.siteRoleCondition,
          {p.CurSiteID});
    }
    for (; !rs.Eof(); rs.MoveNext()) {
      const std::string name = core::FieldText(rs.Value(0));
      // Only the comparison uses the trimmed capitals: "Lee " in EMPS matches "LEE" in the table
      // and is left out, while an unmatched name is kept as stored.
      const std::string key = vb::UCase(vb::Trim(name));
      bool listed = false;
      for (const std::string& l : lists.listed) listed = listed || vb::UCase(l) == key;
      if (!listed) lists.candidates.push_back(name);
    }
  });
  return lists;
}

}  // namespace

AccountLists LoadApproverLists(core::Program& p) {
  return Load(p, {{"PV253", "Retrieval Error", "Could not retrieve data from database."},
                  "WOApprovers",
                  "Role = '1'",
                  "usites.role=1"});
}

AccountLists LoadOverrideLists(core::Program& p) {
  // At a site, Load also demands usites.role<>-1, so the roles 0 and -1 are both left out.
  return Load(p, {{"PV266", "Retrieval Error", "Could not retrieve data from database."},
                  "OverrideListing",
                  "Role <> '0'",
                  "usites.role<>0"});
}

void ShowApprovalAccess(core::Program& p) {
  const AccountLists lists = LoadApproverLists(p);
  frmAppUsers& f = p.Form<frmAppUsers>();
  for (const std::string& name : lists.listed) f.List2.AddItem(name);
  for (const std::string& name : lists.candidates) f.List1.AddItem(name);
  core::Guard(p, [&] { f.Picture1.SetPicture(p.Form<frmMain>().Picture1.GetPicture()); });
  f.Show(ui::vbModal);
}

void ShowTaskTypeFiltering(core::Program& p) {
  p.Form<frmTaskTypesAppr>().Show(ui::vbModal);
}

}  // namespace approvals
