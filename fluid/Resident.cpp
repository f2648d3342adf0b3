#include "fluid/Resident.h"

#include <optional>

#include "platform/core/CodePage.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"

namespace ltc::fluid {

namespace {

constexpr char kFieldSeparator = static_cast<char>(179);

// Control bytes in a copied field would end up in the caption, the worksheet
// and the sign; they are shown as blanks.
std::string printable(std::string text) {
    for (char& ch : text)
        if (static_cast<unsigned char>(ch) < 32) ch = ' ';
    return text;
}

// A diet-order or tube-feeding field: what follows a double blank is not part
// of it (the piece keeps one trailing blank); a field of blanks adds nothing.
std::string dietPiece(std::string piece) {
    const auto dbl = piece.find("  ");
    if (dbl != std::string::npos) piece.resize(dbl + 1);
    if (piece.find_first_not_of(' ') == std::string::npos) piece.clear();
    return piece;
}

std::string upper(std::string text) {
    for (char& ch : text)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return text;
}

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The first "CC" of a text (any case) and the five characters in front of it,
// or four when "CC" starts in the fifth place; nothing when it starts earlier
// or is missing.
struct CcHit {
    std::size_t cc = 0;     // 0-based place of the "CC"
    std::size_t start = 0;  // 0-based place of the characters in front of it
    std::string before;
};

std::optional<CcHit> textBeforeCc(const std::string& text) {
    const auto at = upper(text).find("CC");
    if (at == std::string::npos) return std::nullopt;
    const std::size_t p = at + 1;  // 1-based
    if (p > 5) return CcHit{at, p - 6, text.substr(p - 6, 5)};
    if (p == 5) return CcHit{at, 0, text.substr(0, 4)};
    return std::nullopt;
}

// The order as the nurse typed it: the number in front of the "CC" with the
// digits it runs on with to the left, through the "CC".
std::string orderText(const std::string& text, const CcHit& hit) {
    std::size_t from = hit.start;
    while (from > 0 && (isDigit(text[from - 1]) ||
                        (from > 1 && isDigit(text[from - 2]) &&
                         (text[from - 1] == ' ' || text[from - 1] == ',' || text[from - 1] == '.'))))
        --from;
    return trimBoth(shownText(text.substr(from, hit.cc + 2 - from)));
}

// What the characters in front of "CC" say: a number, blanks skipped; a
// thousands comma as dietitians write it ("1,500") belongs to the number.
double amountValue(const std::string& before) {
    if (before.size() == 5 && isDigit(before[0]) && before[1] == ',' && isDigit(before[2]) &&
        isDigit(before[3]) && isDigit(before[4]))
        return readNumber(before.substr(0, 1) + before.substr(2));
    return readNumber(before);
}

}  // namespace

Allowance allowanceOf(const std::string& text) {
    auto hit = textBeforeCc(text);
    if (!hit) return {};
    // A digit right in front means the five characters are the tail of a
    // longer number ("1 500 cc", "112000cc"): taken alone they would give
    // another allowance than the one ordered.
    if (hit->start > 0 && isDigit(text[hit->start - 1])) return {{}, orderText(text, *hit)};
    std::string& before = hit->before;
    if (!before.empty() && before[0] == kFieldSeparator) before[0] = ' ';
    const long n = roundHalfEven(amountValue(before));
    // Amounts of five digits are no daily allowance (a typing slip, a
    // calorie count); cutting them to four digits would invent one.
    if (n > 9999) return {{}, orderText(text, *hit)};
    if (n <= 400) return {};
    return {padCut(std::to_string(n), 4), {}};
}

std::string allowanceIn(const std::string& text) { return allowanceOf(text).amount; }

void readResident(FluidState& s, const std::function<std::string(int)>& line) {
    const std::string line2 = line(2);
    s.ResRoom = printable(field(line2, 5, 6));
    s.ResName = printable(field(line2, 15, 25));
    if (s.ResName[0] == ' ') s.ResName = s.ResName.substr(1) + "   ";

    s.DietText.clear();
    const std::string line8 = line(8);
    std::string pieces[] = {field(line8, 15, 13), field(line8, 33, 13), field(line8, 51, 14),
                            field(line8, 70, 10), field(line(20), 10, 42), field(line(21), 10, 42),
                            field(line(22), 10, 42)};
    for (auto& raw : pieces) {
        const std::string piece = dietPiece(printable(raw));
        if (!piece.empty()) s.DietText += " " + piece;
    }

    // The diet order names the allowance first; else the likes, nourishment
    // and medication lines, the first line whose "CC" follows an allowance.
    // An order whose amount cannot be read is kept for the nurse's notice,
    // the first one found.
    s.FluidAmt.clear();
    s.FluidAmtUnread.clear();
    auto take = [&s](const std::string& text) {
        const Allowance a = allowanceOf(text);
        s.FluidAmt = a.amount;
        if (s.FluidAmtUnread.empty()) s.FluidAmtUnread = a.unread;
    };
    take(s.DietText);
    for (int n = 50; n <= 70 && s.FluidAmt.empty(); ++n) take(line(n));
    if (!s.FluidAmt.empty()) s.FluidAmtUnread.clear();
}

ResidentRead getres(FluidState& s, int* damagedLine) {
    s.ResFile = s.setup.slot(2) + "\\data" + s.FacCode() + "\\" + s.ResId() + ".~" + s.FacCode();
    if (!fileExists(s.ResFile)) {
        s.ResName = std::string(30, ' ');
        s.DietText = std::string(30, ' ');
        return ResidentRead::Missing;
    }
    constexpr RecordShape kRead{kRecordLineLength, kRecordLinesRead, true};
    const auto bytes = loadFile(s.ResFile, readLimit(kRead));
    if (!bytes) return ResidentRead::Unreadable;
    // Read at the wrong offsets a record would hand the worksheet another
    // name, a garbled diet and no allowance.
    if (const int bad = checkRecordLines(*bytes, kRecordLineLength - 2, kRecordLinesRead)) {
        if (damagedLine) *damagedLine = bad;
        return ResidentRead::Damaged;
    }
    readResident(s, [&](int n) { return field(*bytes, (n - 1) * kRecordLineLength + 1, kRecordLineLength); });
    return ResidentRead::Read;
}

std::string damagedRecordMessage(const std::string& path, int line) {
    return shownText(path) + " is damaged: line " + std::to_string(line) + " is not 80 characters and CR LF.";
}

std::string residentMismatch(const FluidState& s, const std::optional<std::string>& startedFor) {
    if (!startedFor || *startedFor == s.ResId()) return {};
    // Opening record 1's resident would put what the nurse types into
    // another resident's worksheet.
    return "Worksheet for Resident " + shownText(*startedFor) + " NOT Opened: " + shownText(s.setup.setupPath) +
           " now names Resident " + shownText(s.ResId()) +
           " (another station sharing it changed residents).  Start it again from the Bedfolio.";
}

}  // namespace ltc::fluid
