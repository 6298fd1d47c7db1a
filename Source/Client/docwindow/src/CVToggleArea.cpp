/*
 * Lays out and runs a strip of window controls: an optional encryption indicator, zoom buttons, a
 * status toggle, a mode popup, a part label toggle and a filler for the remaining width.
 * InitWithPositionAndSize creates the children, and until then layout and zoom updates do nothing.
 * Button presses arrive in InvokeButtonAction, which passes them to the controller; notifications
 * bring mode, zoom and security state back to the buttons. m_controlsWidth is the shared measure:
 * it must match the visible controls, as layout, the label toggle and the scroller style all use
 * it.
 */
#include "docwindow/CVToggleArea.h"

#include "docwindow/CVToggleAreaPopupButton.h"
#include "docwindow/CVToggleAreaPushButton.h"
#include "docwindow/ToggleViewController.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XResString.h"
#include "Lattice/IViewScroller.h"
#include "Lattice/ScrollView.h"
#include "Lattice/ViewSystem.h"
#include "Stratum/DBFileUser.h"
#include "Trellis/TNFileUser.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int16_t kTooltips = 329;
constexpr int16_t kSSLTooltip = 3064, kSSLVerifiedTooltip = 3065, kZoomTooltip = 3066, kZoomOutTooltip = 3067,
                  kZoomInTooltip = 3068, kStatusTooltip = 3069, kPartLabelTooltip = 3070;
constexpr double kZoomButtonWidth = 16, kStatusToggleWidth = 20;
// Room for the widest zoom title, "400*", in an 11-point title.
constexpr double kZoomTitleWidth = 30;
constexpr float kTitleSize = 11;
// Autoresizing of the area: fixed at the left beside a legacy scroll bar,
// stretched under overlay scroll bars.
constexpr uint32_t kLegacyMask = 12, kOverlayMask = 10;

}

CVToggleArea::CVToggleArea(TNDocWindow& window) : m_window(window) {}

CVToggleArea::~CVToggleArea() = default;

// Creates a button with a placeholder size, since the layout sets the real frame. A tooltip of 0
// or a null image is left out. With acts false the button gets no action and never reaches
// InvokeButtonAction.
Vireo::RefCountedObjPtr<CVToggleAreaPushButton> CVToggleArea::MakeButton(int16_t tooltip, const char* image, bool acts)
{
    Vireo::RefCountedObjPtr<CVToggleAreaPushButton> button(new CVToggleAreaPushButton());
    button->InitWithPositionAndSize({ 0, 0 }, { 5, 5 });
    AddChild(button.get());
    if (tooltip)
        button->SetTooltip(XGetResString(kTooltips, tooltip));
    if (image)
        button->SetImage(image);
    if (acts)
        button->AddAction([this](IView& view, int32_t) { InvokeButtonAction(view); });
    return button;
}

// The frame and the controls flag are taken at every call, but the children are created only at
// the first one, so repeated calls do not add a second set.
void CVToggleArea::InitWithPositionAndSize(const Vireo::CoordPoint& origin, const Vireo::CoordSize& size)
{
    m_controlsShown = m_window.HasFlag(Vireo::TNWindowModel::kFlagToggleControls);
    SetFrame({ origin.x, origin.y, size.width, size.height });
    if (m_initialised)
        return;
    m_initialised = true;
    m_security = GetSecurityState(m_window);
    // The width for the indicator is reserved according to the security state found here, and the
    // visibility of the indicator follows the same test.
    m_controlsWidth = (m_controlsShown ? kControlsWidth : 0) + (m_security != kNotEncrypted ? kIndicatorWidth : 0);

    m_indicator = MakeButton(0, nullptr, false);
    // Has to come before UpdateSecurityState, which returns at once for a hidden indicator.
    m_indicator->SetVisible(m_security != kNotEncrypted);
    m_indicator->Disable();
    m_indicator->SetAdjustHighlightWhenDisabled(false);
    UpdateSecurityState();
    m_zoomPercentage = MakeButton(kZoomTooltip, nullptr, true);
    m_zoomOut = MakeButton(kZoomOutTooltip, "ZoomOut", true);
    m_zoomIn = MakeButton(kZoomInTooltip, "ZoomIn", true);
    m_statusToggle = MakeButton(kStatusTooltip, "ToggleStatus", true);
    m_modePopup = new CVToggleAreaPopupButton();
    m_modePopup->InitWithPositionAndSize({ 0, 0 }, { 5, 5 });
    AddChild(m_modePopup.get());
    m_modePopup->AddAction([this](IView& view, int32_t) { InvokeButtonAction(view); });
    m_partLabelToggle = MakeButton(kPartLabelTooltip, "TogglePartLabel", true);
    // Starts hidden and without a share in m_controlsWidth; ShowHideLabelToggle changes both
    // together.
    m_partLabelToggle->SetVisible(false);
    m_filler = MakeButton(0, nullptr, false);
    m_filler->Disable();
    m_filler->SetAdjustHighlightWhenDisabled(false);
    for (CVToggleAreaPushButton* button : { m_zoomPercentage.get(), m_zoomOut.get(), m_zoomIn.get(),
             m_statusToggle.get(), static_cast<CVToggleAreaPushButton*>(m_modePopup.get()) })
        button->SetVisible(m_controlsShown);
    ResizeSubviewsWithOldSize({ size.width, size.height });
}

