/*
 * Reads and writes one small record in a file, holding a primary flag and an identifier; without
 * m_file both directions fail.
 */
#include "Trellis/TNDevToolNode.h"

#include "Stratum/HBFile.h"
#include "Trellis/TNFileUser.h"

#include <string>
#include "Stratum/DBError.h"

namespace Vireo {

namespace {

constexpr int16_t kDamaged = 805;
constexpr uint8_t kVersion = 1;
constexpr uint8_t kPrimaryBit = 0x01;

}

// Stored as: version, flags, then the identifier in UTF-8.
Error TNDevToolNode::Read()
{
    m_identifier = {};
    m_primary = false;
    if (!m_file)
        return Error(DBErr::kUnsupported);
    HBFile& f = m_file->GetHBFile();
    // A file without the record is no error; both values stay as cleared above.
    if (!f.Exists(KProfileExtended))
        return {};
    std::vector<uint8_t> bytes;
    // The size is tested before bytes[0] is looked at. The bytes 01 01 41 read as primary with
    // identifier A; two bytes alone give an empty identifier.
    if (f.Get(KProfileExtended, bytes) || bytes.size() < 2 || bytes[0] != kVersion)
        return Error(kDamaged);
    m_primary = (bytes[1] & kPrimaryBit) != 0;
    m_identifier = unistring::FromUTF8(std::string(bytes.begin() + 2, bytes.end()));
    return {};
}

Error TNDevToolNode::Write() const
{
    if (!m_file)
        return Error(DBErr::kUnsupported);
    std::vector<uint8_t> bytes { kVersion, uint8_t(m_primary ? kPrimaryBit : 0) };
    const std::string id = m_identifier.ToUTF8();
    bytes.insert(bytes.end(), id.begin(), id.end());
    return m_file->GetHBFile().Put(KProfileExtended, bytes);
}

}
