/*
 * Parses a line-based text record into runs: each line is a key, a space and a value, and a run
 * lasts from "begin" to "end".
 */
#pragma once
// Reads back what the stand-in programs recorded (see tests/tools/standin.cpp).
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ombrix::test {

struct StandinRun {
    std::string role;
    std::string cwd;
    std::vector<std::string> args;
    std::string input;
};

// Two digits make one byte, so "4a6F" gives "Jo"; an odd last digit is dropped, and std::stoi
// throws on a pair that doesn't start as hex.
inline std::string FromHex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// The complete runs in the record file, in order.
inline std::vector<StandinRun> ReadRecord(const std::string& path) {
    std::vector<StandinRun> runs;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    StandinRun current;
    bool open = false;
    while (std::getline(in, line)) {
        std::string key = line.substr(0, line.find(' '));
        // A bare "arg" has no value to cut out and counts as an empty argument.
        std::string value = line.size() > key.size() + 1 ? line.substr(key.size() + 1) : std::string();
        if (key == "begin") {
            // A second "begin" discards a run that never reached its "end".
            current = StandinRun{value, {}, {}, {}};
            open = true;
        } else if (!open) {
            continue;
        } else if (key == "cwd") {
            current.cwd = FromHex(value);
        } else if (key == "arg") {
            current.args.push_back(FromHex(value));
        } else if (key == "stdin") {
            current.input = FromHex(value);
        } else if (key == "end") {
            runs.push_back(current);
            open = false;
        }
    }
    return runs;
}

}  // namespace ombrix::test
