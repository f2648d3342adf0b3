#include "fluid/Resident.h"

#include <algorithm>
#include <optional>
#include <regex>
#include <vector>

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

// Where the number that ends at end begins: its digits, and those it runs on
// with to the left across a blank, comma or point between digits.
std::size_t numberStart(const std::string& text, std::size_t end) {
    std::size_t from = end;
    while (from > 0 && (isDigit(text[from - 1]) ||
                        (from > 1 && isDigit(text[from - 2]) &&
                         (text[from - 1] == ' ' || text[from - 1] == ',' || text[from - 1] == '.'))))
        --from;
    return from;
}

// The order as the nurse typed it: the number in front of the "CC" with the
// digits it runs on with to the left, through the "CC".
std::string orderText(const std::string& text, const CcHit& hit) {
    const std::size_t from = numberStart(text, hit.start);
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

// The number that ends before the unit at place at, blanks between them
// allowed, read whole: plain digits or digits grouped in threes by thousands
// commas ("1,500"), with an optional decimal part. Nothing when no digit
// stands there, when the number runs on to the left across a blank
// ("1 500": one amount or two) or when its commas group no thousands.
std::optional<double> wholeNumberBefore(const std::string& text, std::size_t at) {
    std::size_t end = at;
    while (end > 0 && text[end - 1] == ' ') --end;
    if (end == 0 || !isDigit(text[end - 1])) return std::nullopt;
    std::size_t from = end;
    while (from > 0 && (isDigit(text[from - 1]) || text[from - 1] == ',' || text[from - 1] == '.')) --from;
    if (from > 1 && text[from - 1] == ' ' && isDigit(text[from - 2])) return std::nullopt;
    static const std::regex kNumber(R"(\d+(\.\d+)?|\d{1,3}(,\d{3})+(\.\d+)?)");
    std::string number = text.substr(from, end - from);
    if (!std::regex_match(number, kNumber)) return std::nullopt;
    std::erase(number, ',');
    return readNumber(number);
}

// The first "CC" of a text read as an allowance: the amount, or the order as
// typed when it names an amount that cannot be taken; typed is the number
// through the "CC" either way.
struct CcReading {
    std::string amount;
    std::string unread;
    std::string typed;
};

CcReading readCc(const std::string& text) {
    auto hit = textBeforeCc(text);
    if (!hit) return {};
    const std::string typed = orderText(text, *hit);
    long n = 0;
    if (hit->start > 0 && isDigit(text[hit->start - 1])) {
        // A digit right in front: the five characters are the tail of a
        // longer number ("1,500 cc", "1500   cc", "1 500 cc"). Taken alone
        // they would give another allowance than the one ordered, so the
        // number is read whole or not at all.
        const auto whole = wholeNumberBefore(text, hit->cc);
        if (!whole) return {{}, typed, typed};
        n = roundHalfEven(*whole);
    } else {
        std::string& before = hit->before;
        if (!before.empty() && before[0] == kFieldSeparator) before[0] = ' ';
        n = roundHalfEven(amountValue(before));
    }
    // Amounts of five digits are no daily allowance (a typing slip, a
    // calorie count); cutting them to four digits would invent one.
    if (n > 9999) return {{}, typed, typed};
    if (n <= 400) return {{}, {}, typed};
    return {padCut(std::to_string(n), 4), {}, typed};
}

bool isLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

// An amount in a fluid unit other than cc ("1500 ml", "1.5 L", "1500 c.c."),
// as typed, or empty. Such amounts are not converted: the order names an
// allowance the worksheet cannot take.
std::string otherUnitAmount(const std::string& field) {
    const std::string up = upper(field);
    for (std::size_t i = 1; i < up.size(); ++i) {
        std::size_t len = 0;
        if (up.compare(i, 3, "C.C") == 0) len = i + 3 < up.size() && up[i + 3] == '.' ? 4 : 3;
        else if (up.compare(i, 2, "ML") == 0) len = 2;
        else if (up[i] == 'L') len = 1;
        else continue;
        if (i + len < up.size() && isLetter(up[i + len])) continue;  // a word: "LB", "MLK"
        std::size_t end = i;
        while (end > 0 && up[end - 1] == ' ') --end;
        if (end == 0 || !isDigit(up[end - 1])) continue;
        const std::size_t from = numberStart(field, end);
        return trimBoth(shownText(field.substr(from, i + len - from)));
    }
    return {};
}

// An allowance the diet order names that its diet text does not carry: an
// amount whose "CC" follows a double blank (the piece ends before it, "1500
// cc" typed with two blanks) or, in the diet order fields, an amount in
// another unit. The first such text as typed, or empty.
std::string allowanceNotInDietText(const std::vector<std::string>& pieces, std::size_t orderFields) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string& raw = pieces[i];
        if (upper(dietPiece(raw)).find("CC") == std::string::npos) {
            const CcReading cut = readCc(raw);
            if (!cut.amount.empty() || !cut.unread.empty()) return cut.typed;
        }
        if (i < orderFields)
            if (std::string other = otherUnitAmount(raw); !other.empty()) return other;
    }
    return {};
}

}  // namespace

