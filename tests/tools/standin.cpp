// A stand-in for the outside programs that Ombrix starts (compiler, players,
// extractor, editors, viewers). It records what it was given (argument
// vector, working folder, standard input) and writes what the real program
// would leave behind, so that a whole flow can be watched.
//
// The record goes to the file named by OMBRIX_RECORD (appended), one block
// per run:
//   begin <role>
//   cwd <hex>
//   arg <hex>          (one line per argument after the program name)
//   stdin <hex>        (players only)
//   show <hex>         (Windows: the window style it was started with, if any)
//   end
// Text is hex-encoded so that any byte survives.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include "platform/win32/Win.h"
#endif

#ifndef OMBRIX_STANDIN_ROLE
#define OMBRIX_STANDIN_ROLE "viewer"
#endif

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

// Opened by its name in the system's own 8-bit code page, as the real
// programs open their files (a file system path made from the name would
// take it for UTF-8 on Windows).
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string role = OMBRIX_STANDIN_ROLE;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string input;
    if (role == "player") {
        input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }

#ifdef _WIN32
    // In the ANSI code page, as the arguments are (the C++ library would
    // give the folder in UTF-8).
    char folder[MAX_PATH + 1] = {};
    ::GetCurrentDirectoryA(sizeof folder, folder);
    const std::string cwd = folder;
#else
    std::error_code ec;
    const std::string cwd = std::filesystem::current_path(ec).string();
#endif
    if (const char* record = std::getenv("OMBRIX_RECORD")) {
        std::ofstream log(record, std::ios::binary | std::ios::app);
        log << "begin " << role << "\n";
        log << "cwd " << Hex(cwd) << "\n";
        for (const auto& a : args) log << "arg " << Hex(a) << "\n";
        if (role == "player") log << "stdin " << Hex(input) << "\n";
#ifdef _WIN32
        // The window style the starter asked for, when it asked for one.
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        ::GetStartupInfoA(&startup);
        if (startup.dwFlags & STARTF_USESHOWWINDOW) log << "show " << Hex(std::to_string(startup.wShowWindow)) << "\n";
#endif
        log << "end\n";
    }

    // The first argument that is not a switch names the game or source.
    std::string base;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-Include" || a == "-Height" || a == "-CharSet") {
            ++i;
            continue;
        }
        if (!a.empty() && a[0] == '-') continue;
        base = a;
        break;
    }
    if (role == "compiler" && !base.empty()) {
        WriteText(base + ".lis", "Ombril compiler stand-in listing for " + base + "\r\n");
        WriteText(base + ".ocd", "OCODE stand-in game " + base + "\r\n");
    } else if (role == "extractor" && !base.empty()) {
        std::string output = base + ".txt";
        for (const auto& a : args)
            if (a.rfind("-OF", 0) == 0) output = a.substr(3);
        WriteText(output, "Player text of " + base + "\r\n");
    }
    return 0;
}
