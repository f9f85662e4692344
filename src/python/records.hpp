#pragma once

// What the description records say about the classes and the module
// functions, taken from the rows that build them: the class texts, the
// field rows and the function rows. A class's members are numbered after
// the class itself.

#include <Python.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "python/classes.hpp"
#include "python/functions.hpp"
#include "python/property.hpp"
#include "python/record_text.hpp"

namespace tarvo::python::records {

// Where each table's numbers start, and so its symbols' names.
namespace first_number {
inline constexpr std::uint64_t top_module = 1;
inline constexpr std::uint64_t test_function = 2;
inline constexpr std::uint64_t init_tracing = 3;
inline constexpr std::uint64_t version = 100;
inline constexpr std::uint64_t semver = 200;
inline constexpr std::uint64_t dot_separated = 300;
inline constexpr std::uint64_t other = 400;
inline constexpr std::uint64_t outline = 500;
}  // namespace first_number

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

// Every class's type object carries these slots; the comparisons are the
// operators that its rich comparison answers.
inline constexpr std::array<std::string_view, 6> comparison_methods = {"__eq__", "__ne__", "__lt__",
                                                                       "__le__", "__gt__", "__ge__"};
inline constexpr std::size_t records_per_class = 4 + comparison_methods.size();

// The class, `__new__` with the parameters of the class's signature,
// `__repr__`, `__str__`, the comparisons, and a getter and a setter per field.
template <class T, std::size_t Fields>
[[nodiscard]] consteval std::array<Description, records_per_class + 2 * Fields> class_records(
    std::uint64_t number, const std::array<FieldRow<T>, Fields>& fields) {
    const ClassText& text = ClassOf<T>::text;
    const Signature signature = signature_of(text.doc);
    if (signature.name != text.name) {
        throw "the doc text names another class";
    }
    std::array<Description, records_per_class + 2 * Fields> out{};
    std::size_t count = 0;
    auto add = [&](Description description) {
        description.number = number + count;
        out[count++] = description;
    };
    add(class_record(number, text.name));

    Description construct = method(number, "__new__", "cls", "None");
    for (std::string_view parameter : signature.parameters) {
        if (parameter.starts_with("**")) {
            construct.arguments.kwarg = parameter.substr(2);
        } else if (parameter.starts_with("*")) {
            construct.arguments.vararg = parameter.substr(1);
        } else {
            throw "a constructor parameter without an annotation";
        }
    }
    add(construct);
    add(method(number, "__repr__", "self", "str"));
    add(method(number, "__str__", "self", "str"));
    for (std::string_view name : comparison_methods) {
        Description compare = method(number, name, "self", "bool");
        compare.arguments.args.push({"other", text.name});
        add(compare);
    }

    for (const FieldRow<T>& field : fields) {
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

template <class T>
[[nodiscard]] consteval std::array<Description, records_per_class> class_records(std::uint64_t number) {
    return class_records<T, 0>(number, {});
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

}  // namespace tarvo::python::records
