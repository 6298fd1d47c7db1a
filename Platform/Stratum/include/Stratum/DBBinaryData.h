#pragma once

#include "Plinth/Error.h"
#include "Plinth/QuadChar.h"
#include "Plinth/UniversalPath.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class IImage;

namespace Vireo {

class DBFileUser;
class HBAbstractKey;

// The folder where copies of remotely stored containers are kept; empty
// when there is none.
extern std::string gSharedCachePath;

// The content of a container value: typed streams ("FILE", "JPEG", "SIZE"
// ...), each a byte string, kept in the order they were added (a stream
// set again keeps its place).
class DBBinaryData {
public:
    using StreamType = std::array<char, 4>;
    static StreamType Type(const char (&t)[5]) { return { t[0], t[1], t[2], t[3] }; }
    static StreamType Type(QuadChar t) { return { char(t.At(0)), char(t.At(1)), char(t.At(2)), char(t.At(3)) }; }
    static QuadChar Quad(StreamType t) { return QuadChar(t[0], t[1], t[2], t[3]); }
    // Told the bytes read so far and the whole size; answers false to stop.
    using Progress = std::function<bool(int64_t done, int64_t total)>;

    bool IsEmpty() const { return m_streams.empty(); }
    size_t GetStreamCount() const { return m_streams.size(); }
    bool HasStream(StreamType t) const { return m_streams.count(t) != 0; }
    const std::vector<uint8_t>* GetStream(StreamType t) const;
    void SetStream(StreamType t, std::vector<uint8_t> data);
    void RemoveStream(StreamType t);
    void Clear()
    {
        m_streams.clear();
        m_order.clear();
    }
    // The picture's size in points: a dimensions stream when there is one,
    // else read from the header of a PNG, GIF or JPEG stream; 0 by 0 when
    // none tells. The adjustment type is accepted for callers that pass it.
    void GetImageDimensions(double& width, double& height, int dpiAdjustment = 1) const;
    // The master picture's resolution from a PNG's pHYs chunk or a JPEG's
    // JFIF density; false, and 72 by 72, when it tells none.
    bool GetDPI(double& horizontal, double& vertical) const;

    // The stream the value shows: the first one that is neither the file
    // name nor the dimensions; kType_None without one.
    QuadChar GetMasterType() const;
    bool HasDimensions() const { return HasStream(Type("SIZE")); }
    // Stores the size of the image, or of the master stream decoded; 734
    // when it is no picture that decodes.
    Error GenerateDimensions(const IImage* image = nullptr);
    // Stores the source file's name (its base name only) under the prefix.
    Error GenerateFNAM(const std::string& path, const unistring& prefix);
    // The stored file name; empty without one.
    UniversalPath GetFileName() const;
    // Adds a preview of the type (JPEG only) drawn from the image or the
    // master stream; 734 when none can be made.
    Error GenerateFallbackImage(QuadChar type, const IImage* image = nullptr);
    // A JPEG of the master picture scaled to fit the pixel size, with its
    // dimensions, into result; 734 when the master is no picture that decodes.
    Error GetExactThumbnailData(DBBinaryData& result, int maxWidth, int maxHeight) const;
    // The engine's own loader of PNG, JPEG, GIF and PDF files, told by their
    // content: the picture, its dimensions and the file name (a PDF also its
    // preview when asked). Content of another kind is added as one file
    // stream; a damaged picture gives 734 and adds nothing.
    Error LoadFromFile(const std::string& path, bool withPreview);
    // Adds an image of the type held in memory: its bytes as the stream of
    // the type, its dimensions and, with a path, the file name. 734 when the
    // bytes are no picture of that type the engine decodes (PNG, JPEG, GIF,
    // TIFF, BMP, PDF); nothing is added then.
    Error LoadImageFromMemory(const uint8_t* bytes, size_t size, QuadChar type, const std::string& path = {});
    // Stores the value in the file on its own, outside any record, under
    // key; KUnknown stores it under a new key. outKey, when given, gets the
    // key it went under (empty on failure).
    Error Save(DBFileUser& user, const HBAbstractKey& key, HBAbstractKey* outKey = nullptr) const;
    // Replaces this value by one Save stored: 100 when there is none, 805
    // when the stored bytes are damaged (the value is left as it was).
    Error Load(const DBFileUser& user, const HBAbstractKey& key);
    // The stored form Save writes, and back (false for damaged bytes).
    std::vector<uint8_t> EncodeStored() const;
    static bool DecodeStored(const uint8_t* bytes, size_t size, DBBinaryData& out);
    // Adds the file's bytes as a stream of the type, deflated for kType_ZLIB;
    // 100 when the file cannot be read, 1 when the progress answers stop,
    // 20407 for a file this process holds open (a database file or its log,
    // whose locks a read would drop); nothing is added then.
    Error AddStreamFromFile(QuadChar type, const std::string& path, const Progress& progress = {});
    // The stream types in stored order.
    const std::vector<StreamType>& GetStreamOrder() const { return m_order; }
    const std::map<StreamType, std::vector<uint8_t>>& Streams() const { return m_streams; }
    friend bool operator==(const DBBinaryData&, const DBBinaryData&) = default;

private:
    std::map<StreamType, std::vector<uint8_t>> m_streams;
    std::vector<StreamType> m_order;
};

}
