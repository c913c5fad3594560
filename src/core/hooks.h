// Hooks: the calls of one subsystem into another that comes later in the
// build order, or into a window that is not built yet. A hook is a named
// member of a group, a struct that the program keeps like its other state
// (p.Get<Group>()); the subsystem that answers it sets it in its
// Install(Program&) and nowhere else.
//
//   struct StartUpHooks : core::HookGroup<StartUpHooks> {
//     core::Hook<void()> loadWOQueue{this, "StartUpHooks::loadWOQueue"};
//   };
//   p.Get<StartUpHooks>().loadWOQueue();                        // the caller
//   p.Get<StartUpHooks>().loadWOQueue = [&p] { LoadWOQueue(p); };  // queue::Install
//
// A call of an unset hook is skipped (a hook with a result answers an empty
// value); a debug build writes one line naming the hook to standard error.
// Every group linked into the program is known by its type, so the install
// test can list the hooks that are still unset after InstallAll.
//
// An earlier subsystem may set a stand-in for a later one's hook, so that
// the program works before that subsystem lands:
//
//   h.runScheduler.SetStandIn([&p] { RunSchedulerStandIn(p); });  // queue::Install
//
// A stand-in is called like any function but still counts as not filled
// (UnfilledHooks); the owner's Install replaces it with a plain assignment.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace core {

class Program;
class HookGroupBase;

class HookBase {
 public:
  HookBase(const HookBase&) = delete;
  HookBase& operator=(const HookBase&) = delete;
  // "Group::member"
  const char* Name() const { return name_; }
  virtual bool IsSet() const = 0;
  // Set by SetStandIn, not yet by the subsystem that owns the hook.
  virtual bool IsStandIn() const = 0;

 protected:
  HookBase(HookGroupBase* group, const char* name);
  ~HookBase() = default;
  // The debug build's line on standard error.
  void ReportUnset() const;

 private:
  const char* name_;
};

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> final : public HookBase {
 public:
  using Function = std::function<R(Args...)>;

  Hook(HookGroupBase* group, const char* name) : HookBase(group, name) {}
  // Sets the hook; an empty function (or nullptr) unsets it.
  Hook& operator=(Function fn) {
    fn_ = std::move(fn);
    standIn_ = false;
    return *this;
  }
  // Sets a stand-in until the owning subsystem sets the hook.
  Hook& SetStandIn(Function fn) {
    fn_ = std::move(fn);
    standIn_ = static_cast<bool>(fn_);
    return *this;
  }
  bool IsSet() const override { return static_cast<bool>(fn_); }
  bool IsStandIn() const override { return standIn_; }
  explicit operator bool() const { return IsSet(); }

  R operator()(Args... args) const {
    if (!fn_) {
      ReportUnset();
      if constexpr (std::is_void_v<R>) {
        return;
      } else {
        return R{};
      }
    }
    return fn_(std::forward<Args>(args)...);
  }

 private:
  Function fn_;
  bool standIn_ = false;
};

class HookGroupBase {
 public:
  HookGroupBase(const HookGroupBase&) = delete;
  HookGroupBase& operator=(const HookGroupBase&) = delete;
  // The group's hooks in the order they are declared.
  const std::vector<const HookBase*>& Hooks() const { return hooks_; }

 protected:
  HookGroupBase() = default;
  ~HookGroupBase() = default;

 private:
  friend class HookBase;
  std::vector<const HookBase*> hooks_;
};

// Registers a group type by the way to reach its object in a program; the
// groups call it themselves (HookGroup below).
using HookGroupOf = HookGroupBase& (*)(Program&);
bool ListHookGroupType(HookGroupOf groupOf);

// The base of every group: `Self` is the group's own type, so that each
// group type linked into the program is listed once, before main.
template <class Self>
class HookGroup : public HookGroupBase {
 public:
  HookGroup() { (void)listed_; }

 private:
  template <class P>
  static HookGroupBase& Of(P& p) {
    return p.template Get<Self>();
  }
  static inline const bool listed_ = ListHookGroupType(&Of<Program>);
};

// The program's hook groups, each made on first use.
std::vector<HookGroupBase*> HookGroups(Program& p);
// The names of the program's hooks that are not set, sorted.
std::vector<std::string> UnsetHooks(Program& p);
// The names of the hooks that are not set or hold a stand-in, sorted: what
// the subsystems still have to fill.
std::vector<std::string> UnfilledHooks(Program& p);

}  // namespace core
