#include "record/core/EmailPage.h"

#include "platform/core/HtmlText.h"
#include "platform/core/Process.h"
#include "platform/core/CodePage.h"
#include "platform/core/RecordFile.h"
#include "platform/core/ReferenceList.h"
#include "platform/core/StationPath.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "platform/core/share/SharedSave.h"

namespace ltc::record {

namespace {

constexpr int kCommentLength = 67;
constexpr int kCommentRecords = 830;

// The record lines the page shows, in order.
constexpr int kPageLines[][2] = {{1, 169}, {196, 457}, {588, 768}, {793, 813}, {820, 830}};

const char* const kMailReaderComment =
    "<!-- This is an HTML Page (Web Page) Email.  If you can read this comment, then your Email Reader does not "
    "Support HTML pages.  You must copy this Email to an Internet Browser such as Internet Explorer.  -->";

// The form's box characters as plain ASCII, so the form keeps its layout in
// a mail reader of any font.
char plainChar(unsigned char c) {
    switch (c) {
    case 255: return ' ';
    case 179: case 218: case 191: case 192: case 217: case 197: case 186: case 195: case 180: return '|';
    case 196: case 205: case 198: case 194: case 193: case 208: case 210: return '-';
    default: return char(c);
    }
}

// A text of the record or its comments into the page: the box characters as
// plain ASCII first, then what is left above 127 as the character the
// record's window shows for it, so the page is plain ASCII throughout.
void appendPlain(std::string& page, std::string_view text, std::string& scratch) {
    scratch.assign(text);
    for (char& c : scratch) c = plainChar((unsigned char)c);
    appendEscaped(page, scratch);
}

}  // namespace

std::string commentFilePath(const RecordState& s) {
    return s.slot(43) + "\\cmt" + s.FacCode() + "\\" + s.ResId() + "._" + s.FacCode();
}

std::string emailPagePath(const RecordState& s) { return s.slot(37) + "\\C" + s.ResId() + ".htm"; }

std::string buildEmailPage(std::string_view recordText, std::string_view comments, std::string_view facName) {
    std::string page, scratch;
    page.reserve(recordText.size() + comments.size() + 1024);
    page += "<HTML>\r\n";
    page += kMailReaderComment;
    page += "\r\n<pre>\r\n";
    appendPlain(page, facName, scratch);
    page += "\r\n";
    for (const auto& range : kPageLines)
        for (int n = range[0]; n <= range[1]; ++n) appendPlain(page, recordLine(recordText, n), scratch);
    page += "\r\n" + std::string(75, '-') + "\r\n";
    // Records the file does not have are no comments.
    for (std::size_t at = 0, n = 0; at < comments.size() && n < kCommentRecords; at += kCommentLength, ++n) {
        std::string rec(comments.substr(at, kCommentLength));
        rec.resize(kCommentLength, ' ');
        if (rec[1] == ' ' && rec[2] == ' ') continue;
        appendPlain(page, rec, scratch);
    }
    page += "</pre>\r\n</HTML>\r\n";
    return page;
}

LaunchOutcome Command40_Click(RecordState& s, RecordHost& host) {
    // The record as it stands on the screen: written as it is (no roster, no
    // summary, no clean-up of dates, still marked as it was), unless it is
    // open for reading only. A write that failed makes no page.
    const std::string text = host.editorText();
    if (!s.ReadOnly) {
        const WriteOutcome w = writeRecord(s, host, text);
        if (w == WriteOutcome::Quit) return LaunchOutcome::End;
        if (w == WriteOutcome::Kept) return LaunchOutcome::Done;
    }

    // A missing comment file means no comments; it is not made. One whose
    // lines have slipped would put pieces of two comments on one line: the
    // page goes without them.
    const std::string commentPath = commentFilePath(s);
    const ReferenceList comments = readReferenceList(commentPath, kCommentLength, kCommentRecords);
    if (comments.status == ReferenceList::Status::Damaged) host.dialogs().ok(damagedListMessage(commentPath, comments));

    s.SavCap = host.windowCaption();
    host.setCaption(kAssemblingEmail);
    const std::string page = buildEmailPage(text, comments.bytes, s.setup.FacName);
    const std::string path = emailPagePath(s);
    const SharedSaveOutcome out = saveShared(replacingSave(path, page), host.dialogs());
    host.setCaption(s.SavCap);
    if (out.status == SharedSaveOutcome::Status::Failed) {
        host.dialogs().ok(shownText(path) + " could not be written.");
        return LaunchOutcome::Done;
    }
    if (!out) return LaunchOutcome::Done;
    if (const auto file = resolveExisting(path)) (void)ExecBrowser(file->string());
    return LaunchOutcome::Done;
}

}  // namespace ltc::record
