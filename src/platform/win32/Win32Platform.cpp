#include "platform/win32/Win32Platform.h"

#include "platform/win32/Win.h"

#include <shlobj.h>

#include <algorithm>
#include <array>
#include <limits>
#include <random>

#include "platform/Native.h"

namespace ombrix {
namespace {

// Short names, the batch file and the program's own path all fit here; a
// longer answer is asked for again with the size the system reports.
constexpr DWORD kShortPathBuffer = 255;
// The size of the buffer a registry value is read into.
constexpr DWORD kRegistryBuffer = 1024;
// The access asked for when a registry key is opened for reading its values.
constexpr REGSAM kRegistryAccess = 0x2003F;

// How long a rename onto a name that was just freed waits for the system to
// let go of it (a deleted file stays in the folder while some other program,
// such as a virus scanner or the indexer, still has it open).
constexpr int kRenameAttempts = 20;
constexpr DWORD kRenamePause = 50;  // milliseconds

Failure Describe(const std::string& what, const std::string& path, DWORD error) {
    return Failure{what + " '" + path + "': " + Win32Platform::SystemMessage(error)};
}

// Errors that say only that nothing of that name is there.
bool IsNotFound(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_DIRECTORY:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_INVALID_DRIVE:
            return true;
        default:
            return false;
    }
}

class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (valid()) ::CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE get() const { return h_; }
    // Closes now; false when the system reports that the close failed.
    bool Close() {
        HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(h) != 0;
    }

private:
    HANDLE h_;
};

bool WriteAll(HANDLE h, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(h, bytes.data() + done, chunk, &written, nullptr)) return false;
        if (written == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        done += written;
    }
    return true;
}

// Creates or truncates `path`, writes every byte, flushes them to the disk
// and closes the file.
Status WriteWhole(const std::string& path, const std::string& bytes) {
    Handle file(::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return Describe("Cannot create", path, ::GetLastError());
    if (!WriteAll(file.get(), bytes)) return Describe("Cannot write", path, ::GetLastError());
    if (!::FlushFileBuffers(file.get())) return Describe("Cannot write", path, ::GetLastError());
    if (!file.Close()) return Describe("Cannot write", path, ::GetLastError());
    return {};
}

HKEY RootKey(std::uint32_t root) {
    // The predefined keys are 32-bit codes, sign-extended into a handle.
    return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(static_cast<LONG>(root))));
}

// The rest of an open file, at most `limit` bytes and one more (so that a
// caller can tell a longer file).
Result<std::string> ReadOpenFile(HANDLE file, const std::string& path, std::size_t limit) {
    std::string out;
    char buf[65536];
    while (out.size() <= limit) {
        DWORD want = static_cast<DWORD>(std::min<std::size_t>(sizeof buf, limit - out.size() + 1));
        DWORD got = 0;
        if (!::ReadFile(file, buf, want, &got, nullptr)) return Describe("Cannot read", path, ::GetLastError());
        if (got == 0) break;
        out.append(buf, got);
    }
    return out;
}

// Calls `each` with every entry of `folder` but "." and ".."; a bare drive
// ("c:") stands for its root folder.
template <class Each>
void ForEachEntry(const std::string& folder, const CodePage& encoding, Each each) {
    if (folder.empty()) return;
    std::string pattern = folder;
    if (!encoding.EndsWith(pattern, '\\') && !encoding.EndsWith(pattern, '/')) pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAA found{};
    HANDLE search = ::FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") each(name, found.dwFileAttributes);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
}

}  // namespace

std::unique_ptr<Platform> MakeNativePlatform() { return std::make_unique<Win32Platform>(); }

std::string Win32Platform::SystemMessage(unsigned long error) {
    char* text = nullptr;
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                   FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string message;
    if (n != 0 && text != nullptr) message.assign(text, n);
    if (text != nullptr) ::LocalFree(text);
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    if (message.empty()) message = "Error " + std::to_string(error) + ".";
    return message;
}

CodePage Win32Platform::SystemEncoding() {
    const UINT ansi = ::GetACP();
    if (ansi == CP_UTF8) return CodePage::Utf8();
    CPINFO info{};
    if (!::GetCPInfo(ansi, &info) || info.MaxCharSize < 2) return CodePage::SingleByte(ansi);
    std::array<bool, 256> leads{};
    for (unsigned c = 0x80; c < 0x100; ++c) leads[c] = ::IsDBCSLeadByteEx(ansi, static_cast<BYTE>(c)) != 0;
    return CodePage::DoubleByte(ansi, leads);
}

std::string Win32Platform::FolderOf(const std::string& fileName) { return FolderOf(fileName, SystemEncoding()); }

