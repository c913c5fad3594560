// The hooks' names, the list of group types and the report of an unset hook.
#include "core/hooks.h"

#include <algorithm>
#include <cstdio>

#include "core/program.h"

namespace core {

namespace {

// Filled before main by the groups' static members, in no set order.
std::vector<HookGroupOf>& GroupTypes() {
  static std::vector<HookGroupOf> types;
  return types;
}

}  // namespace

HookBase::HookBase(HookGroupBase* group, const char* name) : name_(name) {
  group->hooks_.push_back(this);
}

void HookBase::ReportUnset() const {
#ifndef NDEBUG
  std::fprintf(stderr, "palveron: hook %s is not set\n", name_);
#endif
}

bool ListHookGroupType(HookGroupOf groupOf) {
  std::vector<HookGroupOf>& types = GroupTypes();
  if (std::find(types.begin(), types.end(), groupOf) == types.end()) types.push_back(groupOf);
  return true;
}

std::vector<HookGroupBase*> HookGroups(Program& p) {
  std::vector<HookGroupBase*> groups;
  for (HookGroupOf groupOf : GroupTypes()) groups.push_back(&groupOf(p));
  return groups;
}

namespace {

template <class Pred>
std::vector<std::string> HookNames(Program& p, Pred&& pick) {
  std::vector<std::string> names;
  for (const HookGroupBase* g : HookGroups(p)) {
    for (const HookBase* h : g->Hooks()) {
      if (pick(*h)) names.emplace_back(h->Name());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<std::string> UnsetHooks(Program& p) {
  return HookNames(p, [](const HookBase& h) { return !h.IsSet(); });
}

std::vector<std::string> UnfilledHooks(Program& p) {
  return HookNames(p, [](const HookBase& h) { return !h.IsSet() || h.IsStandIn(); });
}

}  // namespace core
