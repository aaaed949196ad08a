#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace hexmerge::testing {

// A running hexmerge-cli that a test talks to line by line over pipes, and may kill at any
// moment, as a player's system would.
class CliProcess {
public:
    explicit CliProcess(const std::vector<std::string>& args) {
        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, STDERR_FILENO);
            std::vector<std::string> argv{HEXMERGE_CLI_PATH};
            argv.insert(argv.end(), args.begin(), args.end());
            std::vector<char*> pointers;
            for (std::string& arg : argv) {
                pointers.push_back(arg.data());
            }
            pointers.push_back(nullptr);
            ::execv(pointers[0], pointers.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~CliProcess() {
        CloseInput();
        if (m_out >= 0) {
            ::close(m_out);
        }
        if (m_pid > 0 && !m_status) {
            ::kill(m_pid, SIGKILL);
            Wait();
        }
    }
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    bool Started() const { return m_pid > 0; }

    // False once the process stopped reading.
    bool Send(const std::string& lines) {
        // A process that died must show as a false answer, not end the test with SIGPIPE.
        struct sigaction quiet {};
        struct sigaction previous {};
        quiet.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &quiet, &previous);
        std::size_t sent = 0;
        while (m_in >= 0 && sent < lines.size()) {
            const ssize_t n = ::write(m_in, lines.data() + sent, lines.size() - sent);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(n);
        }
        ::sigaction(SIGPIPE, &previous, nullptr);
        return sent == lines.size();
    }

    // The next line of standard output, without its end; none at the end of the output.
    std::optional<std::string> ReadLine() {
        while (true) {
            const std::size_t end = m_buffer.find('\n');
            if (end != std::string::npos) {
                std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return line;
            }
            char chunk[65536];
            const ssize_t n = ::read(m_out, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return std::nullopt;
            }
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    void CloseInput() {
        if (m_in >= 0) {
            ::close(m_in);
            m_in = -1;
        }
    }

    void Kill() {
        if (m_pid > 0 && !m_status) {
            ::kill(m_pid, SIGKILL);
        }
    }

    // The exit status (128 + signal for a killed process).
    int Wait() {
        if (m_status) {
            return *m_status;
        }
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return *m_status;
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer;
    std::optional<int> m_status;
};

}  // namespace hexmerge::testing
