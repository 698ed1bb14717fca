#pragma once

// A value or a typed error, for every operation that can say why it failed; ZorvExpected<void, E>
// for one that has nothing to give back but its success. Nothing is thrown.

#include <optional>
#include <utility>
#include <variant>

template <typename T, typename E> class ZorvExpected
{
public:
    ZorvExpected(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    ZorvExpected(E error) : m_state(std::in_place_index<1>, std::move(error)) {}

    bool hasValue() const { return m_state.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    const E& error() const { return std::get<1>(m_state); }

    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

private:
    std::variant<T, E> m_state;
};

template <typename E> class ZorvExpected<void, E>
{
public:
    ZorvExpected() = default; // success
    ZorvExpected(E error) : m_error(std::move(error)) {}

    bool hasValue() const { return !m_error.has_value(); }
    explicit operator bool() const { return hasValue(); }
    const E& error() const { return *m_error; }

private:
    std::optional<E> m_error;
};
