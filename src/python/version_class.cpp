// The Version class: a value of any kind, found from a text or copied from
// an instance of any of the four classes. No properties.

#include "python/class_row.hpp"

namespace tarvo::python {

namespace {

Expected<Version> version_from(PyObject* argument) {
    if (is_str(argument)) {
        Expected<std::string_view> text = text_view(argument);
        if (!text) {
            return text.failure();
        }
        auto parsed = package::version::parse_version(*text);
        if (!parsed) {
            return fail(parse_failure(parsed.error()));
        }
        return std::move(*parsed);
    }
    // The source is held, with a shared borrow, while its value is copied.
    std::optional<Version> copied;
    const bool found = Classes::find([&]<class T>() {
        std::optional<Extracted<T>> source = try_extract<T>(argument);
        if (source) {
            copied.emplace(Version{ValueTraits<T>::copy(*source->value)});
        }
        return source.has_value();
    });
    if (found) {
        return std::move(*copied);
    }
    return fail(cannot_construct(ClassOf<Version>::text.name, argument));
}

Expected<Ref> construct_version(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
    Expected<PyObject*> keywords = keyword_dict(args, kwargs);
    if (!keywords) {
        return keywords.failure();
    }
    // Keywords are refused before the arguments are counted.
    if (*keywords != nullptr) {
        Expected<Ref> keys = key_iterator(*keywords);
        if (!keys) {
            return keys.failure();
        }
        if (Ref key = steal(PyIter_Next(keys->get()))) {
            return fail(unexpected_keyword(ClassOf<Version>::text.name, "__new__", key.get()));
        }
        if (PyErr_Occurred() != nullptr) {
            return fail_pending();
        }
    }
    if (PyTuple_GET_SIZE(args) != 1) {
        return fail(requires_arguments(ClassOf<Version>::text.name));
    }
    Expected<Version> value = version_from(PyTuple_GET_ITEM(args, 0));
    if (!value) {
        return value.failure();
    }
    return make_instance(cls, std::move(*value));
}

}  // namespace

ClassSpec ClassOf<Version>::spec = class_row<Version, &construct_version>(nullptr);

}  // namespace tarvo::python
