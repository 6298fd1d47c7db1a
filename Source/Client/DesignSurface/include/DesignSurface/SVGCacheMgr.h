#pragma once

#include "DesignSurface/SVGImage.h"
#include "Stratum/DBBinaryData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vireo {
class DBFileUser;
}

// The process-wide cache of SVG images from container data, shared by
// every file that shows the same bytes; main thread only.
class SVGCacheMgr {
public:
    static SVGCacheMgr& sharedInstance();

    // The cached image for the data's SVG stream, or null when it has none
    // or the text is rejected; the cache keeps ownership. file is the file
    // that shows the data.
    SVGImage* GenerateAndCacheSVGImage(const Vireo::DBBinaryData& data, const Vireo::DBFileUser* file);
    // Releases the file's use of its images; an image no file uses goes.
    void ClearCaches(const Vireo::DBFileUser* file);

    // The key of the data: a SHA-256 digest of the stream with its length.
    static std::string KeyFor(const std::vector<uint8_t>& stream);
    int32_t GetReferenceCount(const std::string& key) const;
    size_t GetImageCount() const { return m_images.size(); }

    static Vireo::DBBinaryData::StreamType SVGStreamType() { return Vireo::DBBinaryData::Type("SVG "); }

private:
    void IncreaseReferenceCountIfNeed(const std::string& key, const Vireo::DBFileUser* file);

    std::map<std::string, std::unique_ptr<SVGImage>> m_images;
    std::map<std::string, int32_t> m_counts;
    std::map<const Vireo::DBFileUser*, std::vector<std::string>> m_keysPerFile;
};
