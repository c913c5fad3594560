/*
 * Lists the employees first, then the assignees and closers of WOC that the list does not hold
 * yet. Both reads sit in one core::Retry block that starts by clearing the list, so a repeated run
 * does not double the entries.
 */
#include "core/frmSelUser.h"

#include "core/failure.h"
#include "core/lookups.h"
#include "core/picklists.h"
#include "core/program.h"
#include "jet/database.h"
#include "vb/strings.h"

frmSelUser::frmSelUser(core::Program& p)
    : SingleListPicker(p, "frmSelUser", "User Selection", "Select a User:", true) {}

void frmSelUser::FillList() {
  static constexpr core::Failure kFail{"PV294", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  core::Retry(p_, kFail, [&] {
    Combo2.Clear();
    Combo2.AddItem("");
    {
      jet::Database users = p_.OpenFile(p_.Paths.UserDbFolder, core::kUserDb);
      jet::Recordset rs = core::OpenEmployees(p_, users);
      // Two employees of one name are both listed.
      for (; !rs.Eof(); rs.MoveNext())
        Combo2.AddItem(vb::UCase(vb::Trim(core::FieldText(rs.Value("EmpName")))));
    }
    jet::Database history = p_.OpenData(core::kQWoc);
    for (const auto& column : core::DistinctTexts(history, "WOC", {"ASSIGNTO", "CLOSEDBY"})) {
      for (const std::string& text : column) {
        // Trimming and capitals come before the search, so "Smith " in history matches the
        // employee entry SMITH.
        const std::string name = vb::UCase(vb::Trim(text));
        if (Combo2.FindExact(name) < 0) Combo2.AddItem(name);
      }
    }
  });
}
