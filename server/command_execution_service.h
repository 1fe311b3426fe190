#pragma once

#include <atomic>
#include <boost/program_options/options_description.hpp>
#include <boost/program_options/variables_map.hpp>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

class AbstractNIC;

// Cuts command lines into sentences and executes them: at once on the caller's thread (start-up
// options only) while the service is idle, and on one worker, in arrival order, once it runs.
class CommandExecutionServiceImpl : public std::enable_shared_from_this<CommandExecutionServiceImpl> {
public:
    CommandExecutionServiceImpl();

    void parseAndExecuteCommands(const std::string& commands);
    void startService();
    void stopService();
    bool isRunning() const { return running; }
    // Sentences waiting for the worker. Taking the queue's lock also waits for the sentence that
    // the worker is executing.
    std::size_t queuedSentenceCount();

    void commandExecutionBackgroundTask();
    void executeStartupCommand(const std::string& sentence) const;
    void executeCommand(const std::string& sentence);
    // The words of `options` that neither the platform's groups nor the NIC's groups know, joined
    // with one blank (empty when every word is known). A trailing comment is not checked.
    std::string checkUnregisteredProgramOptions(const std::string& options, const std::shared_ptr<AbstractNIC>& nic);

    // The sentences of a command line, trimmed, without empty and comment sentences.
    static std::vector<std::string> splitSentences(const std::string& commands);

    // What the option `help` prints.
    std::string helpText() const;

    const std::shared_ptr<boost::program_options::options_description>& getStartupOptions() const {
        return startupOptions;
    }
    const std::shared_ptr<boost::program_options::options_description>& getPlatformOptions() const {
        return platformOptions;
    }
    const std::shared_ptr<boost::program_options::options_description>& getTxOptions() const { return txOptions; }
    const std::shared_ptr<boost::program_options::options_description>& getPrecodingOptions() const {
        return precodingOptions;
    }

    // The parse of one sentence against the platform, Tx and precoding groups, with the words the
    // parse did not take.
    struct SentenceParse {
        boost::program_options::variables_map values;
        std::vector<std::string> unrecognised;
    };
    // A value the groups refuse raises OperatorInputError with the parser's message.
    SentenceParse parseSentence(const std::string& sentence) const;
    // For a sentence without an interface: Tx or precoding options given, and words that neither
    // these groups nor the start-up group know, raise OperatorInputError.
    void checkSentenceWithoutInterface(const SentenceParse& parse) const;

private:
    std::atomic<bool> running{false};
    std::deque<std::string> commandQueue;
    std::mutex queueMutex;
    std::condition_variable queueCondition;
    std::shared_ptr<boost::program_options::options_description> platformOptions;
    std::shared_ptr<boost::program_options::options_description> txOptions;
    std::shared_ptr<boost::program_options::options_description> precodingOptions;
    std::shared_ptr<boost::program_options::options_description> startupOptions;
};

// The process-wide command execution service.
class NewCommandExecutionService {
public:
    static std::shared_ptr<NewCommandExecutionService> getInstance();

    virtual void startService();
    virtual void stopService();
    virtual void parseAndExecuteCommands(const std::string& commands);

private:
    NewCommandExecutionService();
    std::shared_ptr<CommandExecutionServiceImpl> impl;
};

// A failure caused by the words of a command sentence (an unknown interface, an option or value
// the radio does not accept): the operator's mistake, reported with its message and status 1,
// without a crash report. The text names the input and what is accepted.
class OperatorInputError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Raised when a sentence carries an option that no option group of the platform, of the NIC's
// configuration or of its plugins knows.
class UnsupportedOptionError : public OperatorInputError {
public:
    using OperatorInputError::OperatorInputError;
};
