/*
 * Lays out and draws a status bar along the bottom of an object, with optional message, progress
 * and padlock parts. Draw computes the rectangles from the object's frame, paints the line,
 * padlock and progress, and remembers the host view's id. The setters ignore parts that are not
 * shown and values that did not change; otherwise they store the value and notify the host, if it
 * can still be found. The message text is not painted here but posted to the host.
 */
#include "DesignSurface/WVStatusBar.h"

#include "Lattice/IGraphics.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

WVStatusBar::WVStatusBar(bool showMessage, bool showProgress, bool showSecureIcon)
    : m_showMessage(showMessage)
    , m_showProgress(showProgress)
    , m_showSecureIcon(showSecureIcon)
{
}

WVStatusBar WVStatusBar::FromOptions(uint8_t options)
{
    // One option bit turns on both the message and the padlock.
    const bool messageAndIcon = options & kOptionMessageAndIcon;
    return WVStatusBar(messageAndIcon, options & kOptionProgress, messageAndIcon);
}

IView* WVStatusBar::HostView() const
{
    return m_hostView ? IView::ViewByIDIfExistsAndIsNotInOrphanedHierarchy(m_hostView) : nullptr;
}

float WVStatusBar::SBFontHeight() const
{
    return HostView() && m_hostFontHeight > 0 ? m_hostFontHeight : 15;
}

float WVStatusBar::StatusBarHeight() const
{
    const float minimum = m_showSecureIcon ? 19 : 0;
    // With all parts shown and a font height of 15 this is 4 + 17 = 21, and the border line makes
    // it 22. The padlock alone needs 19 + 1 = 20.
    float h = (m_showProgress ? 4 : 0) + (m_showMessage ? SBFontHeight() + 2 : 0);
    h = std::max(h, minimum);
    if (AnyShown())
        h += 1;
    return std::ceil(h);
}

void WVStatusBar::SBComputeRects(const Vireo::CoordRect& r)
{
    // For a 200 by 100 frame at 0, 0 with all parts and font height 15, the bar starts at 78, the
    // padlock at 185, 81, the progress at 0, 79 with width 183, and the message at 2, 85 with size
    // 181 by 15. Parts that are not shown keep their old rectangles.
    const double H = StatusBarHeight();
    const double right = r.left + r.width, bottom = r.top + r.height;
    m_bar = { r.left, bottom - H, r.width, H };
    double top = m_bar.top + 1;
    double limit = right - 2;
    if (m_showSecureIcon) {
        m_icon = { right - 15, top + 2, 15, 15 };
        limit = right - 17;
    }
    if (m_showProgress) {
        m_progressRect = { r.left, top, limit - r.left, 4 };
        top += 4;
    }
    if (m_showMessage)
        m_messageRect = { r.left + 2, top + 2, limit - r.left - 2, bottom - (top + 2) };
}

Vireo::CoordRect WVStatusBar::ProgressFill() const
{
    if (!m_showProgress || m_progress <= 0)
        return {};
    Vireo::CoordRect fill = m_progressRect;
    fill.width *= m_progress;
    // A fill of one unit or less is left out: on a width of 183, progress 0.5 gives 91.5, but
    // 0.005 gives 0.915 and so nothing.
    return fill.width > 1 ? fill : Vireo::CoordRect();
}

void WVStatusBar::Draw(const Vireo::CoordRect& objectRect, IGraphics& g, const igColor& borderColor,
    igColor progressColor, IView* hostView)
{
    SBComputeRects(objectRect);
    // Kept as an id, not a pointer, because the setters look the host up later, when it may be
    // gone. A null host leaves the earlier id in place.
    if (hostView)
        m_hostView = hostView->GetViewID();
    g.SaveState();
    if (AnyShown()) {
        g.SetStrokeColor(borderColor);
        // Half the line width down, so that the stroke lies wholly inside the bar, in the unit
        // StatusBarHeight adds for it.
        const double y = m_bar.top + cairo_get_line_width(g.GetCairoContext()) * 0.5;
        g.StrokeLine({ m_bar.left, y }, { m_bar.left + m_bar.width, y });
        if (m_showSecureIcon && m_secure) {
            // A padlock: its shackle and body in the border colour.
            const Vireo::CoordRect& i = m_icon;
            g.SetFillColor(borderColor);
            g.FillRect({ i.left + 2, i.top + 7, i.width - 4, i.height - 8 });
            g.StrokeRect({ i.left + 4.5, i.top + 1.5, i.width - 9, 6 });
        }
    }
    const Vireo::CoordRect fill = ProgressFill();
    if (!fill.IsEmpty()) {
        // A fully transparent colour would make the progress invisible, so it is drawn opaque; the
        // parameter is a copy, and the caller's colour does not change.
        if (progressColor.alpha == 0)
            progressColor.alpha = 1;
        g.SetFillColor(progressColor);
        g.FillRect(fill);
    }
    g.RestoreState();
}

void WVStatusBar::SetMessage(Vireo::unistring message, bool)
{
    if (!m_showMessage || message == m_message)
        return;
    m_message = std::move(message);
    if (!HostView())
        return;
    const std::u16string& units = m_message.str();
    // The payload is the UTF-16 units in native byte order with a zero unit at the end, so a text
    // of two units takes 6 bytes.
    std::vector<uint8_t> data((units.size() + 1) * 2, 0);
    std::memcpy(data.data(), units.data(), units.size() * 2);
    IView::PostMessage(m_hostView, std::move(data), kMessageText, 0.0001);
}

void WVStatusBar::SetProgress(float progress, bool)
{
    if (!m_showProgress || progress == m_progress)
        return;
    m_progress = progress;
    if (IView* host = HostView())
        host->NeedsDisplay();
}

void WVStatusBar::SetSecure(bool secure, bool)
{
    if (!m_showSecureIcon || secure == m_secure)
        return;
    m_secure = secure;
    if (IView* host = HostView())
        host->NeedsDisplay();
}
