/*
 * Keeps a random id for the file under one key: Create clears the whole catalogue tree before
 * storing a new id, and GetUUID answers false unless the stored value has the right length and a
 * nonzero byte.
 */
#include "Stratum/DBAuthFileCatalog.h"

#include "Stratum/HBAbstractKey.h"
#include "Stratum/HBFile.h"

#include <openssl/rand.h>

#include <algorithm>

namespace Vireo {

bool DBAuthFileCatalog::GetUUID(UUID& id) const
{
    std::vector<uint8_t> stored;
    if (m_file.Get(KAuthFileCatalog + KIndex, stored) || stored.size() != id.size()
        || std::all_of(stored.begin(), stored.end(), [](uint8_t b) { return b == 0; }))
        return false;
    std::copy(stored.begin(), stored.end(), id.begin());
    return true;
}

DBError DBAuthFileCatalog::Create()
{
    UUID id;
    if (RAND_bytes(id.data(), int(id.size())) != 1)
        return DBError(DBErr::kDiskIO);
    // A version 4 id.
    id[6] = uint8_t(0x40 | (id[6] & 0x0F));
    // The top two bits become 10, the variant: 0xFF turns into 0xBF.
    id[8] = uint8_t(0x80 | (id[8] & 0x3F));
    if (DBError e = m_file.DeleteTree(KAuthFileCatalog))
        return e;
    return m_file.Put(KAuthFileCatalog + KIndex, std::vector<uint8_t>(id.begin(), id.end()));
}

}
