/*
 * Moves the five last-assessment dates between the record editor and the dialog. loadDt must come
 * first: it marks the dialog open, keeps the caret and the resident it was opened for, and reads
 * the fields only when the text reaches them. SaveDt acts only while open, writes back only what
 * loadDt could read, for the same resident and a writable record, then puts the caret back in
 * every case.
 */
#include "record/entries/LastDates.h"

#include "platform/core/Fields.h"
#include "record/core/RecordLines.h"
#include "record/entries/PickList.h"

namespace ltc::record {

namespace {

constexpr int kScrollAhead = 820;  // ten lines: the old caret line scrolls back into view

bool holdsFields(const std::string& text) { return long(text.size()) >= recordOffset(37, 63) + 1; }

std::string residentOf(const RecordState& s) { return s.FacCode() + "|" + s.ResId() + "|" + s.RecFile; }

}  // namespace

DateBoxes LastDates::loadDt() {
    open_ = true;
    keptCaret_ = host_.selStart();
    openedFor_ = residentOf(s_);
    const std::string& text = host_.editorText();
    DateBoxes boxes;
    fieldsRead_ = holdsFields(text);
    if (fieldsRead_)
        for (int i = 0; i < kDateBoxes; ++i)
            boxes[std::size_t(i)] = recordField(text, kDateFields[i].line, kDateFields[i].col, kDateWidth);
    return boxes;
}

void LastDates::SaveDt(const DateBoxes& boxes) {
    if (!open_) return;
    open_ = false;
    bool write = fieldsRead_ && !s_.ReadOnly;
    if (fieldsRead_ && openedFor_ != residentOf(s_)) {
        host_.dialogs().message(BoxKind::OK, kAnotherResident);
        write = false;
    }
    std::string text = host_.editorText();
    if (write && holdsFields(text)) {
        bool changed = false;
        for (int i = 0; i < kDateBoxes; ++i) {
            const std::string value = padCut(boxes[std::size_t(i)], kDateWidth);
            const std::size_t at = std::size_t(recordOffset(kDateFields[i].line, kDateFields[i].col));
            // Only fields that differ are replaced, so closing the dialog without edits leaves
            // Dirty alone.
            if (text.compare(at, kDateWidth, value) != 0) {
                text.replace(at, kDateWidth, value);
                changed = true;
            }
        }
        if (changed) {
            host_.setEditorText(std::move(text));
            s_.Dirty = 1;
        }
    }
    host_.setSelStart(keptCaret_ + kScrollAhead);
    host_.setSelStart(keptCaret_);
}

}  // namespace ltc::record
