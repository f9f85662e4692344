// The Version class: a value of any kind, found from a text or copied from
// an instance of any of the four classes. No properties.

#include "python/class_row.hpp"
#include "python/records.hpp"

namespace tarvo::python {

namespace {

Expected<Version> version_from(PyObject* argument) {
    if (is_str(argument)) {
        Expected<std::string_view> text = text_view(argument);
        if (!text) {
            return fail(std::move(text.error()));
        }
        auto parsed = package::version::parse_version(*text);
        if (!parsed) {
            return fail(parse_failure(parsed.error()));
        }
        return std::move(*parsed);
    }
    if (std::optional<Shared<SemVer>> source = try_borrow<SemVer>(argument)) {
        return Version{package::version::clone_semver(**source)};
    }
    if (std::optional<Extracted<DotSeparated>> source = extract_dot_separated_ref(argument)) {
        return Version{DotSeparated{source->value->parts}};
    }
    if (std::optional<Extracted<Other>> source = extract_other_ref(argument)) {
        return Version{Other{source->value->value}};
    }
    if (std::optional<Extracted<Version>> source = extract_version_ref(argument)) {
        return package::version::clone_version(*source->value);
    }
    return fail(cannot_construct(text_of<Version>().name, argument));
}

Expected<Ref> construct_version(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
    Expected<PyObject*> keywords = keyword_dict(args, kwargs);
    if (!keywords) {
        return fail(std::move(keywords.error()));
    }
    // Keywords are refused before the arguments are counted.
    if (*keywords != nullptr) {
        Expected<Ref> keys = key_iterator(*keywords);
        if (!keys) {
            return fail(std::move(keys.error()));
        }
        if (Ref key = steal(PyIter_Next(keys->get()))) {
            return fail(unexpected_keyword(text_of<Version>().name, "__new__", key.get()));
        }
        if (PyErr_Occurred() != nullptr) {
            return fail_pending();
        }
    }
    if (PyTuple_GET_SIZE(args) != 1) {
        return fail(requires_arguments(text_of<Version>().name));
    }
    Expected<Version> value = version_from(PyTuple_GET_ITEM(args, 0));
    if (!value) {
        return fail(std::move(value.error()));
    }
    return make_instance(cls, std::move(*value));
}

constexpr auto version_records = records::class_records<Version>(100);
static_assert(version_records.size() == 10, "one line below per record");

}  // namespace

ClassSpec version_class = class_row<Version, &construct_version>(nullptr);

TARVO_RECORD(version_records, 100);
TARVO_RECORD(version_records, 101);
TARVO_RECORD(version_records, 102);
TARVO_RECORD(version_records, 103);
TARVO_RECORD(version_records, 104);
TARVO_RECORD(version_records, 105);
TARVO_RECORD(version_records, 106);
TARVO_RECORD(version_records, 107);
TARVO_RECORD(version_records, 108);
TARVO_RECORD(version_records, 109);

}  // namespace tarvo::python
