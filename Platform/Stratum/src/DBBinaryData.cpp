/*
 * Holds one binary value as typed byte streams, such as a picture, its preview, pixel size and
 * file name, and packs them into a single blob stored under a key. m_streams has the bytes and
 * m_order the sequence in which types were first set. The first type that is neither FNAM nor SIZE
 * is the master, from which resolution, thumbnails and generated sizes are taken, so the loaders
 * set the main stream before deriving others. SetStream and RemoveStream keep both members in
 * step, which the at() lookups over m_order rely on.
 */
#include "Stratum/DBBinaryData.h"

#include "Stratum/DBError.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/HBAbstractKey.h"

#include "Lattice/IImage.h"
#include "Plinth/HeldFile.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace Vireo {

std::string gSharedCachePath;

namespace {

constexpr int16_t kNoPicture = 734;
constexpr size_t kChunk = 1 << 20;

const DBBinaryData::StreamType kFNAM = DBBinaryData::Type("FNAM");
const DBBinaryData::StreamType kSIZE = DBBinaryData::Type("SIZE");
// The stored form: a version byte, the stream count (16 bits), then each
// stream's type, its length (32 bits) and its bytes, big-endian.
constexpr uint8_t kStoredVersion = 1;
const char kBinaryCounter[] = "binarydata";

void PutBig(std::vector<uint8_t>& b, uint32_t v)
{
    // Highest byte first: 300 is appended as 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(uint8_t(v >> shift));
}

// The kinds the engine's loader knows, by their first bytes.
QuadChar SniffPicture(const std::vector<uint8_t>& b)
{
    static const uint8_t kPNG[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (b.size() >= 8 && std::memcmp(b.data(), kPNG, 8) == 0)
        return QuadChar::kType_PNG;
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return QuadChar::kType_JPEG;
    // The four bytes cover both GIF87a and GIF89a; six is the length of the full signature.
    if (b.size() >= 6 && std::memcmp(b.data(), "GIF8", 4) == 0)
        return QuadChar::kType_GIFf;
    if (b.size() >= 5 && std::memcmp(b.data(), "%PDF-", 5) == 0)
        return QuadChar::kType_PDF;
    // Whatever is not recognised counts as a plain file, which LoadFromFile stores without
    // decoding.
    return QuadChar::kType_FILE;
}

std::unique_ptr<IImage> Decode(const std::vector<uint8_t>& b, QuadChar type)
{
    return IImage::CreateFromEncodedRawBits(b.data(), b.size(), type);
}

std::unique_ptr<IImage> DecodeMaster(const DBBinaryData& binary)
{
    const QuadChar master = binary.GetMasterType();
    const std::vector<uint8_t>* bytes = master == QuadChar::kType_None ? nullptr : binary.GetStream(DBBinaryData::Type(master));
    // Null covers both a missing master and bytes that do not decode, so callers need test only
    // the image.
    return bytes ? Decode(*bytes, master) : nullptr;
}

bool ReadAll(const std::string& path, std::vector<uint8_t>& out)
{
    // The error_code overload does not throw; a missing path or a folder just answers false.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Reads up to four bytes as a big-endian number, so 01 2C gives 300. There is no bounds check
// here: the caller must know that at + bytes lies within b.
uint32_t Big(const std::vector<uint8_t>& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | b[at + size_t(i)];
    return v;
}

bool PngSize(const std::vector<uint8_t>& b, double& w, double& h)
{
    static const uint8_t kSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (b.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin()))
        return false;
    // The IHDR chunk comes first: 8 signature bytes, 4 of length and 4 of type put the width at 16
    // and the height at 20, hence the minimum of 24 bytes.
    w = Big(b, 16, 4);
    h = Big(b, 20, 4);
    return true;
}

bool GifSize(const std::vector<uint8_t>& b, double& w, double& h)
{
    if (b.size() < 10 || b[0] != 'G' || b[1] != 'I' || b[2] != 'F')
        return false;
    // GIF stores its sizes low byte first, so Big does not fit: 40 01 means 0x40 + 0x01 * 256 =
    // 320.
    w = b[6] | b[7] << 8;
    h = b[8] | b[9] << 8;
    return true;
}

bool JpegSize(const std::vector<uint8_t>& b, double& w, double& h)
{
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return false;
    size_t at = 2;
    // The bound covers the furthest read below, the second width byte at at + 8.
    while (at + 9 < b.size()) {
        if (b[at] != 0xFF)
            return false;
        const uint8_t marker = b[at + 1];
        const size_t length = Big(b, at + 2, 2);
        // Start of a frame, except the table and coding markers in that range.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // Marker (2 bytes), length (2) and sample precision (1) come before the height, and
            // the width follows it.
            h = Big(b, at + 5, 2);
            w = Big(b, at + 7, 2);
            return true;
        }
        // The length counts its own two bytes but not the marker, so less than 2 is malformed.
        // From offset 2, a segment of length 16 leads to the next marker at 20.
        if (length < 2)
            return false;
        at += 2 + length;
    }
    return false;
}

// The pHYs chunk's resolution when it is given per metre.
bool PngDPI(const std::vector<uint8_t>& b, double& h, double& v)
{
    static const uint8_t kSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (b.size() < 8 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin()))
        return false;
    for (size_t at = 8; at + 8 <= b.size();) {
        const size_t length = Big(b, at, 4);
        // The loop condition keeps this subtraction from wrapping, and comparing this way avoids
        // adding an unchecked length to at.
        if (length > b.size() - at - 8)
            return false;
        const uint8_t* type = &b[at + 4];
        if (std::memcmp(type, "pHYs", 4) == 0) {
            const uint32_t x = length >= 9 ? Big(b, at + 8, 4) : 0, y = length >= 9 ? Big(b, at + 12, 4) : 0;
            // The data is two 32-bit densities and a unit byte, 9 bytes in all; unit 1 means per
            // metre. A density of 2835 per metre gives about 72 per inch.
            if (length < 9 || b[at + 16] != 1 || x == 0 || y == 0)
                return false;
            h = x * 0.0254;
            v = y * 0.0254;
            return true;
        }
        // pHYs has to stand before the image data, so the search can end here.
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            return false;
        // Steps over length (4), type (4), data and checksum (4).
        at += 12 + length;
    }
    return false;
}

