#pragma once
#include <cerrno>
#include <string>
#include <utility>

namespace ltc {

// The outcome of a file or process operation that the caller must look at.
struct [[nodiscard]] Result {
    bool ok = true;
    std::string error;  // a plain description for logs; callers show their own message
    int code = 0;       // the system's error number behind the failure, when there is one

    static Result success() { return {}; }
    static Result failure(std::string why, int code = 0) { return {false, std::move(why), code}; }
    explicit operator bool() const { return ok; }
};

// Why a file operation failed, in the words a box gives staff: the disk is
// full, the station is not allowed to, ...; the system's own words otherwise.
inline std::string failureReason(const Result& r) {
    switch (r.code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "the disk is full";
    case EACCES:
    case EPERM:
    case EROFS: return "not allowed";
    case EBUSY:
    case ETXTBSY: return "the file is in use";
    case ENOENT:
    case ENOTDIR: return "the folder is not there";
    case EIO:
    case ENXIO:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ETIMEDOUT: return "the disk does not answer";
    case EINVAL: return "the path is not valid";
    default: return r.error.empty() ? std::string("it could not be written") : r.error;
    }
}

}  // namespace ltc
