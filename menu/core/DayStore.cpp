#include "menu/core/DayStore.h"

#include <cerrno>
#include <memory>

#include "menu/core/FieldGrid.h"
#include "menu/core/MenuSettings.h"
#include "platform/core/CodePage.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/core/SharedDrive.h"
#include "platform/core/share/KeptCopies.h"
#include "platform/core/share/SharedSave.h"

namespace ltc::menu {

namespace {

constexpr int kContent = kMenuLineLength - 2;     // 224
constexpr int kMsgContent = kMsgRecordLength - 2;  // 130

void setCaption(MenuState& st, MenuHost& host, std::string caption) {
    st.Caption = std::move(caption);
    host.captionChanged();
}

// The lines of a text whose lines end in CR LF, LF or CR alone. With
// keepLastEmpty the (possibly empty) piece after the last line end is a line
// too, as a message box's text is cut; otherwise it counts only when it holds
// something, as a file's last line end closes its last line.
std::vector<std::string_view> splitLines(std::string_view bytes, bool keepLastEmpty) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    for (;;) {
        std::size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string_view::npos) {
            if (at < bytes.size() || keepLastEmpty) lines.push_back(bytes.substr(at));
            break;
        }
        lines.push_back(bytes.substr(at, end - at));
        at = end + 1;
        if (bytes[end] == '\r' && at < bytes.size() && bytes[at] == '\n') ++at;
    }
    return lines;
}

// The template's lines where a day lacks some of its 130 lines, else
// nothing: a day in shape takes none, so its save reads no template. The
// template is read once into cache, however often the save looks.
std::string_view templateFill(std::string_view day, const std::string& templatePath,
                              std::optional<std::string>& cache) {
    if (countLines(day, kDayFileShape, kMenuLineCount) >= kMenuLineCount) return {};
    if (!cache) cache = loadDayText(templatePath).value_or(std::string());
    return *cache;
}

bool isRuleOrHeading(std::string_view line) {
    if (line.size() < 3) return false;
    return line[1] == kSingleRule || line[1] == kDoubleRule || line.substr(1, 2) == "ML";
}

// When a load cannot go on, the boxes and MenuSet go back to the day the grid
// holds, so the settings never name a day the grid does not show.
void restoreGridDay(MenuState& st, MenuHost& host) {
    setCaption(st, host, st.SavCap);
    if (st.GridDay.empty()) return;
    Form1Boxes& b = st.Boxes.Form1;
    b.Text1 = st.GridDay;
    b.Text2 = st.GridSet;
    b.Text7 = st.GridText7;
    b.Check3 = st.GridFF;
    if (const SharedSaveOutcome stored = putset(st, host.dialogs()); stored.status == SharedSaveOutcome::Status::Failed)
        host.dialogs().ok(notSavedText(menuSetPath(st), stored.failure, kCouldNotSaveSuffix));
    if (std::string problem = getset(st, host.dialogs()); !problem.empty()) host.dialogs().ok(problem);
    host.boxesChanged();
}

}  // namespace

std::string dayFilePath(const MenuState& st, std::string_view menuFac, std::string_view dayText,
                        std::string_view setText, int ffFlag) {
    std::string p = st.Setup.slot(6) + "\\smenu" + std::string(menuFac) + "\\M" + std::string(dayText);
    p += ffFlag == 1 ? "F" : "T";
    p += std::string(setText) + "." + std::string(menuFac);
    return p;
}

std::vector<std::string> templateCandidates(const MenuState& st, std::string_view menuFac,
                                            std::string_view setText) {
    const std::string slot6 = st.Setup.slot(6);
    const std::string name = "stemp" + std::string(setText);
    return {
        slot6 + "\\" + name + "." + std::string(menuFac),
        slot6 + "\\" + name + ".1",
        slot6 + "\\smenu" + std::string(menuFac) + "\\" + name + ".1",
        slot6 + "\\smenu1\\" + name + ".1",
    };
}

std::string findTemplate(const MenuState& st, std::string_view menuFac, std::string_view setText) {
    for (const auto& c : templateCandidates(st, menuFac, setText))
        if (fileExists(c)) return c;
    return {};
}

std::string specialMessagePath(const MenuState& st, std::string_view menuFac) {
    return st.Setup.slot(6) + "\\spmes." + std::string(menuFac);
}

std::string prNetPath(const MenuState& st) { return st.Setup.slot(23) + "\\PrNet1.net"; }

