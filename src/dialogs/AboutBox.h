#pragma once
// The About box (frmAbout): the program's title and version, a short
// description, and a button that starts the system information tool.
#include <cstdint>
#include <string>

#include "app/App.h"
#include "forms/Controls.h"

namespace ombrix {

// Where the system information tool is registered, both under
// HKEY_LOCAL_MACHINE: the tool's full path, or else the folder that holds it.
inline constexpr const char* kSysInfoPathKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
inline constexpr const char* kSysInfoPathValue = "PATH";
inline constexpr const char* kSysInfoFolderKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
inline constexpr const char* kSysInfoFolderValue = "MSINFO";
inline constexpr const char* kSysInfoProgram = "MSINFO32.EXE";
inline constexpr const char* kSysInfoUnavailable = "System Information Is Unavailable At This Time";
// The greyed System Info button's tool tip, where there is no such tool.
inline std::string SysInfoMissingTip(const Platform& platform) {
    return "There is no system information program to start on " + platform.SystemName();
}
// Whether a system information tool is registered where StartSysInfo looks.
bool SysInfoRegistered(const Platform& platform);

// Registry value types this program reads.
inline constexpr std::uint32_t kRegString = 1;  // text
inline constexpr std::uint32_t kRegNumber = 4;  // 32-bit number, little-endian

// Reads one registry value as text. A text value is cut at its first NUL; a
// 32-bit number becomes its decimal text; a value of any other type leaves
// `out` as it was. Gives false, with `out` emptied, when the key cannot be
// opened or the value cannot be read.
bool GetKeyValue(const Platform& platform, std::uint32_t root, const std::string& key, const std::string& valueName,
                 std::string& out);

// Finds the system information tool through the registry and starts it, or
// shows that it is unavailable.
void StartSysInfo(App& app);

// "Version " and the three numbers, e.g. "Version 1.0.0".
std::string VersionText(int major, int minor, int revision);
// This program's own version text.
std::string ProgramVersionText();

class frmAbout : public Form {
public:
    explicit frmAbout(App& app);

    Picture picIcon{"picIcon"};
    Label lblTitle{"lblTitle"};
    Label lblVersion{"lblVersion"};
    Label lblDescription{"lblDescription"};
    Label lblDisclaimer{"lblDisclaimer"};
    Button cmdOK{"cmdOK"};
    Button cmdSysInfo{"cmdSysInfo"};

    // Fills the title and the version.
    void Load() override;
    void cmdOK_Click() { Close(); }
    void cmdSysInfo_Click() { StartSysInfo(app_); }

private:
    App& app_;
};

}  // namespace ombrix
