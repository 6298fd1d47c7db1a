/*
 * Hosts the status view of the current user mode on a dark or a light background view.
 * awakeFromNib takes the mode views out of the hierarchy and keeps them in m_views;
 * InstallStatusAreaForUserMode puts one back at a time. Observers on the model and the controller
 * refresh only m_current, so a view that was off screen is brought up to date when it is
 * installed.
 */
#include "docwindow/TNOuterStatusViewCocoa.h"

#include "docwindow/TNBrowseModeStatusViewCocoa.h"
#include "docwindow/TNDocWindowStatusController.h"
#include "docwindow/TNDocWindowStatusModel.h"
#include "docwindow/TNFindModeStatusViewCocoa.h"
#include "docwindow/TNLayoutModeStatusViewCocoa.h"
#include "docwindow/TNPreviewModeStatusViewCocoa.h"

#include "AppKit/NSVisualEffectView.h"
#include "CoreGraphics/CGContext.h"

NS_DEFINE_CLASS_FACTORY(TNOuterStatusViewCocoa, NSView, nullptr)

namespace {

// The keys whose change the status views show.
constexpr const char* kShownKeys[] = { "currentNavIndex", "browseNavTextFirstLine", "browseNavTextSecondLine",
    "currentLayoutName", "layoutTableName", "viewMode", "allowSetViewForm", "allowSetViewList", "allowSetViewTable",
    "scriptPaused" };

NSRef<NSVisualEffectView> MakeBackground(CGRect bounds, const std::string& appearance, bool hidden)
{
    auto view = NSMake<NSVisualEffectView>(bounds);
    view->setAutoresizingMask(63);
    view->setBlendingMode(NSVisualEffectView::kWithinWindow);
    view->setAppearanceName(appearance);
    view->setHidden(hidden);
    return view;
}

}

TNOuterStatusViewCocoa::~TNOuterStatusViewCocoa()
{
    // The observers capture this, so they have to go before the view does.
    stopObserving();
}

void TNOuterStatusViewCocoa::awakeFromNib()
{
    m_current = nullptr;
    // Works on a copy, because removeFromSuperview below changes the list of subviews during the
    // loop.
    std::vector<NSRef<NSView>> found(subviews().begin(), subviews().end());
    for (const NSRef<NSView>& view : found) {
        // The index is the user mode that InstallStatusAreaForUserMode is later given: 0 browse, 1
        // find, 2 layout, 3 preview. Other subviews stay at -1 and are left in place.
        int index = -1;
        if (NSDynamicCast<TNBrowseModeStatusViewCocoa>(view.get()))
            index = 0;
        else if (NSDynamicCast<TNFindModeStatusViewCocoa>(view.get()))
            index = 1;
        else if (NSDynamicCast<TNLayoutModeStatusViewCocoa>(view.get()))
            index = 2;
        else if (NSDynamicCast<TNPreviewModeStatusViewCocoa>(view.get()))
            index = 3;
        if (index < 0)
            continue;
        // This reference keeps the view alive once it has left its superview and the local list is
        // gone.
        m_views[index] = NSRef<TNStatusViewBaseCocoa>(static_cast<TNStatusViewBaseCocoa*>(view.get()));
        m_views[index]->awakeFromNib();
        view->removeFromSuperview();
    }
    m_dark = MakeBackground(bounds(), NSAppearanceNameVibrantDark, true);
    addSubview(m_dark);
    m_light = MakeBackground(bounds(), NSAppearanceNameAqua, false);
    addSubview(m_light);
    // Must name the background that was created visible, since a later switch hides whatever this
    // points to.
    m_currentBackground = m_light.get();
}

TNStatusViewBaseCocoa* TNOuterStatusViewCocoa::modeView(int16_t mode) const
{
    return mode >= 0 && mode < 4 ? m_views[mode].get() : nullptr;
}

