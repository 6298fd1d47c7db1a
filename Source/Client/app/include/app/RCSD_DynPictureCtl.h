#pragma once

#include "framework/CMacStatic.h"

#include "Plinth/QuadChar.h"

#include <cstdint>
#include <vector>

// A static control that draws picture data it is given (not owned): a
// white field with the picture placed in it and a thin frame.
class RCSD_DynPictureCtl : public XSampleControl {
    MAC_DECLARE_DYNCREATE(RCSD_DynPictureCtl)
public:
    RCSD_DynPictureCtl() = default;

    // With show, the data and its type are drawn; otherwise nothing.
    void SetDynamicPictureData(const std::vector<uint8_t>* buffer, Vireo::QuadChar type, bool show);
    // A different format redraws the control.
    void SetPictFormat(int16_t format);
    void MarkForRedraw();
    void SetDrawFrame(bool on) { m_drawFrame = on; }

    const std::vector<uint8_t>* GetImageBuffer() const { return m_imageBuffer; }
    Vireo::QuadChar GetImageType() const { return m_imageType; }
    int16_t GetPictFormat() const { return m_pictFormat; }

    void OnDraw() override;

private:
    int16_t m_pictFormat = 0;
    const std::vector<uint8_t>* m_imageBuffer = nullptr;
    Vireo::QuadChar m_imageType;
    bool m_drawFrame = true;
};
