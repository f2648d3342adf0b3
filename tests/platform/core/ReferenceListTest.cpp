// A facility's list read by record only in shape: as it stands, mended for
// the reading when only its line ends are off, refused when a line is not the
// format's width; never more than the format holds.
#include "platform/core/ReferenceList.h"

#include <gtest/gtest.h>

#include "FixtureStation.h"

using namespace ltc;
using ltc::test::FixtureStation;
using ltc::test::fixedLines;

namespace {

const char* const kList = "c:\\qmt\\ref\\list";

// Three records of 8 characters and CR LF.
const std::string kCrLf = fixedLines({"first", "second", "third"}, 8);

std::string ends(const std::string& crlf, const std::string& end) {
    std::string out;
    for (std::size_t at = 0; at < crlf.size(); at += 10) out += crlf.substr(at, 8) + end;
    return out;
}

}  // namespace

TEST(ReferenceList, ReadInShapeOrRefused) {
    struct Case {
        const char* name;
        std::string bytes;
        ReferenceList::Status status;
        bool asStored;
        int badLine;
    };
    const std::string line1 = kCrLf.substr(0, 10), line2 = kCrLf.substr(10, 10), line3 = kCrLf.substr(20, 10);
    const Case kCases[] = {
        {"CR LF", kCrLf, ReferenceList::Status::Read, true, 0},
        {"LF only", ends(kCrLf, "\n"), ReferenceList::Status::Read, false, 1},
        {"CR only", ends(kCrLf, "\r"), ReferenceList::Status::Read, false, 1},
        {"LF from the second line", line1 + ends(line2 + line3, "\n"), ReferenceList::Status::Read, false, 2},
        {"the last line without its end", kCrLf.substr(0, 28), ReferenceList::Status::Read, false, 3},
        {"the file stops inside its last record", kCrLf.substr(0, 24), ReferenceList::Status::Read, false, 3},
        {"an editor's blank lines after the last", kCrLf + "\r\n\r\n", ReferenceList::Status::Read, false, 4},
        {"a DOS end mark", kCrLf + "\x1a", ReferenceList::Status::Read, false, 4},
        {"lines one short", "first  \r\nsecond \r\nthird  \r\n",
         ReferenceList::Status::Damaged, false, 1},
        {"lines one long", "first   .\r\nsecond  .\r\nthird   .\r\n", ReferenceList::Status::Damaged, false, 1},
        {"one short line", line1 + "secnd  \r\n" + line3, ReferenceList::Status::Damaged, false, 2},
        {"a blank line between records", line1 + "\r\n" + line2 + line3, ReferenceList::Status::Damaged, false, 2},
        {"no line ends at all", "first   second  third   ", ReferenceList::Status::Damaged, false, 1},
        {"nothing but line ends", std::string(5000, '\n'), ReferenceList::Status::Damaged, false, 1},
        {"empty", "", ReferenceList::Status::Empty, false, 0},
        {"only a DOS end mark", "\x1a", ReferenceList::Status::Empty, false, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        st.write(kList, c.bytes);
        const ReferenceList list = readReferenceList(kList, 10, 100);
        EXPECT_EQ(list.status, c.status);
        EXPECT_EQ(list.badLine, c.badLine);
        if (c.status != ReferenceList::Status::Read) {
            EXPECT_TRUE(list.bytes.empty()) << "nothing is read from a damaged list";
            continue;
        }
        EXPECT_EQ(list.asStored, c.asStored);
        EXPECT_EQ(list.bytes, c.bytes.empty() ? "" : c.name == std::string("the file stops inside its last record")
                                                        ? kCrLf.substr(0, 20) + "thir    \r\n"
                                                        : kCrLf);
        EXPECT_EQ(st.read(kList), c.bytes) << "a list is never written back";
    }
}

TEST(ReferenceList, RecordsPastTheEndReadAsBlanksAndTheDamagedMessage) {
    FixtureStation st;
    st.write(kList, kCrLf);
    const ReferenceList list = readReferenceList(kList, 10, 100);
    EXPECT_EQ(list.records(), 3);
    EXPECT_EQ(list.record(2), "second  \r\n");
    EXPECT_EQ(list.record(4), std::string(10, ' '));
    EXPECT_EQ(list.record(0), std::string(10, ' '));

    st.write(kList, "first\r\n");
    const ReferenceList damaged = readReferenceList("c:\\qmt\\ref\\LIST", 10, 100);
    EXPECT_EQ(damagedListMessage("c:\\qmt\\ref\\li\x07st", damaged),
              "c:\\qmt\\ref\\li st is damaged: line 1 is not 8 characters and CR LF.");
    EXPECT_EQ(readReferenceList("c:\\qmt\\ref\\none", 10, 100).status, ReferenceList::Status::Missing);
    EXPECT_EQ(emptyListMessage("c:\\qmt\\ref\\li\x07st"), "c:\\qmt\\ref\\li st is empty.");
}

TEST(ReferenceList, NoMoreThanTheFormatHoldsIsRead) {
    FixtureStation st;
    // Three good records, then 50 MB of line ends: the first records are the
    // list, the rest is never read into memory.
    std::string big = kCrLf + std::string(50u << 20, '\n');
    st.write(kList, big);
    big.clear();
    const ReferenceList first = readReferenceList(kList, 10, 3);
    EXPECT_EQ(first.status, ReferenceList::Status::Read);
    EXPECT_EQ(first.bytes, kCrLf);
    EXPECT_TRUE(first.longer);
    // Looked at past the three, the lines read are blank ones after the
    // list: its three records, mended, and the file is not as it stands.
    const ReferenceList more = readReferenceList(kList, 10, 999);
    EXPECT_EQ(more.status, ReferenceList::Status::Read);
    EXPECT_EQ(more.bytes, kCrLf);
    EXPECT_FALSE(more.asStored);
    EXPECT_EQ(more.badLine, 4);
}
