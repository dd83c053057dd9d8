#include "dialogs/AboutBox.h"

#include <optional>

#include "dialogs/HelpDocuments.h"

namespace ombrix {
namespace {

// The most a registry value read gives.
constexpr std::size_t kMaxValueBytes = 1024;

// Starts the system information program at `path`. The path names one
// program file, so it goes on the command line in quotes: unquoted, a path
// with blanks would let a shorter name ("C:\Program.exe") be started instead.
bool StartTool(App& app, std::string path) {
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    const ScriptDialect& dialect = app.platform.Dialect();
    if (path.empty() || !dialect.IsSafe(path)) return false;
    return app.platform.StartProcess(dialect.QuoteArgument(path), WindowStyle::NormalFocus, StartKind::Program)
        .ok();
}

}  // namespace

bool GetKeyValue(const Platform& platform, std::uint32_t root, const std::string& key, const std::string& valueName,
                 std::string& out) {
    const std::optional<RegistryValue> value = platform.ReadRegistryValue(root, key, valueName);
    if (!value) {
        out.clear();
        return false;
    }
    const std::string data = value->data.substr(0, kMaxValueBytes);
    switch (value->type) {
    case kRegString:
        out = data.substr(0, data.find('\0'));
        break;
    case kRegNumber: {
        // Four bytes, lowest first; every byte counts, zero bytes included.
        std::uint32_t number = 0;
        for (std::size_t i = 0; i < 4 && i < data.size(); ++i)
            number |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
        out = std::to_string(number);
        break;
    }
    default:
        break;
    }
    return true;
}

void StartSysInfo(App& app) {
    std::string program;
    if (GetKeyValue(app.platform, kHkeyLocalMachine, kSysInfoPathKey, kSysInfoPathValue, program)) {
        if (!StartTool(app, program)) app.ui.Message(kSysInfoUnavailable);
        return;
    }
    std::string folder;
    if (GetKeyValue(app.platform, kHkeyLocalMachine, kSysInfoFolderKey, kSysInfoFolderValue, folder)) {
        const std::string path = folder + app.platform.Dialect().Separator() + kSysInfoProgram;
        const Result<bool> present = app.platform.IsFilePresent(path);
        if (present.ok() && present.value() && StartTool(app, path)) return;
    }
    app.ui.Message(kSysInfoUnavailable);
}

std::string VersionText(int major, int minor, int revision) {
    return "Version " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
}

std::string ProgramVersionText() {
    return VersionText(OMBRIX_VERSION_MAJOR, OMBRIX_VERSION_MINOR, OMBRIX_VERSION_PATCH);
}

frmAbout::frmAbout(App& app) : Form("frmAbout"), app_(app) {
    // A classic 8-point dialog, laid out in twips with room to spare for
    // wider fonts: the icon at the top left, the texts beside it, the
    // request for reports across the dialog, the buttons at the bottom right.
    caption = "About the Ombril Design Environment";
    clientRect = {0, 0, 7440, 4140};

    picIcon.image = "icon";
    picIcon.accessibleName = std::string(kAppTitle) + " icon";
    picIcon.rect = {240, 240, 540, 540};

    lblTitle.rect = {1020, 240, 6180, 360};
    lblVersion.rect = {1020, 660, 6180, 360};

    lblDescription.caption =
        "A graphical front end for writing interactive\n"
        "fiction in the Ombril language, for Windows and\n"
        "Linux. It edits, compiles, plays and spell-checks\n"
        "your games by running the Ombril tools for you.";
    lblDescription.rect = {1020, 1140, 6180, 1440};

    lblDisclaimer.caption =
        "Please send problem reports and suggestions\n"
        "to the Ombrix project's issue tracker.";
    lblDisclaimer.rect = {240, 2700, 6960, 720};

    cmdSysInfo.caption = "&System Info...";
    cmdSysInfo.rect = {3120, 3540, 1920, 420};
    cmdSysInfo.onClick = [this] { cmdSysInfo_Click(); };

    cmdOK.caption = "OK";
    cmdOK.rect = {5280, 3540, 1920, 420};
    cmdOK.onClick = [this] { cmdOK_Click(); };

    defaultButton = &cmdOK;
    cancelButton = &cmdOK;

    Register(picIcon);
    Register(lblTitle);
    Register(lblVersion);
    Register(lblDescription);
    Register(lblDisclaimer);
    Register(cmdOK);
    Register(cmdSysInfo);
}

bool SysInfoRegistered(const Platform& platform) {
    std::string found;
    if (GetKeyValue(platform, kHkeyLocalMachine, kSysInfoPathKey, kSysInfoPathValue, found)) return true;
    if (!GetKeyValue(platform, kHkeyLocalMachine, kSysInfoFolderKey, kSysInfoFolderValue, found)) return false;
    const Result<bool> present =
        platform.IsFilePresent(found + platform.Dialect().Separator() + kSysInfoProgram);
    return present.ok() && present.value();
}

void frmAbout::Load() {
    lblTitle.caption = kAppTitle;
    lblVersion.caption = ProgramVersionText();
    // Windows answers a click with its own message when the tool is missing;
    // elsewhere there is no such tool to expect, and the button says so
    // before it is clicked.
    if (!app_.platform.StartsWindowsPrograms() && !SysInfoRegistered(app_.platform)) {
        cmdSysInfo.enabled = false;
        cmdSysInfo.toolTip = SysInfoMissingTip(app_.platform);
    }
}

}  // namespace ombrix