std::string Win32Platform::FolderOf(const std::string& fileName, const CodePage& encoding) {
    std::size_t p = encoding.LastOf(fileName, '\\');
    if (p == std::string::npos) return {};
    if (p == 2 && fileName[1] == ':') return fileName.substr(0, 3);
    return fileName.substr(0, p);
}

namespace {

// The system's own command interpreter: cmd.exe in the system folder, never
// one found first in the current folder or on the path.
std::string SystemInterpreter() {
    std::string folder(MAX_PATH, '\0');
    UINT n = ::GetSystemDirectoryA(folder.data(), static_cast<UINT>(folder.size()));
    if (n == 0 || n >= folder.size()) return "cmd.exe";
    folder.resize(n);
    return folder + "\\cmd.exe";
}

}  // namespace

Win32Platform::Win32Platform(Options options)
    : interpreter_(options.interpreter ? *options.interpreter : SystemInterpreter()),
      userFolder_(std::move(options.userFolder)),
      dialect_(SystemEncoding()) {
    if (options.programFolder) {
        programFolder_ = *options.programFolder;
        return;
    }
    std::string buf(MAX_PATH, '\0');
    for (;;) {
        DWORD n = ::GetModuleFileNameA(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) {
            buf.clear();
            break;
        }
        if (n < buf.size()) {
            buf.resize(n);
            break;
        }
        buf.resize(buf.size() * 2);
    }
    programFolder_ = FolderOf(buf, dialect_.Encoding());
}

std::string Win32Platform::ProgramFolder() const { return programFolder_; }

bool Win32Platform::CanMakeFilesIn(const std::string& folder) const {
    if (folder.empty()) return false;
    // The file goes when its handle is closed, also when this program ends
    // before it has closed it.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string probe = folder + "\\~ombrix-probe-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                  std::to_string(::GetTickCount() + attempt) + ".tmp";
        HANDLE file = ::CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                                    nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            ::CloseHandle(file);
            return true;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

namespace {

// A name of the system's wide form in the ANSI code page; its short form
// when some character of it has no place there; empty when neither works.
std::string AnsiName(const wchar_t* wide) {
    auto convert = [](const wchar_t* text, std::string& out) {
        BOOL lossy = FALSE;
        int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, nullptr, 0, nullptr, &lossy);
        if (n <= 0 || lossy) return false;
        out.assign(static_cast<std::size_t>(n), '\0');
        if (::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, out.data(), n, nullptr, &lossy) != n ||
            lossy)
            return false;
        out.resize(static_cast<std::size_t>(n - 1));
        return true;
    };
    std::string out;
    if (convert(wide, out)) return out;
    std::wstring shortName(MAX_PATH, L'\0');
    DWORD n = ::GetShortPathNameW(wide, shortName.data(), static_cast<DWORD>(shortName.size()));
    if (n == 0 || n >= shortName.size()) return {};
    shortName.resize(n);
    return convert(shortName.c_str(), out) ? out : std::string();
}

}  // namespace

std::string Win32Platform::UserFolder() const {
    std::string folder;
    if (userFolder_) {
        folder = *userFolder_;
    } else {
        PWSTR appData = nullptr;
        if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &appData) != S_OK) {
            ::CoTaskMemFree(appData);
            return {};
        }
        const std::string base = AnsiName(appData);
        ::CoTaskMemFree(appData);
        if (base.empty()) return {};
        folder = base + "\\Ombrix";
    }
    if (!::CreateDirectoryA(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) return {};
    return folder;
}

std::string Win32Platform::CurrentFolder() const {
    DWORD n = ::GetCurrentDirectoryA(0, nullptr);
    if (n == 0) return ".";
    std::string buf(n, '\0');
    n = ::GetCurrentDirectoryA(static_cast<DWORD>(buf.size()), buf.data());
    if (n == 0 || n >= buf.size()) return ".";
    buf.resize(n);
    return buf;
}

Result<bool> Win32Platform::IsFilePresent(const std::string& path) const {
    if (path.empty()) return false;
    // Wildcards would make a lookup match other names; no file is called so.
    if (path.find_first_of("*?") != std::string::npos) return false;
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = ::GetLastError();
        if (IsNotFound(error)) return false;
        return Describe("Cannot look up", path, error);
    }
    constexpr DWORD kNotOrdinary = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    return (attributes & kNotOrdinary) == 0;
}

