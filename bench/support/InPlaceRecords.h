#pragma once
// A baseline for the benchmarks: a record written straight into its file,
// the cheapest write there is, as the programs once wrote their records (the
// file read for its shape first, the record written and flushed to the
// system, no lock file, no rename). The programs themselves never write so.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/core/StationPath.h"

namespace ltc::bench {

class InPlaceRecords {
public:
    static std::optional<InPlaceRecords> open(std::string_view stationPath, int recordLength) {
        const auto host = resolveExisting(stationPath);
        std::error_code ec;
        if (!host || !std::filesystem::is_regular_file(*host, ec) || !stationMayWrite(stationPath)) return std::nullopt;
        const RecordShape shape{recordLength, 0, false};
        const auto bytes = loadFile(stationPath, readLimit(shape));
        if (!bytes || !recordsInShape(*bytes, shape)) return std::nullopt;
        std::FILE* f = std::fopen(host->c_str(), "r+b");
        if (!f) return std::nullopt;
        InPlaceRecords r;
        r.file_.reset(f, [](std::FILE* g) { std::fclose(g); });
        r.length_ = recordLength;
        return r;
    }
    std::string read(long n) const {
        std::string rec(std::size_t(length_), ' ');
        if (n < 1 || std::fseek(file_.get(), (n - 1) * length_, SEEK_SET) != 0) return rec;
        const std::size_t got = std::fread(rec.data(), 1, rec.size(), file_.get());
        for (std::size_t i = got; i < rec.size(); ++i) rec[i] = ' ';
        return rec;
    }
    bool write(long n, std::string_view record) {
        const std::string rec = padCut(record, std::size_t(length_));
        return n >= 1 && std::fseek(file_.get(), (n - 1) * length_, SEEK_SET) == 0 &&
               std::fwrite(rec.data(), 1, rec.size(), file_.get()) == rec.size() && std::fflush(file_.get()) == 0;
    }

private:
    InPlaceRecords() = default;
    std::shared_ptr<std::FILE> file_;
    int length_ = 0;
};

}  // namespace ltc::bench
