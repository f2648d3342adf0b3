/*
 * Builds the title-bar summary of a resident from the record bytes, and the room-and-name label
 * and picture. captionFor stores RoomBed and ResName in the state as it reads them. PutPic's label
 * uses those values, so Getdline must run before PutPic.
 */
#include "record/core/Caption.h"

#include "platform/core/Fields.h"
#include "platform/core/StationPath.h"
#include "record/core/RecordLines.h"

namespace ltc::record {

// "SMITH   MD" has its gap at 5 and becomes "SMITH ", keeping one blank.
std::string cutAtGap(std::string_view text) {
    const std::size_t gap = text.find("   ");
    if (gap == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, gap + 1));
}

std::string captionFor(RecordState& s, std::string_view t) {
    s.RoomBed = trimRight(roomBed(t));
    s.ResName = trimRight(residentName(t));
    std::string c = s.RoomBed + " " + s.ResName + " [" + s.ResId() + "] ";
    c += ageYears(t) + sexCode(t) + " " + heightField(t) + "\"";
    c += "|" + ibwRangeLow(t) + "-" + ibwRangeHigh(t);
    c += "|" + riskAnswer(t, 156) + "/" + riskAnswer(t, 157) + "/" + riskAnswer(t, 159);
    c += " |Phy:" + cutAtGap(physician(t));
    // When the marker field holds "99 ", the diet parts are left out and "TF:" leads straight into
    // the tube-feeding lines.
    if (tubeOnlyMarker(t) == "99 ") {
        c += "TF:";
    } else {
        c += "|Diet:";
        for (int part = 1; part <= 4; ++part) c += " " + cutAtGap(dietOrderPart(t, part));
    }
    for (int line = 20; line <= 22; ++line) c += " " + cutAtGap(tubeFeedingText(t, line));
    c += "   Ctrl <--> For  Next  Resident";
    if (s.OvType == 1) c = "*" + c;
    // The read-only prefix is added last, so it comes before the star.
    if (s.ReadOnly) c = kReadOnlyCaption + c;
    return c;
}

void Getdline(RecordState& s, RecordHost& host, std::string_view recordBytes) {
    host.setCaption(captionFor(s, recordBytes));
}

std::string picturePath(const RecordState& s) {
    const std::string stem = s.slot(42) + "\\" + s.ResId() + ".";
    // The first existing file in the order jpg, gif, bmp wins.
    for (const char* ext : {"jpg", "gif", "bmp"})
        if (stationFileExists(stem + ext)) return stem + ext;
    return {};
}

void PutPic(RecordState& s, RecordHost& host) {
    host.setLabel2(" " + s.RoomBed + " " + s.ResName);
    // A picture that cannot be shown leaves the place empty; the record opens all the same.
    (void)host.setPicture(picturePath(s));
}

}  // namespace ltc::record
