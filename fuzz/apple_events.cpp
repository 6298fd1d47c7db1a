// Apple events from other programs: the flattened bytes a sender writes on
// the socket, and the text form a sender reads its events from.
#include "Carbon/AppleEvents.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    AEDesc desc;
    if (data[0] & 1) {
        const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        if (AEBuildDesc(&desc, nullptr, text.c_str()) != noErr)
            return 0;
    } else if (AEUnflattenDesc(data + 1, size - 1, &desc) != noErr) {
        return 0;
    } else {
        // What reads flattens back to the same bytes.
        std::vector<uint8_t> again(AESizeOfFlattenedDesc(&desc));
        size_t written = 0;
        if (AEFlattenDesc(&desc, again.data(), again.size(), &written) != noErr
            || again != std::vector<uint8_t>(data + 1, data + size))
            __builtin_trap();
    }
    std::string printed;
    AEPrintDescToHandle(&desc, &printed);
    return 0;
}
