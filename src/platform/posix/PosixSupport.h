#pragma once
// Small helpers that the POSIX platform's sources share.
#include <string>

#include "platform/Result.h"

namespace ombrix::posix {

// "<what> '<path>': <the system's description of err>".
Failure Errno(const std::string& what, const std::string& path, int err);
// The last part of a path (all of it when it has no '/').
std::string Basename(const std::string& path);
// Writes all of `bytes` to `fd`, again after an interruption; false on an error.
bool WriteAll(int fd, const std::string& bytes);
// A program on the PATH: its full path, or empty.
std::string FindOnPath(const std::string& program);

}  // namespace ombrix::posix
