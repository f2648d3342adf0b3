#include "platform/gui/print/CupsQueue.h"

#include <cups/cups.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ltc {

namespace {

// Qt names an instance of a queue "<queue>/<instance>"; the server knows
// the queue.
std::string queuePart(const std::string& deviceName) { return deviceName.substr(0, deviceName.find('/')); }

}  // namespace

QueueState queueState(const std::string& deviceName) {
    QueueState q;
    const std::size_t slash = deviceName.find('/');
    const std::string queue = queuePart(deviceName);
    const std::string instance = slash == std::string::npos ? std::string() : deviceName.substr(slash + 1);
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), instance.empty() ? nullptr : instance.c_str());
    if (!dest) return q;
    q.known = true;
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    // A server that does not say whether the queue takes jobs is taken to take them.
    q.accepting = !accepting || std::strcmp(accepting, "false") != 0;
    q.stopped = state && std::atoi(state) == IPP_PSTATE_STOPPED;
    cupsFreeDests(1, dest);
    return q;
}

int submitJob(const std::string& deviceName, const std::string& file, const std::string& title,
              const std::vector<JobOption>& options, std::string& error) {
    int count = 0;
    cups_option_t* list = nullptr;
    for (const auto& o : options) count = cupsAddOption(o.name.c_str(), o.value.c_str(), count, &list);
    const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, queuePart(deviceName).c_str(), file.c_str(), title.c_str(),
                                  count, list);
    cupsFreeOptions(count, list);
    if (id <= 0) {
        const char* why = cupsLastErrorString();
        error = why ? why : "refused";
        return 0;
    }
    return id;
}

JobFate jobFate(int jobId) {
    char uri[64];
    std::snprintf(uri, sizeof uri, "ipp://localhost/jobs/%d", jobId);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    JobFate fate = JobFate::Unknown;
    if (ipp_attribute_t* a = response ? ippFindAttribute(response, "job-state", IPP_TAG_ENUM) : nullptr) {
        switch (ippGetInteger(a, 0)) {
        case IPP_JSTATE_COMPLETED: fate = JobFate::Printed; break;
        case IPP_JSTATE_CANCELED:
        case IPP_JSTATE_ABORTED: fate = JobFate::Refused; break;
        default: fate = JobFate::Waiting; break;
        }
    }
    ippDelete(response);
    return fate;
}

}  // namespace ltc
