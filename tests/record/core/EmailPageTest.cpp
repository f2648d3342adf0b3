// "E&-Mail": the page for a fixture record and comment file byte for byte,
// the browser's one argument, the plain write of the record, and what
// happens when the page or the record cannot be written.
#include "record/core/EmailPage.h"

#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"

namespace ltc::record {
namespace {

using namespace test;

const char* const kPage = "c:\\qmt\\email\\C10234.htm";
const char* const kComments = "c:\\qmt\\slot43\\cmt4\\10234._4";

std::string chars(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s += char(c);
    return s;
}

// Every line says its number at column 70, so a page line shows where it
// came from; line 3 holds the box characters, line 4 a 255 and "<50%" & Co.,
// line 80 a date with no entry, which only the full save would clear.
std::string pageRecord() {
    std::multimap<int, std::pair<int, std::string>> p;
    for (int n = 1; n <= 831; ++n) p.insert({n, {70, "n=" + std::to_string(n)}});
    p.insert({3, {2, chars({218, 196, 205, 191, 192, 217, 197, 186, 195, 180, 198, 194, 193, 208, 210})}});
    p.insert({4, {2, "A" + chars({255}) + "B <50% & >"}});
    p.insert({80, {2, "12-01-26"}});
    return recordText(p);
}

// Records of 65 + CR LF: a comment, one with blank columns 2-3 but text
// further right, one holding "<" and "&", and one with only column 3.
std::string commentFile() {
    return ltc::test::record(" 12-01-26 ate well", 67) + ltc::test::record("   hidden text further right", 67) +
           ltc::test::record(" 12-02-26 intake <50% & weight down", 67) + ltc::test::record("  x only column 3", 67);
}

struct Browser {
    explicit Browser(const FixtureStation& st)
        : script(st.root() / "browser.sh"), log(st.root() / "browser.log"), copy(st.root() / "opened.htm"),
          env("STATION_BROWSER", script.string()) {
        std::ofstream out(script);
        out << "#!/bin/sh\necho \"$#\" \"$1\" >> '" << log.string() << "'\ncp \"$1\" '" << copy.string() << "'\n";
        out.close();
        chmod(script.c_str(), 0755);
    }
    std::string calls() const {
        std::ifstream in(log);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string opened() const {
        std::ifstream in(copy, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path script, log, copy;
    ScopedEnv env;
};

class EmailClick : public ::testing::Test {
protected:
    void SetUp() override {
        layStation(st);
        st.write(recordPath(), pageRecord());
        st.write("c:\\qmt\\email\\keep", "");
        ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
    }
    FixtureStation st;
    Browser browser{st};
    RecordState s;
    ScriptedRecordHost host;
};

std::string expectedPage(const std::string& rec, const std::string& comments, const std::string& facName) {
    std::string p = "<HTML>\r\n<!-- This is an HTML Page (Web Page) Email.  If you can read this comment, then your Email "
                    "Reader does not Support HTML pages.  You must copy this Email to an Internet Browser such as "
                    "Internet Explorer.  -->\r\n<pre>\r\n" + facName + "\r\n";
    std::string body;
    for (int n = 1; n <= 830; ++n)
        if (n <= 169 || (n >= 196 && n <= 457) || (n >= 588 && n <= 768) || (n >= 793 && n <= 813) || n >= 820)
            body += recordLine(rec, n);
    // The fixture's bytes: the frame's bars, line 3's box set, line 4.
    for (char& c : body)
        if ((unsigned char)c == 179) c = '|';
    std::string out;
    for (std::size_t i = 0; i < body.size(); i += 82) {
        std::string line = body.substr(i, 82);
        const std::string box = chars({218, 196, 205, 191, 192, 217, 197, 186, 195, 180, 198, 194, 193, 208, 210});
        if (auto at = line.find(box); at != std::string::npos) line.replace(at, box.size(), "|--|||||||-----");
        if (auto at = line.find("A" + chars({255}) + "B <50% & >"); at != std::string::npos)
            line.replace(at, 12, "A B &lt;50% &amp; &gt;");
        out += line;
    }
    p += out + "\r\n" + std::string(75, '-') + "\r\n" + comments + "</pre>\r\n</HTML>\r\n";
    return p;
}

TEST_F(EmailClick, ThePageByteForByteAndTheBrowsersOneArgument) {
    st.write(kComments, commentFile());
    host.caption = "the caption";
    s.Dirty = 1;
    const std::string undo = s.UndoText;
    const std::string screen = host.editorText();
    ASSERT_EQ(Command40_Click(s, host), LaunchOutcome::Done);

    // The comment with "<" and "&" keeps its 65 characters, escaped.
    const std::string raw = " 12-02-26 intake <50% & weight down";
    const std::string escaped = " 12-02-26 intake &lt;50% &amp; weight down" + std::string(65 - raw.size(), ' ') + "\r\n";
    const std::string expectComments = ltc::test::record(" 12-01-26 ate well", 67) + escaped + ltc::test::record("  x only column 3", 67);
    const std::string page = st.read(kPage);
    EXPECT_EQ(page, expectedPage(pageRecord(), expectComments, s.setup.FacName));
    for (const char* absent : {"n=170 ", "n=195 ", "n=458 ", "n=587 ", "n=769 ", "n=792 ", "n=814 ", "n=819 ", "n=831 ",
                               "hidden text"})
        EXPECT_EQ(page.find(absent), std::string::npos) << absent;
    for (const char* present : {"n=169 ", "n=196 ", "n=457 ", "n=588 ", "n=768 ", "n=793 ", "n=813 ", "n=820 ", "n=830 "})
        EXPECT_NE(page.find(present), std::string::npos) << present;

    EXPECT_EQ(browser.calls(), "1 " + st.hostPath(kPage).string() + "\n");
    EXPECT_EQ(browser.opened(), page);
    // The plain write: the screen as it stands, 255 and the lone date kept.
    EXPECT_EQ(st.read(recordPath()), screen);
    EXPECT_EQ(host.editorText(), screen);
    EXPECT_EQ(s.UndoText, undo);
    EXPECT_EQ(s.Dirty, 1);
    EXPECT_EQ(host.caption, "the caption");
    EXPECT_TRUE(host.boxes.shown().empty());
}

TEST_F(EmailClick, NoCommentsEndsWithTheDashLineAndTheFileIsNotMade) {
    s.Dirty = 0;
    ASSERT_EQ(Command40_Click(s, host), LaunchOutcome::Done);
    const std::string page = st.read(kPage);
    EXPECT_TRUE(page.ends_with("n=830     |\r\n\r\n" + std::string(75, '-') + "\r\n</pre>\r\n</HTML>\r\n"));
    EXPECT_FALSE(st.exists(kComments));
    EXPECT_EQ(s.Dirty, 0);
}

TEST_F(EmailClick, APageThatCannotBeWrittenLeavesTheEditorAlone) {
    std::filesystem::remove_all(st.hostPath("c:\\qmt\\email"));
    const std::string screen = host.editorText();
    ASSERT_EQ(Command40_Click(s, host), LaunchOutcome::Done);
    ASSERT_EQ(host.boxes.shown().size(), 1u);
    EXPECT_EQ(host.boxes.shown()[0].text, std::string(kPage) + " could not be written.");
    EXPECT_EQ(browser.calls(), "");
    EXPECT_EQ(host.editorText(), screen);
    // A later save writes the record, never a page.
    s.Dirty = 1;
    ASSERT_EQ(SaveRec(s, host), SaveOutcome::Saved);
    EXPECT_EQ(st.read(recordPath()).find("<HTML>"), std::string::npos);
}

TEST_F(EmailClick, ARecordThatCannotBeWrittenMakesNoPage) {
    // Another station changed a line since this one loaded it, and so did
    // this one; the user answers No to writing over it.
    const std::string other = withField(pageRecord(), 40, 11, "another station");
    st.write(recordPath(), other);
    host.setEditorText(withField(host.editorText(), 40, 11, "this station"));
    host.boxes.addAnswer("No");
    EXPECT_EQ(Command40_Click(s, host), LaunchOutcome::End);
    EXPECT_EQ(st.read(recordPath()), other);
    EXPECT_FALSE(st.exists(kPage));
    EXPECT_EQ(browser.calls(), "");
}

TEST_F(EmailClick, ARecordOpenForReadingOnlyIsNotWrittenItsPageIsTheScreens) {
    s.ReadOnly = true;
    const std::string onDisk = st.read(recordPath());
    std::string typed = host.editorText();
    typed.replace(std::size_t(recordOffset(60, 11)), 19, "typed on the screen");
    host.model.setText(typed);
    ASSERT_EQ(Command40_Click(s, host), LaunchOutcome::Done);
    EXPECT_EQ(st.read(recordPath()), onDisk);
    EXPECT_NE(st.read(kPage).find("typed on the screen"), std::string::npos);
}

TEST(EmailPageText, WhatTheBoxTableLeavesAbove127GoesInAsReferences) {
    // The box characters the table names become "|" and "-"; the page's other
    // bytes above 127 are the characters the record window shows for them;
    // control bytes inside a line are blanks. The page is plain ASCII.
    struct Case {
        const char* name;
        std::string text, page;
    };
    const Case kCases[] = {
        {"the table's bars and rules", chars({179, 196, 205, 218, 191}), "|--||"},
        {"double corners the table leaves", chars({201, 187, 200, 188}), "&#x2554;&#x2557;&#x255A;&#x255D;"},
        {"accents, degrees and a half", "Ren" + chars({130}) + "e 98.6" + chars({248}) + " " + chars({171}),
         "Ren&#xE9;e 98.6&#xB0; &#xBD;"},
        {"255 is a blank", "A" + chars({255}) + "B", "A B"},
        {"a tab stays, other control bytes are blanks", "a\tb" + chars({7, 0, 127}) + "c", "a\tb   c"},
        {"markup", "<50% & >", "&lt;50% &amp; &gt;"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::multimap<int, std::pair<int, std::string>> p;
        p.insert({5, {2, c.text}});
        std::string comment = " 12-01-26 ";
        comment += c.text;
        const std::string page = buildEmailPage(recordText(p), ltc::test::record(comment, 67), c.text);
        for (unsigned char b : page) EXPECT_TRUE(b == 9 || b == 10 || b == 13 || (b >= 32 && b < 127)) << int(b);
        EXPECT_NE(page.find("<pre>\r\n" + c.page + "\r\n"), std::string::npos) << "the facility name";
        EXPECT_NE(page.find("\r\n|" + c.page), std::string::npos) << "record line 5 inside its frame";
        EXPECT_NE(page.find(" 12-01-26 " + c.page), std::string::npos) << "the comment";
    }
}

}  // namespace
}  // namespace ltc::record
