#pragma once

// The properties of a class, one row per field: getter, setter and the
// store its keyword form uses.

#include <Python.h>

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "python/borrow.hpp"
#include "python/convert.hpp"
#include "python/entry.hpp"
#include "python/error.hpp"
#include "python/exceptions.hpp"

namespace tarvo::python {

// What the keyword form raises for a row whose keyword is absent
// (`missing_keyword` or `invalid_input`); null for an optional keyword.
using MissingKeyword = Error (*)(std::string_view key);
inline constexpr MissingKeyword optional_keyword = nullptr;

// One field of a class: its property and, for the classes with a keyword
// form, its keyword. The closure of the property points back at the row.
template <class T>
struct FieldRow {
    const char* name;
    const char* argument;    // the setter's parameter, named in its TypeErrors
    MissingKeyword missing;  // in the keyword form of the constructor
    Status (*store)(T& target, PyObject* value);  // converts, no prefix
    getter get;
    setter set;
    StubTypes types;  // what the description records annotate
};

template <auto Member>
struct MemberOf;
template <class T, class F, F T::*Member>
struct MemberOf<Member> {
    using Owner = T;
};

template <auto Member, auto Convert>
Status store_field(typename MemberOf<Member>::Owner& target, PyObject* value) {
    auto converted = Convert(value);
    if (!converted) {
        return converted.failure();
    }
    target.*Member = std::move(*converted);
    return ok;
}

template <auto Member>
PyObject* get_field(PyObject* self, void* /*closure*/) noexcept {
    using T = typename MemberOf<Member>::Owner;
    return entry([&]() -> Expected<Ref> {
        Expected<Shared<T>> value = borrow_shared<T>(self);
        if (!value) {
            return value.failure();
        }
        return to_python((**value).*Member);
    });
}

template <auto Member, auto Convert>
int set_field(PyObject* self, PyObject* value, void* closure) noexcept {
    using T = typename MemberOf<Member>::Owner;
    return entry_status([&]() -> Status {
        if (value == nullptr) {
            return fail(delete_refused());
        }
        auto converted = Convert(value);
        if (!converted) {
            const char* argument = static_cast<const FieldRow<T>*>(closure)->argument;
            return fail(std::move(converted.error()).with_argument_name(argument));
        }
        Expected<Exclusive<T>> target = borrow_exclusive<T>(self);
        if (!target) {
            return target.failure();
        }
        (**target).*Member = std::move(*converted);
        return ok;
    });
}

template <auto Member, auto Convert>
[[nodiscard]] constexpr FieldRow<typename MemberOf<Member>::Owner> field(const char* name, const char* argument,
                                                                          MissingKeyword missing) {
    return {name,
            argument,
            missing,
            &store_field<Member, Convert>,
            &get_field<Member>,
            &set_field<Member, Convert>,
            StubTypesOf<Convert>::types};
}

// The property table for the type object, one entry per row, null-terminated.
template <class T, std::size_t N>
[[nodiscard]] std::array<PyGetSetDef, N + 1> property_table(const std::array<FieldRow<T>, N>& rows) {
    std::array<PyGetSetDef, N + 1> table{};
    for (std::size_t i = 0; i < N; ++i) {
        void* closure = const_cast<void*>(static_cast<const void*>(&rows[i]));
        table[i] = PyGetSetDef{rows[i].name, rows[i].get, rows[i].set, "", closure};
    }
    return table;
}

}  // namespace tarvo::python
