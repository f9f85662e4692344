#pragma once

// Borrows of an instance's value: any number of shared ones or one
// exclusive one, refused rather than waited for.

#include <Python.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "python/error.hpp"
#include "python/instance.hpp"
#include "python/messages.hpp"
#include "python/ref.hpp"

namespace tarvo::python {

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

// The instance check and a borrow of the kind `View` holds, or the
// refusal's RuntimeError.
template <class T, class View, class Guard>
[[nodiscard]] Expected<View> borrow_checked(PyObject* object, std::string_view refusal) {
    Expected<WrapperObject<T>*> instance = checked_instance<T>(object);
    if (!instance) {
        return instance.failure();
    }
    std::optional<Guard> guard = Guard::take((*instance)->borrow_flag);
    if (!guard) {
        return fail(runtime_error(std::string(refusal)));
    }
    return View((*instance)->value, std::move(*guard));
}

template <class T>
[[nodiscard]] Expected<Shared<T>> borrow_shared(PyObject* object) {
    return borrow_checked<T, Shared<T>, SharedBorrow>(object, messages::already_mutably_borrowed);
}

template <class T>
[[nodiscard]] Expected<Exclusive<T>> borrow_exclusive(PyObject* object) {
    return borrow_checked<T, Exclusive<T>, ExclusiveBorrow>(object, messages::already_borrowed);
}

}  // namespace tarvo::python
