#include "record/entries/MealRows.h"

#include <cstdio>
#include <optional>

#include "platform/core/Fields.h"
#include "record/core/Caret.h"
#include "record/core/RecordLines.h"
#include "record/entries/EntryDates.h"
#include "record/entries/EntryNumbers.h"

namespace ltc::record {

namespace {

// Whole amounts: the sum of the fields at cols, halves to the even number.
long amountTotal(const std::string& row, std::initializer_list<int> cols) {
    float sum = 0;
    for (int col : cols) sum += singleValue(field(row, col, 4));
    return wholeNumber(sum);
}

int datePart(std::string_view date, int at) { return int(wholeNumber(singleValue(date.substr(std::size_t(at), 2)))); }

std::string dateText(int month, int day, int year) {
    char buf[40];  // room for any three ints; dates give eight characters
    std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", month, day, year);
    return buf;
}

bool validDate(std::string date) { return entryDateValid(date); }

// The date a row below `above` takes: the day after a valid date, else the
// first of the working date's month. Nothing when the working date itself
// is no date.
std::optional<std::string> nextDate(const RecordState& s, const std::string& above) {
    const bool dated = above.substr(0, 2) != "  " && above[2] == '-';
    if (dated && validDate(above)) {
        int month = datePart(above, 0), day = datePart(above, 3) + 1, year = datePart(above, 6);
        if (!validDate(dateText(month, day, year))) {
            day = 1;
            if (++month > 12) {
                month = 1;
                year = (year + 1) % 100;
            }
        }
        return dateText(month, day, year);
    }
    const std::string working = padCut(s.setup.StationStr[1], 8);
    const std::string first = dateText(datePart(working, 0), 1, datePart(working, 6));
    if (!validDate(first)) return std::nullopt;
    return first;
}

void mealRow(RecordState& s, RecordHost& host, bool stepOn) {
    if (s.ReadOnly) return;  // opened for reading and printing only: no entry changes the text
    s.RecText = host.editorText();
    const int row = host.selStart() / kLineLength + 1;
    const long column2 = recordOffset(row, 2);
    host.setSelStart(int(column2));
    rfline(s, host);
    if (row < 2 || recordOffset(row + 1, 1) > long(s.RecText.size()) ||
        recordLine(s.RecText, row) == recordLine(s.TmplText, row)) {
        s.CurLine = row;
        return;  // an untouched row keeps its template blanks
    }

    std::string line = recordLine(s.RecText, row);
    const long intake = amountTotal(line, {17, 22, 27, 38, 43, 48});
    setField(line, 53, 5, intake > 0 ? numberText(intake) : "");
    const long output = amountTotal(line, {59, 64, 69});
    setField(line, 74, 6, "");
    if (output > 0) setField(line, 74, 5, numberText(output));
    if (field(line, 2, 2) == "  ") {
        if (auto date = nextDate(s, field(recordLine(s.RecText, row - 1), 2, 8))) {
            setField(line, 2, 2, date->substr(0, 2));
            setField(line, 5, 2, date->substr(3, 2));
            setField(line, 8, 2, date->substr(6, 2));
        }
    }
    s.RecText.replace(std::size_t(recordOffset(row, 1)), kLineLength, line);

    host.setEditorHidden(true);
    host.setEditorText(s.RecText);
    host.setEditorHidden(false);
    if (!stepOn) {
        host.setSelStart(int(column2));
        s.CurLine = row;
        return;
    }
    host.setSelStart(int(s.ScrollOff + column2));
    host.setSelStart(int(recordOffset(row + 1, 11)));
    host.focusEditor();
    // The next Enter works on the row the caret went to.
    s.CaretTo = recordOffset(row + 1, 11);
    ShowLn(s, host);
}

}  // namespace

void putio(RecordState& s, RecordHost& host) { mealRow(s, host, true); }
void putioInPlace(RecordState& s, RecordHost& host) { mealRow(s, host, false); }

}  // namespace ltc::record
