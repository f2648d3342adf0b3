#pragma once
// One file of lines as other tools may leave it: the same lines with other
// line ends, none at all, or only its first ten lines. For the tests of the
// readers and writers of fixed-record files.
#include <cstddef>
#include <string>
#include <vector>

namespace ltc::test {

inline std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

struct LineEnds {
    const char* name;
    std::string (*make)(const std::string& crlf, std::size_t lineLength);
    bool sameLines;  // every line is there: what results is the CR LF file's
};

inline const std::vector<LineEnds>& lineEndVariants() {
    static const std::vector<LineEnds> kVariants = {
        {"CR LF", [](const std::string& t, std::size_t) { return t; }, true},
        {"LF only", [](const std::string& t, std::size_t) { return replaceAll(t, "\r\n", "\n"); }, true},
        {"CR only", [](const std::string& t, std::size_t) { return replaceAll(t, "\r\n", "\r"); }, true},
        {"no line ends", [](const std::string& t, std::size_t) { return replaceAll(t, "\r\n", ""); }, false},
        {"short", [](const std::string& t, std::size_t len) { return t.substr(0, 10 * len); }, false},
    };
    return kVariants;
}

}  // namespace ltc::test