bool Win32Platform::IsFolderPresent(const std::string& path) const {
    if (path.empty()) return false;
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::vector<std::string> Win32Platform::SubFolders(const std::string& path) const {
    std::vector<std::string> out;
    ForEachEntry(path, dialect_.Encoding(), [&](const std::string& name, DWORD attributes) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) out.push_back(name);
    });
    // Folder names differ only by more than letter case here.
    const CodePage& encoding = dialect_.Encoding();
    std::sort(out.begin(), out.end(), [&](const std::string& a, const std::string& b) {
        std::string la = encoding.AsciiLower(a), lb = encoding.AsciiLower(b);
        return la != lb ? la < lb : a < b;
    });
    return out;
}

std::vector<std::string> Win32Platform::Drives() const {
    std::vector<std::string> out;
    DWORD n = ::GetLogicalDriveStringsA(0, nullptr);
    if (n == 0) return out;
    std::string buf(n + 1, '\0');
    n = ::GetLogicalDriveStringsA(static_cast<DWORD>(buf.size()), buf.data());
    if (n == 0 || n > buf.size()) return out;
    // "C:\" NUL "D:\" NUL ... NUL
    std::size_t start = 0;
    while (start < n) {
        std::size_t end = buf.find('\0', start);
        if (end == std::string::npos || end == start) break;
        std::string root = buf.substr(start, end - start);
        if (root.size() >= 2 && root[1] == ':') out.push_back(CodePage{}.AsciiLower(root.substr(0, 2)));
        start = end + 1;
    }
    return out;
}

std::optional<std::int64_t> Win32Platform::ModificationTime(const std::string& path) const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    ULARGE_INTEGER t;
    t.LowPart = data.ftLastWriteTime.dwLowDateTime;
    t.HighPart = data.ftLastWriteTime.dwHighDateTime;
    return static_cast<std::int64_t>(t.QuadPart);
}

Result<std::string> Win32Platform::ReadFile(const std::string& path) const {
    Handle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return Describe("Cannot open", path, ::GetLastError());
    return ReadOpenFile(file.get(), path, std::numeric_limits<std::size_t>::max() - 1);
}

Result<std::string> Win32Platform::ReadFileUpTo(const std::string& path, std::size_t limit) const {
    Handle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return Describe("Cannot open", path, ::GetLastError());
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) return Describe("Cannot read", path, ERROR_INVALID_FUNCTION);
    return ReadOpenFile(file.get(), path, limit);
}

std::vector<std::string> Win32Platform::FileNames(const std::string& folder) const {
    std::vector<std::string> out;
    ForEachEntry(folder, dialect_.Encoding(), [&](const std::string& name, DWORD attributes) {
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) out.push_back(name);
    });
    std::sort(out.begin(), out.end());
    return out;
}

Status Win32Platform::WriteFile(const std::string& path, const std::string& bytes) { return WriteWhole(path, bytes); }

Status Win32Platform::ReplaceFile(const std::string& path, const std::string& bytes) {
    std::string folder = FolderOf(path, dialect_.Encoding());
    if (folder.empty()) folder = ".";
    char temp[MAX_PATH + 1] = {};
    if (::GetTempFileNameA(folder.c_str(), "omb", 0, temp) == 0) return Describe("Cannot create", path, ::GetLastError());
    const std::string tmp = temp;
    if (auto st = WriteWhole(tmp, bytes); !st) {
        ::DeleteFileA(tmp.c_str());
        return st;
    }
    if (!::MoveFileExA(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD error = ::GetLastError();
        ::DeleteFileA(tmp.c_str());
        return Describe("Cannot replace", path, error);
    }
    return {};
}

Result<std::string> Win32Platform::ScriptFileBytes(const std::string& text) const {
    // The command interpreter reads a batch file in the code page of its
    // console (the OEM code page), not in the one programs use (the ANSI
    // code page): a folder named "café" written in the ANSI code page would
    // be read as another name. Plain ASCII is the same in both.
    const UINT ansi = ::GetACP();
    const UINT oem = ::GetOEMCP();
    bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || ansi == oem) return text;
    const auto cannot = [&] {
        return Failure{"The command script holds a character that the command interpreter cannot read (code page " +
                       std::to_string(oem) + "). Please rename the file or folder."};
    };
    const int size = static_cast<int>(text.size());
    int wide = ::MultiByteToWideChar(ansi, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (wide <= 0) return cannot();
    std::wstring unicode(static_cast<std::size_t>(wide), L'\0');
    ::MultiByteToWideChar(ansi, MB_ERR_INVALID_CHARS, text.data(), size, unicode.data(), wide);
    // No best fit: a stand-in character could be one the interpreter treats
    // specially, or name another file.
    BOOL lossy = FALSE;
    int n = ::WideCharToMultiByte(oem, WC_NO_BEST_FIT_CHARS, unicode.data(), wide, nullptr, 0, nullptr, &lossy);
    if (n <= 0 || lossy) return cannot();
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(oem, WC_NO_BEST_FIT_CHARS, unicode.data(), wide, out.data(), n, nullptr, &lossy);
    if (lossy) return cannot();
    return out;
}

Result<std::string> Win32Platform::CreateNewFile(const std::string& folder, const std::string& stem,
                                                 const std::string& extension, const std::string& bytes) {
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::GetCurrentProcessId())};
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string path;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string unique;
        std::uint64_t bits = random();
        for (int i = 0; i < 8; ++i, bits /= 36) unique += kDigits[bits % 36];
        path = folder + "\\" + stem + unique + extension;
        // CREATE_NEW: only a name that nothing has yet.
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            DWORD error = ::GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            return Describe("Cannot create", path, error);
        }
        Handle file(h);
        bool written = WriteAll(file.get(), bytes) && ::FlushFileBuffers(file.get());
        DWORD error = written ? ERROR_SUCCESS : ::GetLastError();
        if (!file.Close() && written) {
            written = false;
            error = ::GetLastError();
        }
        if (!written) {
            ::DeleteFileA(path.c_str());
            return Describe("Cannot write", path, error);
        }
        return path;
    }
    return Describe("Cannot create", path, ERROR_FILE_EXISTS);
}

