// fork, one pipe per worker, and poll for the lines they write.
#include "WorkerProcesses.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace hexmerge::cli {
namespace {

// Written by the signal handler and read by ordinary code, which is what volatile sig_atomic_t is
// for. Nothing here resets it, so a stop once asked stays asked.
volatile sig_atomic_t g_stopAsked = 0;
// Set in the child after fork, which has its own copy; in the parent it stays 0.
volatile sig_atomic_t g_isWorker = 0;

// In the parent the second Ctrl-C falls back to the default action and ends the program; a
// worker only ever takes note, so that the game in hand is finished and handed over.
void OnInterrupt(int signal) {
    if (g_stopAsked != 0 && g_isWorker == 0) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        // The signal is blocked while its own handler runs, so the one just raised is delivered,
        // with the default action, once this returns.
        return;
    }
    g_stopAsked = 1;
}

void InstallHandler(int signal) {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: the parent's poll wakes up to pass the stop on
    sigaction(signal, &action, nullptr);
}

// fd is the read end of the worker's pipe, or -1 once it is closed; open counts the ones still in
// use. pending holds bytes that do not yet make up a whole line.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;
};

// A write to a pipe can take part of the text or be interrupted by the stop signal, so it goes on
// from where it got to. False means a real write error, after which part of the text may have been
// sent.
bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Worker 1 of 3 with 8 tasks runs 1, 4 and 7. The stop flag is looked at between tasks, so a task
// that has begun is finished and its line sent. _exit is used so that the child does not run the
// exit handlers or flush the stdio buffers it inherited from the parent.
[[noreturn]] void RunWorker(int first, int stride, int count, const WorkerTask& task, int fd) {
    g_isWorker = 1;
    for (int index = first; index < count && g_stopAsked == 0; index += stride) {
        const std::string line = std::to_string(index) + ' ' + task(index) + '\n';
        if (!WriteAll(fd, line)) {
            _exit(3);
        }
    }
    close(fd);
    _exit(0);
}

// Takes the whole lines out of a worker's buffer: "INDEX TEXT".
void TakeLines(Worker& worker, std::vector<std::string>* lines, int* done) {
    std::size_t end = 0;
    // A read can end in the middle of a line, so the unfinished tail stays in pending for the next
    // call: "4 ab\n7 c" stores "ab" at index 4 and keeps "7 c".
    while ((end = worker.pending.find('\n')) != std::string::npos) {
        const std::string line = worker.pending.substr(0, end);
        worker.pending.erase(0, end + 1);
        const std::size_t space = line.find(' ');
        const std::size_t index = std::stoul(line.substr(0, space));
        // A line whose index is out of range is dropped and not counted as done.
        if (index < lines->size()) {
            (*lines)[index] = line.substr(space + 1);
            ++*done;
        }
    }
}

// A stop asked of the parent alone (kill -INT of its pid) reaches the workers too; one on the
// terminal already has, and the second note changes nothing.
void PassStopOn(std::vector<Worker>& workers, bool* passed) {
    if (g_stopAsked == 0 || *passed) {
        return;
    }
    *passed = true;
    for (const Worker& worker : workers) {
        // The test matters because kill with pid -1 would signal every process the user may
        // signal.
        if (worker.pid > 0) {
            kill(worker.pid, SIGUSR1);
        }
    }
}

}  // namespace

// Must be called before RunInWorkers, because the workers get these handlers by inheriting them at
// fork. SIGUSR1 is the signal by which the parent passes a stop on to them.
void StopOnInterrupt() {
    InstallHandler(SIGINT);
    InstallHandler(SIGUSR1);
}

bool Interrupted() {
    return g_stopAsked != 0;
}

bool RunInWorkers(int count, int jobs, const WorkerTask& task, const WorkerProgress& progress,
                  std::vector<std::string>* lines, std::string* error) {
    lines->assign(static_cast<std::size_t>(count), std::string());
    // At least one worker and no more than there are tasks: 8 jobs for 3 tasks gives 3, and a
    // count of 0 gives one worker that exits at once.
    jobs = std::max(1, std::min(jobs, std::max(count, 1)));
    // Output still buffered at the fork would be copied into each child and could be written
    // twice.
    std::fflush(nullptr);
    std::vector<Worker> workers(static_cast<std::size_t>(jobs));
    for (int w = 0; w < jobs; ++w) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            *error = std::string("cannot make a pipe: ") + std::strerror(errno);
            return false;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeFds[0]);
            // The child inherits the read ends of the earlier workers' pipes. Left open, they
            // would keep those pipes alive even after the parent had gone.
            for (int earlier = 0; earlier < w; ++earlier) {
                close(workers[static_cast<std::size_t>(earlier)].fd);
            }
            RunWorker(w, jobs, count, task, pipeFds[1]);
        }
        // The parent must drop its write end, or read would never report the end of this pipe and
        // the loop below would not finish. It also keeps later workers from inheriting it.
        close(pipeFds[1]);
        if (pid < 0) {
            close(pipeFds[0]);
            *error = std::string("cannot start a worker: ") + std::strerror(errno);
            return false;
        }
        workers[static_cast<std::size_t>(w)] = {pid, pipeFds[0], {}};
    }
    int done = 0;
    int open = jobs;
    bool stopPassedOn = false;
    char buffer[1 << 16];
    while (open > 0) {
        // Done at the top of each turn because a signal makes poll fail with EINTR, and the
        // continue below comes back here.
        PassStopOn(workers, &stopPassedOn);
        // Rebuilt each turn so that closed pipes drop out. fds[i] and owners[i] belong together,
        // and the pointers stay valid because workers is not resized here.
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        for (Worker& worker : workers) {
            if (worker.fd >= 0) {
                fds.push_back({worker.fd, POLLIN, 0});
                owners.push_back(&worker);
            }
        }
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // A hang-up also leads to a read, since lines may still be waiting in the pipe; the
            // end is taken from read returning 0.
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                continue;
            }
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                owners[i]->pending.append(buffer, static_cast<std::size_t>(n));
                // One read can complete several lines or none. Progress is told once per read, so
                // it can go from 3 straight to 5, and not at all for a partial line.
                const int before = done;
                TakeLines(*owners[i], lines, &done);
                if (progress && done != before) {
                    progress(done, count);
                }
            } else if (n == 0 || errno != EINTR) {
                // Reached at the end of the pipe or on a real error; an interrupted read leaves
                // the pipe open for the next turn.
                close(owners[i]->fd);
                owners[i]->fd = -1;
                --open;
            }
        }
    }
    bool allExited = true;
    for (Worker& worker : workers) {
        int status = 0;
        // Waits for every worker even after one has failed, so none is left as a zombie.
        waitpid(worker.pid, &status, 0);
        allExited = allExited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // Missing lines are accepted after a stop was asked, but a worker that ended by a signal or
    // with a non-zero status is an error either way.
    if ((done != count && g_stopAsked == 0) || !allExited) {
        *error = "a worker stopped after " + std::to_string(done) + " of " + std::to_string(count) +
                 " tasks were done";
        return false;
    }
    return true;
}

}  // namespace hexmerge::cli
