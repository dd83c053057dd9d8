/*
 * Keeps texts by section and name under the current user's registry; each call opens the section's
 * key and closes it again, so no handle is held between calls.
 */
#include "win32gui/RegistryGeometryStore.h"

#include <vector>

#include "platform/win32/Win.h"

namespace ombrix::win32 {

std::string RegistryGeometryStore::KeyOf(const std::string& section) const {
    return std::string(kSettingsRoot) + "\\" + application_ + "\\" + section;
}

std::optional<std::string> RegistryGeometryStore::Read(const std::string& section, const std::string& key) const {
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, KeyOf(section).c_str(), 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0, size = 0;
    std::optional<std::string> out;
    // Asks only for type and size; a value that isn't text, such as a REG_DWORD, reads as absent.
    if (RegQueryValueExA(k, key.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // Stored text may lack its ending NUL: "abc" kept as 3 bytes gets 4 zeroed ones, so the
        // copy still ends.
        std::vector<char> data(size + 1, '\0');
        DWORD got = size;
        if (RegQueryValueExA(k, key.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got) ==
            ERROR_SUCCESS)
            out = std::string(data.data());  // up to the first NUL
    }
    RegCloseKey(k);
    return out;
}

void RegistryGeometryStore::Write(const std::string& section, const std::string& key, const std::string& value) {
    HKEY k = nullptr;
    // Opens the key, or creates it with any missing parents.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, KeyOf(section).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k,
                        nullptr) != ERROR_SUCCESS)
        return;
    // The size counts the NUL: "120" is written as 4 bytes.
    RegSetValueExA(k, key.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(k);
}

}  // namespace ombrix::win32
