// Certificates a host sends: DER bytes read for their subject, fingerprint
// and issuer name.
#include "Plinth/Certificate.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    Vireo::Certificate c = Vireo::Certificate::FromDER(std::vector<uint8_t>(data, data + size));
    // What reads as a certificate encodes again and has its fingerprint.
    if (!c.IsEmpty() && (!c.IsEncodable() || c.GetFingerprint().size() != 64))
        __builtin_trap();
    c.IsSelfIssued();
    return 0;
}