Status Win32Platform::RenameNoReplace(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING the system never replaces `to`.
    if (!::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return Describe("Cannot rename", from, ::GetLastError());
    return {};
}

Result<bool> Win32Platform::HoldLock(const std::string& path) {
    if (locks_.count(path) != 0) return true;
    // Shared with nobody: while this program has it open, every other open
    // fails. The system closes it when the program ends, however it ends,
    // and the file goes with it.
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = ::GetLastError();
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return false;
        return Describe("Cannot lock", path, error);
    }
    locks_[path] = h;
    return true;
}

std::uint64_t Win32Platform::ProcessId() const { return ::GetCurrentProcessId(); }

bool Win32Platform::IsProcessRunning(std::uint64_t id) const {
    if (id == 0 || id > 0xFFFFFFFFu) return false;
    HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    // No such process; any other failure (a process of another user) means
    // that it runs.
    if (!process) return ::GetLastError() != ERROR_INVALID_PARAMETER;
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}

Status Win32Platform::RemoveFile(const std::string& path) {
    if (!::DeleteFileA(path.c_str())) return Describe("Cannot delete", path, ::GetLastError());
    return {};
}

Status Win32Platform::RenameFile(const std::string& from, const std::string& to) {
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < kRenameAttempts; ++attempt) {
        if (::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return {};
        error = ::GetLastError();
        // A file deleted a moment ago keeps its name while another program
        // still holds it open; the name comes free when that program lets go.
        // Windows reports such a name as access denied, Wine as existing.
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION && error != ERROR_ALREADY_EXISTS &&
            error != ERROR_FILE_EXISTS)
            break;
        if (::GetFileAttributesA(from.c_str()) == INVALID_FILE_ATTRIBUTES) break;
        ::Sleep(kRenamePause);
    }
    return Describe("Cannot rename", from, error);
}

