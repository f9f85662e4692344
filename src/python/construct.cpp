#include "python/construct.hpp"

#include "python/messages.hpp"
#include "text/digits.hpp"
#include "text/fill.hpp"

namespace tarvo::python {

Expected<PyObject*> keyword_dict(PyObject* args, PyObject* kwargs) {
    if (!PyTuple_Check(args)) {
        return fail(conversion_failure(args, messages::target_tuple).with_argument_name("args"));
    }
    if (kwargs == nullptr || kwargs == Py_None) {
        return static_cast<PyObject*>(nullptr);
    }
    if (!PyDict_Check(kwargs)) {
        return fail(conversion_failure(kwargs, messages::target_dict).with_argument_name("kwargs"));
    }
    return kwargs;
}

Expected<Ref> key_iterator(PyObject* dict) { return checked(PyObject_GetIter(dict)); }

Expected<PyObject*> constructor_form(PyObject* args, PyObject* kwargs) {
    Expected<PyObject*> keywords = keyword_dict(args, kwargs);
    if (keywords && *keywords != nullptr && PyTuple_GET_SIZE(args) != 0) {
        return fail(type_error(std::string(messages::args_and_kwargs)));
    }
    return keywords;
}

Error requires_arguments(std::string_view class_name) {
    return value_error(text::fill(messages::requires_arguments, class_name));
}

Error takes_one_argument(std::string_view class_name, Py_ssize_t given) {
    return type_error(text::fill(messages::takes_one, class_name, text::decimal(given).view()));
}

Error expected_kind(std::string_view class_name, const Version& found) {
    return type_error(text::fill(messages::expected_kind, class_name, package::version::debug_version_text(found)));
}

Error cannot_construct(std::string_view class_name, PyObject* argument) {
    Expected<std::string> name = type_name(argument);
    if (!name) {
        return std::move(name.error());
    }
    return type_error(text::fill(messages::cannot_construct, class_name, *name));
}

Error invalid_keyword(std::string_view class_name, std::string_view key) {
    return value_error(text::fill(messages::invalid_keyword, key, class_name));
}

}  // namespace tarvo::python
