#pragma once
// carebook's station context: the setup file read its own way, the record's
// and templates' paths, the overtype marker, the window's layout by screen
// mode, the MDS marker and the flag files' root folder.
#include <string>
#include <string_view>

#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

enum class SetfacOutcome {
    Ready,  // LoadState is 333: the next focus of the editor loads the record
    End,    // the program must end (a box has said why, or the record file is missing)
};

// Reads the station setup and fixes every value of the station context; the
// window is laid out again for the screen mode.
SetfacOutcome setfac(RecordState& s, RecordHost& host);

// A resident id the record's, picture's and marker's paths can be built
// from: no folder separator nor drive mark in it.
bool residentIdUsable(std::string_view id);
// The box that refuses the setup file's resident id, naming it and the file.
std::string residentIdMessage(const RecordState& s);

// The window by screen mode. Zero means the design value stays.
struct ScreenLayout {
    int windowWidth = 0, windowHeight = 0;  // twips
    double editorCols = 0, editorRows = 0;  // character cells
    int VisLines = 20;
    double label1Left = 78;                 // cells
    double scratchButtonsTop = 0;           // cells; "&1", "&2", "&3"
    int rightMargin = 0;                    // cells
    double fontSize = 0;                    // points
};
ScreenLayout screenLayout(int scrMode);

// The MDS marker of the resident: <slot 3>\RMDS<FacCode>\<ResId>M.<FacCode>.
std::string mdsMarkerPath(const RecordState& s);
bool mdsMarked(const RecordState& s);

// Moves a setup flag file <slot 23>\setup\<flag>.<FacCode> to the root folder
// slot 37 lies under, spelled in upper case, when both paths begin with a
// drive, a three-letter folder and "\"; any other path stays as it is.
void FixRoot(const RecordState& s, std::string& path);

}  // namespace ltc::record
