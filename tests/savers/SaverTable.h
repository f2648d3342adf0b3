#pragma once
// The table of every save of a file two stations can open (the menu day and
// its message, the tool windows' files, the worksheet, the record): each
// row a saver run on a station that loaded one text and now holds another.
// A writer of whole files adds its row to savers() (SaverTable.cpp).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FixtureStation.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Result.h"

namespace ltc::saving {

// What a save gave: whether it went through, what the station shows
// afterwards and the boxes it showed.
struct SaveResult {
    bool saved = false;
    std::string shown;
    std::vector<ScriptedDialogs::Shown> boxes;
    // A writer whose failure its caller says in its own box: that failure.
    Result failure = Result::success();
};
using Answers = std::vector<std::string>;
struct Saver {
    const char* name;
    std::string path;
    int width;  // characters of a line, without its CR LF
    int lines;
    std::function<SaveResult(const std::string& loaded, const std::string& mine, const Answers& answers)> save;
    // A writer that puts another text over the file whole (the copy of a
    // whole day): a save made before it began is copied over, as the user
    // asked.
    bool copiesOver = false;
};
std::vector<Saver> savers();
// The same and the writers that read the file only as they begin (the copy
// window's whole day): a save of the other station's that ends before such
// a writer begins is one it replaces, so they stand only in the tables where
// the other station's save is under way as the writer begins.
std::vector<Saver> saversAndWriters();

// The saver's file of lines, line n being lineOf(n); "line <n>" on every line.
std::string fileOf(const Saver& s, const std::function<std::string(int)>& lineOf);
std::string original(const Saver& s);
std::string withLine(const Saver& s, std::string text, int line1, const std::string& content);
std::string lineOf(const Saver& s, const std::string& text, int line1);

// Two station roots whose drive c is the fixture's one folder.
struct TwoStations {
    test::FixtureStation share;
    std::filesystem::path a, b;
    TwoStations();
};

}  // namespace ltc::saving