void CVToggleArea::ResizeSubviewsWithOldSize(const Vireo::CoordSize&)
{
    // A frame change can come before the buttons exist, and the code below uses them without
    // checking for null.
    if (!m_initialised)
        return;
    const Vireo::CoordRect b = GetBounds();
    const double h = b.height;
    double x = 0;
    if (m_indicator->IsVisible()) {
        m_indicator->SetFrame({ 0, 0, kIndicatorWidth, h });
        x = kIndicatorWidth;
    }
    if (m_controlsShown) {
        // Puts a view at the current x and moves x on by its width, so the order of the calls is
        // the order on screen.
        auto place = [&](IView& view, double width) {
            view.SetFrame({ x, 0, width, h });
            x += width;
        };
        // The width grows with the height but never falls below the room for the title: a height
        // of 16 gives 24 and so 30 is used, while a height of 22 gives 33.
        place(*m_zoomPercentage, std::max(std::ceil(1.5 * h), kZoomTitleWidth));
        place(*m_zoomOut, kZoomButtonWidth);
        place(*m_zoomIn, kZoomButtonWidth);
        place(*m_statusToggle, kStatusToggleWidth);
        if (m_partLabelToggle->IsVisible())
            place(*m_partLabelToggle, kLabelToggleWidth);
        // The popup takes what is left of m_controlsWidth, cut off at zero. Since that width grows
        // by the toggle's width when the label toggle appears, the popup moves but keeps its size.
        m_modePopup->SetFrame({ x, 0, std::max(0.0, m_controlsWidth - x), h });
    }
    // The filler covers the rest of a stretched area and reaches 1 past its end. When the area is
    // only as wide as the controls, just that 1 remains.
    m_filler->SetFrame({ m_controlsWidth, 0, std::max(0.0, b.width - m_controlsWidth + 1), h });
    m_filler->SetVisible(true);
}

void CVToggleArea::SetUserModePopupEnabled(bool enabled)
{
    if (!m_modePopup)
        return;
    if (enabled)
        m_modePopup->Enable();
    else
        m_modePopup->Disable();
}

// Kiosk mode only hides the area; passing false leaves the visibility as it is.
void CVToggleArea::SetKioskMode(bool kiosk)
{
    if (kiosk)
        SetVisible(false);
}

void CVToggleArea::UserModeHasChangedNotification(int16_t mode)
{
    ++m_modeNotifications;
    // The label toggle belongs to layout mode and needs the other controls to be shown. This runs
    // before the check for a controller, so the layout is right even without one.
    ShowHideLabelToggle(m_controlsShown && mode == Vireo::DataEntryView::kLayoutMode);
    if (!m_modePopup || !m_controller)
        return;
    Vireo::unistring text;
    m_controller->GetModeText(text);
    m_modePopup->SetTitleStyle(GetToggleAreaTitleStyle());
    m_modePopup->SetTitle(text, &m_window);
}

void CVToggleArea::ShowHideLabelToggle(bool show)
{
    // Leaving early when nothing changes is essential, because the width below is adjusted by a
    // difference and a repeated call would add it twice.
    if (!m_partLabelToggle || m_partLabelToggle->IsVisible() == show)
        return;
    const double oldWidth = m_controlsWidth;
    m_controlsWidth += show ? kLabelToggleWidth : -kLabelToggleWidth;
    m_partLabelToggle->SetVisible(show);
    const Vireo::CoordRect f = GetFrame();
    // A frame whose width differs from the old controls width is stretched, so the children are
    // only arranged again within it. Otherwise the area fits its controls exactly and must grow or
    // shrink with them.
    if (f.width != oldWidth) {
        ResizeSubviewsWithOldSize({ f.width, f.height });
        return;
    }
    SetFrame({ f.left, f.top, m_controlsWidth, f.height });
    // The layout works from the current bounds and ignores the size passed in.
    ResizeSubviewsWithOldSize({ f.width, f.height });
}

