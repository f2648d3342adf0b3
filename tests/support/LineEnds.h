#pragma once
// One file of lines as other tools may leave it: the same lines with other
// line ends, none at all, or only its first ten lines. For the tests of the
// readers and writers of fixed-record files.
#include <algorithm>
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

// A file of fixed lines in every shape a reader must take, and the file in
// CR LF it must read as. Lines of the fixture end in a blank, so a line a
// character short or long reads as the whole line.
struct ReaderShape {
    const char* name;
    // The file as it is left, from the file in CR LF and its line length.
    std::string (*make)(const std::string& crlf, std::size_t lineLength);
    // The file in CR LF the reader must give the same result for.
    std::string (*same)(const std::string& crlf, std::size_t lineLength);
    bool damaged = false;  // refused with the file's message instead
    bool big = false;      // grown by a hole to 200 MB after its lines
};

inline std::string eachLine(const std::string& crlf, std::string (*change)(std::string line)) {
    std::string out;
    for (std::size_t at = 0; at < crlf.size();) {
        const std::size_t end = std::min(crlf.find("\r\n", at), crlf.size());
        out += change(crlf.substr(at, end - at)) + "\r\n";
        at = end + 2;
    }
    return out;
}

// The cut: half way into the third line.
inline std::size_t cutAt(std::size_t lineLength) { return 2 * lineLength + lineLength / 2; }

inline const std::vector<ReaderShape>& readerShapes() {
    using S = const std::string&;
    using N = std::size_t;
    static const std::vector<ReaderShape> kShapes = {
        {"CR LF", [](S t, N) { return t; }, [](S t, N) { return t; }},
        {"LF only", [](S t, N) { return replaceAll(t, "\r\n", "\n"); }, [](S t, N) { return t; }},
        {"CR only", [](S t, N) { return replaceAll(t, "\r\n", "\r"); }, [](S t, N) { return t; }},
        {"lines one short",
         [](S t, N) { return eachLine(t, [](std::string l) { return l.substr(0, l.size() - 1); }); },
         [](S t, N) { return t; }},
        {"lines one long", [](S t, N) { return eachLine(t, [](std::string l) { return l + ' '; }); },
         [](S t, N) { return t; }},
        {"no line ends", [](S t, N) { return replaceAll(t, "\r\n", ""); }, [](S t, N) { return t; }},
        {"no line ends, not whole lines", [](S t, N) { return replaceAll(t, "\r\n", "") + "x"; },
         [](S t, N) { return t; }, true},
        // The cut line reads as blanks to its end, as a record read past the
        // end of a file does.
        {"cut short inside a line", [](S t, N len) { return t.substr(0, cutAt(len)); },
         [](S t, N len) {
             std::string l = t.substr(0, cutAt(len));
             l.resize(3 * len - 2, ' ');
             return l + "\r\n";
         }},
        {"empty", [](S, N) { return std::string(); }, [](S, N) { return std::string(); }},
        {"200 MB", [](S t, N) { return t; }, [](S t, N) { return t; }, false, true},
    };
    return kShapes;
}

}  // namespace ltc::test
