// Writes carebook's e-mail page of the demo station's first resident, with
// the resident's comments, into a folder: as the record ships, and with a
// few bytes above 127 that the box table leaves (an accented name, a degree
// sign, double-line corners) put into shown lines. Each page lies beside the
// record and comment bytes it was built from, for the parser check.
//
//     email_page_writer <folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "record/core/EmailPage.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    return bool(out);
}

// Puts bytes at a line and column (1-based) of a record of 82-byte lines.
void put(std::string& record, int line1, int col1, const std::string& bytes) {
    record.replace(std::size_t((line1 - 1) * 82 + col1 - 1), bytes.size(), bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: email_page_writer <folder>\n");
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path demo = fs::path(LTC_SOURCE_DIR) / "demo/station/c/qmt";
    const std::string record = readAll(demo / "resdata/data4/10234.~4");
    const std::string comments = readAll(demo / "comments/cmt4/10234._4");
    if (record.size() != 831 * 82 || comments.empty()) {
        std::fprintf(stderr, "the demo's record or comments are missing\n");
        return 1;
    }
    fs::remove_all(out);
    const std::string name = "Maple Grove Care Center";

    std::string marked = record;
    put(marked, 2, 40, "Ren\x82" "e");
    put(marked, 5, 40, "98.6\xF8 \xC9\xCD\xBB \xC8\xCD\xBC \xAB \x07");
    put(marked, 820, 40, "\xE0\xE1\xFF<&>");

    for (const auto& [folder, text] : {std::pair{"demo", record}, std::pair{"marked", marked}}) {
        fs::create_directories(out / folder);
        const std::string page = ltc::record::buildEmailPage(text, comments, name);
        if (!writeAll(out / folder / "record", text) || !writeAll(out / folder / "comments", comments) ||
            !writeAll(out / folder / "name", name) || !writeAll(out / folder / "C10234.htm", page))
            return 1;
    }
    return 0;
}
