// A stand-in for the suite's sibling programs that carebook starts from its
// programs folder. Copied into a test station as <slot 23>\<name>.exe under
// every name a test needs, it learns its name from the file it was started
// as, appends that name, setup record 1's columns 10-22 (the roster record
// and the resident id it was handed) and the resident named beside record 1
// (STATION_RESIDENT, empty when unset) to sibling.log beside it, and then does
// what sibling.scn beside it gives for that name, in order:
//
//   <name> TAB action TAB argument ...   (one action a line, # starts a comment)
//
//   copy    <station path>        copy the resident's record file as found
//   line    <n> <col> <text>      write text into line n of the record at col
//   setup1  <col> <text>          write text into setup record 1 at col
//   flag    <flag>                create <slot 23>\setup\<flag>.<FacCode>
//   unflag  <flag>                delete it
//   touch   <station path>        create an empty file
//   remove  <station path>        delete a file
//   code    <text>                record 1 of <slot 23>\setup\jjj.<FacCode>
//   sleep   <milliseconds>
//   exit    <code>                end here with that exit code
//
// The resident is the one the station setup names, found the way the suite's
// programs find it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/StationSetup.h"
#include "platform/core/RecordFile.h"
#include "platform/core/StationPath.h"
#include "platform/core/share/AtomicSave.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == '\t') {
            out.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

std::string putAt(std::string rec, int col, const std::string& text) {
    const std::size_t at = std::size_t(col > 0 ? col - 1 : 0);
    if (rec.size() < at + text.size()) rec.resize(at + text.size(), ' ');
    rec.replace(at, text.size(), text);
    return rec;
}

int toInt(const std::string& s) {
    try {
        return std::stoi(s);
    } catch (...) {
        return 0;
    }
}

// A record written the way a sibling program writes it: straight into the
// file, with no lock file (the suite's own programs never write so); the file
// is made when missing. False when it cannot be.
bool writeInPlace(const std::string& stationPath, int length, long n,
                  const std::function<std::string(std::string)>& change) {
    auto host = ltc::resolveExisting(stationPath);
    if (!host) host = ltc::resolveForCreate(stationPath);
    if (!host || n < 1) return false;
    std::FILE* f = std::fopen(host->c_str(), "r+b");
    if (!f) f = std::fopen(host->c_str(), "w+b");
    if (!f) return false;
    std::string rec(std::size_t(length), ' ');
    if (std::fseek(f, (n - 1) * length, SEEK_SET) == 0) {
        const std::size_t got = std::fread(rec.data(), 1, rec.size(), f);
        for (std::size_t i = got; i < rec.size(); ++i) rec[i] = ' ';
    }
    rec = change(rec);
    rec.resize(std::size_t(length), ' ');
    const bool ok = std::fseek(f, (n - 1) * length, SEEK_SET) == 0 &&
                    std::fwrite(rec.data(), 1, rec.size(), f) == rec.size();
    return std::fclose(f) == 0 && ok;
}

void note(const fs::path& folder, const std::string& text) {
    std::ofstream err(folder / "sibling.errors", std::ios::app);
    err << text << '\n';
}

}  // namespace

int main(int, char** argv) {
    const fs::path self = argv[0];
    const fs::path folder = self.parent_path();
    std::string name = self.filename().string();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0) name.resize(name.size() - 4);

    ltc::StationSetup setup;
    ltc::setfac(setup, ltc::SetupFlavour::Record, 0);
    std::string record1;
    if (!setup.setupPath.empty())
        if (auto f = ltc::RecordFile::openRead(setup.setupPath, 32)) record1 = f->read(1);
    record1.resize(32, ' ');
    {
        std::ofstream log(folder / "sibling.log", std::ios::app | std::ios::binary);
        const char* resident = std::getenv("STATION_RESIDENT");
        log << name << '\t' << record1.substr(9, 13) << '\t' << (resident ? resident : "") << '\n';
    }

    const std::string fac = setup.FacCode;
    const std::string recPath = setup.slot(2) + "\\data" + fac + "\\" + setup.ResId + ".~" + fac;
    const auto flagPath = [&](const std::string& flag) { return setup.slot(23) + "\\setup\\" + flag + "." + fac; };

    std::ifstream scn(folder / "sibling.scn", std::ios::binary);
    std::string line;
    while (std::getline(scn, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto f = splitTabs(line);
        if (f.size() < 2 || f[0] != name) continue;
        const std::string& act = f[1];
        const auto arg = [&](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
        if (act == "copy") {
            if (!ltc::copyFile(recPath, arg(2))) note(folder, name + ": cannot copy " + recPath);
        } else if (act == "line") {
            if (!ltc::fileExists(recPath)) {
                note(folder, name + ": cannot open " + recPath);
                continue;
            }
            if (!writeInPlace(recPath, 82, toInt(arg(2)),
                              [&](std::string rec) { return putAt(rec.substr(0, 80), toInt(arg(3)), arg(4)) + "\r\n"; }))
                note(folder, name + ": cannot write line " + arg(2));
        } else if (act == "setup1") {
            if (!ltc::fileExists(setup.setupPath)) {
                note(folder, name + ": cannot open " + setup.setupPath);
                continue;
            }
            if (!writeInPlace(setup.setupPath, 32, 1,
                              [&](std::string rec) { return putAt(rec.substr(0, 30), toInt(arg(2)), arg(3)) + "\r\n"; }))
                note(folder, name + ": cannot write setup");
        } else if (act == "flag" || act == "touch") {
            const std::string p = act == "flag" ? flagPath(arg(2)) : arg(2);
            if (!ltc::fileExists(p) && !ltc::saveFileAtomic(p, "")) note(folder, name + ": cannot create " + p);
        } else if (act == "unflag" || act == "remove") {
            const std::string p = act == "unflag" ? flagPath(arg(2)) : arg(2);
            (void)ltc::deleteFile(p);
        } else if (act == "code") {
            if (!writeInPlace(flagPath("jjj"), 3, 1, [&](std::string) { return arg(2); }))
                note(folder, name + ": cannot write the code file");
        } else if (act == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(toInt(arg(2))));
        } else if (act == "exit") {
            return toInt(arg(2));
        } else {
            note(folder, name + ": unknown action " + act);
        }
    }
    return 0;
}
