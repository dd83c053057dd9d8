/*
 * Wraps direct Win32 calls that build a test's files and folders, start programs and look at what
 * they leave behind. A TestFolder supplies the paths, the Make and Set functions fill and mark
 * what lies under them, and the waiting functions poll until a program has done its part. Steps
 * that set something up throw through Fail, while questions such as Exists or NotInUse turn a
 * failure into an ordinary answer. The environment is state of the whole process: set it before
 * starting the program that should inherit it, and expect it to outlast the test.
 */
#include "WinTestSupport.h"

#include "platform/win32/Win.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace ombrix::test {
namespace {

// The number is the calling thread's last-error value at the moment the message is built.
[[noreturn]] void Fail(const std::string& what, const std::string& path) {
    throw std::runtime_error(what + " " + path + " (error " + std::to_string(::GetLastError()) + ")");
}

// Splits the 64-bit count into halves through the union: 0x0000000100000002 gives high 1 and low
// 2.
FILETIME AsFileTime(std::int64_t time) {
    ULARGE_INTEGER t;
    t.QuadPart = static_cast<ULONGLONG>(time);
    FILETIME ft;
    ft.dwLowDateTime = t.LowPart;
    ft.dwHighDateTime = t.HighPart;
    return ft;
}

void AddAttribute(const std::string& path, DWORD attribute) {
    DWORD now = ::GetFileAttributesA(path.c_str());
    // FILE_ATTRIBUTE_NORMAL is valid only alone, so it is cleared before the new bit joins the
    // others: 0x80 with hidden (0x2) becomes 0x2, and 0x20 becomes 0x22.
    if (now == INVALID_FILE_ATTRIBUTES || !::SetFileAttributesA(path.c_str(), (now & ~FILE_ATTRIBUTE_NORMAL) | attribute))
        Fail("cannot set attributes of", path);
}

}  // namespace

TestFolder::TestFolder(const std::string& name) {
    char temp[MAX_PATH + 1] = {};
    DWORD n = ::GetTempPathA(sizeof temp, temp);
    // On success n is the length without the terminating null; a larger n is the buffer size the
    // call would have needed.
    if (n == 0 || n > MAX_PATH) Fail("no temporary folder", "");
    std::string base = temp;
    if (!base.empty() && base.back() == '\\') base.pop_back();
    path_ = base + "\\ombrix-" + name + "-" + std::to_string(::GetCurrentProcessId());
    std::error_code ec;
    // Clears what an earlier process with the same id left. An error here is ignored because
    // MakeFolder then fails on the folder still being there. Two live objects of one name in one
    // process would share this path, and the second would empty the first.
    std::filesystem::remove_all(path_, ec);
    MakeFolder(path_);
}

TestFolder::~TestFolder() {
    // Attributes such as read-only or system would keep files from going.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        ::SetFileAttributesA(it->path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove_all(path_, ec);
}

void MakeFolder(const std::string& path) {
    if (!::CreateDirectoryA(path.c_str(), nullptr)) Fail("cannot create folder", path);
}

// CREATE_ALWAYS empties an existing file, but Windows refuses it for one that is hidden, system or
// read-only, so write the bytes before setting such attributes.
void MakeFile(const std::string& path, const std::string& bytes) {
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) Fail("cannot create", path);
    DWORD written = 0;
    BOOL ok = ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
    if (!ok || written != bytes.size()) Fail("cannot write", path);
}

void MakeFolderWide(const std::wstring& path) {
    if (!::CreateDirectoryW(path.c_str(), nullptr)) Fail("cannot create folder", "(a wide name)");
}

void MakeFileWide(const std::wstring& path, const std::string& bytes) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) Fail("cannot create", "(a wide name)");
    DWORD written = 0;
    BOOL ok = ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
    if (!ok || written != bytes.size()) Fail("cannot write", "(a wide name)");
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read", path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compares volume serial number and file index, so differently spelled names of one file match. If
// either name cannot be opened the answer is false, even for two equal names.
bool SameFile(const std::string& a, const std::string& b) {
    const auto identity = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
        // Folders open only with backup semantics; nothing is read or written.
        HANDLE h = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        const bool ok = ::GetFileInformationByHandle(h, &info) != 0;
        ::CloseHandle(h);
        return ok;
    };
    BY_HANDLE_FILE_INFORMATION x{}, y{};
    return identity(a, x) && identity(b, y) && x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

