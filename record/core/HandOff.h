#pragma once
// A part of the record selected with the mouse is handed to the sibling
// program vorlix: the text, widened to the start of its field, turned into
// plain ASCII and labelled with its section and the resident's name, goes to
// a fixed export file, and vorlix starts without carebook waiting for it.
#include <string>
#include <string_view>

#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

inline constexpr const char* kExportPath = "c:\\qmt\\vorlix";

// The label of the section a line (1-based) belongs to.
const char* handOffLabel(long line);

// What the export file holds for the widened text t, the user's selection
// start and the resident's name.
std::string exportItem(std::string_view t, long selStart, std::string_view resName);

// The editor's mouse-up, any button: a selection of at least 50 characters
// with its field's start goes to vorlix. The record is not changed.
void RichTextBox1_MouseUp(RecordState& s, RecordHost& host, std::string_view selText);

// Writes the export file for t and starts <slot 23>\vorlix.exe.
void CFilText(RecordState& s, RecordHost& host, const std::string& t);

}  // namespace ltc::record
