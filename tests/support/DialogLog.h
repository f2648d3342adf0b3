#pragma once
// The boxes a program's dialog log (STATION_DIALOG_LOG) holds: every line but
// those of a save's wait window ("Wait\t..."), which the user answers nothing
// and which comes whenever one station waits a moment for another. A line
// ends at LF only: a box's text carries its CR and LF escaped.
#include <string>
#include <string_view>

namespace ltc::test {

inline std::string boxesOfDialogLog(std::string_view log) {
    std::string out;
    while (!log.empty()) {
        const std::size_t end = log.find('\n');
        const std::string_view line = log.substr(0, end == std::string_view::npos ? log.size() : end + 1);
        if (line.substr(0, 5) != "Wait\t") out += line;
        log.remove_prefix(line.size());
    }
    return out;
}

}  // namespace ltc::test
