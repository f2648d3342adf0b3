#pragma once
// Fixed-width record files: record n (1-based) of length len starts at byte
// (n - 1) * len; the length counts the CR LF that ends each line. Whole-file
// loads and atomic saves for the texts the editors hold.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace ltc {

class RecordFile {
public:
    // An existing file, read only.
    static std::optional<RecordFile> openRead(std::string_view stationPath, int recordLength);
    // An existing file for reading and writing records; with create, a missing
    // file is created (empty) first.
    static std::optional<RecordFile> openReadWrite(std::string_view stationPath, int recordLength,
                                                   bool create = false);

    // Record n; a record that lies (partly) past the end reads as blanks.
    std::string read(long n) const;
    // Writes record n, padded with blanks or cut to the record length;
    // a gap before it is filled with blanks.
    Result write(long n, std::string_view record);

    long recordCount() const;  // whole or partial records in the file
    long size() const;         // bytes
    int recordLength() const { return length_; }

private:
    struct Closer { void operator()(std::FILE* f) const { if (f) std::fclose(f); } };
    RecordFile(std::FILE* f, int len, bool writable);
    std::shared_ptr<std::FILE> file_;
    int length_ = 0;
    bool writable_ = false;
};

// The whole file as bytes, or nothing when it does not exist or cannot be read.
std::optional<std::string> loadFile(std::string_view stationPath);

// Writes the whole file through a temporary file in the same folder renamed
// over the target, so a failed save leaves the old file as it was.
Result saveFileAtomic(std::string_view stationPath, std::string_view bytes);

bool fileExists(std::string_view stationPath);
Result copyFile(std::string_view fromStationPath, std::string_view toStationPath);
Result deleteFile(std::string_view stationPath);

}  // namespace ltc
