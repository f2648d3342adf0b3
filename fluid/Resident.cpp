#include "fluid/Resident.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/core/CodePage.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"

namespace ltc::fluid {

namespace {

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
bool isLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

// A day's allowance is more than a serving or a flush and has at most four
// digits: a five-digit count is a typing slip or a calorie figure, and
// cutting it to four digits would invent an allowance.
constexpr long kMostServing = 400;
constexpr long kMostAllowance = 9999;
constexpr long kBeyondAnyAmount = 1000000;

// The number that ends right before a unit, as typed. Whole: plain digits or
// digits grouped in threes by thousands commas ("1,500"). Unsure: a number
// the worksheet cannot take as one amount for certain, one with a blank
// inside ("1 500": one amount or two?), a point inside ("1.500": 1.5 or
// 1500?), a comma that groups no thousands ("15,00") or a point in front
// (".1500"); its value is then the largest it could be read as, so that a
// rate or a serving ("62.5", "1,5") that no reading makes an allowance is
// told apart from a number that may be one.
struct TypedNumber {
    enum class Kind { None, Whole, Unsure } kind = Kind::None;
    long value = 0;
    std::size_t from = 0;  // 0-based place where the number as typed begins
};

long appendDigits(long value, const std::string& digits) {
    for (char d : digits) value = std::min(value * 10 + (d - '0'), kBeyondAnyAmount);
    return value;
}

// Blanks between the number and its unit are allowed; whatever stands in
// front of the number (a letter, a mark, a bracket: "FR1500CC", "(1500CC)",
// "~1500cc") is not part of it. Two digit groups with a comma, a point or
// blanks between them are one number as typed: a field join, a blank in the
// diet text, counts as a blank inside it.
TypedNumber numberBefore(const std::string& text, std::size_t unitAt) {
    std::size_t end = unitAt;
    while (end > 0 && text[end - 1] == ' ') --end;
    if (end == 0 || !isDigit(text[end - 1])) return {};
    std::vector<std::string> groups;  // right to left
    std::vector<char> marks;          // marks[i] stands left of groups[i]
    std::size_t from = end;
    for (;;) {
        std::size_t start = from;
        while (start > 0 && isDigit(text[start - 1])) --start;
        groups.push_back(text.substr(start, from - start));
        from = start;
        if (from == 0) break;
        char mark = text[from - 1];
        std::size_t before = from - 1;
        if (mark != ' ' && mark != ',' && mark != '.') break;
        // Blanks, and a comma or a point among them ("1, 500", "1 ,500":
        // a thousands mark typed beside a blank or a field join).
        while (before > 0 && text[before - 1] == ' ') --before;
        if (mark == ' ' && before > 0 && (text[before - 1] == ',' || text[before - 1] == '.')) {
            --before;
            while (before > 0 && text[before - 1] == ' ') --before;
        }
        if (before + 1 < from) mark = ' ';  // a blank inside it, whatever stands with it
        if (before == 0 || !isDigit(text[before - 1])) break;
        marks.push_back(mark);
        from = before;
    }
    std::reverse(groups.begin(), groups.end());
    std::reverse(marks.begin(), marks.end());  // now marks[i] stands between groups[i] and groups[i + 1]
    // A point right in front of the digits makes a decimal of them, unless it
    // ends a word ("FR.1500CC"), as an abbreviation's point does.
    const bool pointInFront = from > 0 && text[from - 1] == '.' && !(from > 1 && isLetter(text[from - 2]));
    if (pointInFront) --from;

    // Another number right in front, a mark between them ("1200-1500CC",
    // "1200/1500", "1000+500"): a range or a sum, no one amount for
    // certain; its largest reading is the larger number.
    std::size_t mark = from;
    while (mark > 0 && text[mark - 1] == ' ') --mark;
    std::size_t other = mark;
    if (mark > 0 && (text[mark - 1] == '-' || text[mark - 1] == '/' || text[mark - 1] == '+')) {
        other = mark - 1;
        while (other > 0 && text[other - 1] == ' ') --other;
    }
    std::size_t otherFrom = other;
    while (otherFrom > 0 && isDigit(text[otherFrom - 1])) --otherFrom;
    const bool range = other < mark && otherFrom < other;

    TypedNumber n;
    n.from = from;
    const bool thousands = groups.front().size() <= 3 &&
                           std::all_of(marks.begin(), marks.end(), [](char m) { return m == ','; }) &&
                           std::all_of(groups.begin() + 1, groups.end(), [](const std::string& g) { return g.size() == 3; });
    if (!pointInFront && (marks.empty() || thousands)) {
        n.kind = TypedNumber::Kind::Whole;
        for (const auto& g : groups) n.value = appendDigits(n.value, g);
        if (range) {
            n.kind = TypedNumber::Kind::Unsure;
            n.value = std::max(n.value, appendDigits(0, text.substr(otherFrom, other - otherFrom)));
            n.from = otherFrom;
        }
        return n;
    }
    // The largest reading: blanks and commas join the digits on either side,
    // a point only where it may mark the thousands (three digits after it);
    // any other point starts the decimals, which add nothing of weight.
    n.kind = TypedNumber::Kind::Unsure;
    n.value = appendDigits(0, groups.front());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i] == '.' && groups[i + 1].size() != 3) break;
        n.value = appendDigits(n.value, groups[i + 1]);
    }
    return n;
}

