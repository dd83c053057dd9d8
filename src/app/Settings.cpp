#include "app/Settings.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>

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

// The lines of a settings file. A text editor may put the UTF-8 byte order
// mark before the first line; it is no part of the header.
std::vector<std::string> FileLines(const std::string& bytes) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0)
        return SplitLines(bytes.substr(kByteOrderMark.size()));
    return SplitLines(bytes);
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

// What reading one settings file gave.
struct FileRead {
    enum Kind { Absent, Failed, TooLarge, Read } kind = Absent;
    std::string description;  // Failed
    std::string bytes;        // Read
};

// Another program's save may move the file aside and put its new one in
// place between the look-up and the read: a file that is gone is absent,
// and one that is back under its name is read again (a few times, so that
// a file that truly cannot be read still says why at once).
constexpr int kReadTries = 5;

FileRead ReadSettingsFile(Platform& platform, const std::string& path) {
    std::string failure;
    for (int attempt = 0; attempt < kReadTries; ++attempt) {
        auto present = platform.IsFilePresent(path);
        if (!present) return {FileRead::Failed, present.description(), {}};
        if (!present.value()) return {};
        auto bytes = platform.ReadFileUpTo(path, kSettingsSizeLimit);
        if (bytes) {
            if (bytes.value().size() > kSettingsSizeLimit) return {FileRead::TooLarge, {}, {}};
            return {FileRead::Read, {}, std::move(bytes.value())};
        }
        failure = bytes.description();
    }
    return {FileRead::Failed, failure, {}};
}

constexpr const char* kNotSavedNote =
    "The default settings will be used, and no settings will be saved while Ombrix runs, so that the settings "
    "file stays as it is.";
constexpr const char* kDefaultsNote = "The default settings will be used.";

std::string TooLargeText(const std::string& path) {
    return "The settings file '" + path +
           "' is larger than 1 MiB, far larger than any settings file of Ombrix, so it was not read.";
}

// Temporary files of saves: "~ombrixini-", the id of the process that
// saves, "-" and a part of their own, ".tmp". Earlier releases named them
// without the process id, or used the fixed name "~ombrixini.tmp".
constexpr const char* kTempStem = "~ombrixini-";
constexpr const char* kTempExtension = ".tmp";
constexpr const char* kFixedTempName = "~ombrixini.tmp";

struct TempFile {
    std::string path;
    bool fixedName = false;
    std::optional<std::uint64_t> owner;  // the process that saves through it
};