// The JFIF header's density in dots per inch or per centimetre.
bool JpegDPI(const std::vector<uint8_t>& b, double& h, double& v)
{
    if (b.size() < 18 || b[0] != 0xFF || b[1] != 0xD8 || b[2] != 0xFF || b[3] != 0xE0
        || std::memcmp(&b[6], "JFIF\0", 5) != 0)
        return false;
    const uint8_t units = b[13];
    const double x = Big(b, 14, 2), y = Big(b, 16, 2);
    // Unit 0 states only an aspect ratio, which gives no resolution.
    if ((units != 1 && units != 2) || x == 0 || y == 0)
        return false;
    // 118 dots per centimetre become 299.72 per inch.
    const double perInch = units == 2 ? 2.54 : 1;
    h = x * perInch;
    v = y * perInch;
    return true;
}

}

bool DBBinaryData::GetDPI(double& horizontal, double& vertical) const
{
    // The outputs hold 72 even when the answer is false, so a caller that ignores the result still
    // gets usable numbers.
    horizontal = vertical = 72;
    const QuadChar master = GetMasterType();
    const std::vector<uint8_t>* bytes = master == QuadChar::kType_None ? nullptr : GetStream(Type(master));
    double h = 0, v = 0;
    if (!bytes || !(PngDPI(*bytes, h, v) || JpegDPI(*bytes, h, v)))
        return false;
    horizontal = h;
    vertical = v;
    return true;
}

void DBBinaryData::GetImageDimensions(double& width, double& height, int) const
{
    width = height = 0;
    // A stored SIZE wins over the picture headers. It is already divided by the image's scale,
    // while the headers give raw pixels, so the two can differ for the same picture.
    if (const auto* size = GetStream(Type("SIZE")); size && size->size() >= 8) {
        width = Big(*size, 0, 4);
        height = Big(*size, 4, 4);
        return;
    }
    // The header readers write their outputs only on success, so one that fails does not disturb
    // the next.
    for (const StreamType& t : m_order) {
        const std::vector<uint8_t>& b = m_streams.at(t);
        if (PngSize(b, width, height) || GifSize(b, width, height) || JpegSize(b, width, height))
            return;
    }
    width = height = 0;
}