// What the number before a unit at unitAt (of unitLength characters) makes
// of the allowance; typed is that number through the unit, as the order
// shows it.
struct AmountReading {
    enum class Reads { Nothing, Serving, Allowance, Unsure } reads = Reads::Nothing;
    std::string amount;  // Allowance: four characters, "1500", "800 "
    std::string typed;
};

AmountReading amountBefore(const std::string& text, std::size_t unitAt, std::size_t unitLength) {
    const TypedNumber n = numberBefore(text, unitAt);
    if (n.kind == TypedNumber::Kind::None) return {};
    AmountReading r;
    r.typed = trimBoth(shownText(text.substr(n.from, unitAt + unitLength - n.from)));
    if (n.value <= kMostServing) r.reads = AmountReading::Reads::Serving;
    else if (n.kind == TypedNumber::Kind::Unsure || n.value > kMostAllowance) r.reads = AmountReading::Reads::Unsure;
    else {
        r.reads = AmountReading::Reads::Allowance;
        r.amount = padCut(std::to_string(n.value), 4);
    }
    return r;
}

// The places of "CC" in a text, any case, in order.
std::vector<std::size_t> ccPlaces(const std::string& text) {
    std::vector<std::size_t> places;
    const std::string up = upper(text);
    for (auto at = up.find("CC"); at != std::string::npos; at = up.find("CC", at + 2)) places.push_back(at);
    return places;
}

bool decides(const AmountReading& r) {
    return r.reads == AmountReading::Reads::Allowance || r.reads == AmountReading::Reads::Unsure;
}

Allowance allowanceFrom(const AmountReading& r) {
    if (r.reads == AmountReading::Reads::Allowance) return {r.amount, {}};
    if (r.reads == AmountReading::Reads::Unsure) return {{}, r.typed};
    return {};
}

// The diet order's allowance wherever it stands: its "CC"s in turn, passing
// over those that follow no number (a word: "CCHO", "ACCEPTS") or a serving
// ("240CC JUICE", a flush of the tube-feeding text); the first that follows
// an allowance, or a number that cannot be taken as one for certain, decides.
Allowance orderAllowance(const std::string& dietText) {
    for (const std::size_t at : ccPlaces(dietText))
        if (const AmountReading r = amountBefore(dietText, at, 2); decides(r)) return allowanceFrom(r);
    return {};
}