std::optional<TempFile> AsTempFile(const SettingsPlace& place, const std::string& name) {
    const std::string stem = kTempStem;
    const std::string ext = kTempExtension;
    if (name == kFixedTempName) return TempFile{Join(place, kFixedTempName), true, std::nullopt};
    if (name.size() <= stem.size() + ext.size() || name.compare(0, stem.size(), stem) != 0 ||
        name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return std::nullopt;
    TempFile temp{Join(place, name.c_str()), false, std::nullopt};
    const std::size_t dash = name.find('-', stem.size());
    std::uint64_t id = 0;
    const char* first = name.data() + stem.size();
    const char* last = name.data() + dash;
    if (dash != std::string::npos && first != last && *first != '0') {
        auto [ptr, ec] = std::from_chars(first, last, id);
        if (ec == std::errc() && ptr == last) temp.owner = id;
    }
    return temp;
}

std::vector<TempFile> TempFiles(Platform& platform, const SettingsPlace& place) {
    std::vector<TempFile> out;
    for (const auto& name : platform.FileNames(place.folder))
        if (auto temp = AsTempFile(place, name)) out.push_back(std::move(*temp));
    return out;
}

// A save of another program that runs may still be writing this file, or
// be about to put it in place: it is not touched. (This program saves
// nothing while it loads.)
bool SaveRuns(const Platform& platform, const TempFile& temp) {
    return temp.owner && *temp.owner != platform.ProcessId() && platform.IsProcessRunning(*temp.owner);
}

// A file that a save wrote to its end: the header, every field and a line
// end after the last line.
bool Complete(const std::string& bytes, const std::vector<std::string>& lines) {
    return lines.size() >= 1 + kFieldCount && lines[0] == kSettingsHeader && !bytes.empty() &&
           (bytes.back() == '\n' || bytes.back() == '\r');
}

// Removes the temporary files that no running save owns: those whose
// program has ended, and, while this program holds the settings' lock (so
// that no other program can be saving here), those of earlier releases.
void RemoveStaleTemps(Platform& platform, const SettingsPlace& place, bool lockHeld) {
    for (const auto& temp : TempFiles(platform, place))
        if (temp.owner ? !SaveRuns(platform, temp) : lockHeld)
            (void)platform.RemoveFile(temp.path);  // tidying: one left for the next start does no harm
}

// With no ombrix.ini, a save of another program may be between moving the
// old file aside and putting its new one in place: wait for it (a save takes
// moments), as long as such a save runs. Gives what ombrix.ini then holds.
constexpr auto kSavePollPause = std::chrono::milliseconds(5);
constexpr int kSavePolls = 400;  // two seconds at most

FileRead AwaitRunningSave(Platform& platform, const SettingsPlace& place, const std::string& ini) {
    for (int poll = 0; poll < kSavePolls; ++poll) {
        const auto temps = TempFiles(platform, place);
        if (std::none_of(temps.begin(), temps.end(), [&](const TempFile& t) { return SaveRuns(platform, t); }))
            break;
        std::this_thread::sleep_for(kSavePollPause);
        FileRead now = ReadSettingsFile(platform, ini);
        if (now.kind != FileRead::Absent) return now;
    }
    return {};
}

// Where a settings file of an unknown format is kept: a name of its own,
// beside the settings, that no save ever touches.
constexpr int kKeptNames = 100;

std::optional<std::string> KeepUnknownFile(Platform& platform, const SettingsPlace& place, const std::string& ini) {
    for (int n = 1; n <= kKeptNames; ++n) {
        const std::string name = n == 1 ? "ombrix-unknown.ini" : "ombrix-unknown-" + std::to_string(n) + ".ini";
        const std::string kept = Join(place, name.c_str());
        if (platform.RenameNoReplace(ini, kept)) return kept;
        auto present = platform.IsFilePresent(kept);
        if (!present || !present.value()) return std::nullopt;
    }
    return std::nullopt;
}

// One generation of the settings that can stand in for a missing ombrix.ini.
struct Candidate {
    std::string path;
    std::vector<std::string> lines;
    bool old = false;       // ombrilcons.ini: migrated, never put in place
    std::int64_t time = 0;  // last modification
    int rank = 0;           // on equal times: a save's temporary file, then the backup, then the older file
};

// The user-facing names of fields 1 to 22, for the message that says why a
// record cannot be saved.
constexpr const char* kFieldNames[kFieldCount] = {
    "the location of the Ombril compiler",
    "the location of the Windows player",
    "the location of the Windows console player",
    "the location of the DOS console player",
    "the location of the Omex utility",
    "the location of the text editor",
    "the location of the word processor",
    "the location of the HTML manual",
    "the location of the PDF manual",
    "the location of the tutorial",
    "the location of the web browser",
    "the location of Acrobat Reader",
    "the file name of the Edit panel",
    "the file name of the Compile panel",
    "the file name of the Play panel",
    "the file name of the Spelling panel",
    "the Edit panel's Hide Options value",
    "the Compile panel's Hide Options value",
    "the Play panel's Hide Options value",
    "the Spelling panel's Hide Options value",
    "the chosen player",
    "the selected panel",
};

// How often a save tries to move ombrix.ini aside while another program's
// save keeps putting a new one in its place.
constexpr int kMoveAttempts = 5;

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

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

LoadOutcome LoadSettings(Settings& s, Platform& platform, UserInterface& ui, const SettingsPlace& place,
                         LoadOptions options) {
    // The settings could not be read: the program runs on the defaults and
    // never saves over what it could not read.
    auto cannotRead = [&](const std::string& why) {
        ui.Message(why + "\n\n" + kNotSavedNote, MessageIcon::Exclamation);
        ApplyDefaultSettings(s, place.windowsDefaults);
        return LoadOutcome{false};
    };
    // A file of an unknown format is never saved over: where this program
    // may repair the settings, it is moved aside under a name of its own and
    // the user is told where; where it cannot be moved, it stays as it is and
    // this run saves nothing.
    auto unknownFormat = [&](const std::string& path = {}) {
        ApplyDefaultSettings(s, place.windowsDefaults);
        if (path.empty() || !options.repair) {
            ui.Message(kUnknownFormatMessage);
            return LoadOutcome{};
        }
        if (auto kept = KeepUnknownFile(platform, place, path)) {
            ui.Message(std::string(kUnknownFormatMessage) + "\n\nYour file has been kept as '" + *kept +
                       "'; Ombrix will not change it.");
            return LoadOutcome{};
        }
        ui.Message(std::string(kUnknownFormatMessage) + "\n\nYour file '" + path +
                   "' could not be moved aside, so it stays as it is, and no settings will be saved while Ombrix "
                   "runs.");
        return LoadOutcome{false};
    };
    auto migrate = [&](const std::vector<std::string>& lines) {
        ui.Message(kMigrationMessage);
        ReadRecord(s, lines, kOldFieldCount);
        s.SelectedTab = "1";
        s.PlayerChoice = "1";
        return LoadOutcome{};
    };
    auto removeStale = [&] {
        if (options.repair) RemoveStaleTemps(platform, place, options.lockHeld);
    };

    const std::string ini = Join(place, "ombrix.ini");
    FileRead current = ReadSettingsFile(platform, ini);
    if (current.kind == FileRead::Absent) current = AwaitRunningSave(platform, place, ini);
    switch (current.kind) {
        case FileRead::Failed: return cannotRead(current.description);
        case FileRead::TooLarge: return cannotRead(TooLargeText(ini));
        case FileRead::Read: {
            auto lines = FileLines(current.bytes);
            if (lines.empty() || lines[0] != kSettingsHeader) return unknownFormat(ini);
            ReadRecord(s, lines, kFieldCount);
            removeStale();
            return {};
        }
        case FileRead::Absent: break;
    }

    // No ombrix.ini: the newest complete generation takes its place. A save
    // cut short leaves the previous settings in the backup and the new ones
    // in its temporary file; ombrilcons.ini is migrated when it is newer.
    // The fixed name of earlier releases is never read (whatever is found
    // under it now was not written by this program), nor the file of a save
    // that still runs.
    std::vector<Candidate> found;
    std::vector<std::string> paths;
    for (const auto& temp : TempFiles(platform, place))
        if (!temp.fixedName && !SaveRuns(platform, temp)) paths.push_back(temp.path);
    const std::size_t temps = paths.size();
    paths.push_back(Join(place, "ombrixini.bkp"));
    for (std::size_t i = 0; i < paths.size(); ++i) {
        FileRead read = ReadSettingsFile(platform, paths[i]);
        if (read.kind == FileRead::Failed) return cannotRead(read.description);
        if (read.kind != FileRead::Read) continue;
        auto lines = FileLines(read.bytes);
        if (!Complete(read.bytes, lines)) continue;
        found.push_back({paths[i], std::move(lines), false, platform.ModificationTime(paths[i]).value_or(0),
                         i < temps ? 2 : 1});
    }
    bool oldUnknown = false;
    const std::string old = Join(place, "ombrilcons.ini");
    FileRead older = ReadSettingsFile(platform, old);
    switch (older.kind) {
        case FileRead::Failed: return cannotRead(older.description);
        case FileRead::TooLarge: return cannotRead(TooLargeText(old));
        case FileRead::Read: {
            auto lines = FileLines(older.bytes);
            if (!lines.empty() && lines[0] == kOldSettingsHeader)
                found.push_back({old, std::move(lines), true, platform.ModificationTime(old).value_or(0), 0});
            else
                oldUnknown = true;
            break;
        }
        case FileRead::Absent: break;
    }
    if (!found.empty()) {
        const Candidate& newest = *std::max_element(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return a.time != b.time ? a.time < b.time : a.rank < b.rank;
        });
        if (newest.old) return migrate(newest.lines);
        if (options.repair) {
            if (platform.RenameNoReplace(newest.path, ini)) {
                removeStale();
            } else {
                // Another program's save has put its file in place meanwhile:
                // that one holds the settings. Otherwise every copy stays.
                FileRead now = ReadSettingsFile(platform, ini);
                auto lines = now.kind == FileRead::Read ? FileLines(now.bytes) : std::vector<std::string>{};
                if (Complete(now.bytes, lines)) {
                    ReadRecord(s, lines, kFieldCount);
                    removeStale();
                    return {};
                }
            }
        }
        ReadRecord(s, newest.lines, kFieldCount);
        ui.Message("The Ombrix settings file '" + ini +
                   "' was missing, so the settings were restored from its newest complete copy, '" + newest.path +
                   "'.");
        return {};
    }
    if (oldUnknown) return unknownFormat();

    // Settings folder of the user's own, with nothing in it yet: the
    // settings beside the program are read (the next save goes to the
    // user's folder; the program's folder is never written).
    if (!place.sharedFolder.empty() && place.sharedFolder != place.folder) {
        SettingsPlace shared = place;
        shared.folder = place.sharedFolder;
        for (const char* name : {"ombrix.ini", "ombrilcons.ini"}) {
            const std::string path = Join(shared, name);
            FileRead read = ReadSettingsFile(platform, path);
            if (read.kind == FileRead::Absent) continue;
            if (read.kind != FileRead::Read) {
                ui.Message((read.kind == FileRead::Failed ? read.description : TooLargeText(path)) + "\n\n" +
                               kDefaultsNote,
                           MessageIcon::Exclamation);
                ApplyDefaultSettings(s, place.windowsDefaults);
                return {};
            }
            auto lines = FileLines(read.bytes);
            const bool isOld = std::string(name) == "ombrilcons.ini";
            if (lines.empty() || lines[0] != (isOld ? kOldSettingsHeader : kSettingsHeader)) return unknownFormat();
            if (isOld) return migrate(lines);
            ReadRecord(s, lines, kFieldCount);
            return {};
        }
    }

    ui.Message(kNotFoundMessage);
    ApplyDefaultSettings(s, place.windowsDefaults);
    return {};
}

