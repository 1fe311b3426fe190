#pragma once

#include <boost/program_options/errors.hpp>
#include <boost/program_options/value_semantic.hpp>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Option values checked as the parser stores them: a text that is not a number, a number outside
// its range or a word outside its list is refused with one message that names the option, the
// text and what is accepted, never wrapped or changed. The parser fills in the option's name.
namespace CheckedOption {

// "the argument ('<text>') for option '--<name>' is invalid; accepted: <accepted>".
boost::program_options::error_with_option_name refusal(const std::string& text, const std::string& accepted);

template <typename T>
class Value : public boost::program_options::typed_value<T> {
public:
    using Reader = std::function<std::optional<T>(const std::string&)>;

    Value(Reader reader, std::string accepted)
        : boost::program_options::typed_value<T>(nullptr), reader(std::move(reader)), accepted(std::move(accepted)) {}

    void xparse(boost::any& store, const std::vector<std::string>& tokens) const override {
        // An option given without a word takes its implicit value, as an unchecked one does.
        if (tokens.empty()) {
            boost::program_options::typed_value<T>::xparse(store, tokens);
            return;
        }
        boost::program_options::validators::check_first_occurrence(store);
        const auto& text = boost::program_options::validators::get_single_string(tokens);
        const auto value = reader(text);
        if (!value) throw refusal(text, accepted);
        store = *value;
    }

private:
    Reader reader;
    std::string accepted;
};

// A whole number in [low, high], written in decimal digits only (no sign, no fraction).
Value<unsigned>* unsignedIn(unsigned low, unsigned high);
// One of the listed whole numbers.
Value<unsigned>* unsignedOf(std::initializer_list<unsigned> choices);
// One of the listed words, compared without regard to case; the text is stored as given.
Value<std::string>* wordOf(std::initializer_list<const char*> choices);
// A finite decimal number.
Value<double>* finiteNumber();
// true/false, yes/no, on/off or 1/0.
Value<bool>* boolean();

// A whole number in [low, high] read from `text` as unsignedIn reads it; empty when it is none.
std::optional<unsigned long long> wholeNumberIn(const std::string& text, unsigned long long low,
                                                unsigned long long high);
// A finite number read from `text` as finiteNumber reads it; empty when it is none.
std::optional<double> finiteNumberIn(const std::string& text);

}  // namespace CheckedOption
