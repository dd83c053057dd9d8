#pragma once
// The settings record, its file ombrix.ini beside the program, the defaults
// and the migration of the older ombrilcons.ini.
#include <array>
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
};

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

// Fill `settings` from ombrix.ini, from ombrilcons.ini, or with the defaults,
// showing at most one message.
void LoadSettings(Settings& settings, Platform& platform, UserInterface& ui, const SettingsPlace& place);
// Write the whole record to ombrix.ini through ~ombrixini.tmp and the backup
// ombrixini.bkp. Gives false when a step failed (its message has been shown).
bool SaveSettings(const Settings& settings, Platform& platform, UserInterface& ui, const SettingsPlace& place);

// The text of ombrix.ini for this record (CR LF line ends).
std::string SettingsFileText(const Settings& settings);
// Apply the built-in defaults.
void ApplyDefaultSettings(Settings& settings, bool windowsDefaults);

}  // namespace ombrix
