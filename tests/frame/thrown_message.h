#pragma once
// The message of the exception a call throws, for tests that check both its type and its text.

#include <exception>
#include <string>

namespace thrown_message {

// The text of the E thrown by f(); says so when f() throws another type or nothing.
template <typename E, typename F>
std::string messageOf(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("wrong exception type: ") + e.what();
    }
    return "no exception";
}

}  // namespace thrown_message
