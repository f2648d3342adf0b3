#pragma once
// What the CUPS server says of a queue and of the jobs handed to it: the one
// place the suite talks to the print server itself (Qt lists the printers
// and draws the pages; it does not say what became of a job).
#include <string>
#include <vector>

namespace ltc {

// A queue as the server sees it just before a job is handed over.
struct QueueState {
    bool known = false;      // the server has a queue of that name
    bool accepting = false;  // printer-is-accepting-jobs
    bool stopped = false;    // printer-state "stopped": a job would only wait
};

// deviceName as Qt lists it: "<queue>" or "<queue>/<instance>".
QueueState queueState(const std::string& deviceName);

// What became of a job so far.
enum class JobFate {
    Waiting,    // pending, held, printing or stopped: not settled yet
    Printed,    // completed
    Refused,    // cancelled or aborted: its pages go nowhere
    // Held or pending because its printer cannot be reached (the device
    // could not be opened, the printer stopped itself, it does not answer):
    // the server keeps the job and tries again minutes later, if ever.
    Unreachable,
    Unknown,    // the server could not be asked, or no longer knows the job
};

struct JobOption {
    std::string name, value;
};

// Hands the file to the queue as one job; its id, or 0 when the server
// refused it (why in error).
int submitJob(const std::string& deviceName, const std::string& file, const std::string& title,
              const std::vector<JobOption>& options, std::string& error);

// printerSays, when given, takes the server's own words of an unreachable
// printer (its state message at the job), or "" when it gave none.
JobFate jobFate(int jobId, std::string* printerSays = nullptr);

// Takes the job out of its queue; false when the server did not.
bool cancelJob(int jobId);

}  // namespace ltc
