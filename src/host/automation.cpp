// The registry of automation objects.
#include "host/automation.h"

#include "vb/error.h"

namespace host {

// Lowers only ASCII A to Z, whatever the locale: "Excel.Application" becomes "excel.application".
// Every access to the registry goes through this key, so names match without regard to case.
std::string Automation::Key(std::string_view progId) {
  std::string key;
  key.reserve(progId.size());
  for (char c : progId) {
    key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return key;
}

// A second registration under the same key replaces the first factory.
void Automation::Register(std::string_view progId, Factory factory) {
  factories_[Key(progId)] = std::move(factory);
}

void Automation::Unregister(std::string_view progId) {
  factories_.erase(Key(progId));
}

bool Automation::IsRegistered(std::string_view progId) const {
  return factories_.count(Key(progId)) != 0;
}

std::unique_ptr<AutomationObject> Automation::CreateObject(std::string_view progId) const {
  auto it = factories_.find(Key(progId));
  std::unique_ptr<AutomationObject> object;
  if (it != factories_.end() && it->second) {
    try {
      object = it->second();
    } catch (...) {
      // The factory's own exception is dropped here, so an unknown name, an empty factory, a throw
      // and a null result all reach the caller as kErrCantCreateObject.
      object.reset();
    }
  }
  if (!object) throw vb::Error(vb::kErrCantCreateObject);
  return object;
}

void Automation::ThrowNoSuchMember() {
  throw vb::Error(vb::kErrNoSuchMember);
}

}  // namespace host
