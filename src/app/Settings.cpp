#include "app/Settings.h"

#include <charconv>

#include "app/UserInterface.h"
#include "platform/Platform.h"

namespace ombrix {
namespace {

std::string* Field(Settings& s, int number) {
    switch (number) {
        case 1: return &s.CompilerPath;
        case 2: return &s.PlayerGuiPath;
        case 3: return &s.PlayerConsolePath;
        case 4: return &s.PlayerDosPath;
        case 5: return &s.ExtractorPath;
        case 6: return &s.EditorPath;
        case 7: return &s.WordProcessorPath;
        case 8: return &s.ManualHtmlPath;
        case 9: return &s.ManualPdfPath;
        case 10: return &s.TutorialPath;
        case 11: return &s.BrowserPath;
        case 12: return &s.AcrobatPath;
        case 13: return &s.EditFile;
        case 14: return &s.CompileFile;
        case 15: return &s.PlayFile;
        case 16: return &s.ExtractFile;
        case 17: return &s.HideEdit;
        case 18: return &s.HideCompile;
        case 19: return &s.HidePlay;
        case 20: return &s.HideExtract;
        case 21: return &s.PlayerChoice;
        case 22: return &s.SelectedTab;
        default: return nullptr;
    }
}

constexpr int kFieldCount = 22;
constexpr int kOldFieldCount = 16;
constexpr int kFirstNumberField = 17;

// Lines of a file: CR LF, LF and a lone CR all end a line; a missing last
// line end still gives the last line. Blanks at both ends are removed.
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string current;
    bool pending = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            lines.push_back(std::move(current));
            current.clear();
            pending = false;
        } else {
            current += c;
            pending = true;
        }
    }
    if (pending) lines.push_back(std::move(current));
    for (auto& line : lines) {
        std::size_t b = line.find_first_not_of(' ');
        if (b == std::string::npos) {
            line.clear();
            continue;
        }
        std::size_t e = line.find_last_not_of(' ');
        line = line.substr(b, e - b + 1);
    }
    return lines;
}

std::string Join(const SettingsPlace& place, const char* name) {
    std::string path = place.folder;
    path += place.separator;
    path += name;
    return path;
}

// Reads `fieldCount` fields and then the include list from `lines`, which
// start with the header line.
void ReadRecord(Settings& s, const std::vector<std::string>& lines, int fieldCount) {
    std::size_t next = 1;
    for (int f = 1; f <= fieldCount; ++f, ++next) *Field(s, f) = next < lines.size() ? lines[next] : std::string();
    for (auto& slot : s.IncludeFolders) slot.clear();
    int entry = 0;
    while (next < lines.size() && entry < kIncludeSlots) s.IncludeFolders[entry++] = lines[next++];
    // Slots behind the first empty one are never used; keep them empty.
    bool ended = false;
    for (auto& slot : s.IncludeFolders) {
        if (ended) slot.clear();
        if (slot.empty()) ended = true;
    }
}

enum class Presence { Present, Absent, Failed };

Presence Check(Platform& platform, UserInterface& ui, const std::string& path) {
    auto present = platform.IsFilePresent(path);
    if (!present) {
        ui.Message(present.description(), MessageIcon::Exclamation);
        return Presence::Failed;
    }
    return present.value() ? Presence::Present : Presence::Absent;
}

// A save that was cut short between moving ombrix.ini aside and moving the
// new file into its place leaves the previous settings in the backup (or,
// when the first save was cut short, only the new file); put that file back
// as ombrix.ini so that nothing is lost.
void RecoverInterruptedSave(Platform& platform, const SettingsPlace& place) {
    const std::string ini = Join(place, "ombrix.ini");
    auto iniPresent = platform.IsFilePresent(ini);
    if (!iniPresent || iniPresent.value()) return;
    for (const char* candidate : {"ombrixini.bkp", "~ombrixini.tmp"}) {
        const std::string path = Join(place, candidate);
        auto present = platform.IsFilePresent(path);
        if (!present || !present.value()) continue;
        auto bytes = platform.ReadFile(path);
        if (!bytes) continue;
        auto lines = SplitLines(bytes.value());
        if (lines.size() < 1 + kFieldCount || lines[0] != kSettingsHeader) continue;
        if (platform.RenameFile(path, ini)) return;
    }
}

}  // namespace

std::vector<std::string> Settings::IncludeList() const {
    std::vector<std::string> out;
    for (const auto& slot : IncludeFolders) {
        if (slot.empty()) break;
        out.push_back(slot);
    }
    return out;
}

std::optional<int> NumberValue(const std::string& field) {
    if (field.empty()) return 0;
    int value = 0;
    const char* first = field.data();
    const char* last = field.data() + field.size();
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || first == last) return std::nullopt;
    if (value < -32768 || value > 32767) return std::nullopt;
    return value;
}

std::string NumberText(int n) { return std::to_string(n); }