std::vector<std::string> dietFilePaths(const MenuState& st) {
    return {st.Setup.slot(39) + "\\Diet" + st.Setup.FacCode, st.Setup.slot(39) + "\\Diet1"};
}

bool dietFileCheck(const MenuState& st, Dialogs& dlg) {
    const auto paths = dietFilePaths(st);
    for (const auto& p : paths)
        if (fileExists(p)) return true;
    dlg.ok(shownText(paths.back()) + kDietNotFoundSuffix);
    return false;
}

bool diskFull(const Result& failure) {
    return failure.code == ENOSPC || failure.code == EDQUOT || failure.code == EFBIG;
}

std::string notSavedText(std::string_view stationPath, const Result& failure, std::string_view words,
                         std::string_view saving) {
    return failedSaveText(shownText(stationPath) + std::string(diskFull(failure) ? kDiskFullSuffix : words),
                          {{std::string(stationPath), failure, std::string(saving)}});
}

std::string normalizeMenuText(std::string_view bytes, std::string_view templateText) {
    return shapeRecords(bytes, kDayFileShape, templateText);
}

std::optional<std::string> loadDayText(std::string_view stationPath) {
    return loadFile(stationPath, readLimit(kDayFileShape));
}

RecordRead readDayRecords(std::string_view stationPath) { return readRecords(stationPath, kDayFileShape); }

RecordRead readMessageRecords(std::string_view stationPath) { return readRecords(stationPath, kMsgFileShape); }

std::string menuLine(std::string_view text, int line1) {
    return field(text, (line1 - 1) * kMenuLineLength + 1, kMenuLineLength);
}

std::string fieldMaskOf(std::string_view templateText) {
    std::string mask = menuLine(normalizeMenuText(templateText), 6);
    setField(mask, 6, 8, "");
    return mask;
}

std::string specialMessageText(std::string_view fileBytes) {
    std::string out;
    for (int n = 1; n <= kMsgRecordCount; ++n) {
        out += field(fileBytes, (n - 1) * kMsgRecordLength + 1, kMsgContent);
        out += "\r\n";
    }
    return out;
}

std::string specialMessageRecords(std::string_view text) {
    // A line ends at CR LF; an LF or a CR alone (as a text box may hand it
    // over) ends one too, so no line end can ever break the record layout.
    std::vector<std::string_view> lines = splitLines(text, true);
    std::string out;
    for (int n = 0; n < kMsgRecordCount; ++n) {
        std::string_view line = std::size_t(n) < lines.size() ? lines[std::size_t(n)] : std::string_view();
        out += padCut(line, kMsgContent);
        out += "\r\n";
    }
    return out;
}

SharedSaveOutcome mkday(std::string_view dayFile, std::string_view tmpFile, Dialogs& dialogs, bool overDay) {
    auto tmpl = loadDayText(tmpFile);
    if (!tmpl) {
        SharedSaveOutcome out;
        out.status = SharedSaveOutcome::Status::Failed;
        out.failure = Result::failure("cannot read " + std::string(tmpFile));
        return out;
    }
    // A day gone where a save that could not put it in place kept a copy of
    // it: the dietitian hears where the menu is before the template's empty
    // day takes its place.
    if (!overDay) tellKeptBesideMissing(dayFile, tmpFile, dialogs);
    SharedSave save = replacingSave(std::string(dayFile), normalizeMenuText(*tmpl));
    save.createOnly = !overDay;
    save.cannotReadText = shownText(dayFile) + kCannotBeReadSuffix;
    return saveShared(save, dialogs);
}

SharedSave daySave(const std::string& stationPath, std::string loaded, std::string mine,
                   const std::string& templatePath) {
    SharedSave save;
    save.stationPath = stationPath;
    save.loaded = std::move(loaded);
    save.mine = std::move(mine);
    save.recordLength = kMenuLineLength;
    save.limit = readLimit(kDayFileShape);
    // Only a day of 130 lines of 224 characters is merged: one cut short,
    // grown or of another line length is told by the shape check, with its
    // fault named.
    save.shape = kDayFileShape;
    // The day as the share holds it now, brought to the grid's 130 lines the
    // way a load brings it (its missing lines from the template) where it is
    // the day as this station loaded it; any other day out of shape is no
    // other station's save, and its bytes go to the shape check as they are.
    auto tmpl = std::make_shared<std::optional<std::string>>();
    save.partOf = [templatePath, tmpl, loaded = save.loaded](std::string bytes) -> std::optional<FilePart> {
        // Most often the day is as this station loaded it, in shape already.
        if (bytes == loaded) return FilePart{std::move(bytes)};
        std::string shaped = normalizeMenuText(bytes, templateFill(bytes, templatePath, *tmpl));
        return FilePart{shaped == loaded ? std::move(shaped) : std::move(bytes)};
    };
    save.cannotReadText = shownText(stationPath) + kCannotBeReadSuffix;
    return save;
}

