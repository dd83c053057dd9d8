#pragma once
// A window-geometry store in memory, for tests and benchmarks.
#include <map>
#include <optional>
#include <string>

#include "app/App.h"

namespace ombrix::test {

class MemoryStore : public GeometryStore {
public:
    std::map<std::string, std::string> values;  // "section/key" -> text
    std::optional<std::string> Read(const std::string& section, const std::string& key) const override {
        auto it = values.find(section + "/" + key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void Write(const std::string& section, const std::string& key, const std::string& value) override {
        values[section + "/" + key] = value;
    }
};

}  // namespace ombrix::test
