// A stand-in for Windows Notepad, put first on the search path by the tests.
// Notepad does not split its command line into arguments: after its own
// name, the rest of the line (blanks around it dropped, and the quotes when
// it is quoted as a whole) is the one file name. The stand-in reads it that
// way and records it, in the stand-ins' record format (see
// tests/tools/standin.cpp), as the run's one argument.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win32/Win.h"

namespace {

std::string Hex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string FileNameOf(const std::string& line) {
    std::size_t i = 0;
    if (!line.empty() && line[0] == '"') {
        i = line.find('"', 1);
        i = i == std::string::npos ? line.size() : i + 1;
    } else {
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    }
    const std::size_t first = line.find_first_not_of(" \t", i);
    if (first == std::string::npos) return {};
    std::string name = line.substr(first, line.find_last_not_of(" \t") + 1 - first);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    return name;
}

}  // namespace

int main() {
    const std::string name = FileNameOf(::GetCommandLineA());
    char cwd[MAX_PATH + 1] = {};
    ::GetCurrentDirectoryA(sizeof cwd, cwd);
    if (const char* record = std::getenv("OMBRIX_RECORD")) {
        std::ofstream log(record, std::ios::binary | std::ios::app);
        log << "begin notepad\n";
        log << "cwd " << Hex(cwd) << "\n";
        log << "arg " << Hex(name) << "\n";
        log << "end\n";
    }
    return 0;
}
