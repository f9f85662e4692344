/*
 * Holds the argument checks every constructor shares. keyword_dict checks that args is a tuple and
 * kwargs a dict, returning null for the positional form. constructor_form adds that both forms may
 * not be used together.
 */
#include "python/construct.hpp"

#include "python/messages.hpp"

namespace tarvo::python {

Expected<PyObject*> keyword_dict(PyObject* args, PyObject* kwargs) {
    if (!PyTuple_Check(args)) {
        return fail(conversion_failure(args, messages::target_tuple).with_argument_name("args"));
    }
    // Both a missing kwargs and None mean no keywords; the null returned selects the positional
    // form.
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
    // Any keyword dict, even an empty one, together with a positional argument is refused; a
    // failed check passes through unchanged.
    if (keywords && *keywords != nullptr && PyTuple_GET_SIZE(args) != 0) {
        return fail(type_error(std::string(messages::args_and_kwargs)));
    }
    return keywords;
}

}  // namespace tarvo::python