std::optional<std::string> UnsavableSettings(const Settings& settings) {
    Settings s = settings;
    const std::string notSaved = " The settings file has not been changed.";
    // The reader removes the blanks at both ends of a line, so a name that
    // begins or ends with one would come back as another name.
    auto blankEnded = [](const std::string& text) {
        return !text.empty() && (text.front() == ' ' || text.back() == ' ');
    };
    auto blankText = [](const std::string& what, const std::string& text) {
        return "The settings could not be saved: " + what + ", '" + text +
               "', begins or ends with a blank, which the settings file cannot keep. Please rename the file or "
               "folder, or remove the blank.";
    };
    for (int f = 1; f <= kFieldCount; ++f) {
        const std::string& value = *Field(s, f);
        if (HasLineBreak(value))
            return "The settings could not be saved: " + std::string(kFieldNames[f - 1]) +
                   " holds a line break, which the settings file cannot keep." + notSaved;
        // Numbers are written with a blank at each end, and read without.
        if (f < kFirstNumberField && blankEnded(value)) return blankText(kFieldNames[f - 1], value) + notSaved;
    }
    const auto folders = settings.IncludeList();
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string what = "include folder " + std::to_string(i + 1);
        if (HasLineBreak(folders[i]))
            return "The settings could not be saved: " + what + " holds a line break, which the settings file "
                   "cannot keep." + notSaved;
        // Read back, a line of blanks is an empty entry, which ends the list.
        if (folders[i].find_first_not_of(' ') == std::string::npos)
            return "The settings could not be saved: " + what + " holds only blanks, which would end the search "
                   "list." + notSaved;
        if (blankEnded(folders[i])) return blankText(what, folders[i]) + notSaved;
    }
    if (SettingsFileText(settings).size() > kSettingsSizeLimit)
        return "The settings could not be saved: together they are larger than 1 MiB, more than the settings file "
               "may hold." + notSaved;
    return std::nullopt;
}

