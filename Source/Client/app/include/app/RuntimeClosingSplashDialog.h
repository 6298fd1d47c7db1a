#pragma once

#include "framework/CMacPeriodical.h"
#include "framework/XDialog.h"

#include "Plinth/QuadChar.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <memory>
#include <vector>

// The picture shown for a few seconds while the program closes its
// solution. It cannot be cancelled and ends by its timer.
class RuntimeClosingSplashDialog : public XDialog {
public:
    static constexpr unsigned kTemplate = 23020;
    static constexpr unsigned kTimerID = 1;

    // useCustomImage: show the solution's own closing picture when it has one.
    RuntimeClosingSplashDialog(int32_t useCustomImage, int32_t delaySeconds);
    ~RuntimeClosingSplashDialog() override;

    long Display() { return DoModal(); }
    bool OnInitDialog() override;
    void OnTimer(unsigned long id) override;
    void OnCancel() override {}
    void OnDestroy() override;

    bool HasPictureControl() const { return m_hasPictureControl; }
    bool ShowsCustomImage() const { return m_showsCustomImage; }
    const CMacPeriodical& GetTimer() const { return m_timer; }

    // Where the solution's closing picture comes from: true with the data
    // and its type when there is one. The application installs
    // ReadResourcePicture at start-up.
    using PictureSource = bool (*)(std::vector<uint8_t>& data, Vireo::QuadChar& type);
    static void SetPictureSource(PictureSource source);
    // The closing picture of the engine's resources, by its master stream.
    static bool ReadResourcePicture(std::vector<uint8_t>& data, Vireo::QuadChar& type);

private:
    void ResetState();
    void SetupPictureControl();
    // 0 when a picture was found, -1 when there is none.
    int FindPicture();

    int32_t m_useCustomImage;
    int32_t m_delaySeconds;
    bool m_hasPictureControl = false;
    Vireo::unistring m_title;
    std::unique_ptr<std::vector<uint8_t>> m_imageBuffer;
    Vireo::QuadChar m_imageType;
    bool m_showsCustomImage = false;
    CMacPeriodical m_timer;
};
