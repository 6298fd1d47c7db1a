/*
 * Shares parsed images between files that hold the same SVG bytes. Images are keyed by content,
 * and each key counts the files using it. GenerateAndCacheSVGImage adds a file's claim, and
 * ClearCaches drops all of that file's claims, erasing an image when its last claim goes.
 */
#include "DesignSurface/SVGCacheMgr.h"

#include "DesignSurface/SVGParser.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>

SVGCacheMgr& SVGCacheMgr::sharedInstance()
{
    static SVGCacheMgr instance;
    return instance;
}

// The key is the SHA-256 digest in lower-case hex, a colon and the byte count, so equal streams
// meet in one entry.
std::string SVGCacheMgr::KeyFor(const std::vector<uint8_t>& stream)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(stream.data(), stream.size(), digest, &len, EVP_sha256(), nullptr);
    std::string key;
    char hex[3];
    for (unsigned int i = 0; i < len; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", digest[i]);
        key += hex;
    }
    return key + ":" + std::to_string(stream.size());
}

// The cache owns the returned image, so the pointer is valid only until the last claiming file is
// cleared. Returns null for a missing or empty stream or a failed parse; failures are not stored,
// so the next call parses again.
SVGImage* SVGCacheMgr::GenerateAndCacheSVGImage(const Vireo::DBBinaryData& data, const Vireo::DBFileUser* file)
{
    const std::vector<uint8_t>* stream = data.GetStream(SVGStreamType());
    if (!stream || stream->empty())
        return nullptr;
    std::string key = KeyFor(*stream);
    auto it = m_images.find(key);
    if (it != m_images.end()) {
        IncreaseReferenceCountIfNeed(key, file);
        return it->second.get();
    }
    SVGParser parser(std::string(stream->begin(), stream->end()));
    std::unique_ptr<SVGImage> image = parser.Parse();
    if (!image || !image->GetRoot())
        return nullptr;
    SVGImage* result = image.get();
    m_images[key] = std::move(image);
    IncreaseReferenceCountIfNeed(key, file);
    return result;
}

// Counts files, not calls: a file asking twice for one image still adds 1, which matches the
// single decrement in ClearCaches.
void SVGCacheMgr::IncreaseReferenceCountIfNeed(const std::string& key, const Vireo::DBFileUser* file)
{
    auto& keys = m_keysPerFile[file];
    if (std::find(keys.begin(), keys.end(), key) != keys.end())
        return;
    keys.push_back(key);
    ++m_counts[key];
}

void SVGCacheMgr::ClearCaches(const Vireo::DBFileUser* file)
{
    auto it = m_keysPerFile.find(file);
    if (it == m_keysPerFile.end())
        return;
    for (const std::string& key : it->second) {
        int32_t& count = m_counts[key];
        if (count > 0 && --count == 0)
            m_images.erase(key);
    }
    // Erased after the loop, because the loop's keys are references into this entry.
    m_keysPerFile.erase(it);
}

int32_t SVGCacheMgr::GetReferenceCount(const std::string& key) const
{
    auto it = m_counts.find(key);
    return it == m_counts.end() ? 0 : it->second;
}
