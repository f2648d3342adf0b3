#pragma once
// "E&-Mail": the resident's record, with the comments, as a plain HTML page
// opened in the web browser, from which the user mails it. The page copies
// selected record lines preformatted, the box-drawing characters of the form
// replaced by plain ASCII, so any mail reader shows the form's layout; the
// other bytes above 127 go in as character references of what the window
// shows for them, so the page is plain ASCII.
#include <string>
#include <string_view>

#include "record/core/Launcher.h"
#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

inline constexpr const char* kAssemblingEmail = "Assembling Email File ...........................";

// <slot 43>\cmt<FacCode>\<ResId>._<FacCode>
std::string commentFilePath(const RecordState& s);
// <slot 37>\C<ResId>.htm
std::string emailPagePath(const RecordState& s);

// The page of a record text (831 lines of 82), the comment file's bytes
// (records of 67; only those whose columns 2-3 are not both blank count) and
// the facility name.
std::string buildEmailPage(std::string_view recordText, std::string_view comments, std::string_view facName);

// The click: the record written as it stands on the screen, the page built
// and written beside the other residents' pages, then the browser with the
// page, waited for. The editor keeps its text. End when the write's box was
// answered "Quit WITHOUT Saving".
LaunchOutcome Command40_Click(RecordState& s, RecordHost& host);

}  // namespace ltc::record
