/*
 * Carries success or a failure's description back by return value; implicit constructors let a
 * function return a plain value or a Failure, and callers test ok() before reading.
 */
#pragma once
// A value or the description of the failure that kept it from being made.
#include <string>
#include <utility>
#include <variant>

namespace ombrix {

struct Failure {
    std::string description;
};

class [[nodiscard]] Status {
public:
    Status() = default;
    // The flag, not the text, marks failure, so an empty description still counts as one.
    Status(Failure f) : failed_(true), description_(std::move(f.description)) {}
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& description() const { return description_; }

private:
    bool failed_ = false;
    std::string description_;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Failure f) : v_(std::move(f)) {}
    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Throws std::bad_variant_access on a failure, as description() does on a success.
    const T& value() const { return std::get<0>(v_); }
    T& value() { return std::get<0>(v_); }
    const std::string& description() const { return std::get<1>(v_).description; }
    Status status() const { return ok() ? Status{} : Status{std::get<1>(v_)}; }

private:
    // ok() relies on T staying at index 0.
    std::variant<T, Failure> v_;
};

}  // namespace ombrix
