#pragma once
// Ordering of optional preset values: an empty value sorts before a set one, set values by their
// numeric order; a NaN makes the pair unordered.

#include <compare>
#include <optional>

namespace preset_ordering {

inline std::partial_ordering compare(const std::optional<double>& a, const std::optional<double>& b) {
    if (!a || !b)
        return a.has_value() <=> b.has_value();
    return *a <=> *b;
}

// Lexicographic "less than" over already-computed member comparisons: the first pair that is not
// equivalent decides; an unordered pair decides false.
template <typename... Orderings>
bool lexicographicLess(Orderings... orderings) {
    for (const std::partial_ordering o : {std::partial_ordering(orderings)...}) {
        if (o == std::partial_ordering::equivalent)
            continue;
        return o == std::partial_ordering::less;
    }
    return false;
}

}  // namespace preset_ordering
