// Any bytes as a station's setup file, then as its pointer file: the reader
// must neither crash nor read past what it was given, and whatever it accepts
// must hold together.
// fuzz seed: demo/station/c/qmt/setup/F.VKT
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/StationSetup.h"

namespace fs = std::filesystem;

namespace {

fs::path gRoot;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// Line ends only at the end of 32-byte records, as CR LF.
bool inRecordShape(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != '\r' && data[i] != '\n') continue;
        const bool cr = data[i] == '\r' && i % 32 == 30 && i + 1 < size && data[i + 1] == '\n';
        const bool lf = data[i] == '\n' && i % 32 == 31 && data[i - 1] == '\r';
        if (!cr && !lf) return false;
    }
    return size % 32 == 0;
}

void writeHost(const fs::path& p, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(p.c_str(), "wb");
    check(f != nullptr);
    if (size) check(std::fwrite(data, 1, size, f) == size);
    std::fclose(f);
}

void readAll(ltc::SetupFlavour flavour, int needed) {
    ltc::StationSetup s;
    ltc::SetupStatus status = ltc::setfac(s, flavour, needed);
    if (status != ltc::SetupStatus::Ok) {
        check(s.FolderTab.empty());
        return;
    }
    check(s.N1 >= 0 && s.N2 >= needed && s.N1 + s.N2 + 37 < 200);
    check(s.FolderTab.size() == static_cast<std::size_t>(s.N2) + 1);
    check(s.UnitLast.size() == static_cast<std::size_t>(s.N1) + 1);
    check(s.ScrMode >= 1 && s.ScrMode <= 3);
    check(s.FacCode.size() <= 3 && s.ResId.size() <= 7 && s.FacName.size() <= 30);
    for (int i = 2; i <= s.N2; ++i) check(s.slot(i).size() <= 30);
    if (s.N2 >= 1) check(s.slot(1) == s.setupFolder);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string tmpl = (fs::temp_directory_path() / "ltc-fuzz-setfac-XXXXXX").string();
    check(mkdtemp(tmpl.data()) != nullptr);
    gRoot = tmpl;
    fs::create_directories(gRoot / "c" / "qmt" / "setup");
    fs::create_directories(gRoot / "a");
    fs::create_directories(gRoot / "g" / "site");
    setenv("STATION_ROOT", gRoot.c_str(), 1);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(gRoot, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path setup = gRoot / "c" / "qmt" / "setup" / "F.VKT";
    const fs::path pointer = gRoot / "a" / "find.vkt";
    const fs::path pointed = gRoot / "g" / "site" / "f.vkt";

    writeHost(setup, data, size);
    readAll(ltc::SetupFlavour::Menu, ltc::kMealplotSlots);
    readAll(ltc::SetupFlavour::Menu, ltc::kSipcalcSlots);
    readAll(ltc::SetupFlavour::Record, ltc::kCarebookSlots);
    readAll(ltc::SetupFlavour::Record, 1);

    // The hand-over keeps every other column, so the file must read as before
    // with the new resident.
    ltc::StationSetup s;
    if (ltc::setfac(s, ltc::SetupFlavour::Record, 1) == ltc::SetupStatus::Ok) {
        ltc::StationSetup before = s;
        // A setup file whose records are out of shape is refused for record
        // writes and must then stay as it was.
        ltc::ScriptedDialogs unasked;
        if (!ltc::writeResidentHandover(s, 7, "1234", unasked)) {
            std::FILE* f = std::fopen(setup.c_str(), "rb");
            check(f != nullptr);
            std::string now;
            char buf[4096];
            for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) now.append(buf, n);
            std::fclose(f);
            check(now == std::string(reinterpret_cast<const char*>(data), size));
        } else if (inRecordShape(data, size)) {
            check(ltc::setfac(s, ltc::SetupFlavour::Record, 1) == ltc::SetupStatus::Ok);
            check(s.RosRec == 7 && s.ResId == "1234");
            check(s.N1 == before.N1 && s.N2 == before.N2 && s.FacCode == before.FacCode);
            check(s.FolderTab == before.FolderTab && s.UnitLast == before.UnitLast);
        } else if (ltc::setfac(s, ltc::SetupFlavour::Record, 1) == ltc::SetupStatus::Ok) {
            // A file with line ends inside its records was brought to shape
            // before the write: only the hand-over itself is certain.
            check(s.RosRec == 7 && s.ResId == "1234");
        }
    }
    fs::remove(setup);

    // The same bytes as the pointer file, with one setup file it may lead to.
    writeHost(pointer, data, size);
    static const std::string kServing = [] {
        std::string t;
        for (int r = 1; r <= 200; ++r) {
            std::string line(30, ' ');
            if (r == 1) line.replace(0, 7, "4  3 43");
            t += line + "\r\n";
        }
        return t;
    }();
    writeHost(pointed, reinterpret_cast<const std::uint8_t*>(kServing.data()), kServing.size());
    std::string found = ltc::findSetupFile();
    check(found.empty() || found == "g:\\site\\f.vkt" || found.size() <= 40 + 6);
    readAll(ltc::SetupFlavour::Menu, ltc::kMealplotSlots);
    fs::remove(pointer);
    return 0;
}