// Reaches only views already collected, so awakeFromNib has to run first.
void TNOuterStatusViewCocoa::ConnectToStatusViewController(StatusViewControllerMac* controller)
{
    m_statusViewController = controller;
    for (const auto& view : m_views)
        if (view)
            view->ConnectToStatusViewController(controller);
}

// Model and controller tokens are kept in separate lists because each must go back to the object
// that issued it. The cleared lists and pointers make a second call do nothing.
void TNOuterStatusViewCocoa::stopObserving()
{
    if (m_model)
        for (int token : m_observations)
            m_model->removeObserver(token);
    m_observations.clear();
    m_model = nullptr;
    if (m_controller)
        for (int token : m_controllerObservations)
            m_controller->removeObserver(token);
    m_controllerObservations.clear();
    m_controller = nullptr;
}

void TNOuterStatusViewCocoa::ConnectToStatusModel(TNDocWindowStatusModel* model, NSObject* statusController)
{
    // Old observers go first, so connecting again does not refresh the view twice for one change.
    stopObserving();
    m_model = model;
    for (const auto& view : m_views)
        if (view)
            view->connectToStatusModel(model, statusController);
    // A null model has still been passed on to the mode views above, so they let go of their
    // bindings.
    if (!model)
        return;
    for (const char* key : kShownKeys)
        m_observations.push_back(model->addObserverForKeyPath(key, [this](const std::string&) {
            if (m_current)
                m_current->refreshFromModel();
        }));
    m_controller = dynamic_cast<TNDocWindowStatusController*>(statusController);
    if (m_controller)
        m_controllerObservations.push_back(m_controller->addObserverForKeyPath("allowInsertField", [this](const std::string&) {
            if (m_current)
                m_current->refreshFromModel();
        }));
}

void TNOuterStatusViewCocoa::InstallStatusAreaForUserMode(int16_t mode)
{
    TNStatusViewBaseCocoa* chosen = modeView(mode);
    // Find (1) and layout (2) use the dark background, the other modes the light one.
    NSVisualEffectView* background = mode == 1 || mode == 2 ? m_dark.get() : m_light.get();
    if (chosen && chosen == m_current)
        return;
    if (m_current)
        m_current->removeFromSuperview();
    // Cleared before the early return: a mode such as 4 has no view and leaves the strip empty,
    // with nothing for the observers to refresh.
    m_current = nullptr;
    setNeedsDisplay(true);
    if (!chosen || !background)
        return;
    background->addSubview(NSRef<NSView>(chosen));
    // Has to be set before layoutCurrentView, which places m_current and does nothing without it.
    m_current = chosen;
    layoutCurrentView();
    m_current->refreshFromModel();
    if (background != m_currentBackground) {
        // The new background appears before the old one is hidden, so there is no moment with
        // neither.
        background->setHidden(false);
        if (m_currentBackground)
            m_currentBackground->setHidden(true);
        m_currentBackground = background;
    }
}

void TNOuterStatusViewCocoa::layoutCurrentView()
{
    const CGRect b = bounds();
    for (NSVisualEffectView* background : { m_dark.get(), m_light.get() })
        if (background)
            background->setFrame(b);
    if (!m_current)
        return;
    CGRect f = m_current->frame();
    // Puts the view at the top edge: in bounds 60 high, a view 40 high gets y = 20. It keeps its
    // old width here, because resizeToWidth needs the difference to shift the right-aligned
    // controls.
    m_current->setFrame({ { 0, b.size.height - f.size.height }, f.size });
    m_current->resizeToWidth(b.size.width);
}

void TNOuterStatusViewCocoa::drawRect(CGContext& context, CGRect dirtyRect)
{
    // Browse (0) and preview (3) are painted over a grey of one third; the other modes, and an
    // empty strip, over black.
    const bool light = m_current && (m_current == m_views[0].get() || m_current == m_views[3].get());
    const double grey = light ? 1.0 / 3 : 0;
    context.SetRGBFillColor(grey, grey, grey, 1);
    context.FillRect(dirtyRect);
}