QuadChar DBBinaryData::GetMasterType() const
{
    for (const StreamType& t : m_order)
        if (t != kFNAM && t != kSIZE)
            return Quad(t);
    return QuadChar::kType_None;
}

Error DBBinaryData::GenerateDimensions(const IImage* image)
{
    // A caller that already has the image passes it to save a second decoding. Otherwise decoded
    // owns the image and must live as long as the pointer is used.
    std::unique_ptr<IImage> decoded = image ? nullptr : DecodeMaster(*this);
    if (!image)
        image = decoded.get();
    if (!image || image->GetPixelWidth() <= 0 || image->GetPixelHeight() <= 0)
        return Error(kNoPicture);
    const double scale = image->GetScale() > 0 ? image->GetScale() : 1;
    std::vector<uint8_t> size;
    // Adding 0.5 before the cast rounds to the nearest whole: 301 pixels at scale 2 give 150.5,
    // stored as 151.
    PutBig(size, uint32_t(image->GetPixelWidth() / scale + 0.5));
    PutBig(size, uint32_t(image->GetPixelHeight() / scale + 0.5));
    SetStream(kSIZE, std::move(size));
    return {};
}

Error DBBinaryData::GenerateFNAM(const std::string& path, const unistring& prefix)
{
    // Only the base name is kept: the folders of the user's disk stay out of the file.
    std::string name = std::filesystem::path(path).filename().string();
    // A path that ends in a slash has no file name part, so the last folder is used: /a/b/ gives
    // b.
    if (name.empty())
        name = std::filesystem::path(path).parent_path().filename().string();
    const std::string text = prefix.ToUTF8() + ":" + name;
    SetStream(kFNAM, std::vector<uint8_t>(text.begin(), text.end()));
    return {};
}

UniversalPath DBBinaryData::GetFileName() const
{
    const std::vector<uint8_t>* name = GetStream(kFNAM);
    if (!name)
        return {};
    return UniversalPath::FromText(unistring::FromUTF8(std::string(name->begin(), name->end())));
}

Error DBBinaryData::GenerateFallbackImage(QuadChar type, const IImage* image)
{
    if (type != QuadChar::kType_JPEG)
        return Error(kNoPicture);
    std::unique_ptr<IImage> decoded = image ? nullptr : DecodeMaster(*this);
    if (!image)
        image = decoded.get();
    std::vector<uint8_t> jpeg;
    if (!image || !image->GetJPEGEncoding(jpeg))
        return Error(kNoPicture);
    // Set after a PDF master, the JPEG stands behind it in m_order and the PDF stays master; if
    // the master is itself a JPEG, its bytes are replaced.
    SetStream(Type(QuadChar::kType_JPEG), std::move(jpeg));
    return {};
}

Error DBBinaryData::GetExactThumbnailData(DBBinaryData& result, int maxWidth, int maxHeight) const
{
    std::unique_ptr<IImage> decoded = DecodeMaster(*this);
    std::unique_ptr<IImage> small = decoded ? decoded->CreateScaledToFit(maxWidth, maxHeight) : nullptr;
    std::vector<uint8_t> jpeg;
    if (!small || !small->GetJPEGEncoding(jpeg))
        return Error(kNoPicture);
    // Cleared only once the thumbnail is encoded, so an earlier failure leaves result as it was.
    result.Clear();
    result.SetStream(Type(QuadChar::kType_JPEG), std::move(jpeg));
    return result.GenerateDimensions(small.get());
}

