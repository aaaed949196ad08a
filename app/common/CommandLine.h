#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace hexmerge::app {

// The command-line parser every executable shares: a thin layer over CLI11 that takes
// "--name VALUE" and "--name=VALUE", hands each value to its option's reader in the order the
// options were given, and turns every fault into one sentence naming the option and the value.
class CommandLine {
public:
    // Takes one value; answers a sentence saying what is wrong with it, or nothing.
    using Reader = std::function<std::optional<std::string>(const std::string& value)>;

    CommandLine();
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // An option without a value. `names` as CLI11 writes them: "--help,-h".
    void AddFlag(const std::string& names, std::function<void()> onGiven);
    // An option with one value; given twice, each value is read in turn (so the last one wins
    // for a plain setting, and a repeatable option collects them). An empty value is refused.
    void AddValue(const std::string& name, Reader reader);

    // Nothing when every argument was taken, else the first fault: "unknown option --x",
    // "--seed needs a value", "--windowed takes no value, not 3", or what a reader answered.
    std::optional<std::string> Parse(int argc, const char* const* argv);

private:
    struct Entry;
    std::optional<std::string> ReadInOrder();
    std::optional<std::string> Leftover() const;

    std::unique_ptr<CLI::App> m_app;
    std::vector<Entry> m_entries;
};

// A command line of subcommands ("hexmerge-sim run --games=10"), answering help and faults in
// CLI11's own words. It lives beside CommandLine so that CLI11, header-only and seconds of
// compile time in every file that includes it, is compiled in this one file alone.
class CommandTree {
public:
    using Command = std::size_t;  // a subcommand, as AddCommand answered it
    struct Range {
        int low = 0;
        int high = 0;
    };

    explicit CommandTree(const std::string& description);
    ~CommandTree();
    CommandTree(const CommandTree&) = delete;
    CommandTree& operator=(const CommandTree&) = delete;

    // Exactly one subcommand is then required.
    Command AddCommand(const std::string& name, const std::string& description);
    // Options of `command` that write their value into `value`; `names` as CLI11 writes them
    // ("--resources,resources" also takes the value without its name).
    void AddOption(Command command, const std::string& names, int* value,
                   const std::string& description, std::optional<Range> range = std::nullopt);
    void AddOption(Command command, const std::string& names, std::uint64_t* value,
                   const std::string& description);
    void AddOption(Command command, const std::string& names, std::string* value,
                   const std::string& description);
    // A value that must be one of `choices`.
    void AddChoice(Command command, const std::string& names, std::string* value,
                   const std::string& description, const std::vector<std::string>& choices);
    // A value given by its place alone, which must be given.
    void AddRequired(Command command, const std::string& name, std::string* value,
                     const std::string& description);
    void AddFlag(Command command, const std::string& names, bool* value,
                 const std::string& description);
    // The help shows the option's default: its value now, or `shown` when one is given (for a
    // default the program fills in only after parsing).
    void ShowDefault(Command command, const std::string& name, const std::string& shown = "");

    // Nothing when a subcommand is to run; else the help or the fault was printed, and the
    // answer is CLI11's exit status for it (0 after help).
    std::optional<int> Parse(int argc, const char* const* argv);
    bool Chosen(Command command) const;

private:
    std::unique_ptr<CLI::App> m_app;
    std::vector<CLI::App*> m_commands;
};

// Value readers shared by the executables' options: "true" when the whole text is the value.
bool ReadWholeNumber(const std::string& text, std::uint32_t* value);
bool ReadWholeNumber(const std::string& text, int* value);
// A finite decimal number such as 0.5 or 1e3.
bool ReadFiniteNumber(const std::string& text, double* value);

// "--seed takes a whole number from 0 to 4294967295, not -1"
std::optional<std::string> ReadSeed(const std::string& text, std::optional<std::uint32_t>* seed);

}  // namespace hexmerge::app
