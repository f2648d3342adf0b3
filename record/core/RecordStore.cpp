#include "record/core/RecordStore.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/core/CodePage.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/core/RecordWrites.h"
#include "platform/core/SharedDrive.h"
#include "platform/core/share/KeptCopies.h"
#include "platform/core/share/SharedSave.h"
#include "platform/core/StationPath.h"
#include "record/core/Caption.h"
#include "record/core/Caret.h"
#include "record/core/RecordLines.h"
#include "record/core/Roster.h"
#include "record/core/Summary.h"

namespace ltc::record {

namespace {

bool driveOfReady(const std::string& path) {
    auto parts = splitStationPath(path);
    return parts && driveReady(parts->drive);
}

// The record read as the loader falls back to: 831 records of 82 one by one.
std::optional<std::string> readLineByLine(const std::string& path) {
    auto file = RecordFile::openRead(path, kLineLength);
    if (!file) return std::nullopt;
    std::string text;
    text.reserve(std::size_t(kRecordBytes));
    for (long n = 1; n <= kLineCount; ++n) text += file->read(n);
    return text;
}

// Loads record and template from disk. End when the record cannot be worked on.
LoadOutcome loadFromDisk(RecordState& s, RecordHost& host) {
    Dialogs& dialogs = host.dialogs();
    auto tmpl = loadFile(s.TmplPath, kTemplateReadLimit);
    if (!tmpl || !templateShapeOk(*tmpl)) {
        dialogs.ok(shownText(s.TmplPath) + " NOT FOUND");
        return LoadOutcome::End;
    }

    // The lock stays while this station keeps the same resident. A station
    // that may not save the record takes none (it never saves), but looks
    // all the same, so it tells why it opens for reading only. The save
    // needs the file's folder as much as the file: it puts a new file there
    // and renames it over the record, so a folder this station may not
    // write opens the record for reading only too, rather than taking edits
    // that Esc could not keep.
    bool inUse = false;
    const bool mayWrite = !fileExists(s.RecPath) || stationMaySave(s.RecPath);
    if (!mayWrite) inUse = s.lock.probe(s.RecPath) == RecordLock::Outcome::InUse;
    else if (!(s.lock.held() && s.lock.stationPath() == s.RecPath))
        inUse = s.lock.acquire(s.RecPath) == RecordLock::Outcome::InUse;

    auto bytes = loadFile(s.RecPath, kRecordReadLimit);
    if (!bytes) {
        dialogs.warning(BoxKind::OK,
                        driveOfReady(s.RecPath) ? shownText(s.RecPath) + " Cannot be Read." : kDiskNotReadyLoad,
                        kLoadErrorTitle);
        host.setEditorText(kLineByLine);
        bytes = readLineByLine(s.RecPath);
        if (!bytes) return LoadOutcome::End;
    }

    s.ReadOnly = false;
    if (inUse) {
        dialogs.warning(BoxKind::OK, kInUseText, kLoadErrorTitle);
        s.ReadOnly = true;
    } else if (!mayWrite) {
        // Named is what keeps the save out: the record itself, or its folder.
        const std::string unwritable = stationMayWrite(s.RecPath) ? s.RecPath.substr(0, s.RecPath.rfind('\\')) : s.RecPath;
        dialogs.warning(BoxKind::OK, shownText(unwritable) + kNotWritableText, kLoadErrorTitle);
        s.ReadOnly = true;
    }
    if (ShapeFault fault = checkRecordShape(*bytes)) {
        dialogs.ok(damagedMessage(s.RecPath, fault));
        s.ReadOnly = true;
    }

    Getdline(s, host, *bytes);
    PutPic(s, host);

    host.setEditorHidden(true);
    host.setEditorText(*bytes);
    s.UndoText = *bytes;
    s.KnownPath = s.RecPath;
    s.KnownBytes = std::move(*bytes);

    s.TmplText = std::move(*tmpl);
    s.WgtHeadTmpl = s.TmplText.substr(std::size_t(recordOffset(73, 1)), 162);
    s.WgtLabelTmpl = s.TmplText.substr(std::size_t(recordOffset(75, 32)), 49);
    return LoadOutcome::Done;
}

}  // namespace

LoadOutcome LoadRec(RecordState& s, RecordHost& host) {
    if (s.LoadState == kCaretPlaced) return LoadOutcome::Done;
    host.showWindow();
    if (s.ReloadFlag == 1) {
        s.ReloadFlag = 0;
        s.LoadState = kLoadFromDisk;
    }
    if (s.LoadState == kLoadFromDisk && loadFromDisk(s, host) == LoadOutcome::End) return LoadOutcome::End;
    if (s.CurLine < 1) {  // the first load since start-up
        s.CurLine = 24;
        s.RowsAbove = 10;
    }
    s.CaretPos = (s.CurLine - 1) * kLineLength + 1;
    s.CurStep = 1;
    s.LoadState = kNothingPending;
    if (s.NoCaret != kNoCaret) {
        host.showWindow();
        host.setEditorHidden(false);
        setcur(s, host);
        // The focus event the placement causes must leave the caret alone.
        s.LoadState = kCaretPlaced;
    }
    host.setLabel1(lineLabel(s.CurLine));
    return LoadOutcome::Done;
}

void normaliseEntryLines(std::string& rec, std::string_view tmpl) {
    for (int line = 75; line <= 458; ++line) {
        if (line >= 152 && line <= 264) continue;
        const std::size_t at = std::size_t(recordOffset(line, 1));
        if (at + kLineLength > rec.size()) break;
        if (rec[at + 3] != '-') continue;
        const std::string t = recordLine(tmpl, line);
        // A weight line whose weight is too light to be one keeps nothing.
        if (line <= 126 && readNumber(std::string_view(rec).substr(at + 10, 3)) < 25)
            rec.replace(at, kLineWidth, t, 0, kLineWidth);
        const std::size_t width = line <= 126 ? 40 : 69;
        if (rec.compare(at + 10, width, t, 10, width) == 0 && rec.compare(at + 1, 2, "  ") != 0)
            rec.replace(at + 1, 8, "  -  -  ");
    }
}

SaveOutcome SaveRec(RecordState& s, RecordHost& host) {
    if (s.Dirty != 1) return SaveOutcome::NotChanged;
    // Opened for reading and printing only, as the box promised.
    if (s.ReadOnly) return SaveOutcome::ReadOnly;
    host.setEditorHidden(true);
    s.RecText = host.editorText();
    normaliseEntryLines(s.RecText, s.TmplText);
    host.setEditorText(s.RecText);
    host.setEditorHidden(false);
    switch (writeRecord(s, host, s.RecText)) {
    case WriteOutcome::Quit: return SaveOutcome::Quit;
    case WriteOutcome::Kept: return SaveOutcome::Kept;
    case WriteOutcome::Written: break;
    }
    // Only a record that reached its file hands its status and alerts to the
    // roster, so a save given up leaves the roster as it was.
    UPDRos(s, host);
    // The condensed summary follows the record as written; the record counts
    // as saved whether the summary could be made or not.
    UpdNN(s, host);
    return SaveOutcome::Saved;
}

namespace {

// What every save of the record adds to its shared save. The lock moves to
// the new file before it takes the record's place, so no other station finds
// the record free in between; a client that took the old file away but
// cannot rename the new one while it is open has the lock let go of it, so
// it can be put in place (the lock is taken again on the record there).
void asRecordSave(RecordState& s, SharedSave& save) {
    save.cannotReadText = shownText(s.RecPath) + " Cannot be Read.";
    save.look = s.shareLook;
    save.beforeRename = [&s](const std::string& tempHostPath) -> Result {
        if (!s.lock.held()) return Result::success();
        return s.lock.moveTo(tempHostPath, s.RecPath);
    };
    save.releaseTemporary = [&s](const std::string&) {
        if (s.lock.holdsTheRecordOpen()) s.lock.release();
    };
}

// After a save: the lock may have been let go, or moved to a new file that
// was not put in place; it is taken again on the record where it stands.
void keepLock(RecordState& s, bool hadLock) {
    s.lock.saved();
    if (hadLock && !s.lock.onTheRecordsFile()) (void)s.lock.acquire(s.RecPath);
}

}  // namespace

WriteOutcome writeRecord(RecordState& s, RecordHost& host, const std::string& bytes) {
    Dialogs& dialogs = host.dialogs();
    // The lock is held all through the save: on a drive whose locks stay on
    // this station it does not hold the record open (RecordLock), so neither
    // the look nor the rename has to get past it, and another program of
    // this machine starting meanwhile still finds the record in use.
    const bool hadLock = s.lock.held();
    // A whole record keeps what the file holds past its 831 lines.
    const bool whole = bytes.size() == std::size_t(kRecordBytes);
    // A file shorter than the record is the record's whole; the look reads
    // no further than the record, so of one that reaches its end what may
    // follow is kept.
    auto head = [whole](std::string text) {
        if (!whole || text.size() < std::size_t(kRecordBytes)) return FilePart{std::move(text)};
        text.resize(std::size_t(kRecordBytes));
        return FilePart{std::move(text), std::uint64_t(kRecordBytes)};
    };
    std::string written;
    for (;;) {
        if (!driveOfReady(s.RecPath)) {
            if (!dialogs.yes(kDiskNotReadySave, kSaveErrorTitle)) return WriteOutcome::Quit;
            continue;
        }
        // The record as another station may have saved it since this one
        // loaded it: its lines stay where this station changed nothing, and
        // a line both changed is asked about. The save lock file is taken
        // whatever lock this station holds: a record lock may keep out
        // nobody whose client keeps its locks to itself.
        SharedSave save;
        save.stationPath = s.RecPath;
        save.loadedFromFile = s.KnownPath == s.RecPath;
        save.loaded = save.loadedFromFile ? head(s.KnownBytes).bytes : std::string();
        save.mine = bytes;
        save.recordLength = kLineLength;
        save.limit = kRecordReadLimit;
        save.partOf = [&head](std::string text) -> std::optional<FilePart> { return head(std::move(text)); };
        save.conflictText = kChangedText;
        save.conflictTitle = kSaveErrorTitle;
        // Only a record of 831 lines of 80 characters is merged; the shape
        // check names the fault of any other in the record's own words.
        save.shape = RecordShape{kLineLength, kLineCount, true};
        asRecordSave(s, save);
        SharedSaveOutcome out = saveShared(save, dialogs);
        keepLock(s, hadLock);
        if (out) {
            written = std::move(out.saved);
            break;
        }
        if (out.status == SharedSaveOutcome::Status::Declined) return WriteOutcome::Quit;
        if (out.status == SharedSaveOutcome::Status::Kept) return WriteOutcome::Kept;
        if (!dialogs.yes(saveFailureText(s.RecPath, out.failure), kSaveErrorTitle)) return WriteOutcome::Quit;
    }
    // Another station's lines kept by the save are on the screen too, so the
    // next save does not take them for this station's and put the old back.
    if (written != bytes) {
        const int caret = host.selStart();
        host.setEditorText(written);
        host.setSelStart(caret);
        host.setSelLength(1);
        s.RecText = written;
    }
    s.KnownPath = s.RecPath;
    s.KnownBytes = std::move(written);
    return WriteOutcome::Written;
}

std::string saveFailureText(const std::string& recPath, const Result& failure) {
    if (!driveOfReady(recPath) || failure.code == EIO) return kDiskNotReadySave;
    // The station may not change the file: no retry will help until that
    // changes, and the box says so rather than that the save failed.
    if (fileExists(recPath) && !stationMaySave(recPath))
        return shownText(recPath) + " cannot be written.  Yes=Retry  No=Quit WITHOUT Saving.";
    // A copy the save kept of the record is named: it may be the only one.
    return failedSaveText(shownText(recPath) + " Cannot be Saved: " + reasonWithoutKeptCopy(failure) + ".", failure) +
           "  Yes=Retry  No=Quit WITHOUT Saving.";
}

SharedSaveOutcome writeRecordField(RecordState& s, Dialogs& dialogs, int line1, int col1, int width,
                                   std::string_view value) {
    SharedSaveOutcome out;
    out.status = SharedSaveOutcome::Status::Failed;
    if (line1 < 1 || line1 > kLineCount || col1 < 1 || col1 + width - 1 > kLineWidth) {
        out.failure = Result::failure("not a field of the record");
        return out;
    }
    if (!fileExists(s.RecPath)) {
        out.failure = Result::failure("the record file is not there");
        return out;
    }
    if (!stationMayWrite(s.RecPath)) {
        out.failure = Result::failure("not allowed", EACCES);
        return out;
    }
    auto file = RecordWrites::open(s.RecPath, RecordShape{kLineLength, kLineCount, true});
    if (!file) {
        out.failure = Result::failure("the record file cannot be opened for writing");
        return out;
    }
    std::string rec = file->read(line1);
    setField(rec, col1, width, value);
    file->write(line1, rec);
    if (!file->changed()) {
        out.status = SharedSaveOutcome::Status::Saved;
        return out;
    }
    // The line saved with the record's own save protocol, as a save of this
    // one line over the record as it stands: every other line stays as the
    // file holds it, another station's save under way is waited for.
    SharedSave save = file->sharedSave();
    asRecordSave(s, save);
    const bool hadLock = s.lock.held();
    out = saveShared(save, dialogs);
    keepLock(s, hadLock);
    if (!out) return out;
    // What this station knows of the file takes the field, and nothing else
    // of the line saved: the working copy holds the field too, so the next
    // save finds the field unchanged by this station and keeps whatever
    // another station saved in the line's other columns. The line as saved
    // is never taken for the one this station loaded, or that save would
    // write this station's old columns over the other station's unasked.
    if (s.KnownPath == s.RecPath && s.KnownBytes.size() >= std::size_t(recordOffset(line1, 1)) + kLineLength) {
        std::string known = recordLine(s.KnownBytes, line1);
        setField(known, col1, width, value);
        s.KnownBytes.replace(std::size_t(recordOffset(line1, 1)), kLineLength, known);
    }
    return out;
}

void ReloadBlk(RecordState& s, RecordHost& host) {
    s.RecText = host.editorText();
    auto file = loadFile(s.RecPath, kRecordReadLimit);
    // Lines taken by their offsets from a file whose lines have slipped would
    // be pieces of two lines: the editor keeps its own.
    if (const ShapeFault fault = file ? checkRecordShape(*file) : ShapeFault{};
        fault.kind == ShapeFault::BadLine) {
        host.dialogs().ok(shownText(s.RecPath) + " is damaged: line " + numberText(long(fault.line)) +
                          " is not 80 characters and CR LF.");
        file.reset();
    }
    if (file) {
        for (long n = s.BlkStart; n <= s.BlkEnd; ++n) {
            const std::size_t at = std::size_t(recordOffset(int(n), 1));
            if (n < 1 || at >= s.RecText.size()) continue;
            const std::size_t len = std::min<std::size_t>(kLineLength, s.RecText.size() - at);
            s.RecText.replace(at, len, recordLine(*file, int(n)), 0, len);
        }
        // What the file holds now is what this station has seen of it.
        s.KnownPath = s.RecPath;
        s.KnownBytes = std::move(*file);
    }
    s.RowsAbove = int(std::max<long>(1, s.BlkStart - 10));
    host.setEditorHidden(true);
    host.setSelStart(int((s.RowsAbove + 30) * kLineLength + 1));
    s.CaretPos = (s.BlkStart - 1) * kLineLength + 1;
    host.setEditorText(s.RecText);
    host.setSelStart(int(s.CaretPos));
    host.setSelLength(1);
    s.CurStep = 1;
    if (s.LoadState != kReloadBlockQuietly) setcur(s, host);
    host.setEditorHidden(false);
    if (s.LoadState == kReloadBlockQuietly) s.LoadState = kNothingPending;
    else host.focusEditor();
}

void Command42_Click(RecordState& s, RecordHost& host) {
    if (host.dialogs().message(BoxKind::YesNoCancel, kUndoText, kUndoTitle) != Answer::Yes) return;
    const int caret = host.selStart();
    host.setEditorText(s.UndoText);
    host.setSelStart(caret);
    host.setSelLength(1);
    // What the screen shows now is what the next save must write.
    s.Dirty = 1;
}

}  // namespace ltc::record
