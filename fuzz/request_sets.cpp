// Request sets as a file keeps them (saved and recent finds): the input is
// the stored tree below a find's node, as records of a key (length byte,
// bytes) and a value (two-byte big-endian length, bytes). A set that loads
// stores again to a tree that loads to the same requests and table
// occurrence, and storing that gives the same tree.
#include "FuzzSupport.h"
#include "Stratum/DBRequestCursor.h"
#include "Stratum/HBFile.h"
#include "Stratum/HBPosition.h"

using namespace Vireo;

namespace {

HBFile& File()
{
    static HBFile* file = [] {
        auto* f = new HBFile(tn::fuzz::ScratchFolder() / "Requests.tnp12");
        if (f->Create() || f->Open())
            std::abort();
        return f;
    }();
    return *file;
}

const HBAbstractKey kInput = HBAbstractKey::Serial(1);
const HBAbstractKey kFirstCopy = HBAbstractKey::Serial(2);
const HBAbstractKey kSecondCopy = HBAbstractKey::Serial(3);

bool Same(const DBRequestCursor& a, const DBRequestCursor& b)
{
    if (a.GetRequestCount() != b.GetRequestCount())
        return false;
    for (size_t i = 0; i < a.GetRequestCount(); ++i) {
        const DBFindRequest& x = a.GetRequests()[i];
        const DBFindRequest& y = b.GetRequests()[i];
        if (x.omit != y.omit || x.criteria.size() != y.criteria.size())
            return false;
        for (size_t j = 0; j < x.criteria.size(); ++j) {
            const auto& c = x.criteria[j];
            const auto& d = y.criteria[j];
            if (c.field != d.field || c.repetition != d.repetition || c.text != d.text)
                return false;
        }
    }
    return true;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 16384)
        return 0;
    HBFile& file = File();
    HBPosition input(file, kInput);
    TN_FUZZ_CHECK(!input.Delete());
    HBPosition requests = input.Child(KRequests);
    for (size_t at = 0; at < size;) {
        const size_t keyLength = data[at++];
        if (at + keyLength + 2 > size)
            break;
        const HBAbstractKey key(std::vector<uint8_t>(data + at, data + at + keyLength));
        at += keyLength;
        const size_t valueLength = size_t(data[at]) << 8 | data[at + 1];
        at += 2;
        if (at + valueLength > size)
            break;
        if (!key.IsNull())
            TN_FUZZ_CHECK(!requests.Put(key, std::vector<uint8_t>(data + at, data + at + valueLength)));
        at += valueLength;
    }

    DBRequestCursor loaded;
    uint64_t alias = 0;
    if (loaded.Load(input, alias))
        return 0;
    TN_FUZZ_CHECK(loaded.GetRequestCount() <= DBRequestCursor::kMaxRequests);
    HBPosition first(file, kFirstCopy);
    TN_FUZZ_CHECK(!loaded.Store(first, alias));
    DBRequestCursor again;
    uint64_t aliasAgain = 0;
    TN_FUZZ_CHECK(!again.Load(first, aliasAgain));
    TN_FUZZ_CHECK(aliasAgain == alias);
    TN_FUZZ_CHECK(Same(loaded, again));
    HBPosition second(file, kSecondCopy);
    TN_FUZZ_CHECK(!again.Store(second, aliasAgain));
    TN_FUZZ_CHECK(first.ContentsIdentical(second));
    return 0;
}
