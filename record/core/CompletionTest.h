#pragma once
// "CompTest": before the nutrition assessment is printed the record must be
// complete. The record is saved, the suite's completion test bravol runs for
// the resident, and then carebook acts on the files the test left in the
// setup folder: after a passed test the chain of print and follow-up
// programs its flags select, and after a failed test (and after the chain)
// the code of the first missing item, which takes the user there.
#include <string>
#include <string_view>

#include "record/core/Launcher.h"
#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

inline constexpr const char* kCompTestTip =
    " Test Resident's Bedfolio Data for Completion Before Nutrition Assessment is Printed ";

// The chain's captions.
inline constexpr const char* kPrintingProseNote = " Printing Prose Note ....... ";
inline constexpr const char* kPrintingCarePlan = " Assembling and Printing Care Plan ....... ";
inline constexpr const char* kPrintingBigAssessment = " Printing Big Assessment ....... ";
inline constexpr const char* kPrintingSRaps = " Printing S Raps ....... ";
inline constexpr const char* kPrintingSectionKL = " Printing MDS Section K & L Worksheet ....... ";
inline constexpr const char* kPrintingCRaps = " Printing C Raps ....... ";
inline constexpr const char* kPrintingRisk = " Printing Nutritional Risk Assessment ....... ";
inline constexpr const char* kPrintingScreening = " Printing Nutritional Screening Assessment ....... ";

// The code of the first missing item as the code file gives it: record 1
// (3 characters) read as a number, rounded to a whole number, halves to even.
int completionCode(std::string_view codeFile);

// The button, Alt+A, and Ctrl+A (LoadState 112 first: no test program, the
// chain at once). End when the save's box was answered "Quit WITHOUT Saving"
// or an action the code led to ends the program.
LaunchOutcome Command16_Click(RecordState& s, RecordHost& host);

}  // namespace ltc::record
