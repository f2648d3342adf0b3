#pragma once
// The journal a virtual printer writes beside every PDF: one line per drawing
// call, fields separated by tabs, lines ending in LF:
//
//   kind  coordinates  font face  size  bold  italic  underline  text
//
// - kind: text, line, box, fill, picture or clear;
// - coordinates in twips, comma-separated: text x,y (top-left corner);
//   line, box and fill x1,y1,x2,y2; picture x,y,width,height; clear none;
// - the font as the printout set it (the name it asked for, not the
//   substitute), size in points, bold, italic and underline as 1 or 0;
// - text: the bytes as passed, every byte outside 32-126 written \xHH
//   (upper-case hex). For the other kinds this field tells what they drew
//   with: "width=<pixels> color=<r>,<g>,<b>" for line and box,
//   "color=<r>,<g>,<b>" for fill, "decoded" or "not decoded" for picture.
//
// The coordinates are the print's own: a page the printer drew smaller to
// fit its printable area (PageFit.h) is journalled as laid out.
//
// A text placed in a room that was not drawn as its font says (see TextFit)
// has one field more, after its text: "drawn=<size>", then " narrow" when it
// was drawn in the face's narrow cut and " cut=<n>" when only its first n
// bytes were drawn. Every other line keeps the eight fields above.
#include "platform/print/RecordingSurface.h"

#include <optional>
#include <string>
#include <string_view>

namespace ltc {

std::string journalLine(const RecordedCall& call);  // without the line end
std::string journalEscape(std::string_view bytes);
// A journal line read back into its call, what the journal keeps of it (a
// picture's bytes are not kept; a text's room only as far as it changed how
// it was drawn, its right edge unknown: 0); nothing for a line that is not
// one. A backslash the text held before "x" and two hex digits reads back
// as the byte they name: the journal leaves backslashes as they stand.
std::optional<RecordedCall> parseJournalLine(std::string_view line);
// A number as the journal writes it: whole numbers without a point, others
// with the fewest digits that read back the same ("9.75").
std::string journalNumber(double value);

}  // namespace ltc
