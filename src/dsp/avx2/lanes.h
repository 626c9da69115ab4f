// Runs recursions side by side, one in each lane of a few quads.
//
// A job is one recursion over one block, from its plane `In` to its plane `Out`. A Recursion is the settings
// and states of four jobs, with these operations:
//   void Begin(size_t lane, const Job&)       takes a job's settings and state into a lane
//   Quad Step(Quad x)                         one frame, from 24-bit values to 24-bit values
//   void End(size_t lane, const Job&) const   gives the state back
//
// A job that reads what an earlier job writes runs a few frames behind it, so a cascade becomes a pipeline.
// While that fills and drains, the lanes without work run on silence and their results are dropped.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "dsp/avx2/words.h"
#include "dsp/stereo_block.h"

namespace qxdsp::avx2 {

// Planes are read and written in tiles of four frames by four lanes.
inline constexpr int32_t kTileFrames = 4;
using Tile = std::array<Quad, kTileFrames>;

constexpr int32_t WholeTiles(int32_t frames) { return frames - frames % kTileFrames; }

// One tile would be correct, but would make each tile wait for the stores of the one before.
inline constexpr int32_t kPipelineLag = 3 * kTileFrames;

struct Route {
    const Q23Word* In;
    Q23Word* Out;
};
using QuadRoutes = std::array<Route, kQuadLanes>;

// In each 128-bit half: a[First], a[Second], b[First], b[Second].
template <int First, int Second>
__m256i Pick(__m256i a, __m256i b) {
    return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b),
                                                 _MM_SHUFFLE(Second, First, Second, First)));
}

inline Tile LoadTile(const QuadRoutes& routes, int32_t frame) {
    const auto rows = [&](size_t lane) {
        const auto* low = reinterpret_cast<const __m128i*>(routes[lane].In + frame);
        const auto* high = reinterpret_cast<const __m128i*>(routes[lane + 2].In + frame);
        return ValueOf(Words{_mm256_loadu2_m128i(high, low)}).Bits;
    };
    const __m256i even = rows(0), odd = rows(1);
    return {
        {{Pick<0, 0>(even, odd)}, {Pick<1, 1>(even, odd)}, {Pick<2, 2>(even, odd)}, {Pick<3, 3>(even, odd)}}};
}

inline void StoreTile(const QuadRoutes& routes, int32_t frame, const Tile& tile) {
    const auto storeRows = [&](size_t lane, __m256i values) {
        auto* low = reinterpret_cast<__m128i*>(routes[lane].Out + frame);
        auto* high = reinterpret_cast<__m128i*>(routes[lane + 2].Out + frame);
        _mm256_storeu2_m128i(high, low, WordOf(Words{values}).Bits);
    };
    const __m256i first = Pick<0, 2>(tile[0].Bits, tile[1].Bits);
    const __m256i second = Pick<0, 2>(tile[2].Bits, tile[3].Bits);
    storeRows(0, Pick<0, 2>(first, second));
    storeRows(1, Pick<1, 3>(first, second));
}

// The inner loop. It works on a copy, which no store to a plane can alias, and reads every lane's tile
// before it writes any.
template <class Recursion, size_t Quads>
[[gnu::flatten]] void RunTiles(std::array<Recursion, Quads>& recursions,
                               const std::array<QuadRoutes, Quads>& routes, int32_t frames) {
    std::array<Recursion, Quads> local = recursions;
    for (int32_t frame = 0; frame < frames; frame += kTileFrames) {
        std::array<Tile, Quads> tiles;
#pragma GCC unroll 4
        for (size_t q = 0; q < Quads; ++q) tiles[q] = LoadTile(routes[q], frame);
#pragma GCC unroll 4
        for (int32_t i = 0; i < kTileFrames; ++i) {
#pragma GCC unroll 4
            for (size_t q = 0; q < Quads; ++q) tiles[q][i] = local[q].Step(tiles[q][i]);
        }
#pragma GCC unroll 4
        for (size_t q = 0; q < Quads; ++q) StoreTile(routes[q], frame, tiles[q]);
    }
    recursions = local;
}

