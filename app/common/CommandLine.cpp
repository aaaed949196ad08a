// The command-line parser shared by hexmerge, hexmerge-cli and the tools built on them.
#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace hexmerge::app {

// One declared option. A flag sets onGiven and leaves reader empty, a value option does the
// reverse, and takesValue tells ReadInOrder which of the two to call.
struct CommandLine::Entry {
    CLI::Option* option = nullptr;
    std::string name;
    bool takesValue = false;
    std::function<void()> onGiven;
    Reader reader;
    std::size_t read = 0;  // occurrences handed on so far
};

CommandLine::CommandLine() : m_app(std::make_unique<CLI::App>()) {
    // Help is an ordinary flag of each executable, which prints its own text.
    m_app->set_help_flag();
    // Arguments nobody declared stay for Leftover, which names them in our words.
    m_app->allow_extras(true);
}

// Defined here, where Entry and CLI::App are complete types, as destroying them requires.
CommandLine::~CommandLine() = default;

// TakeAll keeps one result per occurrence, which ReadInOrder needs to run onGiven each time the
// flag is given. It is declared as an option that expects no value, so that "--flag=x" can be
// refused in ReadInOrder.
void CommandLine::AddFlag(const std::string& names, std::function<void()> onGiven) {
    CLI::Option* option =
        m_app->add_option(names)->expected(0)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    m_entries.push_back({option, option->get_name(), false, std::move(onGiven), nullptr, 0});
}

void CommandLine::AddValue(const std::string& name, Reader reader) {
    // Zero or one: a missing value reaches the reader's check below instead of a CLI11 message.
    CLI::Option* option = m_app->add_option(name)->expected(0, 1)->multi_option_policy(
        CLI::MultiOptionPolicy::TakeAll);
    m_entries.push_back({option, option->get_name(), true, nullptr, std::move(reader), 0});
}

// Runs in three steps: CLI11 splits the arguments, leftovers are refused, and then the callbacks
// run. An unknown option is thus reported before any callback has had an effect. The result is the
// first fault found, or no value on success.
std::optional<std::string> CommandLine::Parse(int argc, const char* const* argv) {
    try {
        m_app->parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return std::string(error.what());
    }
    if (auto leftover = Leftover()) {
        return leftover;
    }
    return ReadInOrder();
}

// Names only the first leftover. A lone "-" or "--" counts as an argument, not an option, and
// anything from "=" on is cut off, so "--foo=3" is reported as "unknown option --foo".
std::optional<std::string> CommandLine::Leftover() const {
    const std::vector<std::string> rest = m_app->remaining();
    if (rest.empty()) {
        return std::nullopt;
    }
    const std::string& first = rest.front();
    if (first.rfind('-', 0) != 0 || first == "-" || first == "--") {
        return "unexpected argument " + first;
    }
    return "unknown option " + first.substr(0, first.find('='));
}

std::optional<std::string> CommandLine::ReadInOrder() {
    // parse_order lists an option once for each time it was given, so callbacks run in the order
    // of the command line, not of declaration. The first fault ends the loop, but callbacks
    // already run are not undone.
    for (CLI::Option* given : m_app->parse_order()) {
        for (Entry& entry : m_entries) {
            if (entry.option != given) {
                continue;
            }
            // read picks the result that belongs to this occurrence: for "--a 1 --b 2 --a 3" the
            // first visit to --a takes "1" and the second takes "3".
            const std::string value = entry.option->results().at(entry.read++);
            if (!entry.takesValue) {
                // CLI11 stands "true" in for a flag given bare.
                if (value != "true") {
                    return entry.name + " takes no value, not " + value;
                }
                entry.onGiven();
            } else if (value.empty()) {
                // An empty value is refused here, so a reader is not called with an empty string.
                return entry.name + " needs a value";
            } else if (auto fault = entry.reader(value)) {
                return fault;
            }
        }
    }
    return std::nullopt;
}

CommandTree::CommandTree(const std::string& description)
    : m_app(std::make_unique<CLI::App>(description)) {
    // Exactly one command has to be given; otherwise CLI11 raises a parse error, which Parse turns
    // into an exit code.
    m_app->require_subcommand(1);
}

CommandTree::~CommandTree() = default;

