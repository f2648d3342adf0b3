/*
 * A mouse-up on the editor widens the selection back to the start of its field and keeps it only
 * when it reaches 50 characters; a bar is added unless the text already starts with one. CFilText
 * then has exportItem turn it into plain text labelled with its section and the resident's name.
 * It writes the export file whole and starts vorlix without waiting, after checking that the
 * program's path resolves and that the resident was handed over.
 */
#include "record/core/HandOff.h"

#include "platform/core/CodePage.h"
#include "platform/core/Process.h"
#include "platform/core/RecordFile.h"
#include "platform/core/StationPath.h"
#include "record/core/Launcher.h"
#include "platform/core/share/SharedSave.h"

namespace ltc::record {

namespace {

constexpr unsigned char kBar = 179;
constexpr unsigned char kLeftTee = 195;
constexpr long kFirstHandOff = 52;
constexpr int kMostWidened = 49;
constexpr std::size_t kLeastHandOff = 50;

bool fieldMarker(char c) { return (unsigned char)c == kBar || (unsigned char)c == kLeftTee; }

// Only the box characters the form uses become ASCII, and 255 becomes a blank; every other byte
// passes through unchanged.
char plainChar(unsigned char c) {
    switch (c) {
    case 179: case 197: case 195: case 180: return '|';
    case 196: case 193: case 194: return '-';
    case 255: return ' ';
    default: return char(c);
    }
}

struct Section {
    long first, last;
    const char* label;
};
constexpr Section kSections[] = {
    {8, 13, "DietHis"},   {15, 18, "CalReq"},     {20, 26, "TF/TPN"},      {42, 48, "Dx"},
    {50, 70, "BLS/Nour"}, {72, 126, "Wgts"},      {130, 150, "Labs"},      {152, 166, "RiskAsmt"},
    {263, 330, "Skin"},   {332, 394, "Vitals"},   {396, 458, "BMs"},       {597, 724, "Meals/I/O"},
    {753, 766, "ShiftRep"}, {768, 768, "Allergies"}, {808, 813, "MedInteractions"},
};

}  // namespace

// Ranges are tried in order and the first that holds the line wins; a line in no range, such as 1
// to 7 or 200, gets "Bedfolio".
const char* handOffLabel(long line) {
    for (const auto& sec : kSections)
        if (line >= sec.first && line <= sec.last) return sec.label;
    return "Bedfolio";
}

std::string exportItem(std::string_view t, long selStart, std::string_view resName) {
    std::string text;
    text.reserve(t.size());
    for (const char c : t) text += plainChar((unsigned char)c);
    // A double quote in the text is written as it stands.
    std::string item = "\"";
    item += handOffLabel(selStart / kLineLength + 1);
    item += "-";
    item += resName;
    item += "\r\n" + text + "\"\r\n";
    return item;
}

void RichTextBox1_MouseUp(RecordState& s, RecordHost& host, std::string_view selText) {
    long p = host.selStart();
    // A selection starting before position 52 never hands anything off.
    if (p < kFirstHandOff) return;
    std::string t(selText);
    const std::string& text = host.editorText();
    // Widen to the start of the field, at most 49 characters back.
    for (int i = 0; i < kMostWidened && p > 0 && p - 1 < long(text.size()); ++i) {
        const char c = text[std::size_t(p - 1)];
        if (fieldMarker(c)) break;
        t.insert(t.begin(), c);
        --p;
    }
    if (t.size() < kLeastHandOff) return;
    if ((unsigned char)t[0] != kBar) t.insert(t.begin(), char(kBar));
    CFilText(s, host, t);
}

void CFilText(RecordState& s, RecordHost& host, const std::string& t) {
    const std::string item = exportItem(t, host.selStart(), s.ResName);
    // Written whole into place, so vorlix never reads half of it.
    const SharedSaveOutcome out = saveShared(replacingSave(kExportPath, item), host.dialogs());
    if (out.status == SharedSaveOutcome::Status::Failed) {
        host.dialogs().ok(shownText(kExportPath) + " could not be written.");
        return;
    }
    // Any other unsuccessful save returns without a message and does not start vorlix.
    if (!out) return;
    const std::string program = s.slot(23) + "\\vorlix.exe";
    if (!splitStationPath(program)) {
        host.dialogs().ok(shownText(program) + " NOT FOUND.");
        return;
    }
    if (!handOverShownResident(s, host)) return;
    (void)startDetached(program);
}

}  // namespace ltc::record
