#pragma once

#include <cstdint>

namespace Vireo {

// The picture-format word of the objects that show a picture (container
// fields, placed pictures): sizing, proportions, alignment and playback.
class IPictFormat {
public:
    enum Bits : uint16_t {
        // 0 crop, 1 reduce when larger, 2 and 3 scale to fit.
        kSizingMask = 0x0003,
        kProportional = 0x0004,
        // Horizontal alignment: left, right, neither for the centre.
        kAlignLeft = 0x0008, kAlignRight = 0x0020, kHorizMask = 0x0028,
        // Vertical alignment: top, bottom, neither for the centre.
        kAlignTop = 0x0010, kAlignBottom = 0x0080, kVertMask = 0x0090,
        kUseWebViewer = 0x0100, kAutoPlay = 0x0200, kPreservePDFTransparency = 0x0400
    };
    // Reduced when larger, proportions kept, centred.
    static constexpr uint16_t kDefault = 0x0001 | kProportional;

    virtual uint16_t GetPictFormat() const = 0;
    virtual void SetPictFormat(uint16_t word) = 0;

protected:
    ~IPictFormat() = default;
};

}
