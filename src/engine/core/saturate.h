#pragma once
// Whole-number arithmetic that stops at the ends of its type instead of wrapping. Money, counts
// and experience come from a file the player can edit: a value already at the limit must stay
// there when something is added, not turn into a large negative number that is then saved.
#include <concepts>
#include <limits>

namespace qm {

template <std::integral T>
constexpr T sat_add(T a, T b) {
    T out;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <std::integral T>
constexpr T sat_sub(T a, T b) {
    T out;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <std::integral T>
constexpr T sat_mul(T a, T b) {
    T out;
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

// One more, staying at the top.
template <std::integral T>
constexpr T sat_inc(T v) {
    return sat_add(v, T(1));
}

}  // namespace qm
