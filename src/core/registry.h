// The per-user registry values: the few window preferences that belong to
// the person at the workstation (approval confirmations, the meter window
// staying open, windows opening maximised). A window writes its value when
// its box is clicked; the command that opens the window reads it to preset
// the box.
//
// The values live in the user's own store (host/registry.h), under the key
// "Software\QivoConsole". A value that has never been written reads as off.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "vb/variant.h"

namespace host {
class UserRegistry;
}

namespace core {

class Program;

// The hand-over variables of the registry procedures, p.Get<Registry>().
struct Registry {
  std::string RegSection;    // "QivoConsole"
  std::string RegValueName;  // "PV_WOEditMax"...
  std::string RegValue;      // "0" or "1"
  // The last value read: a text, a number, or Empty when it did not exist.
  vb::Variant RegReadValue;

  Registry();
  ~Registry();
  // The store; the user's configuration folder unless UseFile chose another.
  host::UserRegistry& Store();
  // Keeps the values in `file` from now on (tests, other users' profiles).
  void UseFile(const std::filesystem::path& file);

 private:
  std::unique_ptr<host::UserRegistry> store_;
};

// The key path every value of the program is kept under.
inline constexpr std::string_view kRegKeyPath = "Software\\QivoConsole";

// Writes RegValue under RegValueName in "Software\" + RegSection, creating
// the key first. Failures are skipped.
void SaveRegSetting(Program& p);
// Reads a value into RegReadValue and answers the status of the read (0 on
// success). A value that does not exist leaves RegReadValue Empty.
int32_t GetRegSetting(Program& p, std::string_view keyPath, std::string_view valueName);

// What the windows do with their values: the value under kRegKeyPath reads
// as the number 1 ("1", or the number 1 stored by hand).
bool RegFlagIsSet(Program& p, std::string_view valueName);
// A box's click: "0" when it is unchecked, else its value as text.
void SaveRegFlag(Program& p, std::string_view valueName, int checkValue);

}  // namespace core
