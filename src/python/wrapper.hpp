#pragma once

// The machinery the four classes share: the instance layout, the type
// objects, instance checks, borrows, allocation, deallocation and the text
// and comparison slots. What differs per class is a row table and the
// core's functions of the value type (`ValueTraits`).

#include <Python.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "package/version/mod.hpp"
#include "python/classes.hpp"
#include "text/text_sink.hpp"
#include "python/convert.hpp"
#include "python/entry.hpp"
#include "python/error.hpp"
#include "python/messages.hpp"
#include "python/ref.hpp"

namespace tarvo::python {

using package::version::DotSeparated;
using package::version::Other;
using package::version::SemVer;
using package::version::ValueTraits;
using text::TextSink;
using package::version::Version;

// Set once the value is in place. PyPy lets `object.__new__(SemVer)` make an
// instance without our constructor: its memory is all zero, no valid value.
inline constexpr std::uint32_t constructed_mark = 0x7476'6f6bu;

// The instance of every class: header, one owned value, the borrow word
// (0 free, n > 0 shared borrows, -1 the exclusive borrow), the mark.
template <class T>
struct WrapperObject {
    PyObject ob_base;
    T value;
    std::int32_t borrow_flag;
    std::uint32_t mark;
};

template <class T>
[[nodiscard]] inline WrapperObject<T>* wrapper(PyObject* object) noexcept {
    return static_cast<WrapperObject<T>*>(static_cast<void*>(object));
}

// One row per class; the type object is built from it on first use and kept.
struct ClassSpec {
    const ClassText& text;
    int basic_size;
    newfunc construct;
    reprfunc repr;
    reprfunc str;
    richcmpfunc compare;
    destructor dealloc;
    PyGetSetDef* properties;  // null-terminated; null for none
    std::atomic<PyTypeObject*> cell{nullptr};
};

// Builds the type object once; a failed build leaves the cell empty.
[[nodiscard]] Expected<PyTypeObject*> get_type(ClassSpec& spec);
// For checks that cannot report a failed build: the process ends instead.
[[nodiscard]] PyTypeObject* type_or_die(ClassSpec& spec) noexcept;

[[nodiscard]] inline PyTypeObject* class_type(ClassSpec& spec) noexcept {
    PyTypeObject* type = spec.cell.load(std::memory_order_acquire);
    return type != nullptr ? type : type_or_die(spec);
}

// Whether instances of `type`, which is not the class itself, have the
// class's layout: a subclass that kept its deallocator and derives from no
// other of the four classes. PyPy lets a class derive from two of them; its
// instances have one layout and would pass as both.
[[nodiscard]] bool subclass_has_layout(PyTypeObject* type, const ClassSpec& spec) noexcept;

template <class T>
[[nodiscard]] inline bool has_layout(PyTypeObject* type) noexcept {
    ClassSpec& spec = ClassOf<T>::spec;
    return type == class_type(spec) || subclass_has_layout(type, spec);
}

// Whether the object has the class's layout and our constructor made it:
// the instance, or null.
template <class T>
[[nodiscard]] inline WrapperObject<T>* instance_of(PyObject* object) noexcept {
    if (!has_layout<T>(type_of(object))) {
        return nullptr;
    }
    WrapperObject<T>* instance = wrapper<T>(object);
    return instance->mark == constructed_mark ? instance : nullptr;
}

[[nodiscard]] Error not_constructed(std::string_view class_name);

// `instance_of`, with the failure the entries raise.
template <class T>
[[nodiscard]] Expected<WrapperObject<T>*> checked_instance(PyObject* object) {
    if (!has_layout<T>(type_of(object))) {
        return fail(conversion_failure(object, ClassOf<T>::text.name));
    }
    WrapperObject<T>* instance = wrapper<T>(object);
    if (instance->mark != constructed_mark) {
        return fail(not_constructed(ClassOf<T>::text.name));
    }
    return instance;
}

// ---- borrows -------------------------------------------------------------

// Every entry runs with the interpreter lock held, and only entries touch a
// flag, so a load, a check and a store cannot be interleaved with another
// thread's: under the lock they are the compare-and-swap, without paying for
// a locked instruction. The accesses stay atomic (relaxed) so that the C++
// memory model holds; the lock orders them between threads.
class SharedBorrow {
public:
    [[nodiscard]] static std::optional<SharedBorrow> take(std::int32_t& flag) noexcept {
        std::atomic_ref<std::int32_t> word(flag);
        const std::int32_t seen = word.load(std::memory_order_relaxed);
        if (seen < 0 || seen == std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        word.store(seen + 1, std::memory_order_relaxed);
        return SharedBorrow(&flag);
    }
    SharedBorrow(SharedBorrow&& other) noexcept : flag_(std::exchange(other.flag_, nullptr)) {}
    SharedBorrow& operator=(SharedBorrow&&) = delete;
    ~SharedBorrow() {
        if (flag_ != nullptr) {
            std::atomic_ref<std::int32_t> word(*flag_);
            word.store(word.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
        }
    }

private:
    explicit SharedBorrow(std::int32_t* flag) noexcept : flag_(flag) {}
    std::int32_t* flag_;
};

class ExclusiveBorrow {
public:
    [[nodiscard]] static std::optional<ExclusiveBorrow> take(std::int32_t& flag) noexcept {
        std::atomic_ref<std::int32_t> word(flag);
        if (word.load(std::memory_order_relaxed) != 0) {
            return std::nullopt;
        }
        word.store(-1, std::memory_order_relaxed);
        return ExclusiveBorrow(&flag);
    }
    ExclusiveBorrow(ExclusiveBorrow&& other) noexcept : flag_(std::exchange(other.flag_, nullptr)) {}
    ExclusiveBorrow& operator=(ExclusiveBorrow&&) = delete;
    ~ExclusiveBorrow() {
        if (flag_ != nullptr) {
            std::atomic_ref<std::int32_t>(*flag_).store(0, std::memory_order_relaxed);
        }
    }

private:
    explicit ExclusiveBorrow(std::int32_t* flag) noexcept : flag_(flag) {}
    std::int32_t* flag_;
};

// Read access to an instance's value for as long as this lives.
template <class T>
class Shared {
public:
    Shared(const T& value, SharedBorrow guard) noexcept : value_(&value), guard_(std::move(guard)) {}
    [[nodiscard]] const T& operator*() const noexcept { return *value_; }
    [[nodiscard]] const T* operator->() const noexcept { return value_; }

private:
    const T* value_;
    SharedBorrow guard_;
};

template <class T>
class Exclusive {
public:
    Exclusive(T& value, ExclusiveBorrow guard) noexcept : value_(&value), guard_(std::move(guard)) {}
    [[nodiscard]] T& operator*() const noexcept { return *value_; }
    [[nodiscard]] T* operator->() const noexcept { return value_; }

private:
    T* value_;
    ExclusiveBorrow guard_;
};

// A shared borrow together with a reference of its own; the borrow goes
// first, then the reference (member order).
template <class T>
struct Extracted {
    Ref object;
    Shared<T> value;
};

// The instance check and a shared borrow; nullopt on either refusal, without
// building an exception (the constructors and comparisons drop it anyway).
template <class T>
[[nodiscard]] inline std::optional<Shared<T>> try_borrow(PyObject* object) noexcept {
    WrapperObject<T>* instance = instance_of<T>(object);
    if (instance == nullptr) {
        return std::nullopt;
    }
    std::optional<SharedBorrow> guard = SharedBorrow::take(instance->borrow_flag);
    if (!guard) {
        return std::nullopt;
    }
    return Shared<T>(instance->value, std::move(*guard));
}

template <class T>
[[nodiscard]] inline std::optional<Extracted<T>> try_extract(PyObject* object) noexcept {
    std::optional<Shared<T>> shared = try_borrow<T>(object);
    if (!shared) {
        return std::nullopt;
    }
    return Extracted<T>{borrow(object), std::move(*shared)};
}

template <class T>
[[nodiscard]] Expected<Shared<T>> borrow_shared(PyObject* object) {
    Expected<WrapperObject<T>*> instance = checked_instance<T>(object);
    if (!instance) {
        return fail(std::move(instance.error()));
    }
    std::optional<SharedBorrow> guard = SharedBorrow::take((*instance)->borrow_flag);
    if (!guard) {
        return fail(runtime_error(std::string(messages::already_mutably_borrowed)));
    }
    return Shared<T>((*instance)->value, std::move(*guard));
}

template <class T>
[[nodiscard]] Expected<Exclusive<T>> borrow_exclusive(PyObject* object) {
    Expected<WrapperObject<T>*> instance = checked_instance<T>(object);
    if (!instance) {
        return fail(std::move(instance.error()));
    }
    std::optional<ExclusiveBorrow> guard = ExclusiveBorrow::take((*instance)->borrow_flag);
    if (!guard) {
        return fail(runtime_error(std::string(messages::already_borrowed)));
    }
    return Exclusive<T>((*instance)->value, std::move(*guard));
}

// ---- allocation and deallocation ------------------------------------------

// The class `__new__` received must make instances of this class's layout:
// PyPy hands over whatever the caller passed, so `SemVer.__new__(int)` would
// otherwise write a SemVer into an int. Checked before anything else.
[[nodiscard]] Status check_new_class_slow(PyTypeObject* cls, ClassSpec& spec);
[[nodiscard]] inline Status check_new_class(PyTypeObject* cls, ClassSpec& spec) {
    if (cls == class_type(spec)) {
        return ok;
    }
    return check_new_class_slow(cls, spec);
}

// A new instance of `cls` (the class `__new__` received, maybe a subclass)
// that owns `value`. On failure `value` stays with the caller, who drops it.
template <class T>
[[nodiscard]] Expected<Ref> make_instance(PyTypeObject* cls, T&& value) {
    static_assert(!std::is_reference_v<T>, "the value is moved in");
    // The slot is read from the type itself: PyType_GetSlot would be a call
    // into the interpreter on every construction.
    allocfunc allocate = cls->tp_alloc != nullptr ? cls->tp_alloc : PyType_GenericAlloc;
    PyObject* object = allocate(cls, 0);
    if (object == nullptr) {
        return fail_pending();
    }
    WrapperObject<T>* instance = wrapper<T>(object);
    ::new (static_cast<void*>(&instance->value)) T(std::move(value));
    instance->borrow_flag = 0;
    instance->mark = constructed_mark;
    return steal(object);
}

template <class T>
void dealloc(PyObject* self) noexcept {
    if (WrapperObject<T>* instance = wrapper<T>(self); instance->mark == constructed_mark) {
        std::destroy_at(&instance->value);
    }
    PyTypeObject* type = type_of(self);
    if (type->tp_free == nullptr) {
        fatal(messages::no_free_slot);
    }
    type->tp_free(self);
    // The allocation gave the instance a reference to its heap type; it is
    // ours to drop, or the type's count grows by one per instance.
    Py_DECREF(as_object(type));
}

// ---- slots ------------------------------------------------------------------

template <class T, bool Debug>
PyObject* text_slot(PyObject* self) noexcept {
    return entry([&]() -> Expected<Ref> {
        Expected<Shared<T>> value = borrow_shared<T>(self);
        if (!value) {
            return fail(std::move(value.error()));
        }
        // Most texts fit here; a longer one moves to the heap.
        text::InlineText<256> text;
        TextSink sink(text);
        if constexpr (Debug) {
            static_cast<void>(ValueTraits<T>::debug(**value, sink));
        } else {
            static_cast<void>(ValueTraits<T>::display(**value, sink));
        }
        return to_python(text.view());
    });
}

// ---- properties -------------------------------------------------------------

// What the keyword form raises for a row whose keyword is absent; null for
// an optional keyword. The kinds differ in type and text.
using MissingKeyword = Error (*)(std::string_view key);
inline constexpr MissingKeyword optional_keyword = nullptr;
// TypeError "Missing required keyword argument '{key}'".
[[nodiscard]] Error missing_keyword(std::string_view key);
// ValueError "invalid input to argument '{key}'".
[[nodiscard]] Error invalid_input(std::string_view key);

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
        return fail(std::move(converted.error()));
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
            return fail(std::move(value.error()));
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
            return fail(std::move(target.error()));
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

// ---- constructors -----------------------------------------------------------

// The checks every constructor starts with: `args` is a tuple and `kwargs`
// missing, None or a dict. Returns the dict, or null when there is none.
[[nodiscard]] Expected<PyObject*> keyword_dict(PyObject* args, PyObject* kwargs);
// Those checks, and for the classes with a keyword form: not both forms at
// once. Returns the keyword dict to use, or null for the positional form.
[[nodiscard]] Expected<PyObject*> constructor_form(PyObject* args, PyObject* kwargs);

// "{class}() requires arguments" and the like.
[[nodiscard]] Error requires_arguments(std::string_view class_name);
[[nodiscard]] Error takes_one_argument(std::string_view class_name, Py_ssize_t given);
[[nodiscard]] Error expected_kind(std::string_view class_name, const Version& found);
[[nodiscard]] Error cannot_construct(std::string_view class_name, PyObject* argument);
[[nodiscard]] Error invalid_keyword(std::string_view class_name, std::string_view key);

// The body of a class's `__new__`, after its class check.
using Construct = Expected<Ref> (*)(PyTypeObject* cls, PyObject* args, PyObject* kwargs);

template <class T, Construct Body>
PyObject* new_slot(PyTypeObject* cls, PyObject* args, PyObject* kwargs) noexcept {
    return entry([&]() -> Expected<Ref> {
        if (Status checked_class = check_new_class(cls, ClassOf<T>::spec); !checked_class) {
            return fail(std::move(checked_class.error()));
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
        return fail(std::move(keys.error()));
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
            return fail(std::move(stored.error()));
        }
    }
    if (unknown) {
        Expected<std::string_view> key = text_view(unknown.get());
        if (!key) {
            return fail(std::move(key.error()));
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
        return fail(std::move(form.error()));
    }
    if (*form != nullptr) {
        Expected<T> value = from_keywords(*form, rows);
        if (!value) {
            return fail(std::move(value.error()));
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
            return fail(std::move(text.error()));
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