Allowance allowanceOf(const std::string& text) {
    const CcReading r = readCc(text);
    return {r.amount, r.unread};
}

std::string allowanceIn(const std::string& text) { return allowanceOf(text).amount; }

void readResident(FluidState& s, const std::function<std::string(int)>& line) {
    const std::string line2 = line(2);
    s.ResRoom = printable(field(line2, 5, 6));
    s.ResName = printable(field(line2, 15, 25));
    if (s.ResName[0] == ' ') s.ResName = s.ResName.substr(1) + "   ";

    s.DietText.clear();
    const std::string line8 = line(8);
    constexpr std::size_t kOrderFields = 4;  // line 8's four fields; the tube-feeding lines follow
    std::vector<std::string> pieces = {field(line8, 15, 13), field(line8, 33, 13), field(line8, 51, 14),
                                       field(line8, 70, 10), field(line(20), 10, 42), field(line(21), 10, 42),
                                       field(line(22), 10, 42)};
    for (auto& raw : pieces) {
        raw = printable(raw);
        const std::string piece = dietPiece(raw);
        if (!piece.empty()) s.DietText += " " + piece;
    }

    // The diet order names the allowance first. Where it names one that
    // cannot be taken, the nurse hears which text it was, and no older note
    // stands in for it: a "FLUID RESTRICTION 1200 CC" of months ago is no
    // part of today's order. Only an order naming no allowance sends the
    // search on to the likes, nourishment and medication lines, the first
    // line whose "CC" follows an allowance (an unread one there is kept for
    // the notice, the first one found).
    s.FluidAmt.clear();
    s.FluidAmtUnread.clear();
    const Allowance order = allowanceOf(s.DietText);
    s.FluidAmt = order.amount;
    s.FluidAmtUnread = order.unread;
    if (s.FluidAmt.empty() && s.FluidAmtUnread.empty()) s.FluidAmtUnread = allowanceNotInDietText(pieces, kOrderFields);
    if (s.FluidAmt.empty() && s.FluidAmtUnread.empty()) {
        for (int n = 50; n <= 70 && s.FluidAmt.empty(); ++n) {
            const Allowance a = allowanceOf(line(n));
            s.FluidAmt = a.amount;
            if (s.FluidAmtUnread.empty()) s.FluidAmtUnread = a.unread;
        }
        if (!s.FluidAmt.empty()) s.FluidAmtUnread.clear();
    }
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

bool isResidentId(const std::string& id) {
    return !id.empty() && id.size() <= kResidentIdLength && std::all_of(id.begin(), id.end(), isDigit);
}

std::string residentMismatch(const FluidState& s, const std::optional<std::string>& startedFor) {
    if (!startedFor) return {};
    // What carebook hands over names a record file and a worksheet file; a
    // value that is no resident id (blanks around it, letters, a path) is
    // refused for what it is, not taken for another station's resident.
    if (!isResidentId(*startedFor))
        return "Worksheet NOT Opened: the resident handed over by the Bedfolio, \"" + shownText(*startedFor) +
               "\", is not a valid resident id.  Start it again from the Bedfolio.";
    if (*startedFor == s.ResId()) return {};
    // Opening record 1's resident would put what the nurse types into
    // another resident's worksheet.
    return "Worksheet for Resident " + shownText(*startedFor) + " NOT Opened: " + shownText(s.setup.setupPath) +
           " now names Resident " + shownText(s.ResId()) +
           " (another station sharing it changed residents).  Start it again from the Bedfolio.";
}

}  // namespace ltc::fluid
