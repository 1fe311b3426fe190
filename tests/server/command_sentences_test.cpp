#include <gtest/gtest.h>

#include "server/command_execution_service.h"
#include "server/command_options.h"

namespace {

using Sentences = std::vector<std::string>;

TEST(CommandSentences, SplittingTrimmingAndComments) {
    const std::pair<std::string, Sentences> cases[] = {
        {"a;;b", {"a", "b"}},
        {" ; ;\t; ", {}},
        {"", {}},
        {"# note; -i usrp0 --quit", {"-i usrp0 --quit"}},
        {"/ x; | y; % z; -i a", {"-i a"}},
        {"-i usrp0 # note", {"-i usrp0 # note"}},
        {"  -i virtualsdr0 --freq 5200  ;  --quit 1 ", {"-i virtualsdr0 --freq 5200", "--quit 1"}},
        {"--plugin-dir /opt/p; -i x", {"--plugin-dir /opt/p", "-i x"}},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(CommandExecutionServiceImpl::splitSentences(line), expected) << line;
}

TEST(CommandSentences, ProgramArgumentsJoinIntoOneLine) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, ""},
        {{"-i", "virtualsdr0", "--quit"}, "-i virtualsdr0 --quit"},
        // A value with blanks stays one word.
        {{"--plugin-dir", "/a b"}, "--plugin-dir \"/a b\""},
        {{"--tag", "say \"hi\""}, "--tag \"say \\\"hi\\\"\""},
        // Whole sentences given as one argument are split as they stand.
        {{"-i virtualsdr0 --freq 5200", ";", "--quit 1"}, "-i virtualsdr0 --freq 5200 ; --quit 1"},
        {{"virtualsdr0; --quit"}, "virtualsdr0; --quit"},
        {{"  -i x  "}, "-i x"},
    };
    for (const auto& [arguments, expected] : cases)
        EXPECT_EQ(CommandOptions::joinProgramArguments(arguments), expected);
}

TEST(CommandSentences, JoinedWordsSplitBackWhole) {
    const std::vector<std::string> words{"--plugin-dir", "/a b", "it's", "back\\slash", "tab\there", "plain"};
    EXPECT_EQ(CommandOptions::splitWords(CommandOptions::joinWords(words)), words);
    EXPECT_EQ(CommandOptions::splitWords("--a 'b c' \"d e\" f\\ g"),
              (std::vector<std::string>{"--a", "b c", "d e", "f g"}));
}

TEST(CommandSentences, IdleServiceExecutesStartupOptionsAtOnce) {
    CommandExecutionServiceImpl service;
    ASSERT_FALSE(service.isRunning());
    // A malformed start-up option fails on the caller's thread, so the caller sees it at once.
    EXPECT_THROW(service.parseAndExecuteCommands("--plugin-dir /a --plugin-dir /b"), std::exception);
    EXPECT_NO_THROW(service.parseAndExecuteCommands("-i virtualsdr0 --no-such-option; # --plugin-dir"));
}

}  // namespace
