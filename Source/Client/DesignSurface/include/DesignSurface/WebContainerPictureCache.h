#pragma once

#include "Plinth/QuadChar.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vireo {
class DBBinaryData;
}

// Pictures of stored values at the pixel size a container page shows them
// at: each is made once per value and size, kept in the user's cache and
// found again by the value's bytes and the size.
class WebContainerPictureCache {
public:
    struct Picture {
        // The cached file's name, or the error that making it gave.
        std::string fileName;
        Vireo::QuadChar type;
        uint32_t error = 0;
    };

    static WebContainerPictureCache& Shared();

    // Names a stored picture of the type at the pixel size.
    static std::string KeyOf(const std::vector<uint8_t>& bytes, int width, int height);
    // The picture made (or failed) for the key; null before it was made
    // and when its file has left the cache.
    const Picture* Find(const std::string& key);
    // Makes the picture of the value's master stream: upright, scaled to
    // fit the size; PNG for a PNG or GIF (they may be transparent), else
    // JPEG. A failure is kept as well.
    const Picture& Make(const std::string& key, const Vireo::DBBinaryData& binary, int width, int height);
    // How many pictures were made, failures included.
    int MadeCount() const { return m_made; }
    void Clear()
    {
        m_pictures.clear();
        m_made = 0;
    }

private:
    std::map<std::string, Picture> m_pictures;
    int m_made = 0;
};
