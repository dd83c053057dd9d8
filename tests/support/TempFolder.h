#pragma once
// A fresh folder for one test, removed afterwards; a test program's own
// current folder; and a bounded wait for what a started program records.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Recording.h"

namespace ombrix::test {

class TempFolder {
public:
    explicit TempFolder(const std::string& tag = "ombrix") {
        auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            path_ = base / (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(i));
            std::error_code ec;
            if (std::filesystem::create_directory(path_, ec)) break;
        }
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    void Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
};

// For a whole test program: its current folder is a fresh folder of its own,
// so that whatever a test or a program it starts writes by a relative name
// (or after a cd that failed) lands there and is removed at the end, never in
// the folder the test program was started from.
class OwnCurrentFolder {
public:
    OwnCurrentFolder() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.str());
    }
    ~OwnCurrentFolder() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
    }
    OwnCurrentFolder(const OwnCurrentFolder&) = delete;
    OwnCurrentFolder& operator=(const OwnCurrentFolder&) = delete;

    std::string str() const { return folder_.str(); }

private:
    std::filesystem::path previous_;
    TempFolder folder_{"ombrix-test-cwd"};
};

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits (at most `limit`) until the record file holds `count` complete runs.
inline std::vector<StandinRun> WaitForRuns(const std::string& recordFile, std::size_t count,
                                           std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<StandinRun> runs;
    while (std::chrono::steady_clock::now() < deadline) {
        runs = ReadRecord(recordFile);
        if (runs.size() >= count) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return runs;
}

}  // namespace ombrix::test
