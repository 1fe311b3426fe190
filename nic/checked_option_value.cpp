/*
 * Builds option values that pair a reader, which turns a text into a value or into nothing, with a
 * description of what is accepted. The Value template runs the reader while the parser stores the
 * option and throws refusal() when it yields nothing. The number readers can also be called on
 * their own.
 */
#include "nic/checked_option_value.h"

#include <boost/algorithm/string/predicate.hpp>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <string_view>

namespace po = boost::program_options;

namespace CheckedOption {

po::error_with_option_name refusal(const std::string& text, const std::string& accepted) {
    // The placeholder stays in the text until Boost.Program_options substitutes the option's name.
    return po::error_with_option_name("the argument ('" + text + "') for option '%canonical_option%' is invalid; accepted: " +
                                      accepted);
}

std::optional<unsigned long long> wholeNumberIn(const std::string& text, unsigned long long low,
                                                unsigned long long high) {
    unsigned long long number = 0;
    const auto* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, number);
    // The whole text must be consumed, so "12x" fails because last stops at the x; a leading sign
    // or space fails too, and a number too large for the type sets error.
    if (text.empty() || error != std::errc() || last != end || number < low || number > high) return std::nullopt;
    return number;
}

Value<unsigned>* unsignedIn(unsigned low, unsigned high) {
    return new Value<unsigned>(
        [low, high](const std::string& text) -> std::optional<unsigned> {
            // The cast loses nothing, since high is itself an unsigned.
            if (const auto number = wholeNumberIn(text, low, high)) return static_cast<unsigned>(*number);
            return std::nullopt;
        },
        fmt::format("a whole number from {} to {}", low, high));
}

Value<unsigned>* unsignedOf(std::initializer_list<unsigned> choices) {
    std::vector<unsigned> list(choices);
    return new Value<unsigned>(
        [list](const std::string& text) -> std::optional<unsigned> {
            const auto number = wholeNumberIn(text, 0, ~0U);
            // An empty number equals no choice, so unreadable text falls through to the refusal.
            for (const auto choice : list)
                if (number == choice) return choice;
            return std::nullopt;
        },
        fmt::format("{}", fmt::join(list, ", ")));
}

Value<std::string>* wordOf(std::initializer_list<const char*> choices) {
    std::vector<std::string> list(choices.begin(), choices.end());
    return new Value<std::string>(
        [list](const std::string& text) -> std::optional<std::string> {
            for (const auto& choice : list)
                if (boost::algorithm::iequals(text, choice)) return text;
            return std::nullopt;
        },
        fmt::format("{}", fmt::join(list, ", ")));
}

std::optional<double> finiteNumberIn(const std::string& text) {
    double number = 0;
    const auto* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, number);
    // from_chars also reads "inf" and "nan", which only the isfinite test turns away.
    if (text.empty() || error != std::errc() || last != end || !std::isfinite(number)) return std::nullopt;
    return number;
}

Value<double>* finiteNumber() { return new Value<double>(finiteNumberIn, "a finite decimal number (e.g. 2.5 or 1e3)"); }

Value<bool>* boolean() {
    return new Value<bool>(
        [](const std::string& text) -> std::optional<bool> {
            for (const char* yes : {"true", "yes", "on", "1"})
                if (boost::algorithm::iequals(text, yes)) return true;
            for (const char* no : {"false", "no", "off", "0"})
                if (boost::algorithm::iequals(text, no)) return false;
            return std::nullopt;
        },
        "true or false (also yes/no, on/off, 1/0)");
}

}  // namespace CheckedOption
