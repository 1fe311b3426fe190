#pragma once
// The check of a refused input: the call raises the operator's error, whose text holds `text`.

#include <gtest/gtest.h>

#include <string>

#include "server/command_execution_service.h"

template <typename Call>
void expectOperatorError(Call call, const std::string& input, const std::string& text) {
    try {
        call();
        ADD_FAILURE() << input << " was accepted";
    } catch (const OperatorInputError& error) {
        EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << input << ": " << error.what();
    }
}