void ApplyDefaultSettings(Settings& s, bool windowsDefaults) {
    if (windowsDefaults) {
        s.CompilerPath = "c:\\ombril\\programs\\ombril.exe";
        s.PlayerGuiPath = "c:\\ombril\\programs\\winorun.exe";
        s.BrowserPath = "C:\\Program Files\\Plus!\\Microsoft Internet\\IEXPLORE.EXE";
        s.AcrobatPath = "C:\\Program Files\\Adobe\\Acrobat 4.0\\Reader\\AcroRd32.exe";
        s.WordProcessorPath = "C:\\Program Files\\Microsoft Office\\Office\\Winword.exe";
    } else {
        s.CompilerPath = "/usr/local/bin/ombril";
        s.PlayerGuiPath = "/usr/local/bin/winorun";
        s.BrowserPath = "/usr/bin/xdg-open";
        s.AcrobatPath = "/usr/bin/xdg-open";
        s.WordProcessorPath = "/usr/bin/xdg-open";
    }
    s.SelectedTab = "1";
    s.PlayerChoice = "1";
}

void LoadSettings(Settings& s, Platform& platform, UserInterface& ui, const SettingsPlace& place) {
    RecoverInterruptedSave(platform, place);
    const std::string ini = Join(place, "ombrix.ini");
    switch (Check(platform, ui, ini)) {
        case Presence::Failed: return;
        case Presence::Present: {
            auto bytes = platform.ReadFile(ini);
            if (!bytes) {
                ui.Message(bytes.description(), MessageIcon::Exclamation);
                return;
            }
            auto lines = SplitLines(bytes.value());
            if (!lines.empty() && lines[0] == kSettingsHeader) {
                ReadRecord(s, lines, kFieldCount);
                return;
            }
            ui.Message(kUnknownFormatMessage);
            ApplyDefaultSettings(s, place.windowsDefaults);
            return;
        }
        case Presence::Absent: break;
    }

    const std::string old = Join(place, "ombrilcons.ini");
    switch (Check(platform, ui, old)) {
        case Presence::Failed: return;
        case Presence::Present: {
            auto bytes = platform.ReadFile(old);
            if (!bytes) {
                ui.Message(bytes.description(), MessageIcon::Exclamation);
                return;
            }
            auto lines = SplitLines(bytes.value());
            if (!lines.empty() && lines[0] == kOldSettingsHeader) {
                ui.Message(kMigrationMessage);
                ReadRecord(s, lines, kOldFieldCount);
                s.SelectedTab = "1";
                s.PlayerChoice = "1";
                return;
            }
            ui.Message(kUnknownFormatMessage);
            ApplyDefaultSettings(s, place.windowsDefaults);
            return;
        }
        case Presence::Absent: break;
    }

    ui.Message(kNotFoundMessage);
    ApplyDefaultSettings(s, place.windowsDefaults);
}

std::string SettingsFileText(const Settings& settings) {
    Settings s = settings;
    std::string out = kSettingsHeader;
    out += "\r\n";
    for (int f = 1; f <= kFieldCount; ++f) {
        const std::string& value = *Field(s, f);
        if (f >= kFirstNumberField)
            out += " " + (value.empty() ? std::string("0") : value) + " ";
        else
            out += value;
        out += "\r\n";
    }
    for (const auto& folder : settings.IncludeList()) out += folder + "\r\n";
    return out;
}

bool SaveSettings(const Settings& settings, Platform& platform, UserInterface& ui, const SettingsPlace& place) {
    const std::string tmp = Join(place, "~ombrixini.tmp");
    const std::string bkp = Join(place, "ombrixini.bkp");
    const std::string ini = Join(place, "ombrix.ini");

    auto fail = [&](const std::string& description) {
        ui.Message(description, MessageIcon::Exclamation);
        return false;
    };

    // The new content is complete and on the disk before anything is moved.
    if (auto st = platform.WriteFile(tmp, SettingsFileText(settings)); !st) return fail(st.description());

    auto bkpPresent = platform.IsFilePresent(bkp);
    if (!bkpPresent) return fail(bkpPresent.description());
    if (bkpPresent.value()) {
        if (auto st = platform.RemoveFile(bkp); !st) return fail(st.description());
    }

    auto iniPresent = platform.IsFilePresent(ini);
    if (!iniPresent) return fail(iniPresent.description());
    bool movedAside = false;
    if (iniPresent.value()) {
        if (auto st = platform.RenameFile(ini, bkp); !st) return fail(st.description());
        movedAside = true;
    }

    if (auto st = platform.RenameFile(tmp, ini); !st) {
        // Put the previous file back, so that ombrix.ini still holds the last
        // good settings (the new ones stay in the temporary file).
        if (movedAside) platform.RenameFile(bkp, ini);
        return fail(st.description());
    }
    return true;
}

}  // namespace ombrix
