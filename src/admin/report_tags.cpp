// The reporting options' tag list as data.
#include "admin/report_tags.h"

namespace admin {

namespace {

// Builds the display lines of the tag list from a table of descriptions. A field's number is not
// stored: it is the field's position in kFields, counted from 1 while ReportTagEntries walks the
// table. Tag wraps each name in middle dots, and two lettered entries are slipped in between
// numbered ones without using up a number.
constexpr const char* kDot = "\u00B7";  // the middle dot

// The fields F1 to F82 in order; a run of numbered fields is spelt out.
constexpr const char* kFields[] = {
    "Work Order number",
    "Description of Task",
    "Due Date",
    "Estimated Time to Complete",
    "Current (Actual) Time Worked",
    "Completion Percentage",
    "Work Order Generation Date",
    "Requested By",
    "Phone / Extension",
    "Date Last Performed",
    "Attachments Available?",
    "Work Order Routine Number",
    "Work Order Task Number",
    "Item Type",
    "Task type",
    "Project",
    "Item",
    "Item Field 1 Description",
    "Item Field 2 Description",
    "Item Field 3 Description",
    "Item Field 4 Description",
    "Item Field 5 Description",
    "Item Field 6 Description",
    "Item Field 1 Description Value",
    "Item Field 2 Description Value",
    "Item Field 3 Description Value",
    "Item Field 4 Description Value",
    "Item Field 5 Description Value",
    "Item Field 6 Description Value",
    "Work Instructions",
    "Safety Instructions",
    "Required Parts",
    "Activity Log History",
    "Contracted?",
    "Assigned To",
    "Class",
    "Staff Quantity",
    "Work Order Priority",
    "Current Date / Time",
    "Approval Status",
    "Cost Center",
    "Work Order Image",
    "Your Company Name",
    "Your Company Address (1)",
    "Your Company Address (2)",
    "Your Company City",
    "Your Company State / Province",
    "Your Company Zip Code",
    "Your Company Telephone Number",
    "Your Company Fax Number",
    "Your Company Web Site Address",
    "Administrator's Name",
    "Administrator's Telephone Number",
    "Support Number",
    "Support E-Mail Address",
    "Current Date",
    "Current Time",
    "Employee Name",
    "Employee Account Name / Number",
    "Employee Title",
    "Employee Class",
    "Employee E-Mail Address",
    "Employee Work Telephone Number",
    "Employee Cellular / Pager Number",
    "Application Version",
    "Copyright",
    "Active Path",
    "Record Count",
    "Downtime",
    "Routine Category 1",
    "Routine Category 2",
    "Routine Category 3",
    "Routine Category 4",
    "Routine Override Indicator",
    "Failure Mode Code",
    "Root Cause Code",
    "Work Order Priority Background Color",
    "Schedule Date",
    "Meter Reading",
    "Meter Reading Unit",
    "Timespan Status",
    "Work Order Priority Foreground Color",
};

std::string Tag(const std::string& name) {
  return kDot + name + kDot;
}

}  // namespace

std::vector<std::string> ReportTagEntries() {
  // Each escaped pair is one backslash, so the entry reads ////USER, four backslashes, then " =
  // User Name".
  std::vector<std::string> out{"////USER\\\\\\\\ = User Name"};
  int n = 0;
  // Inserting or removing a description in mid-table renumbers every later tag, and the tests for
  // 23 and 29 below would then follow the wrong fields. New fields belong at the end.
  for (const char* field : kFields) {
    ++n;
    out.push_back(Tag("F" + std::to_string(n)) + " = " + field);
    // The seventh item field follows the sixth of each kind.
    if (n == 23) out.push_back(Tag("F23A") + "= Item Field 7 Description");
    // n stays 29 here, so the next field is still F30. With the user-name entry at index 0 and
    // F23A already added, F29 is at index 30, F29A at 31 and F30 at 32; F82 ends the list at 84.
    if (n == 29) out.push_back(Tag("F29A") + "= Item Field 7 Description Value");
  }
  return out;
}

}  // namespace admin