SharedSave dayCopySave(const MenuState& st, const std::string& stationPath, std::string_view menuFac, int set,
                       std::string copy) {
    return dayCopySave(stationPath, findTemplate(st, menuFac, std::to_string(set)), std::move(copy));
}

SharedSave dayCopySave(const std::string& stationPath, const std::string& templatePath, std::string copy,
                       bool thereAtStart) {
    std::optional<std::string> now;
    const bool there = thereAtStart && fileExists(stationPath);
    if (there) {
        std::optional<std::string> tmpl;
        if (RecordRead r = readDayRecords(stationPath))
            now = normalizeMenuText(r.bytes, templateFill(r.bytes, templatePath, tmpl));
    }
    if (now) return daySave(stationPath, std::move(*now), std::move(copy), templatePath);
    if (!there) {
        // No day there as the copy began: a day found at the save is
        // another station's, made meanwhile. Against no day at all every
        // line of it that the copy would change is asked about, so the copy
        // lands whole or that station's day stays whole.
        SharedSave save = daySave(stationPath, std::string(), std::move(copy), templatePath);
        save.loadedFromFile = false;
        save.conflictText = shownText(stationPath) + kMadeMeanwhileSuffix;
        return save;
    }
    SharedSave save = replacingSave(stationPath, std::move(copy));
    save.cannotReadText = shownText(stationPath) + kCannotBeReadSuffix;
    return save;
}

