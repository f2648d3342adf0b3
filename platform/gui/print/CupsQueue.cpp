#include "platform/gui/print/CupsQueue.h"

#include <cups/cups.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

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

namespace {

// Whether the job's state reasons hold the keyword (its "-report",
// "-warning" or "-error" forms included).
bool hasReason(ipp_attribute_t* reasons, std::string_view keyword) {
    for (int i = 0; reasons && i < ippGetCount(reasons); ++i) {
        const char* r = ippGetString(reasons, i, nullptr);
        if (!r) continue;
        const std::string_view v(r);
        if (v == keyword) return true;
        if (v.starts_with(keyword) && v.size() > keyword.size() && v[keyword.size()] == '-') {
            const std::string_view tail = v.substr(keyword.size());
            if (tail == "-report" || tail == "-warning" || tail == "-error") return true;
        }
    }
    return false;
}

}  // namespace

JobFate jobFate(int jobId, std::string* printerSays) {
    char uri[64];
    std::snprintf(uri, sizeof uri, "ipp://localhost/jobs/%d", jobId);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[] = {"job-state", "job-state-reasons", "job-printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    JobFate fate = JobFate::Unknown;
    if (ipp_attribute_t* a = response ? ippFindAttribute(response, "job-state", IPP_TAG_ENUM) : nullptr) {
        const int state = ippGetInteger(a, 0);
        switch (state) {
        case IPP_JSTATE_COMPLETED: fate = JobFate::Printed; break;
        case IPP_JSTATE_CANCELED:
        case IPP_JSTATE_ABORTED: fate = JobFate::Refused; break;
        default: fate = JobFate::Waiting; break;
        }
        // The server holds a job whose printer's device could not be opened
        // until it tries again (minutes later, and aborts it after some
        // tries), or leaves it pending behind a printer that stopped itself:
        // a job merely waiting its turn carries neither reason.
        ipp_attribute_t* reasons = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD);
        if ((state == IPP_JSTATE_PENDING || state == IPP_JSTATE_HELD) &&
            (hasReason(reasons, "resources-are-not-ready") || hasReason(reasons, "printer-stopped"))) {
            fate = JobFate::Unreachable;
            if (printerSays) {
                ipp_attribute_t* m = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT);
                const char* text = m ? ippGetString(m, 0, nullptr) : nullptr;
                *printerSays = text ? text : "";
            }
        }
    }
    ippDelete(response);
    return fate;
}

bool cancelJob(int jobId) {
    return cupsCancelJob2(CUPS_HTTP_DEFAULT, nullptr, jobId, 0) == IPP_STATUS_OK;
}

}  // namespace ltc
