#pragma once

#include <cstdint>

namespace Vireo {
class HBCharIStream;
class HBCharOStream;
}

// The paper, orientation, scale and margins a file prints with. Sizes are
// in points. Read from a stored stream: a missing or damaged one gives
// the defaults (US Letter, portrait, 100 %, half-inch margins).
class PageFormat {
public:
    enum Orientation : int16_t { kPortrait = 1, kLandscape = 2 };

    PageFormat() = default;
    explicit PageFormat(Vireo::HBCharIStream& stream);
    void Write(Vireo::HBCharOStream& stream);

    bool IsModified() const { return m_modified; }

    int32_t GetPaperWidth() const { return m_paperWidth; }
    int32_t GetPaperHeight() const { return m_paperHeight; }
    void SetPaperSize(int32_t width, int32_t height);
    Orientation GetOrientation() const { return m_orientation; }
    void SetOrientation(Orientation o);
    // Percent; 1 to 10000.
    int16_t GetScale() const { return m_scale; }
    void SetScale(int16_t percent);
    struct Margins {
        int32_t top = 36, left = 36, bottom = 36, right = 36;
        friend bool operator==(const Margins&, const Margins&) = default;
    };
    const Margins& GetMargins() const { return m_margins; }
    void SetMargins(const Margins& m);
    // Dots an inch each way; the sizes above are points.
    double GetHorizontalResolution() const { return kResolution; }
    double GetVerticalResolution() const { return kResolution; }

private:
    static constexpr double kResolution = 72;
    int32_t m_paperWidth = 612;
    int32_t m_paperHeight = 792;
    Orientation m_orientation = kPortrait;
    int16_t m_scale = 100;
    Margins m_margins;
    bool m_modified = false;
};