Error DBBinaryData::LoadFromFile(const std::string& path, bool withPreview)
{
    std::vector<uint8_t> bytes;
    if (!ReadAll(path, bytes))
        return Error(DBErr::kFileMissing);
    const QuadChar type = SniffPicture(bytes);
    if (type == QuadChar::kType_FILE) {
        SetStream(Type(QuadChar::kType_FILE), std::move(bytes));
        return GenerateFNAM(path, UniversalPath::kType_File);
    }
    std::unique_ptr<IImage> image = Decode(bytes, type);
    if (!image)
        return Error(kNoPicture);
    // Stored before the derived streams so that it comes first and becomes the master. This needs
    // an object without streams, as earlier ones are not cleared.
    SetStream(Type(type), std::move(bytes));
    // The preview and the dimensions are extras: when either fails, the load still succeeds
    // without that stream.
    if (withPreview && type == QuadChar::kType_PDF)
        GenerateFallbackImage(QuadChar::kType_JPEG, image.get());
    GenerateDimensions(image.get());
    return GenerateFNAM(path, UniversalPath::kType_Image);
}

Error DBBinaryData::LoadImageFromMemory(const uint8_t* bytes, size_t size, QuadChar type, const std::string& path)
{
    // The type is the caller's word, not sniffed, and decoding must bear it out. TIFF and BMP are
    // taken here, though LoadFromFile would store them as plain files.
    const bool decodes = QuadChar::IsNativelySupportedImageOrPDF(type) || type == QuadChar::kType_TIFF
        || type == QuadChar::kType_BMP;
    std::unique_ptr<IImage> image = decodes && bytes && size ? IImage::CreateFromEncodedRawBits(bytes, size, type) : nullptr;
    if (!image)
        return Error(kNoPicture);
    SetStream(Type(type), std::vector<uint8_t>(bytes, bytes + size));
    GenerateDimensions(image.get());
    return path.empty() ? Error() : GenerateFNAM(path, UniversalPath::kType_Image);
}

