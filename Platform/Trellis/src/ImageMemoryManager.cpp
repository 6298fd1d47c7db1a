/*
 * Stores pictures and hands out text keys for them, keeping loaded ones in memory. Content is
 * looked up by type and bytes, so the same picture is saved only once by this manager.
 */
#include "Trellis/ImageMemoryManager.h"

#include "Stratum/HBAbstractKey.h"

namespace Vireo {

Error ImageMemoryManager::GetKey(const uint8_t* bytes, size_t size, QuadChar type, const std::string& path, std::string& outKey)
{
    outKey.clear();
    // Null bytes count as empty content whatever the size says.
    std::pair<QuadChar, std::vector<uint8_t>> content { type, std::vector<uint8_t>(bytes, bytes + (bytes ? size : 0)) };
    if (auto it = m_keys.find(content); it != m_keys.end()) {
        outKey = it->second;
        return {};
    }
    DBBinaryData image;
    if (Error e = image.LoadImageFromMemory(bytes, size, type, path))
        return e;
    HBAbstractKey key;
    if (Error e = image.Save(m_user, KUnknown, &key))
        return e;
    const std::string text = key.InternalKeyToText().ToUTF8();
    // Filed only after both load and save succeed; on failure the key stays empty and the maps are
    // unchanged.
    m_images.insert_or_assign(text, std::move(image));
    m_keys.emplace(std::move(content), text);
    outKey = text;
    return {};
}

const DBBinaryData* ImageMemoryManager::GetImage(const std::string& key)
{
    if (auto it = m_images.find(key); it != m_images.end())
        return &it->second;
    const HBAbstractKey stored = HBAbstractKey::TextToInternalKey(unistring::FromUTF8(key));
    DBBinaryData image;
    // A key that names nothing or cannot be loaded gives null and is not remembered, so a later
    // call tries again.
    if (stored.IsNull() || image.Load(m_user, stored))
        return nullptr;
    return &m_images.insert_or_assign(key, std::move(image)).first->second;
}

}
