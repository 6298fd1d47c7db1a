#include "Carbon/AppleEvents.h"

#include "AEDescData.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kMagic[4] = { 'A', 'E', 'F', '1' };

bool IsRecordType(DescType type)
{
    return type == typeAERecord || type == typeObjectSpecifier || type == typeInsertionLoc
        || type == typeRangeDescriptor || type == typeCompDescriptor || type == typeLogicalDescriptor;
}

// The plain types a descriptor from outside may have.
bool IsKnownPlainType(DescType type)
{
    static constexpr DescType kTypes[] = { typeNull, typeChar, typeUnicodeText, typeUTF8Text,
        typeUTF16ExternalRepresentation, typeSInt16, typeSInt32, typeSInt64, typeUInt32, typeIEEE32BitFloatingPoint,
        typeIEEE64BitFloatingPoint, type128BitFloatingPoint, typeBoolean, typeTrue, typeFalse, typeType,
        typeEnumerated, typeKeyword, typeProperty, typeAbsoluteOrdinal, typeLongDateTime, typeKernelProcessID,
        typeProcessSerialNumber, FourCharCode("furl"), FourCharCode("alis"), typeBookmarkData };
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

bool Write(const AEDesc& desc, std::vector<uint8_t>& out, int depth)
{
    if (depth > kAEMaxFlattenedDepth || out.size() > kAEMaxFlattenedSize)
        return false;
    Put32(out, desc.descriptorType);
    const AEDescData* d = desc.dataHandle.get();
    const auto keyed = [&](const std::vector<std::pair<AEKeyword, AEDesc>>& list) {
        Put32(out, uint32_t(list.size()));
        for (const auto& [key, value] : list) {
            Put32(out, key);
            if (!Write(value, out, depth + 1))
                return false;
        }
        return true;
    };
    static const std::vector<std::pair<AEKeyword, AEDesc>> kNone;
    if (desc.descriptorType == typeAppleEvent) {
        Put32(out, d ? d->eventClass : 0);
        Put32(out, d ? d->eventID : 0);
        return keyed(d ? d->attributes : kNone) && keyed(d ? d->parameters : kNone);
    }
    if (desc.descriptorType == typeAEList) {
        Put32(out, d ? uint32_t(d->items.size()) : 0);
        if (d)
            for (const AEDesc& item : d->items)
                if (!Write(item, out, depth + 1))
                    return false;
        return true;
    }
    if (IsRecordType(desc.descriptorType))
        return keyed(d ? d->parameters : kNone);
    const size_t n = d ? d->bytes.size() : 0;
    if (n > kAEMaxFlattenedSize)
        return false;
    Put32(out, uint32_t(n));
    if (n)
        out.insert(out.end(), d->bytes.begin(), d->bytes.end());
    return true;
}

bool Flatten(const AEDesc* desc, std::vector<uint8_t>& out)
{
    out.assign(std::begin(kMagic), std::end(kMagic));
    return desc && Write(*desc, out, 0) && out.size() <= kAEMaxFlattenedSize;
}

// Reads within the buffer, the depth and the count of descriptors.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t size) : m_at(bytes), m_end(bytes + size) {}

    OSErr Read(AEDesc& out, int depth)
    {
        if (depth > kAEMaxFlattenedDepth || ++m_items > kAEMaxFlattenedItems)
            return errAECoercionFail;
        uint32_t type = 0;
        if (!Get32(type))
            return errAECoercionFail;
        auto data = std::make_shared<AEDescData>();
        const auto keyed = [&](std::vector<std::pair<AEKeyword, AEDesc>>& list) -> OSErr {
            uint32_t count = 0;
            if (!Get32(count) || count > Remaining() / 8)
                return errAECoercionFail;
            for (uint32_t i = 0; i < count; ++i) {
                uint32_t key = 0;
                AEDesc value;
                if (!Get32(key))
                    return errAECoercionFail;
                if (OSErr e = Read(value, depth + 1))
                    return e;
                // A key given twice is a malformed form.
                if (std::any_of(list.begin(), list.end(), [key](const auto& p) { return p.first == key; }))
                    return errAECoercionFail;
                list.emplace_back(key, std::move(value));
            }
            return noErr;
        };
        if (type == typeAppleEvent) {
            if (!Get32(data->eventClass) || !Get32(data->eventID))
                return errAECoercionFail;
            if (OSErr e = keyed(data->attributes))
                return e;
            if (OSErr e = keyed(data->parameters))
                return e;
        } else if (type == typeAEList) {
            uint32_t count = 0;
            if (!Get32(count) || count > Remaining() / 8)
                return errAECoercionFail;
            for (uint32_t i = 0; i < count; ++i) {
                AEDesc item;
                if (OSErr e = Read(item, depth + 1))
                    return e;
                data->items.push_back(std::move(item));
            }
        } else if (IsRecordType(type)) {
            if (OSErr e = keyed(data->parameters))
                return e;
        } else {
            if (!IsKnownPlainType(type))
                return errAEWrongDataType;
            uint32_t length = 0;
            if (!Get32(length) || length > Remaining())
                return errAECoercionFail;
            data->bytes.assign(m_at, m_at + length);
            m_at += length;
        }
        out.descriptorType = type;
        // Null as the program itself makes it: no data at all.
        if (type == typeNull && data->bytes.empty())
            data.reset();
        out.dataHandle = std::move(data);
        return noErr;
    }
    bool AtEnd() const { return m_at == m_end; }

private:
    size_t Remaining() const { return size_t(m_end - m_at); }
    bool Get32(uint32_t& v)
    {
        if (Remaining() < 4)
            return false;
        v = uint32_t(m_at[0]) << 24 | uint32_t(m_at[1]) << 16 | uint32_t(m_at[2]) << 8 | m_at[3];
        m_at += 4;
        return true;
    }

    const uint8_t* m_at;
    const uint8_t* m_end;
    size_t m_items = 0;
};

}

size_t AESizeOfFlattenedDesc(const AEDesc* desc)
{
    std::vector<uint8_t> bytes;
    return Flatten(desc, bytes) ? bytes.size() : 0;
}

OSErr AEFlattenDesc(const AEDesc* desc, void* buffer, size_t bufferSize, size_t* actualSize)
{
    std::vector<uint8_t> bytes;
    if (!Flatten(desc, bytes))
        return errAECoercionFail;
    if (actualSize)
        *actualSize = bytes.size();
    if (!buffer || bufferSize < bytes.size())
        return paramErr;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return noErr;
}

OSErr AEUnflattenDesc(const void* buffer, size_t size, AEDesc* result)
{
    if (!buffer || !result)
        return paramErr;
    *result = {};
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    if (size > kAEMaxFlattenedSize || size < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
        return errAECoercionFail;
    Reader reader(bytes + sizeof kMagic, size - sizeof kMagic);
    AEDesc read;
    if (OSErr e = reader.Read(read, 0))
        return e;
    if (!reader.AtEnd())
        return errAECoercionFail;
    *result = std::move(read);
    return noErr;
}
