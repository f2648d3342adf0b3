#pragma once
// Fixed-width record files: record n (1-based) of length len starts at byte
// (n - 1) * len; the length counts the CR LF that ends each line. Whole-file
// loads and atomic saves for the texts the editors hold.
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Whole files saved together: add writes each to a temporary file beside its
// target, with the target's permissions; commit makes every temporary file
// durable before it renames any over its target, so a stop part way leaves
// each file either as it was or as saved, and a file that cannot be saved
// keeps its old contents. Temporary files never committed are removed.
class AtomicSaveBatch {
public:
    struct Failure {
        std::string stationPath;
        std::string reason;
    };

    AtomicSaveBatch() = default;
    ~AtomicSaveBatch();
    AtomicSaveBatch(const AtomicSaveBatch&) = delete;
    AtomicSaveBatch& operator=(const AtomicSaveBatch&) = delete;

    // Fails when the temporary file cannot be written; the file is then left
    // out of the batch and stays as it was.
    Result add(std::string_view stationPath, std::string_view bytes);
    // Puts every file added since the last commit in place; the files that
    // could not be, in the order added (empty when all were saved).
    std::vector<Failure> commit();

    // Runs on each complete temporary file (its host path) right before it is
    // renamed over its target; a failure leaves that target as it was.
    using BeforeRename = std::function<Result(const std::string& tempHostPath)>;
    void setBeforeRename(BeforeRename hook) { beforeRename_ = std::move(hook); }

    std::size_t pendingFiles() const { return pending_.size(); }
    std::size_t pendingBytes() const { return pendingBytes_; }

private:
    struct Pending {
        std::string stationPath;
        std::string target, temp;  // host paths
        int fd = -1;               // held open while the batch is small
        std::string error;         // why the temporary file may not be whole
    };
    void close(Pending& p);
    void drop();
    std::vector<Pending> pending_;
    std::size_t pendingBytes_ = 0;
    BeforeRename beforeRename_;
};

// Writes the whole file through a temporary file in the same folder renamed
// over the target (a batch of one), so a failed save leaves the old file as
// it was.
Result saveFileAtomic(std::string_view stationPath, std::string_view bytes);
// The same, running beforeRename on the temporary file before the rename.
Result saveFileAtomic(std::string_view stationPath, std::string_view bytes,
                      const AtomicSaveBatch::BeforeRename& beforeRename);

bool fileExists(std::string_view stationPath);
Result copyFile(std::string_view fromStationPath, std::string_view toStationPath);
Result deleteFile(std::string_view stationPath);

}  // namespace ltc
