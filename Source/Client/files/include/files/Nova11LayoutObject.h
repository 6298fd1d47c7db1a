#pragma once

#include "files/Nova11Styles.h"

#include "Plinth/SwapIStream.h"
#include "Stratum/HBAbstractKey.h"

#include <array>
#include <cstdint>

namespace Nova11 {

// One layout-object record of the older layout format: the bounds, type,
// flags, nesting and key, and a 36-byte area whose positions each type
// uses in its own way (16- and 32-bit values kept in host order).
class LayoutObject {
public:
    enum Type : uint8_t { kField = 0, kText = 1, kGraphic = 2, kLine = 3, kRoundRect = 6, kGroupEnd = 8,
        kGroupStart = 9, kRecordSet = 10, kPortal = 11, kButton = 12, kTabControl = 14, kTabControlEnd = 15,
        kTabPanel = 16, kTabPanelEnd = 17, kExternal = 18, kExternal2 = 19 };
    // Stored inverted, so a zero flag word reads with them set.
    static constexpr uint32_t kInvertedFlags = 0x30000000;
    static constexpr size_t kAreaSize = 36;
    using Key = std::array<uint8_t, 6>;

    explicit LayoutObject(uint8_t type = kRecordSet) { Init(type); }
    // Zeroes the record and sets the type's defaults.
    void Init(uint8_t type);
    // One record from the stream; false at once on a failed stream, else
    // whether the stream is still good. The conversion flag clears flag
    // 0x00400000 and makes a tab control's position 14 its front panel.
    bool Read(Vireo::SwapIStream& in, bool converting);
    // Copies at most max of the remaining bytes to dest (adding them to the
    // extension count), skips the rest; remaining becomes 0.
    void ReadExcess(Vireo::SwapIStream& in, int& remaining, uint8_t* dest, int max);

    double X() const { return m_x; }
    double Y() const { return m_y; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    uint8_t GetType() const { return m_type; }
    uint32_t GetFlags() const { return m_flags; }
    int16_t GetPortalIndex() const { return m_portal; }
    void SetPortalIndex(int16_t index) { m_portal = index; }
    int16_t GetRotation() const { return m_rotation; }
    const Key& GetKey() const { return m_key; }
    void SetKey(const Key& key) { m_key = key; }
    uint8_t GetExcessCount() const { return m_excess; }
    const std::array<uint8_t, kAreaSize>& Area() const { return m_area; }
    uint8_t Get8(size_t at) const { return m_area[at]; }
    uint16_t Get16(size_t at) const;
    uint32_t Get32(size_t at) const;
    Key GetKeyAt(size_t at) const;
    // The draw style at position 24 (every type that has one).
    DrawStyle GetDrawStyle() const;
    // A portal's rows (position 14).
    int16_t GetRowCount() const { return int16_t(Get16(14)); }
    static double GetLineGeometryOffset(double width) { return width / 1.4142135; }

    // The key of a record's 6 bytes: none for a first byte of 0, the
    // unknown key for FF FF, else the serial key they hold.
    static Vireo::HBAbstractKey ToKey(const Key& bytes);
    // The 6 bytes of a serial key value (below 2 to the 40th): none for 0.
    static Key SerialBytes(uint64_t value);
    static const Key kUnknownKey;

private:
    void Set16(size_t at, uint16_t v);
    void Set32(size_t at, uint32_t v);
    void SetDrawStyle(const DrawStyle& style);
    void Raw(Vireo::SwapIStream& in, size_t at, size_t n);
    void Put16(Vireo::SwapIStream& in, size_t at) { Set16(at, in.GetUInt16()); }
    void Put32(Vireo::SwapIStream& in, size_t at) { Set32(at, in.GetUInt32()); }

    double m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    uint8_t m_excess = 0;
    uint8_t m_type = kRecordSet;
    uint32_t m_flags = 0;
    int16_t m_portal = -1;
    int16_t m_rotation = 0;
    Key m_key {};
    std::array<uint8_t, kAreaSize> m_area {};
};

}
