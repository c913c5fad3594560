// Per-user registry values: the few window preferences that belong to the
// user of the workstation rather than to the site, kept in an INI file in the
// user's configuration folder. A key path such as "Software\QivoConsole" is a
// section of the file; value names compare without letter case, as registry
// names do.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace vb {
class Variant;
}

namespace host {

// The section and the six values the program keeps there; each holds "0" or
// "1" and reads as off when it is absent.
inline constexpr std::string_view kRegSection = "QivoConsole";
inline constexpr std::string_view kRegBPConfirm = "PV_BPConfirm";
inline constexpr std::string_view kRegMeterStay = "PV_MeterStay";
inline constexpr std::string_view kRegRMMax = "PV_RMMax";
inline constexpr std::string_view kRegRPMax = "PV_RPMax";
inline constexpr std::string_view kRegTMMax = "PV_TMMax";
inline constexpr std::string_view kRegWOEditMax = "PV_WOEditMax";

enum class RegType : int32_t { String = 1, DWord = 4 };

// Status values as the platform's registry calls return them.
inline constexpr int32_t kRegOk = 0;
inline constexpr int32_t kRegNotFound = 2;
inline constexpr int32_t kRegAccessDenied = 5;

class UserRegistry {
 public:
  // The file "registry.ini" in the user's configuration folder.
  UserRegistry();
  explicit UserRegistry(std::filesystem::path file);

  const std::filesystem::path& file() const { return file_; }

  // Reads a value: status kRegOk with the text (or, for a number, a Long) in
  // `value`; kRegNotFound with `value` Empty when the key or the value does
  // not exist (an earlier read never shows through).
  int32_t GetRegSetting(std::string_view keyPath, std::string_view valueName,
                        vb::Variant& value) const;

  // Writes a text value under "Software\" + section, creating the key.
  int32_t SaveRegSetting(std::string_view section, std::string_view valueName,
                         std::string_view value);

  // Creates a key (no value); kRegOk when it exists afterwards.
  int32_t CreateRegKey(std::string_view keyPath);

  // Writes a text (RegType::String) or a 32-bit number (RegType::DWord);
  // another type writes nothing and answers kRegOk.
  int32_t WriteRegValue(std::string_view keyPath, std::string_view valueName,
                        const vb::Variant& value, RegType type);

 private:
  std::filesystem::path file_;
};

// True when the value under "Software\QivoConsole" reads as the number 1
// ("1", or the number 1); false when it is absent or anything else.
bool RegFlagIsOn(const UserRegistry& registry, std::string_view valueName);

}  // namespace host