bool AcceptSettingsText(UserInterface& ui, const std::string& text) {
    if (!HasLineBreak(text)) return true;
    ui.Message(kLineBreakMessage, MessageIcon::Exclamation);
    return false;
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
    const std::string bkp = Join(place, "ombrixini.bkp");
    const std::string ini = Join(place, "ombrix.ini");

    auto fail = [&](const std::string& description) {
        ui.Message(description, MessageIcon::Exclamation);
        return false;
    };
    if (auto why = UnsavableSettings(settings)) return fail(*why);

    // The new content is complete and on the disk, in a file of this save's
    // own, before anything is moved: another program saving at the same
    // moment, or a file planted under a fixed name, cannot change it. Its
    // name carries this program's process id, so that no other program
    // takes it for the leftover of a save that never finished.
    const std::string stem = kTempStem + std::to_string(platform.ProcessId()) + "-";
    auto created = platform.CreateNewFile(place.folder, stem, kTempExtension, SettingsFileText(settings));
    if (!created) return fail(created.description());
    const std::string tmp = created.value();
    // A save that does not finish leaves nothing behind: ombrix.ini still
    // holds the settings it held (or, when it could not be put back, the
    // backup does).
    auto discard = [&](const std::string& description) {
        (void)platform.RemoveFile(tmp);  // the save's own failure is what the user is told
        return fail(description);
    };

    bool movedAside = false;
    for (int round = 1;; ++round) {
        auto iniPresent = platform.IsFilePresent(ini);
        if (!iniPresent) return discard(iniPresent.description());
        if (iniPresent.value()) {
            // The backup makes way for the file as it is now. With no
            // ombrix.ini there is nothing to replace it with, so an older
            // backup stays.
            auto bkpPresent = platform.IsFilePresent(bkp);
            if (!bkpPresent) return discard(bkpPresent.description());
            // Another program's save may remove the backup at the same moment
            // (it is then gone all the same), and then move its ombrix.ini
            // there (a backup again, which makes way in turn).
            for (int attempt = 1; bkpPresent.value(); ++attempt) {
                auto st = platform.RemoveFile(bkp);
                if (st) break;
                bkpPresent = platform.IsFilePresent(bkp);
                if (!bkpPresent || (bkpPresent.value() && attempt == kMoveAttempts)) return discard(st.description());
            }
            // Another program's save may move ombrix.ini aside at the same
            // moment (it is then gone), or put its own in place (then that
            // one becomes the backup).
            for (int attempt = 1;; ++attempt) {
                auto st = platform.RenameFile(ini, bkp);
                if (st) {
                    movedAside = true;
                    break;
                }
                auto still = platform.IsFilePresent(ini);
                if (!still) return discard(st.description());
                if (!still.value()) break;
                if (attempt == kMoveAttempts) return discard(st.description());
            }
        }

        auto st = platform.RenameFile(tmp, ini);
        if (st) return true;
        // Where a rename never replaces a file, another program's save may
        // have put its file in place since: that one becomes the backup.
        auto nowPresent = platform.IsFilePresent(ini);
        if (round < kMoveAttempts && nowPresent && nowPresent.value()) continue;

        // Put the previous file back, so that ombrix.ini still holds the last
        // good settings, unless another program's save has put its own file
        // there meanwhile: that one stays.
        // When this fails too, the backup still holds them (the check below).
        if (movedAside) (void)platform.RenameNoReplace(bkp, ini);
        if (platform.IsFolderPresent(ini))
            return discard("The settings could not be saved: '" + ini +
                           "' is a folder, not a file, so the settings file cannot take its place. Please rename or "
                           "remove that folder.");
        return discard("The settings could not be saved as '" + ini + "': " + st.description());
    }
}

}  // namespace ombrix
