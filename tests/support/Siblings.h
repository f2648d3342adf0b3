#pragma once
// The sibling test program in a fixture station: copied into the programs
// folder as <name>.exe under each name a test needs, told what to do by a
// scenario file beside it, and leaving a log of every run there.
#include <string>
#include <string_view>
#include <vector>

#include "FixtureStation.h"

namespace ltc::test {

// The built sibling test program (tests/support/SiblingProgram.cpp).
std::string siblingProgramFile();

// One start of a sibling program as its log tells it.
struct SiblingRun {
    std::string name;
    std::string record1;  // setup record 1 columns 10-22 as the program found them
    std::string resident; // the resident named beside record 1 (STATION_RESIDENT), empty when none
    bool operator==(const SiblingRun&) const = default;
};

class SiblingPrograms {
public:
    // programs: the station path of folder slot 23, e.g. "c:\qmt\prog".
    SiblingPrograms(FixtureStation& station, std::string programs);

    // Copies the test program in as <programs>\<name>.exe for each name.
    void install(const std::vector<std::string>& names);
    // The scenario: "<name>\t<action>\t<argument>..." one action a line
    // (actions as SiblingProgram.cpp lists them).
    void setScenario(std::string_view text);
    // Every start so far, in order.
    std::vector<SiblingRun> runs() const;
    // The names alone, in the order they ran.
    std::vector<std::string> names() const;
    // What the program could not do (empty when it did all it was told).
    std::string errors() const;
    void clearLog();

private:
    FixtureStation& station_;
    std::string programs_;
};

}  // namespace ltc::test
