/*
 * Reads a monotonic clock in microseconds, suited to measuring intervals, not to dates.
 */
#include "Plinth/MicroTick.h"

#include <chrono>

namespace Vireo {

uint64_t MicroTick::CurrentMicroSec()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

}
