#pragma once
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

}  // namespace ltc
