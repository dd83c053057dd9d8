#pragma once
// The settings record, its file ombrix.ini beside the program, the defaults
// and the migration of the older ombrilcons.ini.
#include <array>
#include <cstddef>
#include <optional>
#include <vector>
#include <string>

namespace ombrix {

class Platform;
class UserInterface;

inline constexpr int kIncludeSlots = 21;

struct Settings {
    // Fields 1 to 12: program and document locations.
    std::string CompilerPath;
    std::string PlayerGuiPath;
    std::string PlayerConsolePath;
    std::string PlayerDosPath;
    std::string ExtractorPath;
    std::string EditorPath;
    std::string WordProcessorPath;
    std::string ManualHtmlPath;
    std::string ManualPdfPath;
    std::string TutorialPath;
    std::string BrowserPath;
    std::string AcrobatPath;
    // Fields 13 to 16: the last file name of each panel.
    std::string EditFile;
    std::string CompileFile;
    std::string PlayFile;
    std::string ExtractFile;
    // Fields 17 to 22: numbers, kept as read (blanks removed). An empty text
    // reads as 0; a text that is no number is kept so that a save writes it
    // back, and the console window decides what to make of it.
    std::string HideEdit;
    std::string HideCompile;
    std::string HidePlay;
    std::string HideExtract;
    std::string PlayerChoice;
    std::string SelectedTab;
    // The include-folder search list: the slots before the first empty one.
    std::array<std::string, kIncludeSlots> IncludeFolders;

    bool operator==(const Settings&) const = default;

    // The include folders in use, in slot order.
    std::vector<std::string> IncludeList() const;
};

// A number field as a value: empty reads as 0; nullopt when the text is no
// whole number in the 16-bit signed range.
std::optional<int> NumberValue(const std::string& field);
// The text a number field holds after it is set to n.
std::string NumberText(int n);

// Where the settings files live, and the default locations of this machine.
struct SettingsPlace {
    std::string folder;  // the program folder (or the user's own folder)
    char separator = '\\';
    bool windowsDefaults = true;
    // When `folder` is the user's own folder: the program's folder, whose
    // settings file is read while the user has none of their own yet (it is
    // never written).
    std::string sharedFolder = {};
};

// No settings file is larger than this; a larger file is not read, and a
// record whose file would be larger is not saved.
inline constexpr std::size_t kSettingsSizeLimit = 1024 * 1024;
// The lock file that a running program holds in the settings folder.
inline constexpr const char* kSettingsLockName = "~ombrixini.lck";

inline constexpr const char* kSettingsHeader = "'1.0 Ombril Design Environment'";
inline constexpr const char* kOldSettingsHeader =
    "'Ombril Development Environment' settings file (format version: 0.4.0)";

// What loading the settings tells the user: no settings file, a file of an
// unknown format, an older file that will be saved in the new format.
inline constexpr const char* kNotFoundMessage =
    "Settings file not found so using defaults. (Select 'Settings' menu item to change the settings to your "
    "requirements.)";
inline constexpr const char* kUnknownFormatMessage =
    "The format of your Ombrix settings file is unknown. So default settings will be used. (Select 'Settings' "
    "menu item to change the settings to your requirements.)";
inline constexpr const char* kMigrationMessage =
    "Your Ombrix settings file is for Beta Release 3. It will be saved in the new format when you close Ombrix.";

struct LoadOptions {
    // A generation restored because ombrix.ini was missing may be put back
    // as ombrix.ini.
    bool repair = true;
    // This program holds the settings folder's lock, so no other program
    // can be saving there: temporary files of earlier releases may be
    // removed too. (Those of saves whose program has ended always may.)
    bool lockHeld = false;
};
struct LoadOutcome {
    // false when the settings could not be read: they must not be saved
    // over, so this run keeps them in memory only.
    bool saveAllowed = true;
};

// Fill `settings` from ombrix.ini, from the newest complete copy of it when it
// is missing (a save's temporary file, the backup, or the older
// ombrilcons.ini), from the program folder's file, or with the defaults,
// showing at most one message. A file of an unknown format is moved aside
// to a name of its own (ombrix-unknown.ini) where repairs are allowed.
LoadOutcome LoadSettings(Settings& settings, Platform& platform, UserInterface& ui, const SettingsPlace& place,
                         LoadOptions options = {});
// Write the whole record to ombrix.ini through a temporary file of this save's
// own and the backup ombrixini.bkp. Gives false when the record cannot be
// saved or a step failed (its message has been shown); ombrix.ini then still
// holds the settings it held.
bool SaveSettings(const Settings& settings, Platform& platform, UserInterface& ui, const SettingsPlace& place);

// Why this record cannot be written so that it reads back the same (a value
// holding a line break, a name with a blank at either end, an include folder
// of blanks only, a file too large); nullopt when it can.
std::optional<std::string> UnsavableSettings(const Settings& settings);

// The text of ombrix.ini for this record (CR LF line ends). Check the record
// with UnsavableSettings first: a line break in a value would shift the lines.
std::string SettingsFileText(const Settings& settings);

// Whether a name can be kept in the settings file: false, after telling the
// user why, when it holds a line break. For every place where a name enters
// (typed, pasted or chosen).
bool AcceptSettingsText(UserInterface& ui, const std::string& text);
// What the user is told when a name with a line break is refused.
inline constexpr const char* kLineBreakMessage =
    "A name cannot hold a line break: Ombrix keeps every name on a line of its own in its settings file. "
    "Please enter the name on one line, or rename the file or folder.";
// Apply the built-in defaults.
void ApplyDefaultSettings(Settings& settings, bool windowsDefaults);

}  // namespace ombrix
