#include "common/StationSetup.h"

#include <string_view>

#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/core/RecordWrites.h"
#include "platform/core/ReferenceList.h"
#include "platform/core/StationPath.h"

namespace ltc {

namespace {

constexpr int kSetupRecordLength = 32;
// The screen mode sits in record 200, so every installation's file reaches it.
constexpr long kScreenModeRecord = 200;
constexpr const char* kStandardTail = ":\\qmt\\setup\\F.VKT";

// A number field as the setup file keeps it: its digits, blanks ignored,
// whole (a stray decimal rounds the way the 16-bit fields always took it).
int wholeNumber(std::string_view text) {
    return static_cast<int>(roundHalfEven(readNumber(text)));
}

std::string standardPath(char drive) { return std::string(1, drive) + kStandardTail; }

// The folder a pointer file names: its first 40 characters, up to the end of
// the first line, cut before the first blank unless that blank leads.
std::string pointedFolder(std::string head) {
    std::size_t eol = head.find_first_of("\r\n");
    if (eol != std::string::npos) head.resize(eol);
    return cutBeforeBlank(head, 2);
}

// Where a pointer file leads: the folder it names and the setup file in it,
// empty when that folder holds none.
struct Pointed {
    std::string folder;
    std::string setupFile;
};

Pointed followPointer(std::string_view pointerPath) {
    auto pointer = RecordFile::openRead(pointerPath, 40);
    if (!pointer) return {};
    Pointed out;
    out.folder = pointedFolder(pointer->read(1));
    // "f:\qmt\setup\" names the same folder as "f:\qmt\setup" on the stations' own
    // file system; do not let the separator the installer typed make it a different path.
    std::string path = out.folder;
    if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
    path += "f.vkt";
    if (stationFileExists(path)) out.setupFile = path;
    return out;
}

std::string folderOf(const std::string& setupPath) {
    std::size_t cut = setupPath.find_last_of("\\/");
    std::string folder = cut == std::string::npos ? std::string() : setupPath.substr(0, cut);
    // A drive root keeps its separator ("a:\"), so a path built on slot 1 stays on that drive.
    if (folder.size() == 2 && folder[1] == ':') folder += '\\';
    return folder;
}

std::string number(long v) { return numberText(v); }

// Whether the file can serve the program; the message names the fault the way
// the installer can mend it.
std::string brokenInstallation(const std::string& path, long records, int n1, int n2,
                               int slotsNeeded) {
    if (records < kScreenModeRecord)
        return shownText(path) + " is incomplete: it holds " + number(records) + " records, " + number(kScreenModeRecord) +
               " are needed.";
    if (n1 < 0) return shownText(path) + " is damaged: it names " + number(n1) + " units.";
    if (n1 + n2 + 37 >= kScreenModeRecord)
        return shownText(path) + " is damaged: it names " + number(n1) + " units and " + number(n2) +
               " folders, more than fit below record " + number(kScreenModeRecord) + ".";
    if (n2 < slotsNeeded)
        return shownText(path) + " is incomplete: it names " + number(n2) + " folders, " + number(slotsNeeded) +
               " are needed.";
    return {};
}

// Reads the colour number of the station the way the menu and worksheet
// programs always have; nothing depends on it.
void getbk(StationSetup& s) {
    const std::string& programs = s.slot(23);
    if (programs.empty()) return;
    std::string path = programs + "\\setup\\bkcolor." + s.FacCode;
    if (!stationFileExists(path)) return;
    if (auto f = RecordFile::openRead(path, 10)) s.BkColor = readNumber(f->read(1));
}

}  // namespace

const std::string& StationSetup::slot(int i) const {
    static const std::string kNone;
    if (i < 1 || i >= static_cast<int>(FolderTab.size())) return kNone;
    return FolderTab[static_cast<std::size_t>(i)];
}

std::string findSetupFile(SetupFlavour flavour, std::string* folder) {
    auto found = [&](std::string path, std::string dir) {
        if (folder) *folder = std::move(dir);
        return path;
    };
    // The station's own drive first, then the other drives.
    for (char d = 'c'; d <= 'z'; ++d) {
        std::string p = standardPath(d);
        if (stationFileExists(p)) return found(p, folderOf(p));
    }
    // A pointer file on the floppy drives; b: only when a: has none.
    std::string pointer = stationFileExists("a:\\find.vkt") ? "a:\\find.vkt"
                          : stationFileExists("b:\\find.vkt") ? "b:\\find.vkt"
                                                              : "";
    if (!pointer.empty()) {
        Pointed p = followPointer(pointer);
        if (!p.setupFile.empty())
            return found(p.setupFile, flavour == SetupFlavour::Record ? p.folder : folderOf(p.setupFile));
        // carebook takes the pointer file itself as the setup file, its folder
        // still the one named; the other programs search on.
        if (flavour == SetupFlavour::Record) return found(pointer, p.folder);
    }
    for (char d : {'a', 'b', 'c'}) {
        std::string p = standardPath(d);
        if (stationFileExists(p)) return found(p, folderOf(p));
    }
    if (folder) folder->clear();
    return {};
}

SetupStatus setfac(StationSetup& s, SetupFlavour flavour, int slotsNeeded) {
    s = StationSetup{};
    const bool record = flavour == SetupFlavour::Record;

    std::string folder;
    s.setupPath = findSetupFile(flavour, &folder);
    if (s.setupPath.empty()) {
        s.FacName = kSetupNotFound;
        s.status = SetupStatus::NotFound;
        return s.status;
    }
    // Every field is found by its record's offset: a file whose lines have
    // slipped would hand out pieces of the wrong folders.
    const ReferenceList list = readReferenceList(s.setupPath, kSetupRecordLength, kScreenModeRecord);
    // An empty one is told by its count of records, as one cut short is.
    if (!list && list.status != ReferenceList::Status::Empty) {
        s.status = SetupStatus::Incomplete;
        s.problem = list.status == ReferenceList::Status::Damaged ? damagedListMessage(s.setupPath, list)
                                                                   : shownText(s.setupPath) + " cannot be read.";
        return s.status;
    }
    auto read = [&list](long n) { return list.record(n); };

    const std::string r1 = read(1);
    s.N1 = wholeNumber(field(r1, 4, 2));
    s.N2 = wholeNumber(field(r1, 6, 2));
    s.problem = brokenInstallation(s.setupPath, list.records(), s.N1, s.N2, slotsNeeded);
    if (!s.problem.empty()) {
        s.status = SetupStatus::Incomplete;
        return s.status;
    }

    s.FacCode = cutBeforeBlank(field(r1, 1, 3), 2);
    s.ResId = cutBeforeBlank(field(r1, 16, 7), 2);
    if (record) {
        s.UnitNo = wholeNumber(field(r1, 8, 2));
        s.RosRec = wholeNumber(field(r1, 10, 2));
        s.IbwMethod = wholeNumber(field(r1, 14, 2));
    }

    const std::string r4 = read(4);
    s.FacName = record ? field(r4, 1, 30) : cutBeforeDoubleBlank(field(r4, 1, 29), 2);

    s.UnitLast.assign(static_cast<std::size_t>(s.N1) + 1, 0);
    for (int i = 1; i <= s.N1; ++i)
        s.UnitLast[static_cast<std::size_t>(i)] = wholeNumber(field(read(4 + i), 1, 3));

    s.setupFolder = folder;
    s.FolderTab.assign(static_cast<std::size_t>(s.N2) + 1, std::string());
    for (int i = 1; i <= s.N2; ++i) {
        std::string path = field(read(4 + s.N1 + i), 1, 30);
        s.FolderTab[static_cast<std::size_t>(i)] =
            record ? cutBeforeBlank(path, 2) : cutBeforeDoubleBlank(path, 2);
    }
    // Slot 1 is wherever this file was found, so the hand-over writes the file just read.
    if (s.N2 >= 1) s.FolderTab[1] = s.setupFolder;

    const long base = 34 + s.N1 + s.N2;
    const std::string d1 = read(base + 1);
    const std::string d2 = read(base + 2);
    const std::string d3 = read(base + 3);
    // No working date entered: the station works on today.
    s.StationStr[1] = field(d1, 7, 2) == "  " ? todayMmDdYy() : field(d1, 7, 8);
    s.StationStr[2] = field(d1, 15, 8);
    s.StationStr[3] = field(d1, 23, 8);
    s.StationStr[4] = field(d2, 1, 8);
    s.StationStr[5] = field(d2, 9, 8);
    s.StationStr[9] = field(d2, 17, 3);
    if (record && s.StationStr[9] == "   ") s.StationStr[9] = "RD ";
    s.StationStr[7] = field(d3, 1, 14);

    const int mode = wholeNumber(field(read(kScreenModeRecord), 9, 1));
    s.ScrMode = mode >= 1 && mode <= 3 ? mode : 1;

    if (!record) getbk(s);
    s.status = SetupStatus::Ok;
    return s.status;
}

SharedSaveOutcome writeResidentHandover(const StationSetup& s, int rosRec, const std::string& resId,
                                        Dialogs& dialogs) {
    SharedSaveOutcome out;
    out.status = SharedSaveOutcome::Status::Failed;
    // Two columns hold the roster record and seven the id; a value cut to fit
    // would hand the next program another resident.
    if (rosRec < 0 || rosRec > 99) {
        out.failure = Result::failure("roster record " + number(rosRec) + " does not fit in two columns");
        return out;
    }
    const std::string id = trimRight(resId);
    if (id.size() > 7) {
        out.failure = Result::failure("resident id " + id + " does not fit in seven columns");
        return out;
    }
    if (s.status != SetupStatus::Ok || s.setupPath.empty()) {
        out.failure = Result::failure("no station setup file was read");
        return out;
    }

    // Back into the very file that was read (a pointer file that is itself the
    // setup file included), never into a new one beside it; as a save of
    // record 1 alone, so what another station saved in the file meanwhile
    // stays.
    const std::string& path = s.setupPath;
    auto file = RecordWrites::open(path, kSetupRecordLength);
    if (!file) {
        out.failure = Result::failure(path + " cannot be opened for writing");
        return out;
    }
    std::string r1 = file->read(1);
    setField(r1, 10, 2, numberText(static_cast<long>(rosRec)));
    setField(r1, 16, 7, id);
    file->write(1, r1);
    return file->save(dialogs);
}

}  // namespace ltc
