#pragma once
// Starting another program and waiting for it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ltc {

// Variables a child gets beside (or in place of) this program's own: name
// and value.
using ChildEnvironment = std::vector<std::pair<std::string, std::string>>;

// Starts program with its one argument (passed as one argument, unchanged, no
// shell) and blocks until it ends. program is a station path
// ("c:\qmt\zanthe.exe", where "<name>.exe" also finds a file named "<name>"),
// found inside its drive or through a link there; anything else (a host
// path, a name to look up on PATH, a path with "..") is no program of the
// station and is not run. Returns the exit code, or -1 at once without any
// message when the program cannot start; -1 also for a child that died by a
// signal. The child's environment is this program's with the variables of
// extra set (for the child alone); a name that cannot be one (empty, holding
// '=' or a NUL byte) or a value holding a NUL byte starts nothing (-1).
int ExecCmd(std::string_view program, std::optional<std::string_view> argument = std::nullopt,
            const ChildEnvironment& extra = {});

// The web browser with one page (a host path), waited for as ExecCmd waits:
// the one command of this machine the suite starts, browserCommand(),
// looked up on PATH.
int ExecBrowser(std::string_view page);

// Starts program (a station path, as ExecCmd takes it) without arguments and
// returns at once, without waiting for it to end. No shell, no open file of
// ours inherited, and the program belongs to no one here, so it never stays
// behind as a defunct child. True when the program started.
bool startDetached(std::string_view program);

// The resident a program is started for, named beside setup record 1: a
// station sharing the setup folder may change record 1 between the hand-over
// and the moment the program reads it, and the program can then tell.
inline constexpr const char* kStationResidentVariable = "STATION_RESIDENT";

// The resident this program was started for (STATION_RESIDENT), as handed
// over (an empty value too); none when it was started on its own (the
// variable unset).
std::optional<std::string> residentStartedFor();

// The command that stands for the suite's fixed web browser path
// (STATION_BROWSER, default xdg-open).
std::string browserCommand();

}  // namespace ltc
