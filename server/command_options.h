#pragma once

#include <boost/program_options/options_description.hpp>
#include <boost/program_options/parsers.hpp>
#include <boost/program_options/variables_map.hpp>
#include <memory>
#include <string>
#include <vector>

namespace CommandOptions {

using Group = std::shared_ptr<boost::program_options::options_description>;

Group makeStartupOptions();
Group makePlatformOptions();
Group makeTxOptions();
Group makePrecodingOptions();

// The words of a sentence: blanks and tabs separate, ' and " quote, \ escapes.
std::vector<std::string> splitWords(const std::string& text);

// Parses words against a description with unregistered options allowed and no guessing of
// abbreviated names; returns the parsed options and fills `unrecognised` with the words the
// description did not take, in order.
boost::program_options::parsed_options parseAllowingUnregistered(
    const std::vector<std::string>& words, const boost::program_options::options_description& description,
    std::vector<std::string>& unrecognised);

// parseAllowingUnregistered, then the store and notification of the values into `values`; a parser
// error or a value the options refuse raises OperatorInputError with the parser's message.
void storeAllowingUnregistered(const std::vector<std::string>& words,
                               const boost::program_options::options_description& description,
                               boost::program_options::variables_map& values, std::vector<std::string>& unrecognised);

// The words joined with one blank; a word that holds blanks, quotes or backslashes is quoted so
// that splitWords gives it back whole.
std::string joinWords(const std::vector<std::string>& words);

// The program's arguments as one command line, joined with one blank and trimmed. An argument
// that holds a blank is quoted, so it stays one word (a folder such as "/a b"), unless it begins
// with "-" or holds a ";": such an argument is a piece of command sentences written as one
// argument ("-i virtualsdr0 --quit") and is split into words as it stands.
std::string joinProgramArguments(const std::vector<std::string>& arguments);

}  // namespace CommandOptions
