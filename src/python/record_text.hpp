#pragma once

// The description records that stub writers read from the shared object
// without loading it. Each is an exported pair of words, the address of a
// compact ASCII JSON text and its length; the text lies in an array of
// exactly its size, with no terminator. Everything here runs at compile
// time: the running module never reads a record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "text/digits.hpp"

namespace tarvo::python::records {

// A list of at most `Capacity` items, for descriptions built at compile time.
template <class T, std::size_t Capacity>
class Few {
public:
    constexpr void push(T item) {
        if (size_ == Capacity) {
            throw "more items than the description holds";
        }
        items_[size_++] = item;
    }
    [[nodiscard]] constexpr std::size_t size() const noexcept { return size_; }
    [[nodiscard]] constexpr const T* begin() const noexcept { return items_.data(); }
    [[nodiscard]] constexpr const T* end() const noexcept { return items_.data() + size_; }
    [[nodiscard]] constexpr const T& operator[](std::size_t index) const {
        if (index >= size_) {
            throw "no such item";
        }
        return items_[index];
    }

private:
    std::array<T, Capacity> items_{};
    std::size_t size_ = 0;
};

enum class Type { module, class_type, function };

[[nodiscard]] constexpr std::string_view type_name(Type type) {
    switch (type) {
        case Type::module: return "module";
        case Type::class_type: return "class";
        case Type::function: return "function";
    }
    throw "a record of no known type";
}

struct Parameter {
    std::string_view name;
    std::string_view annotation;  // entries of "args" only
};

struct Arguments {
    Few<Parameter, 1> posonly;  // cls or self
    Few<Parameter, 4> args;
    std::string_view vararg;  // empty: none
    std::string_view kwarg;   // empty: none
};

enum class Accessor { none, getter, setter };

// What one record says. The record's "id", when it has one, is its symbol
// number, so ids are as unique as the symbol names, which the link checks;
// a member names its class by the class's number.
struct Description {
    std::uint64_t number = 0;
    Type type = Type::function;
    std::string_view name{};
    bool has_id = false;
    std::optional<std::uint64_t> parent{};
    Arguments arguments{};       // function records
    std::string_view returns{};  // function records
    Accessor accessor = Accessor::none;
};

// Writes into `out`, or only counts when `out` is null: the same code sizes
// a text's array and then fills it.
class JsonWriter {
public:
    constexpr explicit JsonWriter(char* out) noexcept : out_(out) {}

    [[nodiscard]] constexpr std::size_t size() const noexcept { return size_; }

    constexpr void put(char c) noexcept {
        if (out_ != nullptr) {
            out_[size_] = c;
        }
        ++size_;
    }

    constexpr void raw(std::string_view text) noexcept {
        for (char c : text) {
            put(c);
        }
    }

    // Printable ASCII only: the texts are Python names and annotations.
    constexpr void string(std::string_view head, std::string_view tail = {}) {
        put('"');
        for (std::string_view piece : {head, tail}) {
            for (char c : piece) {
                if (c < ' ' || c > '~') {
                    throw "a description holds a character that is not printable ASCII";
                }
                if (c == '"' || c == '\\') {
                    put('\\');
                }
                put(c);
            }
        }
        put('"');
    }

