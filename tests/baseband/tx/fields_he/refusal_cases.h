// A table of calls that must be refused with std::invalid_argument whose
// message contains the given reason.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace he_field_test {

struct RefusalCase {
    const char* name;
    std::function<void()> run;
    const char* reason;
};

inline void expectRefusals(std::initializer_list<RefusalCase> cases)
{
    for (const RefusalCase& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.name << ": not refused";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

}  // namespace he_field_test
