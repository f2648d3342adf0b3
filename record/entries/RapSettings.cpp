/*
 * Reads and writes the RAP setup records. getrap keeps begin, end and type as typed in its first
 * five characters. winrap gets the rounded numbers in the same places. Both paths are folder slot
 * 23, a setup folder, and the facility code as extension. Writes open the file with creation,
 * change only the first five characters of record 1, and end in the shared save. writeWinrap does
 * not check the boxes; checkRapBoxes does.
 */
#include "record/entries/RapSettings.h"

#include <cstdlib>

#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/core/RecordWrites.h"

namespace ltc::record {

namespace {

std::string setupFile(const RecordState& s, const char* name) {
    return s.slot(23) + "\\setup\\" + name + "." + s.FacCode();
}

// The whole number a box reads as, its digits without sign, the first width.
std::string wholeDigits(const std::string& box, std::size_t width) {
    // For example, "7.5" rounds half to even to 8, "12.5" to 12, and "-4" to 4 once the sign is
    // dropped, each fitted to width by padCut.
    const long n = roundHalfEven(readNumber(box));
    return padCut(std::to_string(std::labs(n)), width);
}

SharedSaveOutcome notOpened(const std::string& path) {
    SharedSaveOutcome out;
    out.status = SharedSaveOutcome::Status::Failed;
    out.failure = Result::failure("cannot open " + path);
    return out;
}

}  // namespace

std::string getrapPath(const RecordState& s) { return setupFile(s, "getrap"); }
std::string winrapPath(const RecordState& s) { return setupFile(s, "winrap"); }

void GetRap(const RecordState& s, RapBoxes& boxes) {
    auto f = RecordFile::openRead(getrapPath(s), kGetrapRecord);
    if (!f) {
        boxes.begin.clear();
        boxes.end.clear();
        return;
    }
    const std::string rec = f->read(1);
    boxes.read = rec;
    boxes.begin = rec.substr(0, 2);
    boxes.end = rec.substr(2, 2);
    boxes.type = rec.substr(4, 1);
}

SharedSaveOutcome PutGr(const RecordState& s, const RapBoxes& boxes, Dialogs& dialogs) {
    auto f = RecordWrites::open(getrapPath(s), kGetrapRecord, true);
    if (!f) return notOpened(getrapPath(s));
    std::string rec = f->read(1);
    rec.replace(0, 2, padCut(boxes.begin, 2));
    rec.replace(2, 2, padCut(boxes.end, 2));
    if (!boxes.type.empty()) rec[4] = boxes.type[0];
    f->write(1, rec);
    if (!boxes.read.empty()) f->readAs(1, boxes.read);
    return f->save(dialogs);
}

namespace {

// For example, " 12" and "3.5" pass. "" and "." fail for want of a digit, "1.2.3" fails for two
// points, and "-4" fails for its sign.
bool numberBoxOk(const std::string& box) {
    bool digit = false;
    int points = 0;
    for (char c : box) {
        if (c >= '0' && c <= '9') digit = true;
        else if (c == '.') ++points;
        else if (c != ' ') return false;
    }
    return digit && points <= 1;
}

bool typeBoxOk(const std::string& box) {
    // An empty box, or one of blanks only, passes.
    for (char c : box)
        if (!(c >= '0' && c <= '9') && c != ' ') return false;
    return true;
}

}  // namespace

// The boxes are checked in the order begin, end, type, and the first failure is returned.
RapRefusal checkRapBoxes(const RapBoxes& boxes) {
    if (!numberBoxOk(boxes.begin)) return {RapBox::Begin, kRapNumbersRefused};
    if (!numberBoxOk(boxes.end)) return {RapBox::End, kRapNumbersRefused};
    if (!typeBoxOk(boxes.type)) return {RapBox::Type, kRapTypeRefused};
    return {};
}

std::string winrapFields(const RapBoxes& boxes) {
    return wholeDigits(boxes.begin, 2) + wholeDigits(boxes.end, 2) + wholeDigits(boxes.type, 1);
}

SharedSaveOutcome writeWinrap(const RecordState& s, const RapBoxes& boxes, Dialogs& dialogs) {
    auto f = RecordWrites::open(winrapPath(s), kWinrapRecord, true);
    if (!f) return notOpened(winrapPath(s));
    std::string rec = f->read(1);
    rec.replace(0, 5, winrapFields(boxes));
    f->write(1, rec);
    return f->save(dialogs);
}

}  // namespace ltc::record