    // Ids are decimal numbers in JSON strings.
    constexpr void number_string(std::uint64_t number) noexcept {
        put('"');
        raw(text::decimal(number).view());
        put('"');
    }

private:
    char* out_;
    std::size_t size_ = 0;
};

// The members of an object or the items of a list, with a comma before each
// one but the first.
class Separated {
public:
    constexpr Separated(JsonWriter& out, char open, char close) noexcept : out_(out), close_(close) {
        out_.put(open);
    }
    constexpr JsonWriter& item() noexcept {
        if (!first_) {
            out_.put(',');
        }
        first_ = false;
        return out_;
    }
    constexpr JsonWriter& key(std::string_view name) {
        item().string(name);
        out_.put(':');
        return out_;
    }
    constexpr void close() noexcept { out_.put(close_); }

private:
    JsonWriter& out_;
    char close_;
    bool first_ = true;
};

template <std::size_t Capacity>
constexpr void write_parameters(JsonWriter& out, const Few<Parameter, Capacity>& parameters, bool annotated) {
    Separated list(out, '[', ']');
    for (const Parameter& parameter : parameters) {
        Separated entry(list.item(), '{', '}');
        entry.key("name").string(parameter.name);
        if (annotated) {
            entry.key("annotation").string(parameter.annotation);
        }
        entry.close();
    }
    list.close();
}

// Each key only when it has content: no parameters, an empty object.
constexpr void write_arguments(JsonWriter& out, const Arguments& arguments) {
    Separated object(out, '{', '}');
    if (arguments.posonly.size() != 0) {
        write_parameters(object.key("posonlyargs"), arguments.posonly, false);
    }
    if (arguments.args.size() != 0) {
        write_parameters(object.key("args"), arguments.args, true);
    }
    for (auto [key, name] : {std::pair{"vararg", arguments.vararg}, std::pair{"kwarg", arguments.kwarg}}) {
        if (!name.empty()) {
            Separated parameter(object.key(key), '{', '}');
            parameter.key("name").string(name);
            parameter.close();
        }
    }
    object.close();
}

constexpr void write_description(JsonWriter& out, const Description& description) {
    Separated record(out, '{', '}');
    record.key("type").string(type_name(description.type));
    record.key("name").string(description.name);
    if (description.has_id) {
        record.key("id").number_string(description.number);
    }
    if (description.parent) {
        record.key("parent").number_string(*description.parent);
    }
    if (description.type == Type::function) {
        write_arguments(record.key("arguments"), description.arguments);
        record.key("returns").string(description.returns);
    }
    if (description.accessor != Accessor::none) {
        Separated decorators(record.key("decorators"), '[', ']');
        if (description.accessor == Accessor::getter) {
            decorators.item().string("property");
        } else {
            decorators.item().string(description.name, ".setter");
        }
        decorators.close();
    }
    if (description.type == Type::module) {
        // The module body adds the members at run time; the records link
        // members to classes only.
        Separated members(record.key("members"), '[', ']');
        members.close();
        record.key("incomplete").raw("true");
    }
    record.close();
}

template <const auto& Table, std::size_t Index>
[[nodiscard]] consteval std::size_t text_size() {
    JsonWriter counter(nullptr);
    write_description(counter, Table[Index]);
    return counter.size();
}

template <const auto& Table, std::size_t Index>
inline constexpr std::array<char, text_size<Table, Index>()> text = [] {
    std::array<char, text_size<Table, Index>()> filled{};
    JsonWriter writer(filled.data());
    write_description(writer, Table[Index]);
    return filled;
}();

// The exported object.
struct Record {
    const char* text;
    std::size_t length;
};
static_assert(sizeof(Record) == 2 * sizeof(void*), "two pointer-sized words");

template <const auto& Table, std::size_t... Index>
[[nodiscard]] consteval std::array<Record, sizeof...(Index)> records_of(std::index_sequence<Index...> /*all*/) {
    return {Record{text<Table, Index>.data(), text<Table, Index>.size()}...};
}

// The exported symbol of the record at `Index` of `tarvo_records`, the one
// table of records (records.cpp):
// the prefix, the format version 0 and the description's number make its
// name. C++ cannot make a name from a number, so the assembler gives that
// element the name, from constants only: an address operand is refused in
// position-independent code on armhf. A number used twice fails the build.
template <const auto& Table, std::size_t Index>
[[gnu::used, gnu::noinline]] void export_record() noexcept {
    asm(".globl TARVO_RECORD_0_%c0\n\t"
        ".type TARVO_RECORD_0_%c0, %%object\n\t"
        ".size TARVO_RECORD_0_%c0, %c1\n\t"
        ".set TARVO_RECORD_0_%c0, tarvo_records + %c2"
        :
        : "i"(Table[Index].number), "i"(sizeof(Record)), "i"(Index * sizeof(Record)));
}

template <const auto& Table, std::size_t... Index>
[[nodiscard]] consteval auto exports_of(std::index_sequence<Index...> /*all*/) {
    return std::array{&export_record<Table, Index>...};
}

}  // namespace tarvo::python::records
