#pragma once

// What the description records say about the classes and the module
// functions, taken from the rows that build them: the class texts, the
// field rows and the function rows. A class's members are numbered after
// the class itself.

#include <Python.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "python/classes.hpp"
#include "python/fields.hpp"
#include "python/functions.hpp"
#include "python/record_text.hpp"

namespace tarvo::python::records {

// The records' numbers, and so their symbols' names: the module 1, its
// functions from 2 on, and each class a hundred times its place in
// `Classes` counted from one, its members after it; "Outline" comes after
// the last class.
inline constexpr std::uint64_t top_module_number = 1;
[[nodiscard]] consteval std::uint64_t function_number(std::size_t position) { return 2 + position; }
inline constexpr std::uint64_t class_spacing = 100;
[[nodiscard]] consteval std::uint64_t class_number(std::size_t position) { return class_spacing * (position + 1); }
template <class T>
inline constexpr std::uint64_t number_of_class = class_number(Classes::position<T>);
inline constexpr std::uint64_t outline_number = class_number(Classes::size);

// The first line of a doc text, "name(a, *b, **c)", which the interpreter
// shows as the text signature.
struct Signature {
    std::string_view name;
    Few<std::string_view, 4> parameters;
};

[[nodiscard]] consteval Signature signature_of(std::string_view doc) {
    const std::size_t open = doc.find('(');
    const std::size_t close = doc.find(")\n--\n\n");
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        throw "the doc text does not start with a call signature";
    }
    Signature signature{doc.substr(0, open), {}};
    std::string_view rest = doc.substr(open + 1, close - open - 1);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(", ");
        signature.parameters.push(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
    }
    return signature;
}

[[nodiscard]] consteval Description module_record(std::uint64_t number, std::string_view name) {
    return {.number = number, .type = Type::module, .name = name, .has_id = true};
}

[[nodiscard]] consteval Description class_record(std::uint64_t number, std::string_view name) {
    return {.number = number, .type = Type::class_type, .name = name, .has_id = true};
}

[[nodiscard]] consteval Description method(std::uint64_t parent, std::string_view name, std::string_view first,
                                           std::string_view returns) {
    Description description{.type = Type::function, .name = name, .parent = parent, .returns = returns};
    description.arguments.posonly.push({first, {}});
    return description;
}

// Every class's type object carries these slots: `__new__` takes the
// parameters of the class's signature, the text slots none.
struct SlotMethod {
    std::string_view name;
    std::string_view first;
    std::string_view returns;
    bool takes_signature;
};
inline constexpr std::array<SlotMethod, 3> slot_methods = {{
    {"__new__", "cls", "None", true},
    {"__repr__", "self", "str", false},
    {"__str__", "self", "str", false},
}};
// The operators that the rich comparison answers.
inline constexpr std::array<std::string_view, 6> comparison_methods = {"__eq__", "__ne__", "__lt__",
                                                                       "__le__", "__gt__", "__ge__"};
template <class T>
inline constexpr std::size_t records_of_class =
    1 + slot_methods.size() + comparison_methods.size() + 2 * FieldsOf<T>::rows.size();

// The class, its slots, the comparisons, and a getter and a setter per field.
template <class T>
[[nodiscard]] consteval std::array<Description, records_of_class<T>> class_records() {
    constexpr std::uint64_t number = number_of_class<T>;
    const ClassText& text = ClassOf<T>::text;
    const Signature signature = signature_of(text.doc);
    if (signature.name != text.name) {
        throw "the doc text names another class";
    }
    std::array<Description, records_of_class<T>> out{};
    std::size_t count = 0;
    auto add = [&](Description description) {
        description.number = number + count;
        out[count++] = description;
    };
    add(class_record(number, text.name));

    for (const SlotMethod& slot : slot_methods) {
        Description described = method(number, slot.name, slot.first, slot.returns);
        if (slot.takes_signature) {
            for (std::string_view parameter : signature.parameters) {
                if (parameter.starts_with("**")) {
                    described.arguments.kwarg = parameter.substr(2);
                } else if (parameter.starts_with("*")) {
                    described.arguments.vararg = parameter.substr(1);
                } else {
                    throw "a constructor parameter without an annotation";
                }
            }
        }
        add(described);
    }
    for (std::string_view name : comparison_methods) {
        Description compare = method(number, name, "self", "bool");
        compare.arguments.args.push({"other", text.name});
        add(compare);
    }

    for (const FieldRow<T>& field : FieldsOf<T>::rows) {
        Description get = method(number, field.name, "self", field.types.returns);
        get.accessor = Accessor::getter;
        add(get);
        Description set = method(number, field.name, "self", "None");
        set.arguments.args.push({field.argument, field.types.accepts});
        set.accessor = Accessor::setter;
        add(set);
    }
    return out;
}

// The parameters are the signature's, annotated in order.
[[nodiscard]] consteval Description module_function(std::uint64_t number, const FunctionRow& row,
                                                    std::initializer_list<std::string_view> annotations,
                                                    std::string_view returns) {
    const Signature signature = signature_of(row.doc);
    if (signature.name != row.name) {
        throw "the doc text names another function";
    }
    if (signature.parameters.size() != annotations.size()) {
        throw "one annotation per parameter";
    }
    if ((row.flags & METH_NOARGS) != 0 && annotations.size() != 0) {
        throw "the function takes no arguments";
    }
    Description description{
        .number = number, .type = Type::function, .name = row.name, .has_id = true, .returns = returns};
    const std::string_view* annotation = annotations.begin();
    for (std::string_view parameter : signature.parameters) {
        if (parameter.starts_with("*")) {
            throw "a collecting parameter of a module function";
        }
        description.arguments.args.push({parameter, *annotation++});
    }
    return description;
}

// The descriptions of several tables as one.
template <std::size_t... N>
[[nodiscard]] consteval std::array<Description, (N + ...)> joined(const std::array<Description, N>&... tables) {
    std::array<Description, (N + ...)> out{};
    std::size_t count = 0;
    ((std::copy(tables.begin(), tables.end(), out.begin() + count), count += N), ...);
    return out;
}

}  // namespace tarvo::python::records
