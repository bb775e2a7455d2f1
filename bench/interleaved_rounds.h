// Timing on a shared machine: the contenders run round by round, each once (a batch of runs) per
// round and in alternating order, so a slow spell of the machine falls on all of them alike. A
// contender's time is the median of its rounds; ratios are taken within one run, between
// medians or round by round.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace benchsupport {

struct Contender {
    std::string name;
    std::function<void()> run; // one run; a round runs it batch times
};

struct Timed {
    std::string name;
    double medianSeconds = 0; // per run
    double fastestSeconds = 0;
    std::vector<double> rounds; // seconds per run, round by round
};

inline double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The median over the rounds of a's time / b's time in the same round: the steadiest ratio on a
// machine whose load changes from round to round.
inline double medianRoundRatio(const Timed& a, const Timed& b) {
    std::vector<double> ratios;
    for (size_t k = 0; k < a.rounds.size() && k < b.rounds.size(); ++k) {
        ratios.push_back(a.rounds[k] / b.rounds[k]);
    }
    return ratios.empty() ? 0 : medianOf(ratios);
}

inline std::vector<Timed> timeInterleaved(const std::vector<Contender>& contenders, int rounds,
                                          int batch) {
    std::vector<std::vector<double>> samples(contenders.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < contenders.size(); ++k) {
            const size_t which = round % 2 == 0 ? k : contenders.size() - 1 - k;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < batch; ++i) {
                contenders[which].run();
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            samples[which].push_back(took.count() / batch);
        }
    }
    std::vector<Timed> timed;
    for (size_t k = 0; k < contenders.size(); ++k) {
        timed.push_back({contenders[k].name, medianOf(samples[k]),
                         *std::min_element(samples[k].begin(), samples[k].end()), samples[k]});
    }
    return timed;
}

} // namespace benchsupport
