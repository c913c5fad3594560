// Registration of the stand-ins for the program's neighbours under their
// programmatic names.
#pragma once

#include <memory>

namespace ui {
class Driver;
}

namespace host {

class Automation;
class Shell;
struct HostProfile;

struct StandInContext {
  std::shared_ptr<const HostProfile> profile;
  // Shows the date picker and the add-ins' item records; may be null.
  ui::Driver* driver = nullptr;
  // Shows workbooks made visible; may be null.
  std::shared_ptr<Shell> shell;
};

// Registers the host library and the spreadsheet application always, and
// each sibling add-in when the profile gives its folders; creating an add-in
// that is not installed then fails with error 429.
void RegisterStandIns(Automation& automation, const StandInContext& context);

}  // namespace host