// The handle returned is an index into m_commands, so it stays valid as more commands are added.
// The other methods look it up with at(), which throws for a handle that was not issued.
CommandTree::Command CommandTree::AddCommand(const std::string& name,
                                             const std::string& description) {
    m_commands.push_back(m_app->add_subcommand(name, description));
    return m_commands.size() - 1;
}

// CLI11 keeps a reference to *value and writes to it during Parse, so the variable must outlive
// that call. If the option is not given it keeps the value it had. Both ends of the range are
// allowed, and without a range any int passes.
void CommandTree::AddOption(Command command, const std::string& names, int* value,
                            const std::string& description, std::optional<Range> range) {
    CLI::Option* option = m_commands.at(command)->add_option(names, *value, description);
    if (range) {
        option->check(CLI::Range(range->low, range->high));
    }
}

void CommandTree::AddOption(Command command, const std::string& names, std::uint64_t* value,
                            const std::string& description) {
    m_commands.at(command)->add_option(names, *value, description);
}

void CommandTree::AddOption(Command command, const std::string& names, std::string* value,
                            const std::string& description) {
    m_commands.at(command)->add_option(names, *value, description);
}

// Any text outside choices makes Parse fail. The match is exact, including case.
void CommandTree::AddChoice(Command command, const std::string& names, std::string* value,
                            const std::string& description,
                            const std::vector<std::string>& choices) {
    m_commands.at(command)->add_option(names, *value, description)->check(CLI::IsMember(choices));
}

// Parse fails if this is missing, so after a successful parse of the command *value has been set
// from the command line.
void CommandTree::AddRequired(Command command, const std::string& name, std::string* value,
                              const std::string& description) {
    m_commands.at(command)->add_option(name, *value, description)->required();
}

void CommandTree::AddFlag(Command command, const std::string& names, bool* value,
                          const std::string& description) {
    m_commands.at(command)->add_flag(names, *value, description);
}

// An empty shown captures the bound variable's value at this moment, so the variable must already
// hold its default. Other text changes only what the help displays, not the value used.
void CommandTree::ShowDefault(Command command, const std::string& name, const std::string& shown) {
    CLI::Option* option = m_commands.at(command)->get_option(name);
    if (shown.empty()) {
        option->capture_default_str();
    } else {
        option->default_str(shown);
    }
}

// No value means that the program should go on; otherwise it should end with the code returned. A
// request for help also arrives as a ParseError: exit prints the help and gives 0, while for real
// errors it prints the message and gives a non-zero code.
std::optional<int> CommandTree::Parse(int argc, const char* const* argv) {
    try {
        m_app->parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return m_app->exit(error);
    }
    return std::nullopt;
}

// Meaningful only after Parse has succeeded, when one command has been chosen.
bool CommandTree::Chosen(Command command) const {
    return m_commands.at(command)->parsed();
}

namespace {
// from_chars skips no blanks and accepts no "+", and takes "-" only for signed types. The test of
// ptr refuses trailing text such as "12x", and a number too large for T sets ec. *value may have
// been written even when the result is false, as with "12x", so it must be used only after true.
template <typename T>
bool ReadIntegral(const std::string& text, T* value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, *value);
    return !text.empty() && ec == std::errc() && ptr == end;
}
}  // namespace

bool ReadWholeNumber(const std::string& text, std::uint32_t* value) {
    return ReadIntegral(text, value);
}

bool ReadWholeNumber(const std::string& text, int* value) {
    return ReadIntegral(text, value);
}

bool ReadFiniteNumber(const std::string& text, double* value) {
    // strtod would skip leading blanks; a value is the whole argument or nothing.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) {
        return false;
    }
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    // The whole text must have been used, so "1.5x" fails. isfinite refuses "inf" and "nan", which
    // strtod accepts, and also "1e999", which overflows to infinity.
    return end == text.c_str() + text.size() && std::isfinite(*value);
}

// Parses into a local first, so *seed keeps its earlier content when the text is refused.
// "4294967296" is one past the 32-bit range and gives the message, as does "-1".
std::optional<std::string> ReadSeed(const std::string& text, std::optional<std::uint32_t>* seed) {
    std::uint32_t value = 0;
    if (!ReadWholeNumber(text, &value)) {
        return "--seed takes a whole number from 0 to 4294967295, not " + text;
    }
    *seed = value;
    return std::nullopt;
}

}  // namespace hexmerge::app
