#pragma once

#include "Stratum/DBError.h"

#include <array>
#include <cstdint>

namespace Vireo {

class HBAbstractKey;
class HBFile;

// The catalogue of the files a file is authorized to use, known to the
// other files by the file's unique id, 16 random bytes kept with it.
class DBAuthFileCatalog {
public:
    using UUID = std::array<uint8_t, 16>;

    explicit DBAuthFileCatalog(HBFile& file) : m_file(file) {}

    // False when the file has no catalogue, or one without its id.
    bool GetUUID(UUID& id) const;
    // Makes the catalogue with a new id, replacing one without its id.
    DBError Create();

private:
    HBFile& m_file;
};

}