LoadStatus loadfil(MenuState& st, MenuHost& host) {
    Dialogs& dlg = host.dialogs();
    FixedEditModel& grid = host.grid();
    int kept = grid.SelStart();
    st.SavCap = st.Caption;
    setCaption(st, host, kLoadingCaption);

    if (std::string problem = getset(st, dlg); !problem.empty()) dlg.ok(problem);
    host.boxesChanged();

    st.LineLen = kMenuLineLength;
    st.DayNo = int(boxNumber(st.Boxes.Form1.Text1));
    if (st.DayNo < 1 || st.DayNo > 999) st.DayNo = 1;
    st.DayText = std::to_string(st.DayNo);
    st.SetNo = int(boxNumber(st.Boxes.Form1.Text2));
    if (st.SetNo < 1 || st.SetNo > 9) st.SetNo = 1;
    st.SetText = std::to_string(st.SetNo);
    st.LineCount = kMenuLineCount;

    const std::string dayFile = dayFilePath(st, st.MenuFac, st.DayText, st.SetText, st.FFFlag);

    const std::string tmpFile = findTemplate(st, st.MenuFac, st.SetText);
    std::optional<std::string> tmplBytes;
    if (!tmpFile.empty()) tmplBytes = loadDayText(tmpFile);
    if (!tmplBytes) {
        dlg.ok(shownText(tmpFile.empty() ? templateCandidates(st, st.MenuFac, st.SetText).back() : tmpFile) +
               kNotFoundSuffix);
        restoreGridDay(st, host);
        return LoadStatus::TemplateMissing;
    }
    if (shapeDamaged(*tmplBytes, kDayFileShape)) {
        // No day can be made or shown from a template whose lines cannot be
        // told apart.
        dlg.ok(damagedShapeMessage(tmpFile, kDayFileShape));
        restoreGridDay(st, host);
        return LoadStatus::TemplateMissing;
    }

    // The print marker belongs to the station, not to the day: it is looked
    // at on every load, also one that cannot bring its day into the grid.
    st.NetPrn = fileExists(prNetPath(st)) ? 1 : 0;

    if (!fileExists(dayFile)) {
        const SharedSaveOutcome made = mkday(dayFile, tmpFile, dlg);
        if (!dayMade(made)) {
            // A day not made for another reason has had its box.
            if (made.status == SharedSaveOutcome::Status::Failed)
                dlg.ok(notSavedText(dayFile, made.failure, kCannotBeWrittenSuffix));
            restoreGridDay(st, host);
            return LoadStatus::DayFileMissing;
        }
    }

    std::optional<std::string> dayBytes;
    if (fileExists(dayFile)) dayBytes = loadDayText(dayFile);
    if (!dayBytes) {
        dlg.ok(shownText(dayFile) + (fileExists(dayFile) ? kCannotBeReadSuffix : kNotFoundSuffix));
        restoreGridDay(st, host);
        return LoadStatus::DayFileMissing;
    }
    if (shapeDamaged(*dayBytes, kDayFileShape)) {
        // Shown, and saved after an edit, it would be its first line and the
        // template's: the file is left as it is and the grid keeps its day.
        dlg.ok(damagedShapeMessage(dayFile, kDayFileShape));
        restoreGridDay(st, host);
        return LoadStatus::DayFileMissing;
    }

    // The day has loaded: only now does it become the grid's day.
    st.DayFile = dayFile;
    st.TmpFile = tmpFile;
    st.FieldMask = fieldMaskOf(*tmplBytes);
    setCaption(st, host,
               " Menu for Menu Day:" + st.DayText + "   Set:" + st.SetText + "   " + st.DayFile);

    const std::string msgPath = specialMessagePath(st, st.MenuFac);
    // A message file whose lines cannot be told apart is told and left as it
    // is, as if there were none: the box stays empty and is not saved.
    RecordRead msg;
    if (fileExists(msgPath)) msg = readMessageRecords(msgPath);
    if (msg.status == RecordRead::Status::Damaged) dlg.ok(msg.message);
    if (msg) {
        st.MsgPath = msgPath;
        // Lines brought to shape end elsewhere in the file than records do.
        st.MsgEnd = msg.asStored ? std::uint64_t(kMsgRecordLength) * kMsgRecordCount : msg.end;
        st.Boxes.Form1.Text5 = specialMessageText(msg.bytes);
        st.SavedMsg = specialMessageRecords(st.Boxes.Form1.Text5);
    } else {
        st.MsgPath.clear();
        st.Boxes.Form1.Text5.clear();
        st.SavedMsg.clear();
    }
    host.boxesChanged();

    // A day file of another shape (short, long, LF only) is brought to 130
    // lines of 224 characters, so every offset of the grid holds.
    std::string text = normalizeMenuText(*dayBytes, *tmplBytes);
    grid.setFrozen(true);
    grid.setText(text);
    st.MenuText = text;
    st.SavedText = std::move(text);
    st.GridDay = st.DayText;
    st.GridSet = st.SetText;
    st.GridFac = st.MenuFac;
    st.GridFF = st.FFFlag;
    st.GridText7 = st.Boxes.Form1.Text7;

    grid.setSelLength(1);
    if (kept < kFirstMenuLineOffset) kept = kFirstMenuLineOffset;
    if (st.ScrollOfs == 0) st.ScrollOfs = kDefaultScrollOfs;
    grid.setSelStart(int(kept + st.ScrollOfs));
    grid.setSelStart(kept);

    host.showMainWindow();
    grid.setFrozen(false);
    Mupd(st, host);
    return LoadStatus::Loaded;
}

namespace {

// The message's ten records as the box would hand them back, where the file
// holds all ten in shape or is the message as this station loaded it; else
// its first bytes as they stand, which the shape check refuses.
std::optional<FilePart> messagePartOf(const std::string& stationPath, std::string bytes, const std::string& loaded) {
    constexpr std::size_t kRecords = std::size_t(kMsgRecordLength) * kMsgRecordCount;
    const RecordRead r = recordsOf(stationPath, bytes, kMsgFileShape);
    const std::uint64_t end = !r ? bytes.size() : r.asStored ? kRecords : r.end;
    if (r) {
        std::string part = specialMessageRecords(specialMessageText(r.bytes));
        if ((r.asStored && r.bytes.size() >= kRecords) || part == loaded) return FilePart{std::move(part), end};
    }
    bytes.resize(std::min<std::size_t>(bytes.size(), end));
    return FilePart{std::move(bytes), end};
}

}  // namespace

