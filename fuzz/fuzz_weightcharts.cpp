// Any bytes as the weight charts of the program folder, and laid over the
// size fields of a resident's record: the ideal weight by every method and
// the requirements must neither crash nor read past what they were given,
// must keep the record's shape, and must hold the bounds in 16 bits.
// fuzz also: record/core/RecordLines.cpp record/core/Caret.cpp record/entries/EntryNumbers.cpp record/entries/IdealWeight.cpp record/entries/Requirements.cpp
// fuzz seed: demo/station/c/qmt/prog/wchart4 demo/station/c/qmt/prog/wchart.4
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/record/ScriptedRecordHost.h"
#include "record/core/RecordLines.h"
#include "record/entries/IdealWeight.h"
#include "record/entries/Requirements.h"

namespace fs = std::filesystem;

namespace {

fs::path gRoot;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void writeHost(const fs::path& p, const std::string& bytes) {
    std::FILE* f = std::fopen(p.c_str(), "wb");
    check(f != nullptr);
    if (!bytes.empty()) check(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    std::fclose(f);
}

// A blank record with the input's bytes over the fields the calculators
// read: line 2 (age, sex, height), 4 (weight), 15-18, 72 and 128.
std::string recordFrom(const std::string& bytes) {
    std::string rec;
    for (int n = 1; n <= ltc::record::kLineCount; ++n) rec += std::string(80, ' ') + "\r\n";
    std::size_t at = 0;
    for (int line : {2, 72, 15, 16, 17, 18, 128, 4}) {
        for (int col = 1; col <= 80 && at < bytes.size(); ++col, ++at) {
            const char c = bytes[at];
            if (c != '\r' && c != '\n') rec[std::size_t(ltc::record::recordOffset(line, col))] = c;
        }
    }
    return rec;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string tmpl = (fs::temp_directory_path() / "ltc-fuzz-weightcharts-XXXXXX").string();
    check(mkdtemp(tmpl.data()) != nullptr);
    gRoot = tmpl;
    fs::create_directories(gRoot / "c" / "qmt" / "prog");
    setenv("STATION_ROOT", gRoot.c_str(), 1);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(gRoot, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ltc::record;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"wchart4", "wchart.4", "wch.4"}) writeHost(gRoot / "c" / "qmt" / "prog" / name, bytes);
    const std::string rec = recordFrom(bytes);

    for (int method : {1, 2, 3, 4}) {
        RecordState s;
        s.setup.FacCode = "4";
        s.setup.IbwMethod = method;
        s.setup.FolderTab.assign(24, "");
        s.setup.FolderTab[23] = "c:\\qmt\\prog";
        ltc::record::test::ScriptedRecordHost host;
        host.setEditorText(rec);
        host.setSelStart(int(recordOffset(72, 9)));
        CalcIBW(s, host);
        check(s.IbwLow >= -32768 && s.IbwLow <= 32767 && s.IbwHigh >= -32768 && s.IbwHigh <= 32767);
        CalcReq(s, host);
        check(s.AgeYears >= 1 && s.AgeYears <= 300 && s.HeightIn >= 40 && s.HeightIn <= 99);
        check(s.IbwMid >= 1);
        const std::string& out = host.editorText();
        check(out.size() == rec.size());
        check(!checkRecordShape(out));
        // Only lines 16-18 and 72 change.
        for (int n = 1; n <= kLineCount; ++n)
            if (n != 72 && (n < 16 || n > 18)) check(recordLine(out, n) == recordLine(rec, n));
        check(host.selStart() == recordOffset(72, 9));
    }
    return 0;
}
