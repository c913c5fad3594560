// The e-mail window of one work order, reached from the main window's
// e-mail button and the print window's e-mail button; approvals::Install
// sets it.
#pragma once

#include <string>

#include "core/hooks.h"

namespace core {

struct MailHooks : HookGroup<MailHooks> {
  // Shows frmEMail for one open work order, modally (after the caller's
  // own guards).
  Hook<void(const std::string& woNum)> showEMail{this, "MailHooks::showEMail"};
};

}  // namespace core
