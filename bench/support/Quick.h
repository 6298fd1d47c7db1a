#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

namespace tn::bench {

// Quick mode (TN_BENCH_QUICK set): every case once at its smallest size,
// to show that each program runs and that both sides agree.
inline bool Quick()
{
    const char* v = std::getenv("TN_BENCH_QUICK");
    return v && *v && *v != '0';
}

// full outside quick mode, small in it.
inline int64_t Size(int64_t full, int64_t small) { return Quick() ? small : full; }

// Registers the sizes, smallest first; only the first in quick mode:
// ->Apply(tn::bench::Sizes<kSmall, kBig>)
template <int64_t First, int64_t... Rest> void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(First);
    if (!Quick())
        (b->Arg(Rest), ...);
}

// Last in a registration: one iteration, one repetition in quick mode
// (not after MinTime: the library takes one or the other).
inline void Once(benchmark::internal::Benchmark* b)
{
    if (Quick())
        b->Iterations(1)->Repetitions(1);
}

}
