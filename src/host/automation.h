// Automation objects by programmatic name.
//
// The program creates its neighbours late-bound, by name ("tarvence.clsMain",
// "Qivolib.clsQivo", "Excel.Application"), for one use. Here a registry maps
// each name (letter case ignored) to a factory; creating a name that nobody
// registered fails as the original object creation fails, with runtime error
// 429. The stand-ins register themselves (standins.h); tests register their
// own objects under a name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace host {

// The base of every object created by name.
class AutomationObject {
 public:
  virtual ~AutomationObject() = default;
};

class Automation {
 public:
  using Factory = std::function<std::unique_ptr<AutomationObject>()>;

  // Registers (or replaces) the factory of a name.
  void Register(std::string_view progId, Factory factory);
  void Unregister(std::string_view progId);
  bool IsRegistered(std::string_view progId) const;

  // Creates the object of a name; throws vb::Error 429 ("ActiveX component
  // can't create object") when the name is unknown or its factory fails.
  std::unique_ptr<AutomationObject> CreateObject(std::string_view progId) const;

  // Creates the object and takes it as the interface T; an object that does
  // not offer T fails with vb::Error 438, as a late-bound call of a member the
  // object lacks does.
  template <class T>
  std::unique_ptr<T> CreateObjectAs(std::string_view progId) const {
    std::unique_ptr<AutomationObject> object = CreateObject(progId);
    T* typed = dynamic_cast<T*>(object.get());
    if (!typed) ThrowNoSuchMember();
    object.release();
    return std::unique_ptr<T>(typed);
  }

 private:
  [[noreturn]] static void ThrowNoSuchMember();
  static std::string Key(std::string_view progId);
  std::map<std::string, Factory> factories_;
};

}  // namespace host
