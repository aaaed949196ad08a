#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "CliOptions.h"
#include "StateDump.h"

namespace hexmerge::cli {

// Boots the game headless from the options and plays the commands read from `in`, one a line.
// Exit status: 0 after quit or the end of input, 1 when the game cannot start, 2 for a line that
// cannot be carried out ("line N: reason" on `err`).
class CliSession {
public:
    explicit CliSession(CliOptions options);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    // `interactive`: prompt for each command and show the board after it.
    int Run(std::istream& in, std::ostream& out, std::ostream& err, bool interactive);

    // The same session driven from code, as a player's program would: boots the game (false
    // with the reason on `err` when it cannot start), then taps and presses exactly as the
    // commands "tap" and "press" do.
    bool Start(std::ostream& err);
    // A tap on board cell `tag` through its button; false when there is no such cell or the
    // cell is not shown.
    bool TapCell(int tag);
    // A tap on the screen control of that press name; false when none is shown.
    bool Press(const std::string& name);
    void RunFrames(long count);
    // Runs frames until input is accepted and no animation runs; false when that has not
    // happened within the settle limit.
    bool TrySettle();
    bool IsSettled() const;

private:
    struct LineError {
        std::string reason;
    };

    bool Execute(const std::string& line, std::ostream& out);  // false on quit
    void Settle();

    CliOptions m_options;
    std::vector<LogLine> m_log;
    std::uint64_t m_logToken = 0;
    std::uint64_t m_soundsSeen = 0;  // the audio record's events that `sounds` has reported
};

}  // namespace hexmerge::cli

namespace hexmerge::cli {

// The whole of an executable's main: parses the options, prints help or an option error (status
// 2), and runs a session on standard input.
int RunFromCommandLine(int argc, char** argv, const std::string& program, bool interactive);

}  // namespace hexmerge::cli
