// The tag list of the reporting options: what the printout templates may
// hold, each tag with what it stands for, in the order the list shows them.
#pragma once

#include <string>
#include <vector>

namespace admin {

// The 85 entries of the reporting options' tag list: the user-name tag
// first, then each printout field tag between middle dots with its
// description ("·F1· = Work Order number"; the two lettered tags are
// followed by "= " alone).
std::vector<std::string> ReportTagEntries();

}  // namespace admin