void CVToggleArea::WindowViewChangeNotification()
{
    if (!m_controller || !m_initialised)
        return;
    const float s = m_controller->GetScaleSetting();
    const bool locked = m_window.IsZoomLocked();
    ZoomState state;
    // The percentage is cut to a whole number, so a setting of 1.5 gives 150. An asterisk follows
    // when the document view is actually drawn at another scale than the setting.
    state.title = std::to_string(int(s * 100));
    if (s != m_controller->GetDocViewScaleFactor())
        state.title += "*";
    // A locked zoom disables both directions; otherwise each button is disabled as soon as the
    // setting reaches its limit.
    state.zoomIn = !locked && s < m_controller->GetMaxZoomFactor();
    state.zoomOut = !locked && s > m_controller->GetMinZoomFactor();
    state.locked = locked;
    state.statusLocked = m_window.IsStatusLocked();
    state.style = GetToggleAreaTitleStyle();
    // Called at every idle pass: only a change is drawn again.
    if (m_shownZoom == state)
        return;
    m_shownZoom = state;
    m_zoomPercentage->SetTitleStyle(state.style);
    m_zoomPercentage->SetTitle(Vireo::unistring::FromUTF8(state.title), &m_window);
    auto enable = [](CrudeActionControlView& button, bool on) {
        if (on)
            button.Enable();
        else
            button.Disable();
    };
    enable(*m_zoomPercentage, !locked);
    enable(*m_zoomIn, state.zoomIn);
    enable(*m_zoomOut, state.zoomOut);
    enable(*m_statusToggle, !state.statusLocked);
    m_modePopup->SetTitleStyle(state.style);
    NeedsDisplay();
}

// All the buttons share this handler and are told apart by address, so a new button needs its own
// branch here as well as an action.
void CVToggleArea::InvokeButtonAction(IView& button)
{
    if (!m_controller)
        return;
    if (&button == m_zoomPercentage.get())
        m_controller->DoToggleZoomCommand();
    else if (&button == m_zoomIn.get())
        m_controller->DoZoomInCommand();
    else if (&button == m_zoomOut.get())
        m_controller->DoZoomOutCommand();
    else if (&button == m_statusToggle.get())
        m_controller->ToggleStatusAreaVisibility();
    else if (&button == m_modePopup.get())
        m_controller->TrackModePopup(m_modePopup->GetScreenBoundingRectFromLocal(m_modePopup->GetBounds()));
    else if (&button == m_partLabelToggle.get())
        m_controller->DoTogglePartLabelOrientationCommand();
}

CVToggleArea::SecurityState CVToggleArea::GetSecurityState(const TNDocWindow& window)
{
    const Vireo::DBHostConnection* host = window.GetFileUser().GetHostConnection();
    if (!host)
        return kNotEncrypted;
    switch (host->connectionType) {
    case Vireo::DBHostConnection::kEncryptedConnection: return kEncrypted;
    case Vireo::DBHostConnection::kVerifiedConnection: return kVerified;
    default: return kNotEncrypted;
    }
}

void CVToggleArea::UpdateSecurityState()
{
    // A hidden indicator is never updated or revealed here; whether it is shown is settled when
    // the area is created.
    if (!m_indicator || !m_indicator->IsVisible())
        return;
    const SecurityState state = GetSecurityState(m_window);
    // Skips the image and tooltip when the state shown last is still the current one.
    if (m_shownSecurity == state)
        return;
    m_shownSecurity = state;
    switch (state) {
    case kVerified:
        m_indicator->SetImage("SSLVerified");
        m_indicator->SetTooltip(XGetResString(kTooltips, kSSLVerifiedTooltip));
        break;
    case kEncrypted:
        m_indicator->SetImage("SSL");
        m_indicator->SetTooltip(XGetResString(kTooltips, kSSLTooltip));
        break;
    default:
        m_indicator->SetImage("");
        m_indicator->SetTooltip({});
        break;
    }
}

void CVToggleArea::UpdateToggleAreaForPlatformPreferredScrollerStyle(ScrollView* scrollView)
{
    const Vireo::CoordRect f = GetFrame();
    // With legacy scroll bars the area is just as wide as its controls. With overlay scroll bars
    // it takes the full width of the scroll view, or the controls width if there is none, and the
    // filler covers the rest.
    if (IViewScroller::GetPlatformPreferredScrollerStyle() == IViewScroller::kScrollerStyleLegacy) {
        SetFrame({ f.left, f.top, m_controlsWidth, f.height });
        SetAutoresizingMask(kLegacyMask);
        return;
    }
    const double width = scrollView ? scrollView->GetFrame().width : m_controlsWidth;
    SetFrame({ f.left, f.top, width, f.height });
    SetAutoresizingMask(kOverlayMask);
}

// The style is built at first use and kept in a member, so the returned reference stays usable as
// long as the area exists.
const Vireo::CharacterStyle& CVToggleArea::GetToggleAreaTitleStyle()
{
    if (!m_titleStyle) {
        Vireo::CharacterStyle style;
        style.size = kTitleSize;
        style.font = 0;
        style.color = 0x000000FF;
        m_titleStyle = style;
    }
    return *m_titleStyle;
}

std::string CVToggleArea::Automation_GetTitle() const
{
    return XGetResString(129, 1319).ToUTF8();
}

// Runs the button's own action, as for a click, and announces it only after that action has
// returned.
void CVToggleAreaPushButton::Automation_Invoke()
{
    ButtonAction();
    ViewSystem::PostAutomationNotification(*this, kInvokedNotice);
}

std::string CVToggleAreaPopupButton::Automation_GetTitle() const
{
    return XGetResString(129, 1318).ToUTF8();
}
