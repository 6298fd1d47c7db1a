#pragma once

#include "Stratum/DBBinaryData.h"
#include "Trellis/IPictFormat.h"
#include "Trellis/LayoutObject.h"

namespace Vireo {

// A picture placed on the layout: named by its image, or holding the
// picture's own data (a pasted one).
class GraphicLayoutObject : public LayoutObject, public IPictFormat {
public:
    // The most a stored picture stream may hold (its text stays within
    // what the layout reader takes).
    static constexpr size_t kMaxPictureBytes = 8u << 20;

    GraphicLayoutObject() : LayoutObject(kGraphic) {}
    const unistring& GetImageName() const { return m_image; }
    void SetImageName(unistring n) { m_image = std::move(n); }
    const DBBinaryData& GetPicture() const { return m_picture; }
    void SetPicture(DBBinaryData picture) { m_picture = std::move(picture); }
    // A placed picture fills its bounds.
    static constexpr uint16_t kPlacedDefault = 0x0002;
    uint16_t GetPictFormat() const override { return m_pictFormat; }
    void SetPictFormat(uint16_t word) override { m_pictFormat = word; }

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<GraphicLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

    // The picture attribute's text: each stream as its four-character type,
    // "=" and its bytes in base64, separated by ";". False, leaving out
    // as it was, for a text that does not read.
    static std::string WritePicture(const DBBinaryData& picture);
    static bool ReadPicture(std::string_view text, DBBinaryData& out);

private:
    unistring m_image;
    DBBinaryData m_picture;
    uint16_t m_pictFormat = kPlacedDefault;
};

}
