#pragma once
// Helpers for the Windows end-to-end tests that reach the system directly
// (attributes, file times, held handles, the registry, environment), kept
// apart so that the tests themselves need no <windows.h>.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Recording.h"

namespace ombrix::test {

// A fresh, empty folder for one test under the system's temporary folder,
// removed with everything in it when the object goes.
class TestFolder {
public:
    explicit TestFolder(const std::string& name);
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

void MakeFolder(const std::string& path);
void MakeFile(const std::string& path, const std::string& bytes = "");
// The same by wide (UTF-16) names, for names that the system's code page
// cannot write.
void MakeFolderWide(const std::wstring& path);
void MakeFileWide(const std::wstring& path, const std::string& bytes = "");
std::string FileBytes(const std::string& path);
bool Exists(const std::string& path);
// Whether two names designate one and the same file or folder (both there).
bool SameFile(const std::string& a, const std::string& b);
void CopyFileTo(const std::string& from, const std::string& to);
// Names in a folder (files and folders), sorted.
std::vector<std::string> FolderEntries(const std::string& folder);

// Whether no other program has the file open (or it is not there at all).
bool NotInUse(const std::string& path);

void SetHidden(const std::string& path);
void SetSystem(const std::string& path);
void SetReadOnly(const std::string& path);
// Sets the last write time as a count of 100 ns steps since 1601.
void SetWriteTime(const std::string& path, std::int64_t time);

// Keeps a file open, allowing others to read, write and delete it.
class HeldFile {
public:
    explicit HeldFile(const std::string& path);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool open() const;
    void Release();

private:
    void* handle_;
};

void SetEnvironment(const std::string& name, const std::string& value);
// Runs a command line, waits for it (bounded) and gives its exit code; -1
// when it could not be started or did not end in time.
int RunAndWait(const std::string& commandLine, std::chrono::milliseconds timeout);
bool RunningUnderWine();
struct CodePageIds {
    unsigned ansi, oem;
};
CodePageIds CodePages();
bool RegistryKeyPresent(std::uint32_t root, const std::string& key);
// The folder of this test program (not through the platform under test).
std::string TestProgramFolder();

// Polls `done` until it holds or the time is up; gives its last answer.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// How long a script and the programs it starts may take.
inline constexpr std::chrono::seconds kRunTimeout{30};
// Waits (bounded) until the stand-ins' record at `record` holds `count`
// complete runs; gives the runs it holds then.
std::vector<StandinRun> WaitForRuns(const std::string& record, std::size_t count);

// The name in lower case (ASCII letters), for names the system compares
// without regard to case.
std::string Lower(std::string s);

}  // namespace ombrix::test
