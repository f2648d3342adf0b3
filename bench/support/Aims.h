#pragma once
// The ratios a benchmark is judged by, printed together as its last lines in
// the one form bench/run-all reads:
//
//     ratio (lines 2-60): 1.42 (aim: at most 1.5)
//
// A ratio is the benchmark's figure over its baseline's, so lower is better.
#include <cstdio>
#include <string>
#include <vector>

namespace ltc::bench {

class Aims {
public:
    void add(std::string what, double ratio, double aim) { rows_.push_back({std::move(what), ratio, aim}); }
    void print() const {
        for (const Row& r : rows_) {
            if (r.what.empty()) std::printf("ratio: %.2f (aim: at most %g)\n", r.ratio, r.aim);
            else std::printf("ratio (%s): %.2f (aim: at most %g)\n", r.what.c_str(), r.ratio, r.aim);
        }
        std::fflush(stdout);
    }

private:
    struct Row {
        std::string what;
        double ratio, aim;
    };
    std::vector<Row> rows_;
};

}  // namespace ltc::bench
