#pragma once
// The per-user application settings store of classic Windows programs:
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>\<section>,
// each value a text (REG_SZ).
#include <string>

#include "app/App.h"

namespace ombrix::win32 {

inline constexpr const char* kSettingsRoot = "Software\\VB and VBA Program Settings";

class RegistryGeometryStore : public GeometryStore {
public:
    explicit RegistryGeometryStore(std::string application) : application_(std::move(application)) {}
    std::optional<std::string> Read(const std::string& section, const std::string& key) const override;
    void Write(const std::string& section, const std::string& key, const std::string& value) override;
    // The key that holds a section's values, below HKEY_CURRENT_USER.
    std::string KeyOf(const std::string& section) const;

private:
    std::string application_;
};

}  // namespace ombrix::win32