// When a job may start, given the starts of those before it. It stays behind a job that writes one of its
// planes, and does not overtake one that reads its output plane.
template <class Job>
int32_t StartOf(const Job& job, std::span<const Job> earlier, const int32_t* starts) {
    int32_t start = 0;
    for (size_t j = 0; j < earlier.size(); ++j) {
        if (earlier[j].Out == job.In || earlier[j].Out == job.Out) {
            start = std::max(start, starts[j] + kPipelineLag);
        } else if (earlier[j].In == job.Out) {
            start = std::max(start, starts[j]);
        }
    }
    return start;
}

// Runs the jobs in stretches, each up to the next time at which one of them begins or ends.
template <class Recursion, size_t Quads, class Job>
void RunPipeline(std::span<const Job> jobs, int32_t frames) {
    static constexpr Plane kSilence{};
    Plane dropped;

    std::array<int32_t, Quads * kQuadLanes> starts{};
    int32_t finish = 0;
    for (size_t j = 0; j < jobs.size(); ++j) {
        starts[j] = StartOf(jobs[j], jobs.first(j), starts.data());
        finish = std::max(finish, starts[j] + frames);
    }

    std::array<Recursion, Quads> recursions{};
    std::array<QuadRoutes, Quads> routes;
    for (int32_t now = 0, next; now < finish; now = next) {
        next = finish;
        for (QuadRoutes& quad : routes) quad.fill({kSilence.data(), dropped.data()});
        for (size_t j = 0; j < jobs.size(); ++j) {
            const int32_t done = now - starts[j];
            if (done == 0) recursions[j / kQuadLanes].Begin(j % kQuadLanes, jobs[j]);
            if (done < 0) {
                next = std::min(next, starts[j]);
            } else if (done < frames) {
                next = std::min(next, starts[j] + frames);
                routes[j / kQuadLanes][j % kQuadLanes] = {jobs[j].In + done, jobs[j].Out + done};
            }
        }

        RunTiles(recursions, routes, next - now);

        for (size_t j = 0; j < jobs.size(); ++j) {
            if (next == starts[j] + frames) recursions[j / kQuadLanes].End(j % kQuadLanes, jobs[j]);
        }
    }
}

// Has the result of running the jobs one after the other. There are at most four for each of `Quads`, and
// `frames` is a whole number of tiles, up to kMaxBlockFrames.
template <class Recursion, size_t Quads, class Job>
void RunSideBySide(std::span<Job> jobs, int32_t frames) {
    if constexpr (Quads > 1) {
        if (jobs.size() <= (Quads - 1) * kQuadLanes) return RunSideBySide<Recursion, Quads - 1>(jobs, frames);
    }
    if (frames > 0) RunPipeline<Recursion, Quads, Job>(jobs, frames);
}

// Runs a bank in order, in passes of up to `Lanes` jobs. `toJob` loads a step's settings, and gives nothing
// if the lanes cannot run them exactly.
template <size_t Lanes, class Step, class Job>
void RunInPasses(std::span<const Step> steps, int32_t frames, std::optional<Job> (*toJob)(const Step&),
                 void (*runPass)(std::span<Job>, int32_t), void (*runPlain)(std::span<const Step>, int32_t)) {
    std::array<Job, Lanes> jobs;
    size_t count = 0;
    const auto flush = [&] {
        if (count > 0) runPass({jobs.data(), count}, frames);
        count = 0;
    };

    for (const Step& step : steps) {
        if (const std::optional<Job> job = toJob(step)) {
            jobs[count++] = *job;
            if (count == Lanes) flush();
        } else {
            flush();
            runPlain({&step, 1}, frames);
        }
    }
    flush();
}

}  // namespace qxdsp::avx2