std::string Win32Platform::ShortPathName(const std::string& path) const {
    if (path.empty()) return {};
    std::string buf(kShortPathBuffer, '\0');
    for (;;) {
        DWORD n = ::GetShortPathNameA(path.c_str(), buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        if (n < buf.size()) {
            buf.resize(n);
            return buf;
        }
        // Too small: n is the size needed, the closing NUL included.
        buf.assign(n, '\0');
    }
}

Status Win32Platform::StartProcess(const std::string& commandLine, WindowStyle style, StartKind kind) {
    return Start(commandLine, style, kind, nullptr);
}

namespace {

// A run's file left behind by an earlier instance (its interpreter still ran
// when that instance ended) is removed once it is this old; a file the
// interpreter still holds open cannot be removed at all.
constexpr std::int64_t kStaleRunFileAge = 24LL * 3600 * 10000000;  // 100 ns steps

}  // namespace

Win32Platform::~Win32Platform() {
    RemoveEndedRuns();
    for (auto& run : runs_) ::CloseHandle(static_cast<HANDLE>(run.process));
    for (const auto& [path, handle] : locks_) ::CloseHandle(static_cast<HANDLE>(handle));
}

void Win32Platform::RemoveEndedRuns() {
    for (auto it = runs_.begin(); it != runs_.end();) {
        HANDLE process = static_cast<HANDLE>(it->process);
        if (::WaitForSingleObject(process, 0) == WAIT_OBJECT_0 &&
            (::DeleteFileA(it->path.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND)) {
            ::CloseHandle(process);
            it = runs_.erase(it);
        } else {
            ++it;
        }
    }
    WIN32_FIND_DATAA found{};
    const std::string folder = DataFolder();
    const std::string prefix = folder + "\\~ombrilcon-";
    HANDLE search = ::FindFirstFileA((prefix + "*.bat").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    FILETIME nowTime{};
    ::GetSystemTimeAsFileTime(&nowTime);
    auto count = [](const FILETIME& t) {
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (count(nowTime) - count(found.ftLastWriteTime) > kStaleRunFileAge)
            ::DeleteFileA((folder + "\\" + found.cFileName).c_str());
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
}

std::vector<std::string> Win32Platform::RunningScriptFiles() {
    RemoveEndedRuns();
    std::vector<std::string> out;
    for (const auto& run : runs_) out.push_back(run.path);
    return out;
}

std::string Win32Platform::ScriptStartLine(const std::string& scriptPath) const {
    // Delayed expansion off, whatever the user's default for the command
    // interpreter is: with it on, a "!" in a name would expand what lies
    // between two of them ("a!PATH!b"). /C runs the quoted batch path; the
    // interpreter drops the outer pair of quotes around it.
    return "\"" + interpreter_ + "\" /V:OFF /C \"" + dialect_.ScriptCommandLine(scriptPath) + "\"";
}

Status Win32Platform::StartScript(const std::string& bytes, WindowStyle style, const std::string&) {
    RemoveEndedRuns();
    // A new file of this run's own beside the settings: the interpreter
    // reads a batch file line by line as it goes, so no later run may write
    // the file an earlier one is reading. The name is made anew (CREATE_NEW
    // never opens what is already there).
    const std::string prefix = DataFolder() + "\\~ombrilcon-" + std::to_string(::GetCurrentProcessId()) + "-";
    std::string path;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 1000 && file == INVALID_HANDLE_VALUE; ++attempt) {
        path = prefix + std::to_string(++runCount_) + ".bat";
        file = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS &&
            ::GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    if (file == INVALID_HANDLE_VALUE) return Describe("Cannot create", path, ::GetLastError());
    {
        Handle owned(file);
        if (!WriteAll(owned.get(), bytes) || !owned.Close()) {
            DWORD error = ::GetLastError();
            ::DeleteFileA(path.c_str());
            return Describe("Cannot write", path, error);
        }
    }
    void* process = nullptr;
    Status started = Start(ScriptStartLine(path), style, StartKind::Script, &process);
    if (!started) {
        ::DeleteFileA(path.c_str());
        return started;
    }
    runs_.push_back({process, path});
    return {};
}

Status Win32Platform::Start(const std::string& commandLine, WindowStyle style, StartKind kind, void** processOut) {
    if (commandLine.find_first_not_of(" \t") == std::string::npos) return Failure{"There is no program to start."};
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(static_cast<int>(style));
    PROCESS_INFORMATION process{};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    // A batch file runs in a console window of its own.
    DWORD flags = kind == StartKind::Script ? CREATE_NEW_CONSOLE : 0;
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup, &process))
        return Failure{"Cannot start " + commandLine + ": " + SystemMessage(::GetLastError())};
    ::CloseHandle(process.hThread);
    if (processOut)
        *processOut = process.hProcess;
    else
        ::CloseHandle(process.hProcess);
    return {};
}

std::optional<RegistryValue> Win32Platform::ReadRegistryValue(std::uint32_t root, const std::string& key,
                                                               const std::string& valueName) const {
    HKEY opened = nullptr;
    LONG rc = ::RegOpenKeyExA(RootKey(root), key.c_str(), 0, kRegistryAccess, &opened);
    if (rc == ERROR_ACCESS_DENIED) {
        // That access includes writing, which an ordinary user may not have
        // under HKEY_LOCAL_MACHINE; reading is all that is needed.
        rc = ::RegOpenKeyExA(RootKey(root), key.c_str(), 0, KEY_READ, &opened);
    }
    if (rc != ERROR_SUCCESS) return std::nullopt;
    std::string buf(kRegistryBuffer, '\0');
    DWORD type = 0;
    DWORD size = kRegistryBuffer;
    rc = ::RegQueryValueExA(opened, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size);
    ::RegCloseKey(opened);
    if (rc != ERROR_SUCCESS) return std::nullopt;
    buf.resize(std::min<DWORD>(size, kRegistryBuffer));
    return RegistryValue{type, buf};
}

}  // namespace ombrix
