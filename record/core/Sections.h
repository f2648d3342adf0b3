#pragma once
// The jump buttons over the record editor, and the F-keys that press them:
// the dated lists (weights, labs, skin, meals, vital signs) to their first
// free entry line, dated with the section's entry date; the fixed sections
// (care-plan schedule, likes, restorative program, restraint, catheter,
// facility-acquired pressure sores) to their line. None marks the record
// changed.
#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

// "F2=Wgts", "F4=Labs" and "F5=Skin" start orange and turn white once
// pressed, so the colour tells which sections were visited this run.
inline constexpr Rgb kSectionNotVisited = Rgb::fromVb(0x0080FF);
inline constexpr Rgb kSectionVisited = Rgb::fromVb(0xFFFFFF);

void Command1_Click(RecordState& s, RecordHost& host);   // F1 care-plan schedule
void Command2_Click(RecordState& s, RecordHost& host);   // F2 weights
void Command4_Click(RecordState& s, RecordHost& host);   // F4 labs
void Command5_Click(RecordState& s, RecordHost& host);   // F5 skin
void Command8_Click(RecordState& s, RecordHost& host);   // F8 restorative program
void Command9_Click(RecordState& s, RecordHost& host);   // F9 likes and nourishments
void Command10_Click(RecordState& s, RecordHost& host);  // F10 meals and intake/output
void Command17_Click(RecordState& s, RecordHost& host);  // F11 vital signs
void Command34_Click(RecordState& s, RecordHost& host);  // Alt+Q facility acquired
void Command35_Click(RecordState& s, RecordHost& host);  // Alt+4 catheter
void Command36_Click(RecordState& s, RecordHost& host);  // Alt+5 restraint

}  // namespace ltc::record