// An amount in a fluid unit other than cc ("1500 ml", "1.5 L", "1500 c.c."),
// as typed, or empty. Such amounts are not converted: the order names an
// allowance the worksheet cannot take.
std::string otherUnitAmount(const std::string& text) {
    const std::string up = upper(text);
    for (std::size_t i = 1; i < up.size(); ++i) {
        std::size_t len = 0;
        if (up.compare(i, 3, "C.C") == 0) {
            len = i + 3 < up.size() && up[i + 3] == '.' ? 4 : 3;
        } else {
            // The longest of the words for a millilitre or a litre.
            for (const std::string_view w : {"LITERS", "LITRES", "LITER", "LITRE", "LTRS", "MLS", "LTR", "ML", "L"})
                if (up.compare(i, w.size(), w) == 0) {
                    len = w.size();
                    break;
                }
            if (len == 0) continue;
        }
        if (i + len < up.size() && isLetter(up[i + len])) continue;  // a word: "LB", "MLK"
        if (const AmountReading r = amountBefore(text, i, len); r.reads != AmountReading::Reads::Nothing) return r.typed;
    }
    return {};
}

// An allowance the diet order names that its diet text does not carry as cc:
// an amount in another unit, over the order's fields as the diet text joins
// them ("1500" | "ML") or within one of them ("1500  mL", the unit behind
// the double blank), or an amount whose "CC" follows a double blank ("1500
// cc" typed with two blanks: the piece ends before it). The first such text
// as typed, or empty.
std::string allowanceNotInDietText(const std::vector<std::string>& pieces, std::size_t orderFields,
                                   const std::string& orderText) {
    if (std::string other = otherUnitAmount(orderText); !other.empty()) return other;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string& raw = pieces[i];
        const std::size_t kept = dietPiece(raw).size();
        for (const std::size_t at : ccPlaces(raw)) {
            if (at + 2 <= kept) continue;  // in the diet text, read there
            if (const AmountReading r = amountBefore(raw, at, 2); decides(r)) return r.typed;
        }
        if (i < orderFields)
            if (std::string other = otherUnitAmount(raw); !other.empty()) return other;
    }
    return {};
}

}  // namespace

Allowance allowanceOf(const std::string& text) {
    const auto places = ccPlaces(text);
    if (places.empty()) return {};
    return allowanceFrom(amountBefore(text, places.front(), 2));
}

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
    std::string orderText;  // the diet text of line 8's fields alone
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::string& raw = pieces[i];
        raw = printable(raw);
        const std::string piece = dietPiece(raw);
        if (!piece.empty()) s.DietText += " " + piece;
        if (i + 1 == kOrderFields) orderText = s.DietText;
    }

    // The diet order names the allowance first. Where it names one that
    // cannot be taken, the nurse hears which text it was, and no older note
    // stands in for it: a "FLUID RESTRICTION 1200 CC" of months ago is no
    // part of today's order. Only an order naming no allowance sends the
    // search on to the likes, nourishment and medication lines, the first
    // line whose first "CC" follows an allowance (an unread one there is
    // kept for the notice, the first one found); the line is kept, so the
    // nurse hears where the sign's amount came from.
    s.FluidAmt.clear();
    s.FluidAmtUnread.clear();
    s.FluidAmtLine = 0;
    s.FluidAmtNote.clear();
    const Allowance order = orderAllowance(s.DietText);
    s.FluidAmt = order.amount;
    s.FluidAmtUnread = order.unread;
    if (s.FluidAmt.empty() && s.FluidAmtUnread.empty())
        s.FluidAmtUnread = allowanceNotInDietText(pieces, kOrderFields, orderText);
    if (!s.FluidAmt.empty() || !s.FluidAmtUnread.empty()) return;
    for (int n = 50; n <= 70; ++n) {
        const std::string text = line(n);
        const Allowance a = allowanceOf(text);
        if (!a.amount.empty()) {
            s.FluidAmt = a.amount;
            s.FluidAmtLine = n;
            s.FluidAmtNote = printable(field(text, 1, kRecordLineLength - 2));
            s.FluidAmtUnread.clear();
            return;
        }
        if (s.FluidAmtUnread.empty()) s.FluidAmtUnread = a.unread;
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
