/*
 * Builds the module's own exceptions as Error values. Most of them fill a template from messages
 * and hold a type and a text until an entry raises them. The builders that need Python calls (type
 * names, a key's str, an errno) return the pending exception when a call fails.
 * unexpected_keyword_without_utf8 and the errno case of stdout_failure set the exception
 * themselves and return Error::pending().
 */
#include "python/exceptions.hpp"

#include <cerrno>

#include "python/messages.hpp"
#include "python/ref.hpp"
#include "python/str.hpp"
#include "text/digits.hpp"
#include "text/fill.hpp"

namespace tarvo::python {

namespace {

// `__qualname__` of the object's type, or the stand-in text.
std::string qualified_type_name(PyObject* object) {
    Ref name = steal(PyObject_GetAttrString(as_object(type_of(object)), "__qualname__"));
    if (name && is_str(name.get())) {
        if (std::optional<std::string_view> text = utf8_of(name.get())) {
            return std::string(*text);
        }
    }
    PyErr_Clear();
    return std::string(messages::unknown_type_name);
}

// The `__name__` of the object's type, as "Cannot construct ..." names it.
Expected<std::string> type_name(PyObject* object) {
    // Unlike qualified_type_name, each failure here is passed on to the caller instead of being
    // replaced.
    Ref name = steal(PyObject_GetAttrString(as_object(type_of(object)), "__name__"));
    if (!name) {
        return fail_pending();
    }
    if (!is_str(name.get())) {
        // The TypeError describes the non-str `__name__` object, not the argument.
        return fail(conversion_failure(name.get(), messages::target_string));
    }
    std::optional<std::string_view> text = utf8_of(name.get());
    if (!text) {
        return fail_pending();
    }
    return std::string(*text);
}

}  // namespace

Error conversion_failure(PyObject* object, std::string_view target) {
    return type_error(text::fill(messages::conversion, qualified_type_name(object), target));
}

Error parse_failure(const package::version::ParseError& error) { return runtime_error(error.text()); }

Error delete_refused() { return Error::make(PyExc_AttributeError, std::string(messages::cannot_delete)); }

Error missing_keyword(std::string_view key) { return type_error(text::fill(messages::missing_keyword, key)); }

Error invalid_input(std::string_view key) { return value_error(text::fill(messages::invalid_input, key)); }

Error not_constructed(std::string_view class_name) {
    // The template receives the class name in both of its slots.
    return type_error(text::fill(messages::not_constructed, class_name, class_name));
}

Error requires_arguments(std::string_view class_name) {
    return value_error(text::fill(messages::requires_arguments, class_name));
}

Error takes_one_argument(std::string_view class_name, Py_ssize_t given) {
    // The count is formatted in decimal: a call with 3 arguments gives "3".
    return type_error(text::fill(messages::takes_one, class_name, text::decimal(given).view()));
}

Error expected_kind(std::string_view class_name, const package::version::Version& found) {
    return type_error(text::fill(messages::expected_kind, class_name, package::version::debug_version_text(found)));
}

Error cannot_construct(std::string_view class_name, PyObject* argument) {
    Expected<std::string> name = type_name(argument);
    // When the type's name cannot be read, that failure is returned in place of the construct
    // message.
    if (!name) {
        return std::move(name.error());
    }
    return type_error(text::fill(messages::cannot_construct, class_name, *name));
}

Error invalid_keyword(std::string_view class_name, std::string_view key) {
    return value_error(text::fill(messages::invalid_keyword, key, class_name));
}

Error unexpected_keyword(std::string_view class_name, std::string_view function, PyObject* key) {
    Ref text = steal(PyObject_Str(key));
    if (!text) {
        return Error::pending();
    }
    // A key whose str has no UTF-8 form returns that failure as pending;
    // unexpected_keyword_without_utf8 builds the message for such a key.
    std::optional<std::string_view> key_text = utf8_of(text.get());
    if (!key_text) {
        return Error::pending();
    }
    // An empty class name means a function at module level, so the bare function name is used.
    std::string full_name =
        class_name.empty() ? std::string(function) : text::fill(messages::method_name, class_name, function);
    return type_error(text::fill(messages::unexpected_keyword, full_name, *key_text));
}

Error unexpected_keyword_without_utf8(std::string_view function, PyObject* key) {
    Ref text = steal(PyObject_Str(key));
    if (!text) {
        return Error::pending();
    }
    // The template is split at its last slot. The part before it, with the function filled in, and
    // the part after it become strs, and the key's str is joined between them without going
    // through UTF-8. A failure at any step is left pending.
    std::string head = text::fill_before_last(messages::unexpected_keyword, function);
    Ref head_text = new_str(head);
    Ref tail_text = new_str(text::after_last(messages::unexpected_keyword));
    if (!head_text || !tail_text) {
        return Error::pending();
    }
    Ref with_key = steal(PyUnicode_Concat(head_text.get(), text.get()));
    if (!with_key) {
        return Error::pending();
    }
    Ref message = steal(PyUnicode_Concat(with_key.get(), tail_text.get()));
    if (!message) {
        return Error::pending();
    }
    PyErr_SetObject(PyExc_TypeError, message.get());
    return Error::pending();
}

Error test_function_takes_one(Py_ssize_t given) {
    return type_error(text::fill(messages::test_function_takes_one, text::decimal(given).view()));
}

Error test_function_multiple_values() { return type_error(std::string(messages::test_function_multiple_values)); }

Error test_function_missing() { return type_error(std::string(messages::test_function_missing)); }

Error stdout_failure(const logging::WriteError& failed) {
    // When no bytes were written, the error's own text makes the OSError. Otherwise the write's
    // code becomes errno, and PyErr_SetFromErrno picks the OSError subclass that matches it.
    if (failed.took_no_bytes()) {
        return Error::make(PyExc_OSError, text::fill(messages::stdout_failed, failed.text()));
    }
    errno = failed.code;
    PyErr_SetFromErrno(PyExc_OSError);
    return Error::pending();
}

Error tracing_already_set() { return runtime_error(std::string(messages::dispatcher_already_set)); }

}  // namespace tarvo::python