std::vector<uint8_t> DBBinaryData::EncodeStored() const
{
    // The count takes two bytes, 258 streams being written as 01 02; Save refuses more than
    // 0xFFFF.
    std::vector<uint8_t> out { kStoredVersion, uint8_t(m_order.size() >> 8), uint8_t(m_order.size()) };
    for (const StreamType& t : m_order) {
        const std::vector<uint8_t>& b = m_streams.at(t);
        out.insert(out.end(), t.begin(), t.end());
        PutBig(out, uint32_t(b.size()));
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

bool DBBinaryData::DecodeStored(const uint8_t* bytes, size_t size, DBBinaryData& out)
{
    if (!bytes || size < 3 || bytes[0] != kStoredVersion)
        return false;
    const size_t count = size_t(bytes[1]) << 8 | bytes[2];
    // Decoding fills a local object, so damaged input leaves out untouched.
    DBBinaryData read;
    size_t at = 3;
    for (size_t i = 0; i < count; ++i) {
        // A stream header is 4 bytes of type and 4 of length. at never passes size, so the
        // subtraction cannot wrap.
        if (size - at < 8)
            return false;
        const StreamType t { char(bytes[at]), char(bytes[at + 1]), char(bytes[at + 2]), char(bytes[at + 3]) };
        const size_t length = size_t(bytes[at + 4]) << 24 | size_t(bytes[at + 5]) << 16 | size_t(bytes[at + 6]) << 8 | bytes[at + 7];
        at += 8;
        // A repeated type is refused, because SetStream would silently replace the first one's
        // bytes.
        if (read.HasStream(t) || size - at < length)
            return false;
        read.SetStream(t, std::vector<uint8_t>(bytes + at, bytes + at + length));
        at += length;
    }
    // Bytes left over after the last stream mean the count or a length is wrong.
    if (at != size)
        return false;
    out = std::move(read);
    return true;
}

Error DBBinaryData::Save(DBFileUser& user, const HBAbstractKey& key, HBAbstractKey* outKey) const
{
    // Reset first, so that the caller holds a null key after any failure.
    if (outKey)
        *outKey = {};
    if (user.GetHBFile().IsReadOnly())
        return Error(DBErr::kAccessDenied);
    if (key.IsNull() || m_order.size() > 0xFFFF)
        return Error(DBErr::kUnsupported);
    HBAbstractKey stored = key;
    // KUnknown asks for a new key, made from the file's serial counter, where 0 means that no
    // number was given. Any other key is used as it stands.
    if (key == KUnknown) {
        const uint64_t serial = user.GetFile().NextSerial(kBinaryCounter);
        if (serial == 0)
            return Error(DBErr::kAccessDenied);
        stored = HBAbstractKey::Serial(serial);
    }
    if (DBError e = user.GetHBFile().Put(KBinaryData + stored, EncodeStored()))
        return e;
    if (outKey)
        *outKey = stored;
    return {};
}

Error DBBinaryData::Load(const DBFileUser& user, const HBAbstractKey& key)
{
    std::vector<uint8_t> bytes;
    // Get answers an error that tests true on failure, so any failed read is reported as missing,
    // while bytes that do not decode are reported as damaged.
    if (key.IsNull() || user.GetHBFile().Get(KBinaryData + key, bytes))
        return Error(DBErr::kFileMissing);
    return DecodeStored(bytes.data(), bytes.size(), *this) ? Error() : Error(DBErr::kDamaged);
}

Error DBBinaryData::AddStreamFromFile(QuadChar type, const std::string& path, const Progress& progress)
{
    constexpr int16_t kOpenHere = 20407;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return Error(DBErr::kFileMissing);
    // Closing any descriptor of such a file drops the process's locks on it.
    if (HeldFile::IsOpenHere(path))
        return Error(kOpenHere);
    const auto total = int64_t(std::filesystem::file_size(path, ec));
    std::ifstream in(path, std::ios::binary);
    if (ec || !in)
        return Error(DBErr::kFileMissing);
    // For the ZLIB type the stream holds the compressed bytes; other types are stored as read.
    const bool pack = type == QuadChar::kType_ZLIB;
    z_stream z {};
    if (pack && deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        return Error(DBErr::kFileMissing);
    std::vector<uint8_t> out, chunk(kChunk), packed(kChunk);
    int64_t done = 0;
    Error result;
    for (;;) {
        in.read(reinterpret_cast<char*>(chunk.data()), std::streamsize(chunk.size()));
        const size_t got = size_t(in.gcount());
        if (in.bad()) {
            result = Error(DBErr::kFileMissing);
            break;
        }
        done += int64_t(got);
        // A short read marks the end. A file of exactly 1 MiB takes a second read of 0 bytes,
        // which still has to run so that deflate gets Z_FINISH.
        const bool last = got < chunk.size();
        if (!pack) {
            out.insert(out.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(got));
        } else {
            z.next_in = chunk.data();
            z.avail_in = uInt(got);
            // A full output buffer may mean that more is waiting inside deflate, so it is called
            // again until room is left over.
            do {
                z.next_out = packed.data();
                z.avail_out = uInt(packed.size());
                deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
                out.insert(out.end(), packed.begin(), packed.end() - std::ptrdiff_t(z.avail_out));
            } while (z.avail_out == 0);
        }
        // Leaves by break rather than return, so that deflateEnd still frees the compressor's
        // memory.
        if (progress && !progress(done, total)) {
            result = Error(DBErr::kCancelled);
            break;
        }
        if (last)
            break;
    }
    if (pack)
        deflateEnd(&z);
    if (result)
        return result;
    // Set only after the whole file was read, so an error or a cancel leaves the object's streams
    // unchanged.
    SetStream(Type(type), std::move(out));
    return {};
}

void DBBinaryData::SetStream(StreamType t, std::vector<uint8_t> data)
{
    // second is true only for a new type; replacing the bytes of a known one keeps its place in
    // m_order, and so the choice of master.
    if (m_streams.insert_or_assign(t, std::move(data)).second)
        m_order.push_back(t);
}

void DBBinaryData::RemoveStream(StreamType t)
{
    if (m_streams.erase(t))
        std::erase(m_order, t);
}

const std::vector<uint8_t>* DBBinaryData::GetStream(StreamType t) const
{
    auto it = m_streams.find(t);
    // The pointer leads into m_streams and holds only while that stream stays there.
    return it == m_streams.end() ? nullptr : &it->second;
}

}
