// System values the program asks the platform for: the workstation's name,
// the temporary folder, the system's short-date format, network paths, and
// the user's configuration folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace host {

struct HostProfile;

// The workstation's name, or "" when it cannot be read.
std::string ComputerName();

// The folder for temporary files, ending with "/" (as the original platform
// gives it, so that callers can append a file name): $TMPDIR or /tmp.
std::string TempFolder();

// The system's short-date format in the original platform's notation
// ("M/d/yyyy", "dd/MM/yyyy", "yyyy-MM-dd"): the profile's when it gives one,
// else the one of the C library's current locale.
std::string ShortDateFormat(const HostProfile* profile);
std::string LocaleShortDateFormat();

// A short-date format as a Format pattern, which is also a spreadsheet
// number format: "M/d/yyyy" gives "m/d/yyyy", and "" the same.
std::string DatePatternOf(std::string_view shortDateFormat);

// The network path of a drive given as "X:"; "~" when the drive is not a
// connected network drive, which on this system is always the case.
std::string GetUNCPath(std::string_view drive);

// The path under which other workstations reach a folder: here the folder
// itself (shares are mounted at the same path everywhere).
std::string NetworkPath(std::string_view folder);

// The user's home folder: $HOME, else the system's user database, else /tmp.
std::filesystem::path HomeFolder();

// $XDG_CONFIG_HOME/palveron, else ~/.config/palveron.
std::filesystem::path UserConfigFolder();

// Where the program saves what it hands to the user (workbooks, documents
// printed without a printer): the profile's ExportFolder, else
// "Palveron exports" in the home folder.
std::filesystem::path ExportFolder(const HostProfile* profile);

// Where the save dialog of an export starts: the export folder, made when
// missing so that the dialog opens in it, or the home folder when it cannot
// be made.
std::filesystem::path ExportDialogFolder(const HostProfile* profile);

}  // namespace host
