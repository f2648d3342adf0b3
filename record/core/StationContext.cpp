#include "record/core/StationContext.h"

#include <cctype>

#include "platform/core/CodePage.h"
#include "platform/core/RecordFile.h"
#include "platform/core/StationPath.h"
#include "record/core/RecordLines.h"

namespace ltc::record {

namespace {

// A record the station can open: present, on a drive that answers.
bool recordThere(const std::string& path) { return stationFileExists(path); }

bool templateUsable(const std::string& path) {
    auto bytes = loadFile(path, kTemplateReadLimit);
    return bytes && templateShapeOk(*bytes);
}

// "x:\abc\...": a drive, a folder of three letters and the separator after it.
bool underThreeLetterRoot(std::string_view p) {
    if (p.size() < 7) return false;
    if (!std::isalpha(static_cast<unsigned char>(p[0])) || p[1] != ':' || p[2] != '\\' || p[6] != '\\') return false;
    for (int i = 3; i < 6; ++i)
        if (p[std::size_t(i)] == '\\' || p[std::size_t(i)] == '/') return false;
    return true;
}

}  // namespace

bool residentIdUsable(std::string_view id) { return id.find_first_of("\\/:") == std::string_view::npos; }

std::string residentIdMessage(const RecordState& s) {
    return "Resident " + shownText(s.ResId()) + " named in " + shownText(s.setup.setupPath) +
           " is not a valid resident id.";
}

SetfacOutcome setfac(RecordState& s, RecordHost& host) {
    s.LineWidth = kLineWidth;
    s.LineCount = kLineCount;
    const SetupStatus status = ltc::setfac(s.setup, SetupFlavour::Record, kCarebookSlots);
    if (status == SetupStatus::NotFound) {
        host.dialogs().ok(kSetupNotFound);
        return SetfacOutcome::End;
    }
    if (status == SetupStatus::Incomplete) {
        host.dialogs().ok(s.setup.problem);
        return SetfacOutcome::End;
    }

    // The id names the resident's files inside the station's folders; one
    // that is a path of its own would open some other file as the record.
    if (!residentIdUsable(s.ResId())) {
        host.dialogs().ok(residentIdMessage(s));
        return SetfacOutcome::End;
    }

    s.RecPath = s.slot(2) + "\\data" + s.FacCode() + "\\" + s.ResId() + ".~" + s.FacCode();
    if (!recordThere(s.RecPath) && !s.setup.setupPath.empty()) {
        // The station's folders may name a drive this station reaches under
        // another letter: try them on the drive the setup file was found on.
        const char drive = s.setup.setupPath[0];
        for (int i = 1; i <= kCarebookSlots && i < int(s.setup.FolderTab.size()); ++i) {
            std::string& slot = s.setup.FolderTab[std::size_t(i)];
            if (!slot.empty()) slot[0] = drive;
        }
        if (!s.RecPath.empty()) s.RecPath[0] = drive;
    }

    const std::string refs = s.slot(39);
    s.TmplPath = refs + "\\templ." + s.FacCode();
    if (!templateUsable(s.TmplPath)) s.TmplPath = refs + "\\templ.1";
    s.CTmplPath = refs + "\\ctempl." + s.FacCode();
    if (!stationFileExists(s.CTmplPath)) s.CTmplPath = refs + "\\ctempl.1";

    // A resident without a record file cannot be opened; none is ever made here.
    if (!recordThere(s.RecPath)) return SetfacOutcome::End;

    s.OvType = 0;
    if (stationFileExists(s.slot(23) + "\\setup\\1O2O")) s.OvType = 1;
    if (stationFileExists(s.slot(23) + "\\NoOV")) s.OvType = 0;
    s.RecFile = s.RecPath;

    s.VisLines = screenLayout(s.ScrMode()).VisLines;
    host.layOutWindow();
    s.LoadState = kLoadFromDisk;
    return SetfacOutcome::Ready;
}

ScreenLayout screenLayout(int scrMode) {
    switch (scrMode) {
    case 2: return {12050, 8700, 99.5, 24.5, 18, 78, 33.5, 130, 0};
    case 3: return {15800, 11180, 124, 35, 27, 79, 44, 130, 18};
    default: return {9600, 0, 79, 18.5, 20, 76.8, 0, 0, 12};
    }
}

std::string mdsMarkerPath(const RecordState& s) {
    return s.slot(3) + "\\RMDS" + s.FacCode() + "\\" + s.ResId() + "M." + s.FacCode();
}

bool mdsMarked(const RecordState& s) { return stationFileExists(mdsMarkerPath(s)); }

void FixRoot(const RecordState& s, std::string& path) {
    const std::string& mail = s.slot(37);
    if (!underThreeLetterRoot(mail) || !underThreeLetterRoot(path)) return;
    std::string root = mail.substr(3, 3);
    for (char& c : root) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (root != "QMT") path.replace(3, 3, root);
}

}  // namespace ltc::record
