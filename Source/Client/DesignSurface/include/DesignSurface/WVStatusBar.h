#pragma once

#include "Lattice/IView.h"
#include "Lattice/igColor.h"
#include "Plinth/CoordGeometry.h"
#include "Trellis/WVStatusBarBase.h"

class IGraphics;

// The status bar along a web viewer's bottom edge: a message line, a thin
// progress bar and a lock icon for secure pages, each switched on by the
// object's options. The host view shows the message text itself: the bar
// posts it there (message 20000, UTF-16 with a closing zero).
class WVStatusBar : public Vireo::WVStatusBarBase {
public:
    static constexpr int32_t kMessageText = 20000;
    // Option bits of the web viewer object.
    static constexpr uint8_t kOptionProgress = 0x04, kOptionMessageAndIcon = 0x08;

    WVStatusBar(bool showMessage, bool showProgress, bool showSecureIcon);
    static WVStatusBar FromOptions(uint8_t options);

    // The host view's text height; 15 without one.
    float SBFontHeight() const;
    float StatusBarHeight() const;
    // Places the bar and its parts at the bottom of the object's rect.
    void SBComputeRects(const Vireo::CoordRect& objectRect);
    // The top border in its colour, the lock when secure, and the progress
    // in the text colour (an alpha of 0 drawn opaque).
    void Draw(const Vireo::CoordRect& objectRect, IGraphics& graphics, const igColor& borderColor,
        igColor progressColor, IView* hostView);

    void SetMessage(Vireo::unistring message, bool visible) override;
    void SetProgress(float progress, bool visible) override;
    void SetSecure(bool secure, bool visible) override;

    void SetHostViewID(IView::ViewID id) { m_hostView = id; }
    void SetHostFontHeight(float height) { m_hostFontHeight = height; }
    const Vireo::unistring& GetMessage() const { return m_message; }
    float GetProgress() const { return m_progress; }
    bool IsSecure() const { return m_secure; }
    bool AnyShown() const { return m_showMessage || m_showProgress || m_showSecureIcon; }
    const Vireo::CoordRect& GetBarRect() const { return m_bar; }
    const Vireo::CoordRect& GetIconRect() const { return m_icon; }
    const Vireo::CoordRect& GetMessageRect() const { return m_messageRect; }
    const Vireo::CoordRect& GetProgressRect() const { return m_progressRect; }
    // The part of the progress bar that is drawn: none when 1 unit wide or less.
    Vireo::CoordRect ProgressFill() const;

private:
    IView* HostView() const;

    bool m_showMessage, m_showProgress, m_showSecureIcon;
    Vireo::CoordRect m_bar, m_icon, m_messageRect, m_progressRect;
    Vireo::unistring m_message;
    float m_progress = 0;
    bool m_secure = false;
    IView::ViewID m_hostView = IView::kNullViewID;
    float m_hostFontHeight = 0;
};
