/*
 * Sets up and reads back the sibling test program in a fixture station. install places the one
 * built program under each requested name in the programs folder, and setScenario writes the
 * sibling.scn that every copy reads. runs, names and errors read back the sibling.log and
 * sibling.errors those copies append to. clearLog removes both files, so a later runs() sees only
 * the starts made after it.
 */
#include "Siblings.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace ltc::test {

namespace fs = std::filesystem;

std::string siblingProgramFile() { return LTC_SIBLING_PROGRAM; }

SiblingPrograms::SiblingPrograms(FixtureStation& station, std::string programs)
    : station_(station), programs_(std::move(programs)) {}

void SiblingPrograms::install(const std::vector<std::string>& names) {
    const fs::path from = siblingProgramFile();
    if (!fs::is_regular_file(from)) throw std::runtime_error("sibling test program missing: " + from.string());
    for (const auto& name : names) {
        const fs::path to = station_.hostPath(programs_ + "\\" + name + ".exe");
        fs::create_directories(to.parent_path());
        // A hard link or a copy, not a symbolic link: the program finds its
        // name, scenario and log by the file it was started as.
        std::error_code ec;
        // Any file already there goes first, since a hard link cannot be made over an existing
        // file; the error is ignored so a missing target is fine.
        fs::remove(to, ec);
        fs::create_hard_link(from, to, ec);
        // When no link can be made, a copy is made instead; copy_file without an error code throws
        // if that fails too.
        if (ec) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    }
}

void SiblingPrograms::setScenario(std::string_view text) { station_.write(programs_ + "\\sibling.scn", text); }

std::vector<SiblingRun> SiblingPrograms::runs() const {
    std::vector<SiblingRun> out;
    std::istringstream in(station_.read(programs_ + "\\sibling.log"));
    std::string line;
    while (std::getline(in, line)) {
        // name, record 1's columns, the resident beside it: tab-separated.
        SiblingRun run;
        // A line splits at its first two tabs: "ward\tXYZ\tAnn" gives name "ward", record1 "XYZ",
        // resident "Ann"; with one tab the rest is record1, and with none only the name is set.
        const auto tab1 = line.find('\t');
        run.name = line.substr(0, tab1);
        if (tab1 != std::string::npos) {
            const auto tab2 = line.find('\t', tab1 + 1);
            run.record1 = line.substr(tab1 + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab1 - 1);
            if (tab2 != std::string::npos) run.resident = line.substr(tab2 + 1);
        }
        out.push_back(std::move(run));
    }
    return out;
}

std::vector<std::string> SiblingPrograms::names() const {
    std::vector<std::string> out;
    for (const auto& r : runs()) out.push_back(r.name);
    return out;
}

std::string SiblingPrograms::errors() const { return station_.read(programs_ + "\\sibling.errors"); }

// Errors are ignored, so clearing when neither file exists yet is harmless.
void SiblingPrograms::clearLog() {
    std::error_code ec;
    fs::remove(station_.hostPath(programs_ + "\\sibling.log"), ec);
    fs::remove(station_.hostPath(programs_ + "\\sibling.errors"), ec);
}

}  // namespace ltc::test