SaveStatus savecpl(MenuState& st, Dialogs& dlg, FixedEditModel& grid) {
    SaveStatus status = SaveStatus::NothingToSave;
    if (st.Dirty == 1 && !st.DayFile.empty()) {
        // Only a grid that differs from the file as loaded is written, so a
        // station that only looked at a day never overwrites another
        // station's save of it.
        const std::string edited = grid.text();
        if (edited == st.SavedText) {
            st.Dirty = 0;
        } else {
            // The lines this station changed since the load go onto the day
            // as the share holds it now (another station may have saved it
            // meanwhile), and the grid then shows that day.
            const SharedSave save =
                daySave(st.DayFile, normalizeMenuText(st.SavedText), normalizeMenuText(edited), st.TmpFile);
            SharedSaveOutcome out = saveShared(save, dlg);
            if (out) {
                st.Dirty = 0;
                if (out.saved != edited) showText(grid, out.saved);
                st.MenuText = out.saved;
                st.SavedText = std::move(out.saved);
                status = SaveStatus::Saved;
            } else {
                if (out.status == SharedSaveOutcome::Status::Failed) dlg.ok(notSavedText(st.DayFile, out.failure));
                status = SaveStatus::Failed;
            }
        }
    }
    if (!st.MsgPath.empty()) {
        std::string records = specialMessageRecords(st.Boxes.Form1.Text5);
        if (records != st.SavedMsg) {
            // Records 1-10 are replaced; anything the file holds after them
            // stays (copied over piece by piece), so a file that cannot be
            // read again is not saved.
            SharedSave save;
            save.stationPath = st.MsgPath;
            save.loaded = st.SavedMsg;
            save.mine = records;
            save.recordLength = kMsgRecordLength;
            save.limit = readLimit(kMsgFileShape);
            const std::string msgPath = st.MsgPath;
            save.partOf = [msgPath, loaded = st.SavedMsg](std::string bytes) {
                return messagePartOf(msgPath, std::move(bytes), loaded);
            };
            save.cannotReadText = shownText(st.MsgPath) + kCannotBeReadSuffix;
            // Only ten records of 130 characters are merged.
            save.shape = kMsgFileShape;
            SharedSaveOutcome out = saveShared(save, dlg);
            if (out) {
                if (out.saved != records) st.Boxes.Form1.Text5 = specialMessageText(out.saved);
                st.SavedMsg = std::move(out.saved);
                if (status == SaveStatus::NothingToSave) status = SaveStatus::Saved;
            } else {
                if (out.status == SharedSaveOutcome::Status::Failed) dlg.ok(notSavedText(st.MsgPath, out.failure));
                status = SaveStatus::Failed;
            }
        }
    }
    return status;
}

void PullTmp(MenuState& st, MenuHost& host) {
    FixedEditModel& grid = host.grid();
    auto tmplBytes = loadDayText(st.TmpFile);
    if (!tmplBytes) return;
    st.SavCap = st.Caption;
    setCaption(st, host, kPullingCaption);
    st.Dirty = 1;
    int kept = grid.SelStart();

    const std::string tmpl = normalizeMenuText(*tmplBytes);
    st.MenuText = normalizeMenuText(grid.text(), tmpl);
    for (int n = 1; n <= kMenuLineCount; ++n) {
        const std::size_t at = std::size_t(n - 1) * kMenuLineLength;
        std::string_view t = std::string_view(tmpl).substr(at, kMenuLineLength);
        if (isRuleOrHeading(t)) st.MenuText.replace(at, kMenuLineLength, t);
        else st.MenuText.replace(at, 14, t.substr(0, 14));
    }

    grid.setFrozen(true);
    grid.setText(st.MenuText);
    grid.setSelStart(int(kept + kDefaultScrollOfs));
    grid.setSelStart(kept);
    Mupd(st, host);
    setCaption(st, host, st.SavCap);
}

void pullTemplateButton(MenuState& st, MenuHost& host, bool rightButton) {
    Dialogs& dlg = host.dialogs();
    if (rightButton) {
        PullTmp(st, host);
        return;
    }
    if (dlg.message(BoxKind::YesNoCancel, kPullAsk, kPullAskTitle) != Answer::Yes) return;
    if (dlg.message(BoxKind::YesNo, kDeletePageFirst) == Answer::Yes) {
        // The template in the day's shape: what loadfil would show of it.
        const SharedSaveOutcome made = mkday(st, dlg, true);
        if (!made) {
            if (made.status == SharedSaveOutcome::Status::Failed) dlg.ok(notSavedText(st.DayFile, made.failure));
            return;
        }
        (void)loadfil(st, host);
    } else {
        PullTmp(st, host);
    }
}

}  // namespace ltc::menu
