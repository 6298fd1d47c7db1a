#pragma once

#include "Plinth/Error.h"
#include "Plinth/QuadChar.h"
#include "Stratum/DBBinaryData.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vireo {

class DBFileUser;

// The pictures a layout uses, each stored once in the layout's file: the
// same bytes of the same type given again get the key they got first.
class ImageMemoryManager {
public:
    explicit ImageMemoryManager(DBFileUser& user) : m_user(user) {}

    // The key of the picture held in memory (DBBinaryData::LoadImageFromMemory
    // with the path), stored in the file the first time it is given. 734
    // when the bytes are no picture of the type, the storage's error when it
    // cannot be written; outKey is empty then.
    Error GetKey(const uint8_t* bytes, size_t size, QuadChar type, const std::string& path, std::string& outKey);
    // The picture stored under a key; null when the file holds none there.
    const DBBinaryData* GetImage(const std::string& key);

private:
    DBFileUser& m_user;
    std::map<std::pair<QuadChar, std::vector<uint8_t>>, std::string> m_keys;
    std::map<std::string, DBBinaryData> m_images;
};

}
