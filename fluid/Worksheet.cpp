#include "fluid/Worksheet.h"

#include "fluid/FluidHost.h"
#include "fluid/HydEditor.h"
#include "fluid/Resident.h"
#include "platform/core/CodePage.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/core/ReferenceList.h"
#include "platform/core/share/KeptCopies.h"
#include "platform/core/share/SharedSave.h"

namespace ltc::fluid {

namespace {

const char* const kTitleLead = "              Fluid Restriction Worksheet for ";

// The standard split of one allowance as a template row carries it.
struct Split {
    std::string dietTot, brk, lch, sup, nursTot, day, eve, night;
    bool found() const { return !dietTot.empty(); }
};

Split splitOf(const std::string& row) {
    return {field(row, 16, 3), field(row, 27, 3), field(row, 35, 3), field(row, 43, 3),
            field(row, 52, 3), field(row, 62, 3), field(row, 68, 3), field(row, 74, 3)};
}

bool blankText(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

std::string hydLine(const std::string& text, int n) {
    const std::size_t start = static_cast<std::size_t>(n - 1) * kHydLineLength;
    std::string line = start < text.size() ? text.substr(start, kHydLineLength) : std::string();
    line.resize(kHydLineLength, ' ');
    return line;
}

std::string normalisedWorksheet(const std::string& text) {
    if (!recordsInShape(text, kWorksheetShape)) return shapeRecords(text, kWorksheetShape);
    return text.substr(0, kHydBytes);
}

std::optional<std::string> loadWorksheetText(const std::string& stationPath) {
    return loadFile(stationPath, readLimit(kWorksheetShape));
}

std::string buildWorksheet(const std::string& templateBytes, const FluidState& s, bool* splitFilled) {
    const std::string templateText = normalisedWorksheet(templateBytes);
    std::string out;
    out.reserve(kHydBytes);
    Split split;
    for (int i = 1; i <= kHydLines; ++i) {
        std::string t = hydLine(templateText, i);
        if (i == 1) setField(t, 1, 80, kTitleLead + s.ResName);
        // Rows are taken in line order, so a row serves only the lines below it.
        if (field(t, 3, 4) == s.FluidAmt) split = splitOf(t);
        switch (i) {
        case 37:
            if (!s.FluidAmt.empty()) setField(t, 33, 4, s.FluidAmt);
            break;
        case 39: setField(t, 13, 36, s.ResName); break;
        case 41: setField(t, 9, 69, s.DietText); break;
        case 46:
            if (split.found()) {
                setField(t, 14, 7, split.dietTot + " cc ");
                setField(t, 58, 7, split.nursTot + " cc ");
            }
            break;
        case 49:
        case 51:
        case 53:
            if (split.found()) {
                const bool brk = i == 49, lch = i == 51;
                setField(t, 13, 6, (brk ? split.brk : lch ? split.lch : split.sup) + " cc");
                setField(t, 62, 6, (brk ? split.day : lch ? split.eve : split.night) + " cc");
            }
            break;
        default: break;
        }
        t[80] = '\r';
        t[81] = '\n';
        out += t;
        if (i == 53 && splitFilled) *splitFilled = split.found();
    }
    return out;
}

bool templateUsable(const std::string& stationPath, bool* damaged, bool* empty) {
    if (damaged) *damaged = false;
    if (empty) *empty = false;
    if (!fileExists(stationPath)) return false;
    const auto text = loadWorksheetText(stationPath);
    if (!text) return false;
    if (empty && readReferenceList(stationPath, kHydLineLength, kHydLines).status == ReferenceList::Status::Empty) {
        *empty = true;
        return false;
    }
    if (shapeDamaged(*text, kWorksheetShape)) {
        if (damaged) *damaged = true;
        return false;
    }
    // The 77th line's text must be there; its line end may be missing.
    return countLines(*text, kWorksheetShape, kHydLines) == kHydLines;
}

SharedSaveOutcome makeHYD(const FluidState& s, Dialogs& dialogs, bool overWorksheet) {
    const auto tmpl = loadWorksheetText(s.HydTmpl);
    if (!tmpl) {
        SharedSaveOutcome out;
        out.status = SharedSaveOutcome::Status::Failed;
        out.failure = Result::failure("template cannot be read: " + s.HydTmpl);
        return out;
    }
    // A worksheet gone where a save that could not put it in place kept a
    // copy of it: the nurse hears where it is before the template's
    // worksheet takes its place.
    if (!overWorksheet) tellKeptBesideMissing(s.HydFile, s.HydTmpl, dialogs);
    bool splitFilled = false;
    SharedSave save = replacingSave(s.HydFile, buildWorksheet(*tmpl, s, &splitFilled));
    save.createOnly = !overWorksheet;
    save.cannotReadText = cannotReadMessage(s.HydFile);
    SharedSaveOutcome out = saveShared(save, dialogs);
    // Without a split row the sign prints its headline over blank shift
    // amounts ("Brk: cc"): the nurse hears that the split is hers to type.
    if (out && !s.FluidAmt.empty() && !splitFilled) dialogs.ok(noSplitMessage(s.HydTmpl, s.FluidAmt));
    return out;
}

SharedSaveOutcome saveHYD(FluidState& s, Dialogs& dialogs) {
    SharedSave save;
    save.stationPath = s.HydFile;
    save.loaded = s.HydSaved;
    save.merge = !s.HydSaved.empty();
    save.mine = normalisedWorksheet(s.HydText);
    save.recordLength = kHydLineLength;
    save.limit = readLimit(kWorksheetShape);
    // The worksheet as the share holds it, brought to its 77 lines where it
    // is the worksheet as this station loaded it; any other worksheet out of
    // shape (cut short by a copy under way, grown, of another line length)
    // is no other station's save: the shape check tells it, with its fault
    // named, and it is never merged.
    save.partOf = [loaded = s.HydSaved](std::string bytes) -> std::optional<FilePart> {
        std::string shaped = shapeDamaged(bytes, kWorksheetShape) ? std::string() : normalisedWorksheet(bytes);
        return FilePart{!shaped.empty() && shaped == loaded ? std::move(shaped) : std::move(bytes)};
    };
    save.cannotReadText = cannotReadMessage(s.HydFile);
    save.shape = kWorksheetShape;
    SharedSaveOutcome out = saveShared(save, dialogs);
    if (out) {
        s.HydText = out.saved;
        s.HydSaved = out.saved;
    }
    return out;
}

std::string amountOf(const std::string& fieldText) {
    const auto unit = fieldText.find_first_of("cC");
    return trimBoth(fieldText.substr(0, unit));
}

Result getHYD(FluidState& s) {
    const auto stored = loadWorksheetText(s.HydFile);
    if (!stored) return Result::failure("worksheet cannot be read: " + s.HydFile);
    const auto text = normalisedWorksheet(*stored);
    const std::string l37 = hydLine(text, 37), l46 = hydLine(text, 46), l49 = hydLine(text, 49),
                      l51 = hydLine(text, 51), l53 = hydLine(text, 53);
    s.SignAmt = field(l37, 33, 4);
    s.DietTot = amountOf(field(l46, 14, 7));
    s.NursTot = amountOf(field(l46, 58, 7));
    s.BrkAmt = amountOf(field(l49, 13, 6));
    s.DayAmt = amountOf(field(l49, 62, 6));
    s.LchAmt = amountOf(field(l51, 13, 6));
    s.EveAmt = amountOf(field(l51, 62, 6));
    s.SupAmt = amountOf(field(l53, 13, 6));
    s.NightAmt = amountOf(field(l53, 62, 6));
    return Result::success();
}

std::string notFoundMessage(const std::string& path) { return shownText(path) + " NOT FOUND"; }
std::string cannotWriteMessage(const std::string& path, const Result& failure) {
    // The system's own reason, in the words the other savers' boxes use; a
    // failure without one (a file that could not be opened) says no more.
    // A copy the save kept of the worksheet is named: it may be the only one.
    if (failure.ok || failure.code == 0) return failedSaveText(shownText(path) + " cannot be written.", failure);
    return failedSaveText(shownText(path) + " cannot be written: " + reasonWithoutKeptCopy(failure) + ".", failure);
}
std::string cannotReadMessage(const std::string& path) { return shownText(path) + " cannot be read."; }
std::string damagedMessage(const std::string& path) { return damagedShapeMessage(path, kWorksheetShape); }
std::string unreadAllowanceMessage(const std::string& order) {
    return "The record's fluid allowance could not be read from \"" + shownText(order) + "\".";
}
// A line of the record as a message quotes it: without the form's frame
// around it.
std::string quotedLine(const std::string& line) {
    const std::string shown = shownText(line);
    const auto framing = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return c == ' ' || (b >= 179 && b <= 218);  // the box-drawing characters of code page 437
    };
    std::size_t from = 0, to = shown.size();
    while (from < to && framing(shown[from])) ++from;
    while (to > from && framing(shown[to - 1])) --to;
    return shown.substr(from, to - from);
}
std::string allowanceSourceMessage(const FluidState& s) {
    const std::string diet = trimBoth(shownText(s.DietText));
    return "The fluid allowance " + trimBoth(s.FluidAmt) + " cc was taken from line " + std::to_string(s.FluidAmtLine) +
           " of the record: \"" + quotedLine(s.FluidAmtNote) + "\"; " +
           (diet.empty() ? std::string("the record holds no diet order.") : "the diet order reads \"" + diet + "\".");
}
std::string noSplitMessage(const std::string& templatePath, const std::string& amount) {
    return shownText(templatePath) + " has no split for " + trimBoth(amount) + " cc: the sign's shift amounts are blank.";
}
std::string noAllowanceMessage(const std::string& dietText) {
    const std::string diet = trimBoth(shownText(dietText));
    if (diet.empty()) return "No fluid allowance could be read from the record; it holds no diet order.";
    return "No fluid allowance could be read from the record; its diet order reads \"" + diet + "\".";
}

LoadHyd loadHYD(FluidState& s, FluidHost& host) {
    Dialogs& dialogs = host.dialogs();
    if (blankText(s.ResId())) {
        dialogs.ok(kNoResidentMessage);
        return LoadHyd::End;
    }
    s.HydFile = s.setup.slot(30) + "\\mis" + s.FacCode() + "\\" + s.ResId() + "F." + s.FacCode();
    s.LineLen = kHydLineLength;

    // A template whose lines cannot be told apart is refused, not stood in
    // for by the house template: the nurse hears which file it is.
    s.HydTmpl = s.setup.slot(35) + "\\hyd." + s.FacCode();
    bool damaged = false, empty = false;
    if (!templateUsable(s.HydTmpl, &damaged, &empty) && !damaged) {
        // An empty facility template is an installation fault the house
        // template stands in for; the nurse hears of it once a run.
        if (empty && !s.emptyTemplateNoted) {
            s.emptyTemplateNoted = true;
            dialogs.ok(emptyListMessage(s.HydTmpl));
        }
        s.HydTmpl = s.setup.slot(35) + "\\hyd.1";
        if (!templateUsable(s.HydTmpl, &damaged) && !damaged) {
            dialogs.ok(notFoundMessage(s.HydTmpl));
            return LoadHyd::End;
        }
    }
    if (damaged) {
        dialogs.ok(damagedMessage(s.HydTmpl));
        return LoadHyd::End;
    }

    int damagedLine = 0;
    switch (getres(s, &damagedLine)) {
    case ResidentRead::Read: break;
    case ResidentRead::Missing: dialogs.ok(notFoundMessage(s.ResFile)); return LoadHyd::End;
    case ResidentRead::Unreadable: dialogs.ok(cannotReadMessage(s.ResFile)); return LoadHyd::End;
    case ResidentRead::Damaged: dialogs.ok(damagedRecordMessage(s.ResFile, damagedLine)); return LoadHyd::End;
    }
    s.Caption = "Fluid Restriction for " + s.ResRoom + " " + s.ResName;

    // What the sign's headline rests on, said before the worksheet is made
    // of it. A worksheet without an amount gives a sign reading "cc Fluid
    // Restriction": the nurse hears why, and which text the order holds. An
    // order whose number was not read whole gives no amount rather than a
    // part of one; the notice then names that text. An amount from an older
    // note below the order ("1200 cc" over an order reading "NO FR") names
    // the line it came from.
    const std::string recordAmt = trimBoth(s.FluidAmt);
    if (recordAmt.empty() && !s.allowanceNoted) {
        s.allowanceNoted = true;
        dialogs.ok(s.FluidAmtUnread.empty() ? noAllowanceMessage(s.DietText)
                                            : unreadAllowanceMessage(s.FluidAmtUnread));
    }
    if (!recordAmt.empty() && s.FluidAmtLine > 0 && !s.allowanceSourceNoted) {
        s.allowanceSourceNoted = true;
        dialogs.ok(allowanceSourceMessage(s));
    }

    const bool existed = fileExists(s.HydFile);
    if (!existed) {
        const SharedSaveOutcome made = makeHYD(s, dialogs);
        if (!made && made.status != SharedSaveOutcome::Status::Exists) {
            // Not made for another reason than the write: its box has said why.
            if (made.status == SharedSaveOutcome::Status::Failed) dialogs.ok(cannotWriteMessage(s.HydFile, made.failure));
            return LoadHyd::End;
        }
    }

    const auto tmpl = loadWorksheetText(s.HydTmpl);
    if (!tmpl) {
        dialogs.ok(cannotReadMessage(s.HydTmpl));
        return LoadHyd::End;
    }
    s.HydMask = hydLine(normalisedWorksheet(*tmpl), kMaskLine);

    const auto text = loadWorksheetText(s.HydFile);
    if (!text) {
        dialogs.ok(cannotReadMessage(s.HydFile));
        return LoadHyd::End;
    }
    if (shapeDamaged(*text, kWorksheetShape)) {
        // Rebuilt from its first line and blanks it would lose the nurse's
        // worksheet: it is left as it is, and the program ends.
        dialogs.ok(damagedMessage(s.HydFile));
        return LoadHyd::End;
    }
    s.HydText = normalisedWorksheet(*text);
    s.HydSaved = s.HydText;

    // A worksheet made for an earlier order would put the old split on the
    // sign; the nurse decides whether to rebuild it.
    const std::string madeFor = trimBoth(field(hydLine(s.HydText, 37), 33, 4));
    if (existed && !recordAmt.empty() && recordAmt != madeFor && !s.allowanceNoted) {
        s.allowanceNoted = true;
        dialogs.ok("The record's fluid allowance is " + recordAmt + " cc; this worksheet was made for " +
                   madeFor + " cc. Press ReSet to rebuild it.");
    }
    return LoadHyd::Loaded;
}

LoadHyd openHYD(FluidState& s, FluidHost& host) {
    if (loadHYD(s, host) == LoadHyd::End) return LoadHyd::End;
    host.setCaption(s.Caption);

    FixedEditModel& m = host.editor();
    m.setRightMargin(s.LineLen + 1);
    host.layoutEditor(editorLayout(s.ScrMode()));
    m.setText(s.HydText);
    placeCaretAfterLoad(m, s.LineLen);
    host.focusEditor();
    return LoadHyd::Loaded;
}

bool resetHYD(FluidState& s, FluidHost& host, bool& endProgram) {
    Dialogs& dialogs = host.dialogs();
    endProgram = false;
    if (!dialogs.yes(kResetQuestion)) return false;
    const SharedSaveOutcome made = makeHYD(s, dialogs, true);
    if (made.status == SharedSaveOutcome::Status::Failed) {
        dialogs.ok(cannotWriteMessage(s.HydFile, made.failure));
        endProgram = true;
        return false;
    }
    // Not rebuilt for another reason (a save of another station's the user
    // did not wait for): its box has said why, and the worksheet stays.
    return bool(made);
}

EditorLayout editorLayout(int scrMode) {
    if (scrMode == 3) return {82, 40, 15840};
    if (scrMode == 2) return {82, 30, 15840};
    if (scrMode < 2) return {82, 22, 10500};
    return {82, 0, 0};
}

}  // namespace ltc::fluid
