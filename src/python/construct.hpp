#pragma once

// The constructors: the argument checks they share, the `__new__` slot,
// and the keyword and positional forms of the classes with fields.

#include <Python.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "python/borrow.hpp"
#include "python/convert.hpp"
#include "python/entry.hpp"
#include "python/error.hpp"
#include "python/exceptions.hpp"
#include "python/instance.hpp"
#include "python/property.hpp"
#include "python/ref.hpp"

namespace tarvo::python {

// The checks every constructor starts with: `args` is a tuple and `kwargs`
// missing, None or a dict. Returns the dict, or null when there is none.
[[nodiscard]] Expected<PyObject*> keyword_dict(PyObject* args, PyObject* kwargs);
// Those checks, and for the classes with a keyword form: not both forms at
// once. Returns the keyword dict to use, or null for the positional form.
[[nodiscard]] Expected<PyObject*> constructor_form(PyObject* args, PyObject* kwargs);

// The body of a class's `__new__`, after its class check.
using Construct = Expected<Ref> (*)(PyTypeObject* cls, PyObject* args, PyObject* kwargs);

template <class T, Construct Body>
PyObject* new_slot(PyTypeObject* cls, PyObject* args, PyObject* kwargs) noexcept {
    return entry([&]() -> Expected<Ref> {
        if (Status checked_class = check_new_class(cls, ClassOf<T>::spec); !checked_class) {
            return checked_class.failure();
        }
        return Body(cls, args, kwargs);
    });
}

// The dict's keys, walked through its iterator: PyPy's PyDict_Next hashes
// each key again and cannot report an error, so a str subclass whose
// __hash__ changes the dict would end the process. The iterator reports
// such a change as RuntimeError; it also costs less than PyDict_Next there.
[[nodiscard]] Expected<Ref> key_iterator(PyObject* dict);

// A key's row, or N for a key that names none, is no str or has no UTF-8
// text; the failure of the last two is raised when the key is reported.
template <class T, std::size_t N>
[[nodiscard]] std::size_t row_of(PyObject* key, const std::array<FieldRow<T>, N>& rows) {
    if (!is_str(key)) {
        return N;
    }
    Expected<std::string_view> text = text_view(key);
    if (!text) {
        return N;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (*text == rows[i].name) {
            return i;
        }
    }
    return N;
}

// The keyword form: one walk of the dict keeps each known key's value and
// the first unknown key; then the rows are converted in row order, a missing
// one reported where it comes, and only after them the unknown key.
template <class T, std::size_t N>
[[nodiscard]] Expected<T> from_keywords(PyObject* kwargs, const std::array<FieldRow<T>, N>& rows) {
    // Held: converting a value runs Python code, which may change the dict.
    std::array<Ref, N> given;
    Ref unknown;
    Expected<Ref> keys = key_iterator(kwargs);
    if (!keys) {
        return keys.failure();
    }
    while (Ref key = steal(PyIter_Next(keys->get()))) {
        std::size_t row = row_of(key.get(), rows);
        if (row == N) {
            if (!unknown) {
                unknown = std::move(key);
            }
            continue;
        }
        // An exact str hashes without running code; a subclass may, and
        // its failure comes back here. A key it made unfindable counts as
        // not given.
        given[row] = borrow(PyDict_GetItemWithError(kwargs, key.get()));
        if (!given[row] && PyErr_Occurred() != nullptr) {
            return fail_pending();
        }
    }
    if (PyErr_Occurred() != nullptr) {
        return fail_pending();
    }
    T value{};
    for (std::size_t i = 0; i < N; ++i) {
        const FieldRow<T>& row = rows[i];
        if (!given[i]) {
            if (row.missing != optional_keyword) {
                return fail(row.missing(row.name));
            }
            continue;
        }
        if (Status stored = row.store(value, given[i].get()); !stored) {
            return stored.failure();
        }
    }
    if (unknown) {
        Expected<std::string_view> key = text_view(unknown.get());
        if (!key) {
            return key.failure();
        }
        return fail(invalid_keyword(ClassOf<T>::text.name, *key));
    }
    return value;
}

// `__new__` of SemVer, DotSeparated and Other: the common rows, then the
// keyword form or the positional one (a str parsed by `Parse`, an instance
// of the class or a Version of the same kind copied).
template <auto Parse, class T, std::size_t N>
[[nodiscard]] Expected<Ref> construct_kind(PyTypeObject* cls, PyObject* args, PyObject* kwargs,
                                           const std::array<FieldRow<T>, N>& rows) {
    std::string_view name = ClassOf<T>::text.name;
    Expected<PyObject*> form = constructor_form(args, kwargs);
    if (!form) {
        return form.failure();
    }
    if (*form != nullptr) {
        Expected<T> value = from_keywords(*form, rows);
        if (!value) {
            return value.failure();
        }
        return make_instance(cls, std::move(*value));
    }
    Py_ssize_t count = PyTuple_GET_SIZE(args);
    if (count == 0) {
        return fail(requires_arguments(name));
    }
    if (count > 1) {
        return fail(takes_one_argument(name, count));
    }
    PyObject* argument = PyTuple_GET_ITEM(args, 0);
    std::optional<T> value;
    if (is_str(argument)) {
        Expected<std::string_view> text = text_view(argument);
        if (!text) {
            return text.failure();
        }
        auto parsed = Parse(*text);
        if (!parsed) {
            return fail(parse_failure(parsed.error()));
        }
        return make_instance(cls, std::move(*parsed));
    }
    if (std::optional<Shared<T>> source = try_borrow<T>(argument)) {
        value.emplace(ValueTraits<T>::copy(**source));
    } else if (std::optional<Extracted<Version>> version = try_extract<Version>(argument)) {
        const Version& held = *version->value;
        const T* same_kind = std::get_if<T>(&held.value);
        if (same_kind == nullptr) {
            return fail(expected_kind(name, held));
        }
        value.emplace(ValueTraits<T>::copy(*same_kind));
    } else {
        return fail(cannot_construct(name, argument));
    }
    return make_instance(cls, std::move(*value));
}

}  // namespace tarvo::python