void CopyFileTo(const std::string& from, const std::string& to) {
    if (!::CopyFileA(from.c_str(), to.c_str(), FALSE)) Fail("cannot copy to", to);
}

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A folder that cannot be searched gives an empty list, just like an empty folder. Sorting goes by
// byte value, so "B" comes before "a".
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> out;
    WIN32_FIND_DATAA found{};
    HANDLE search = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return out;
    do {
        std::string name = found.cFileName;
        if (name != "." && name != "..") out.push_back(name);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    std::sort(out.begin(), out.end());
    return out;
}

// Share mode 0 makes the open fail while another handle has the file open for reading or writing,
// including a HeldFile of this process. Only a missing file counts as free; a missing parent
// folder gives a different error and so false.
bool NotInUse(const std::string& path) {
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    ::CloseHandle(h);
    return true;
}

void SetHidden(const std::string& path) { AddAttribute(path, FILE_ATTRIBUTE_HIDDEN); }
void SetSystem(const std::string& path) { AddAttribute(path, FILE_ATTRIBUTE_SYSTEM); }
void SetReadOnly(const std::string& path) { AddAttribute(path, FILE_ATTRIBUTE_READONLY); }

void SetWriteTime(const std::string& path, std::int64_t time) {
    // Asking only for FILE_WRITE_ATTRIBUTES lets this work on read-only files, and backup
    // semantics on folders.
    HANDLE h = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) Fail("cannot open", path);
    FILETIME ft = AsFileTime(time);
    BOOL ok = ::SetFileTime(h, nullptr, nullptr, &ft);
    ::CloseHandle(h);
    if (!ok) Fail("cannot set the time of", path);
}

// A failed open does not throw; check open() before relying on the file being held.
HeldFile::HeldFile(const std::string& path)
    : handle_(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}

HeldFile::~HeldFile() { Release(); }

bool HeldFile::open() const { return handle_ != INVALID_HANDLE_VALUE; }

void HeldFile::Release() {
    if (open()) ::CloseHandle(handle_);
    // Resetting the handle lets Release be called again, and keeps the destructor from closing it
    // twice.
    handle_ = INVALID_HANDLE_VALUE;
}

void SetEnvironment(const std::string& name, const std::string& value) {
    if (!::SetEnvironmentVariableA(name.c_str(), value.c_str())) Fail("cannot set", name);
}

int RunAndWait(const std::string& commandLine, std::chrono::milliseconds timeout) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessA takes a writable, null-terminated buffer, hence the copy.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                          &process))
        return -1;
    ::CloseHandle(process.hThread);
    DWORD waited = ::WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeout.count()));
    DWORD code = 0;
    // The exit code counts only after the wait succeeds, since a running process reports
    // STILL_ACTIVE (259). On a timeout only the process itself is ended, not those it started.
    bool ended = waited == WAIT_OBJECT_0 && ::GetExitCodeProcess(process.hProcess, &code);
    if (!ended) ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hProcess);
    return ended ? static_cast<int>(code) : -1;
}

bool RunningUnderWine() {
    HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

CodePageIds CodePages() { return {::GetACP(), ::GetOEMCP()}; }

bool RegistryKeyPresent(std::uint32_t root, const std::string& key) {
    // Predefined root keys are sign-extended 32-bit values: in a 64-bit build 0x80000001 must
    // become 0xFFFFFFFF80000001.
    HKEY rootKey = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(static_cast<LONG>(root))));
    HKEY opened = nullptr;
    if (::RegOpenKeyExA(rootKey, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    ::RegCloseKey(opened);
    return true;
}

std::string TestProgramFolder() {
    char buf[MAX_PATH * 4] = {};
    DWORD n = ::GetModuleFileNameA(nullptr, buf, sizeof buf);
    std::string path(buf, n);
    return path.substr(0, path.rfind('\\'));
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // Asks once more after the deadline, so a condition that came true just before it still
        // counts. Even a zero timeout asks at least once.
        if (std::chrono::steady_clock::now() >= end) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return true;
}

std::vector<StandinRun> WaitForRuns(const std::string& record, std::size_t count) {
    std::vector<StandinRun> runs;
    WaitUntil(
        [&] {
            // Each poll replaces the list instead of adding to it. After a timeout it may hold
            // fewer than `count` runs, so callers must check its size.
            runs = ReadRecord(record);
            return runs.size() >= count;
        },
        kRunTimeout);
    return runs;
}

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values, which a signed char gives for bytes from 0x80
    // up.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace ombrix::test
