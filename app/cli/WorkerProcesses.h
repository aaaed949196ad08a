// Runs numbered tasks in forked worker processes, for work whose state is process-wide.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace hexmerge::cli {

// A task turns its index into one line of text (no newline in it). Task i runs in worker
// i mod jobs, one task at a time, so a worker's process-wide state serves one task at a time.
using WorkerTask = std::function<std::string(int index)>;
// Told after each finished task: tasks done so far, of `count`.
using WorkerProgress = std::function<void(int done, int count)>;

// Runs tasks 0 to count-1 in `jobs` workers and returns their lines by index. Returns false with
// `error` set when a worker stops before its tasks are done. After an interrupt (see
// StopOnInterrupt) the workers finish the task in hand and start no other: the call returns true,
// and the lines of the tasks never run are empty.
bool RunInWorkers(int count, int jobs, const WorkerTask& task, const WorkerProgress& progress,
                  std::vector<std::string>* lines, std::string* error);

// From now on, Ctrl-C (SIGINT) asks the workers of RunInWorkers to stop after the task in hand
// instead of ending the program; a second Ctrl-C ends it at once.
void StopOnInterrupt();
// Whether Ctrl-C has been pressed since StopOnInterrupt.
bool Interrupted();

}  // namespace hexmerge::cli
