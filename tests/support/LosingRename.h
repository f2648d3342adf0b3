#pragma once
// The rename of a share client that takes the old file away and then refuses
// to put the new one in its place, on a drive where no file can be written
// whole just then: the save can only keep what it was to save in a copy
// beside the file ("<name>.kept-XXXXXX"). Renames onto other names go
// through as usual.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "FileSizeLimit.h"
#include "ShareClients.h"
#include "platform/core/StationPath.h"

namespace ltc::test {

class LosingRename {
public:
    // Renames onto a file named targetName (as the station matches names).
    explicit LosingRename(std::string targetName)
        : target_(std::move(targetName)), rename_([this](const char* from, const char* to) {
              if (!sameNameIgnoringCase(std::filesystem::path(to).filename().string(), target_))
                  return ::rename(from, to);
              if (!full_) {
                  ::unlink(to);
                  full_.emplace(8);  // no file of more than 8 bytes can be written now
              }
              ++refused_;
              errno = EBUSY;
              return -1;
          }) {}
    int refused() const { return refused_; }

private:
    std::string target_;
    int refused_ = 0;
    std::optional<FileSizeLimit> full_;
    ScopedRename rename_;
};

}  // namespace ltc::test
