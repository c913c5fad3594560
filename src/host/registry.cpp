// Per-user registry values in an INI file.
//
// Texts are written quoted ("1"); 32-bit numbers unquoted as dword:0000000a,
// the notation of exported registry files. Each write re-reads the file
// under a lock and replaces it whole, so that two running instances do not
// lose each other's values.
#include "host/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "host/ini.h"
#include "host/system.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace host {
namespace {

constexpr int32_t kRegInvalidParameter = 87;
constexpr std::string_view kDWordPrefix = "dword:";

bool ValidName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool ValidKeyPath(std::string_view path) {
  if (path.empty() || path.back() == ']') return false;
  for (char c : path) {
    if (c == '\n' || c == '\r' || c == '[') return false;
  }
  return true;
}

// The file's document; nullopt when it exists but cannot be read or parsed.
std::optional<IniDocument> Load(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return IniDocument{};
  try {
    return IniDocument::Parse(ReadTextFile(file));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// An exclusive lock on a companion file, held while a write re-reads and
// replaces the file.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& file) {
    std::string lockPath = file.string() + ".lock";
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Whether the reader finds in `text` what was just set: the key, and the
// value with its text and kind.
bool ReadsBack(const std::string& text, std::string_view keyPath, std::string_view valueName,
               std::string_view value, bool quoted) {
  try {
    const IniDocument doc = IniDocument::Parse(text);
    if (valueName.empty()) return doc.FindSection(keyPath) != nullptr;
    const IniEntry* entry = doc.Find(keyPath, valueName);
    return entry && entry->value == value && entry->quoted == quoted;
  } catch (const IniError&) {
    return false;
  }
}

int32_t Update(const std::filesystem::path& file, std::string_view keyPath,
               std::string_view valueName, std::string_view text, bool quoted) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  FileLock lock(file);
  if (!lock.ok()) return kRegAccessDenied;
  std::optional<IniDocument> doc = Load(file);
  // A file we cannot read is left alone rather than replaced by a new one.
  if (!doc) return kRegAccessDenied;
  const std::string before = doc->Serialize();
  if (valueName.empty()) {
    doc->EnsureSection(keyPath);
  } else {
    doc->Set(keyPath, valueName, text, quoted);
  }
  // What the reader would not read back (a key path with blanks at an end,
  // a text that is not UTF-8) would leave a file that no later read or write
  // can use: it is refused, and the file stays as it was.
  const std::string content = doc->Serialize();
  if (!ReadsBack(content, keyPath, valueName, text, quoted)) return kRegInvalidParameter;
  // A file that already holds the key and value is not written again.
  if (content == before && std::filesystem::exists(file, ec)) return kRegOk;
  try {
    WriteFileAtomically(file, content, 0600);
  } catch (const std::exception&) {
    return kRegAccessDenied;
  }
  return kRegOk;
}

}  // namespace

UserRegistry::UserRegistry() : file_(UserConfigFolder() / "registry.ini") {}

UserRegistry::UserRegistry(std::filesystem::path file) : file_(std::move(file)) {}

int32_t UserRegistry::GetRegSetting(std::string_view keyPath, std::string_view valueName,
                                    vb::Variant& value) const {
  value = vb::Variant();
  if (!ValidKeyPath(keyPath) || !ValidName(valueName)) return kRegNotFound;
  std::optional<IniDocument> doc = Load(file_);
  if (!doc) return kRegAccessDenied;
  const IniEntry* entry = doc->Find(keyPath, valueName);
  if (!entry) return kRegNotFound;
  std::string_view text = entry->value;
  if (!entry->quoted && text.substr(0, kDWordPrefix.size()) == kDWordPrefix) {
    std::string digits(text.substr(kDWordPrefix.size()));
    char* end = nullptr;
    unsigned long n = std::strtoul(digits.c_str(), &end, 16);
    if (digits.empty() || digits.size() > 8 || *end) return kRegNotFound;
    value = vb::Variant(static_cast<int32_t>(static_cast<uint32_t>(n)));
    return kRegOk;
  }
  value = vb::Variant(entry->value);
  return kRegOk;
}

int32_t UserRegistry::SaveRegSetting(std::string_view section, std::string_view valueName,
                                     std::string_view value) {
  std::string keyPath = "Software\\" + std::string(section);
  if (int32_t status = CreateRegKey(keyPath); status != kRegOk) return status;
  return WriteRegValue(keyPath, valueName, vb::Variant(value), RegType::String);
}

int32_t UserRegistry::CreateRegKey(std::string_view keyPath) {
  if (!ValidKeyPath(keyPath)) return kRegInvalidParameter;
  return Update(file_, keyPath, {}, {}, false);
}

int32_t UserRegistry::WriteRegValue(std::string_view keyPath, std::string_view valueName,
                                    const vb::Variant& value, RegType type) {
  if (!ValidKeyPath(keyPath) || !ValidName(valueName)) return kRegInvalidParameter;
  switch (type) {
    case RegType::String:
      return Update(file_, keyPath, valueName, vb::CStr(value), true);
    case RegType::DWord: {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%08x", static_cast<uint32_t>(vb::CLng(value)));
      return Update(file_, keyPath, valueName, std::string(kDWordPrefix) + buf, false);
    }
  }
  return kRegOk;
}

bool RegFlagIsOn(const UserRegistry& registry, std::string_view valueName) {
  vb::Variant v;
  if (registry.GetRegSetting("Software\\" + std::string(kRegSection), valueName, v) != kRegOk) {
    return false;
  }
  if (v.type() == vb::VarType::Long) return v.asLong() == 1;
  // The program reads the number at the start of "0" followed by the text.
  return vb::Val("0" + vb::CStr(v)) == 1.0;
}

}  // namespace host
