#pragma once
// What the core benchmarks share: a fake machine that keeps no record of its
// short-name lookups and a console window filled the way start-up fills it.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "FakePlatform.h"
#include "MemoryStore.h"
#include "RecordingUi.h"
#include "app/App.h"
#include "console/Console.h"
#include "scripts/CommandScript.h"

namespace ombrix::bench {

// The fake machine of the tests remembers every short-name query so that a
// test can read them back; over millions of iterations that list would grow
// without bound and its growth would be timed. This one forgets each query.
// Once Index() has run, it answers short-name queries of full paths from a
// hash table made then, as a file system's name cache would, instead of
// searching its ordered maps (where 21 folders of 4,000 characters that
// differ only at the end cost a comparison of all of them at every step).
class QuietFake : public test::FakePlatform {
public:
    using FakePlatform::FakePlatform;
    std::string ShortPathName(const std::string& path) const override {
        if (indexed_) {
            const auto it = index_.find(path);
            return it == index_.end() ? std::string() : it->second.shortName;
        }
        std::string shortName = FakePlatform::ShortPathName(path);
        shortNameQueries.clear();
        return shortName;
    }
    // As a real machine without short names answers, a path that is its own
    // short form is not copied.
    ShortForm ShortPathForm(const std::string& path, std::string& shortName) const override {
        if (!indexed_) return Platform::ShortPathForm(path, shortName);
        const auto it = index_.find(path);
        if (it == index_.end() || it->second.shortName.empty()) return ShortForm::Missing;
        if (it->second.same) return ShortForm::Same;
        shortName = it->second.shortName;
        return ShortForm::Other;
    }
    // The answers for the machine's files and folders as they are now.
    void Index() {
        index_.clear();
        auto add = [&](const std::string& path) {
            std::string shortName = FakePlatform::ShortPathName(path);
            const bool same = shortName == path;
            index_.emplace(path, Answer{std::move(shortName), same});
        };
        for (const auto& entry : shortNames) add(entry.first);
        for (const auto& entry : files) add(entry.first);
        for (const auto& path : folders) add(path);
        shortNameQueries.clear();
        indexed_ = true;
    }

private:
    // Hashes a path's length and its last 64 characters (where paths of one
    // folder differ); the table compares whole paths.
    struct TailHash {
        std::size_t operator()(const std::string& path) const {
            const std::size_t tail = std::min<std::size_t>(path.size(), 64);
            return std::hash<std::string_view>{}(std::string_view(path).substr(path.size() - tail)) ^ path.size();
        }
    };
    struct Answer {
        std::string shortName;
        bool same = false;  // the path is its own short form
    };
    std::unordered_map<std::string, Answer, TailHash> index_;
    bool indexed_ = false;
};

// A folder of `length` characters in all below `parent`, made of nested
// folders: a folder's own name may have at most 255 bytes on most file
// systems, a whole path about 4,000.
inline std::string NestedFolder(const std::string& parent, std::size_t length, char letter) {
    std::string folder = parent;
    while (folder.size() + 1 < length) folder += '/' + std::string(std::min<std::size_t>(200, length - folder.size() - 1), letter);
    if (folder.size() < length) folder += letter;
    std::filesystem::create_directories(folder);
    return folder;
}

// A base name of `length` characters, all letters.
inline std::string NameOf(std::size_t length, char letter) { return std::string(length, letter); }
// A name of `length` bytes, rounded down to whole characters, made of
// `character` (which may take more than one byte) and ending in `letter`.
inline std::string NameOf(std::size_t length, char letter, const std::string& character) {
    if (character.empty()) return NameOf(length, letter);
    std::string out;
    while (out.size() + character.size() + 1 <= length) out += character;
    return out + letter;
}

// The console window after Form_Load, on a fake Windows or POSIX machine.
// Every panel's file exists; a base name longer than 8 characters has a
// short form, as on Windows. The include folders are `includes` existing
// folders whose own names are `folderNameLength` characters long. A Windows
// machine may have a double-byte code page (`encoding`), with every name made
// of `character` (bytes of that code page).
struct ConsoleBench {
    ConsoleBench(bool posix, int includes, std::size_t nameLength, std::size_t folderNameLength,
                 CodePage encoding = {}, const std::string& character = {})
        : platform(posix ? test::FakePlatform::Kind::Posix : test::FakePlatform::Kind::Windows, encoding),
          posix_(posix) {
        Settings& s = app.settings;
        ApplyDefaultSettings(s, !posix);
        s.CompilerPath = Path("ombril", "ombril.exe");
        s.PlayerGuiPath = Path("ombril", "winorun.exe");
        s.PlayerConsolePath = Path("ombril", "orun.exe");
        s.PlayerDosPath = Path("ombril", "orun16.exe");
        s.ExtractorPath = Path("ombril", "omex.exe");
        s.EditorPath = Path("pfe", "pfe32.exe");
        s.WordProcessorPath = Path("office", "winword.exe");
        s.CompileFile = GameFile(NameOf(nameLength, 'c', character), ".omb");
        s.PlayFile = GameFile(NameOf(nameLength, 'p', character), ".ocd");
        s.ExtractFile = GameFile(NameOf(nameLength, 's', character), ".omb");
        s.PlayerChoice = "1";
        s.SelectedTab = "2";
        for (int i = 0; i < includes; ++i) {
            std::string folder = Path("lib", NameOf(folderNameLength, 'i', character) + std::to_string(i));
            s.IncludeFolders[static_cast<std::size_t>(i)] = folder;
            platform.folders.insert(folder);
            if (!posix) platform.shortNames[folder] = Path("lib", "INCL~" + std::to_string(i));
        }
        platform.Index();
        console = std::make_unique<frmConsole>(app);
        console->Form_Load(store);
    }

    // A full path in a folder of the machine's own shape.
    std::string Path(const std::string& folder, const std::string& name) const {
        return posix_ ? "/opt/" + folder + "/" + name : "C:\\" + folder + "\\" + name;
    }
    // A game file that exists, with a short form when its base name is long.
    std::string GameFile(const std::string& base, const std::string& ext) {
        std::string path = posix_ ? "/home/author/games/" + base + ext : "C:\\games\\" + base + ext;
        platform.AddFile(path);
        if (!posix_ && IsLongBaseName(base, platform.Dialect()))
            platform.shortNames[path] = "C:\\games\\" + base.substr(0, 6) + "~1" + ext;
        return path;
    }

    QuietFake platform;
    test::RecordingUi ui;
    App app{platform, ui};
    test::MemoryStore store;
    std::unique_ptr<frmConsole> console;

private:
    bool posix_;
};

}  // namespace ombrix::bench
