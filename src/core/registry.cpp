// The per-user registry values over the user's store.
#include "core/registry.h"

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "host/registry.h"
#include "vb/strings.h"

namespace core {

Registry::Registry() = default;
Registry::~Registry() = default;

host::UserRegistry& Registry::Store() {
  if (!store_) store_ = std::make_unique<host::UserRegistry>();
  return *store_;
}

void Registry::UseFile(const std::filesystem::path& file) {
  store_ = std::make_unique<host::UserRegistry>(file);
}

void SaveRegSetting(Program& p) {
  Registry& r = p.Get<Registry>();
  Guard(p, [&] { r.Store().SaveRegSetting(r.RegSection, r.RegValueName, r.RegValue); });
}

int32_t GetRegSetting(Program& p, std::string_view keyPath, std::string_view valueName) {
  Registry& r = p.Get<Registry>();
  int32_t status = host::kRegNotFound;
  // A value that is not there reads as Empty, never as what an earlier read
  // of another value left behind.
  r.RegReadValue = vb::Variant();
  Guard(p, [&] { status = r.Store().GetRegSetting(keyPath, valueName, r.RegReadValue); });
  return status;
}

bool RegFlagIsSet(Program& p, std::string_view valueName) {
  GetRegSetting(p, kRegKeyPath, valueName);
  const vb::Variant& v = p.Get<Registry>().RegReadValue;
  std::string text;
  Guard(p, [&] { text = FieldText(v); });
  return vb::Val("0" + text) == 1;
}

void SaveRegFlag(Program& p, std::string_view valueName, int checkValue) {
  Registry& r = p.Get<Registry>();
  r.RegSection = "QivoConsole";
  r.RegValueName = std::string(valueName);
  r.RegValue = checkValue == 0 ? "0" : std::to_string(checkValue);
  SaveRegSetting(p);
}

}  // namespace core
