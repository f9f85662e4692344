#pragma once

// What a log output receives: one record with its fields and the spans open
// around it. Everything is owned, so a record can be built anywhere and
// handed on.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "logging/level.hpp"

namespace tarvo::logging {

struct Bytes {
    std::vector<std::uint8_t> data;
};

// An error with the chain of what caused it, outermost cause first.
struct ErrorValue {
    std::string message;
    std::vector<std::string> causes;
};

// A value that writes its own debug form; false means it could not.
struct DebugValue {
    std::function<bool(std::string& out)> write;
};

using FieldValue = std::variant<std::string, std::int64_t, std::uint64_t, bool, Bytes, ErrorValue, DebugValue>;

struct Field {
    std::string name;
    FieldValue value;
};

using FieldList = std::vector<Field>;

struct SpanContext {
    std::string target;
    std::string name;
    FieldList fields;
};

struct Record {
    Level level = Level::info;
    std::string target;
    std::optional<std::string> file;
    std::optional<std::uint32_t> line;
    std::string name;
    FieldList fields;
    std::vector<SpanContext> spans;  // innermost first
};

}  // namespace tarvo::logging
