// The calls of the approvals subsystem into later ones.
#pragma once

#include "core/hooks.h"

namespace approvals {

struct EMailHooks : core::HookGroup<EMailHooks> {
  // Whether the report catalogue window frmReports shows (reports::Install):
  // the e-mail window then sends a report, not a work order.
  core::Hook<bool()> reportsVisible{this, "EMailHooks::reportsVisible"};
};

}  // namespace approvals
