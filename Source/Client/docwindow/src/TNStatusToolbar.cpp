/*
 * Runs what the status toolbars share: a number field, a slider and a pair of arrow segments taken
 * from a nib, plus the items a subclass adds in setupToolbar. Field and slider are bound to the
 * model's targetRecordIndex, while the arrows send the subclass's actions to the controller. The
 * toolbar itself is built on the first call of toolbarRef. Observers and handlers capture this, so
 * disconnect must run before the object is destroyed.
 */
#include "docwindow/TNStatusToolbar.h"

#include "docwindow/TNDocWindowControllerCocoa.h"
#include "docwindow/TNDocWindowStatusController.h"
#include "docwindow/TNDocWindowStatusModel.h"
#include "cocoa/TNNavigationView.h"
#include "cocoa/TNXAutoValidatingToolbarItem.h"
#include "cocoa/TNXMenuButton.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSNib.h"
#include "AppKit/NSWindow.h"

namespace {

constexpr CGRect kMenuButtonFrame { { 0, 0 }, { 32, 32 } };

// Finds a view by tag and accepts it only if it has the wanted class. Missing content, an unknown
// tag and a wrong type all end in a null reference, which the constructor reads as a damaged nib.
template <typename T>
NSRef<T> Outlet(NSView* content, NSInteger tag)
{
    T* view = content ? NSDynamicCast<T>(content->viewWithTag(tag)) : nullptr;
    return NSRef<T>(view);
}

}

TNStatusToolbar::TNStatusToolbar(const char* nib, TNDocWindowStatusModel* model, TNDocWindowStatusController* controller,
    Navigation navigation)
    : m_model(model), m_controller(controller), m_navigation(navigation)
{
    NSNibContents contents;
    std::string error;
    if (NSNib::loadNibNamed(nib, nullptr, contents, &error)) {
        // The nib is expected to hold a window that carries the nib's own name.
        NSWindow* holder = contents.windowNamed(nib);
        NSView* content = holder ? holder->contentView() : nullptr;
        m_navigationView = Outlet<TNNavigationView>(content, kNavigationViewTag);
        m_navigationField = Outlet<TNXManagedFocusTextField>(content, kNavigationFieldTag);
        m_navigationSlider = Outlet<NSSlider>(content, kNavigationSliderTag);
        m_navigationSegments = Outlet<NSSegmentedControl>(content, kNavigationSegmentsTag);
        // The views outlive the window that held them in the nib.
        m_nibViews = content ? content->subviews() : std::vector<NSRef<NSView>> {};
        for (const NSRef<NSView>& view : m_nibViews)
            view->removeFromSuperview();
    }
    // A damaged nib leaves a toolbar without navigation, and without items.
    m_loaded = m_navigationView && m_navigationField && m_navigationSlider && m_navigationSegments;
    // Empty controls take the place of missing ones, so the code below and the other methods need
    // no null checks. m_loaded stays false, and toolbarRef then builds nothing.
    if (!m_loaded) {
        m_navigationView = NSMake<TNNavigationView>();
        m_navigationField = NSMake<TNXManagedFocusTextField>();
        m_navigationSlider = NSMake<NSSlider>();
        m_navigationSegments = NSMake<NSSegmentedControl>();
    }
    m_navigationSegments->setSegmentCount(2);
    m_navigationSegments->setTrackingMode(NSSegmentSwitchTrackingMomentary);
    // Each arrow takes half the control: a width of 60 gives two segments of 30.
    const CGFloat half = m_navigationSegments->frame().size.width / 2;
    m_navigationSegments->setWidthForSegment(half, 0);
    m_navigationSegments->setWidthForSegment(half, 1);
    m_navigationSegments->setImageForSegment("NavigatePreviousTemplate", 0);
    m_navigationSegments->setImageForSegment("NavigateNextTemplate", 1);
    m_navigationSlider->setMinValue(1);
    // Press, drag and release each send the action, so the model hears of the whole gesture and
    // not just its end.
    m_navigationSlider->sendActionOn(NSEventMaskFromType(NSEventTypeLeftMouseDown)
        | NSEventMaskFromType(NSEventTypeLeftMouseUp) | NSEventMaskFromType(NSEventTypeLeftMouseDragged));
    // Everything below dereferences the model or the controller. Without both, the controls stay
    // unwired and the slider is disabled.
    if (!m_model || !m_controller) {
        m_navigationSlider->setEnabled(false);
        return;
    }
    m_navigationField->setFocusDelegate(this);
    // The three controls send their actions to the navigation view, which passes them on to the
    // handlers set here. Clearing those handlers in disconnect is what cuts the way back to this
    // object.
    m_navigationField->setTarget(m_navigationView.get());
    m_navigationField->setAction(SEL("navigationControlAction:"));
    m_navigationView->setFieldHandler([this] { navigationControlAction(); });
    m_navigationSlider->setTarget(m_navigationView.get());
    m_navigationSlider->setAction(SEL("navigationSliderAction:"));
    m_navigationView->setSliderHandler([this] { navigationSliderAction(); });
    m_navigationSegments->setTarget(m_navigationView.get());
    m_navigationSegments->setAction(SEL("navigate:"));
    m_navigationView->setSegmentHandler([this](NSInteger segment) { navigate(segment); });
    // The number field and the knob show the target, which follows the
    // record until the slider is held; what the user sets is validated
    // and stored before the control's action goes out.
    m_navigationField->resetCachedValue(m_model->currentNavIndex());
    // Sets the range before the slider is bound, so the first bound value meets the right maximum.
    updateNavigationSlider();
    m_navigationField->bind("value", *m_model, "targetRecordIndex", { .validatesImmediately = true });
    m_navigationSlider->bind("value", *m_model, "targetRecordIndex", { .validatesImmediately = true });
    observe(true, "currentNavIndex", [this] { m_navigationField->resetCachedValue(m_model->currentNavIndex()); });
    // The range and the enabling: no slider to drag over fewer than two records.
    for (const char* key : { "maxNavIndex", "allowSetNavIndex" })
        observe(true, key, [this] { updateNavigationSlider(); });
    observe(true, "isPrevTargetRecordNavigable", [this] { updateNavigationSegments(); });
    observe(true, "isNextTargetRecordNavigable", [this] { updateNavigationSegments(); });
    // These two keys live on the controller, hence false, and differ by subclass: preview watches
    // allowPrevPage and allowNextPage.
    observe(false, m_navigation.previousKey, [this] { updateNavigationSegments(); });
    observe(false, m_navigation.nextKey, [this] { updateNavigationSegments(); });
    updateNavigationSegments();
    updateNavigationSlider();
}

TNStatusToolbar::~TNStatusToolbar() = default;

// The nib's views no longer share a superview, so each one is searched in turn. The first match
// wins, and null means that no view has the tag.
NSView* TNStatusToolbar::nibView(NSInteger tag) const
{
    for (const NSRef<NSView>& view : m_nibViews)
        if (NSView* found = view->viewWithTag(tag))
            return found;
    return nullptr;
}

// Keeps the source beside the token, because disconnect must return each token to the object that
// issued it. The caller makes sure that the chosen source is not null.
void TNStatusToolbar::observe(bool fromModel, const char* key, std::function<void()> then)
{
    NSKeyValueObservable& source = fromModel ? static_cast<NSKeyValueObservable&>(*m_model)
                                             : static_cast<NSKeyValueObservable&>(*m_controller);
    m_observations.emplace_back(fromModel, source.addObserverForKeyPath(key, [then](const std::string&) { then(); }));
}

// Cuts the ties between the toolbar's controls and the model, controller and window controller.
// The pointers are cleared last, since removing the observers needs them; from then on the methods
// that test them do nothing.
void TNStatusToolbar::disconnect()
{
    for (const auto& [fromModel, token] : m_observations) {
        if (fromModel && m_model)
            m_model->removeObserver(token);
        else if (!fromModel && m_controller)
            m_controller->removeObserver(token);
    }
    m_observations.clear();
    m_navigationField->unbindObserved("value");
    m_navigationSlider->unbindObserved("value");
    m_navigationView->setSegmentHandler(nullptr);
    m_navigationView->setSliderHandler(nullptr);
    m_navigationView->setFieldHandler(nullptr);
    m_navigationField->setFocusDelegate(nullptr);
    if (m_toolbar) {
        m_toolbar->setDelegate(nullptr);
        // The toolbar may stay on the window after its targets have gone.
        for (const auto& item : m_toolbar->items()) {
            item->setTarget(nullptr);
            if (auto* control = NSDynamicCast<NSControl>(item->view()))
                control->setTarget(nullptr);
        }
        m_toolbar->ConnectToDocWindowControllerCocoa(nullptr);
    }
    m_windowController = nullptr;
    m_model = nullptr;
    m_controller = nullptr;
}

// The pointer does not own the toolbar; m_toolbar keeps it alive. Like toolbarRef, this call may
// build it.
NSToolbar* TNStatusToolbar::toolbar()
{
    return toolbarRef().get();
}

NSRef<NSToolbar> TNStatusToolbar::toolbarRef()
{
    if (!m_toolbar && m_loaded) {
        // m_toolbar is still null while setupToolbar runs, so an override must not call toolbar()
        // or toolbarRef(), which would recurse. A null result is not remembered, and the next call
        // tries again.
        m_toolbar = setupToolbar();
        if (m_toolbar)
            m_toolbar->ConnectToDocWindowControllerCocoa(m_windowController);
    }
    return m_toolbar;
}

// Works before and after the toolbar exists: the stored controller is handed over by toolbarRef
// when the toolbar is built later.
void TNStatusToolbar::ConnectToDocWindowControllerCocoa(TNDocWindowControllerCocoa* controller)
{
    m_windowController = controller;
    if (m_toolbar)
        m_toolbar->ConnectToDocWindowControllerCocoa(controller);
}

void TNStatusToolbar::updateNavigationSegments()
{
    if (!m_model || !m_controller)
        return;
    // An arrow needs both consents: the model knows whether there is a record in that direction,
    // the controller whether moving is permitted. On the first record segment 0 is off whatever
    // the controller says.
    m_navigationSegments->setEnabledForSegment(
        m_model->isPrevTargetRecordNavigable() && m_controller->allowKey(m_navigation.previousKey), 0);
    m_navigationSegments->setEnabledForSegment(
        m_model->isNextTargetRecordNavigable() && m_controller->allowKey(m_navigation.nextKey), 1);
}

void TNStatusToolbar::updateNavigationSlider()
{
    // While the target is being tracked the slider is left alone, so an update cannot pull the
    // knob away from the drag.
    if (!m_model || m_model->isTargetRecordBeingTracked())
        return;
    const int64_t last = m_model->maxNavIndex();
    // With no records last is 0, and the maximum is raised to 1 to match the minimum. For 0 or 1
    // the slider is disabled; for 2 it runs from 1 to 2 and is enabled if the model allows it.
    m_navigationSlider->setMaxValue(double(std::max<int64_t>(last, 1)));
    m_navigationSlider->setDoubleValue(double(m_model->targetRecordIndex()));
    m_navigationSlider->setEnabled(m_model->allowSetNavIndex() && last > 1);
}

void TNStatusToolbar::navigationSliderAction()
{
    if (m_model)
        m_model->navigationSliderAction(m_navigationSlider.get());
}

void TNStatusToolbar::navigate(NSInteger segment)
{
    // Segment 0 goes back; any other number goes forward. The action names come from the subclass.
    if (m_controller)
        m_controller->performSelector(SEL(segment == 0 ? m_navigation.previousAction : m_navigation.nextAction));
}

void TNStatusToolbar::navigationControlAction()
{
    // The typed number is already the target, through the field's binding.
    if (!m_model)
        return;
    m_model->applyTargetToNavIndex();
    // The cached value is taken from the model after applying, not from what was typed.
    m_navigationField->resetCachedValue(m_model->currentNavIndex());
}

// Focus is not granted here. The controller is asked, with the field as sender, and
// focusNavigationControl is the place that lets the field have it.
void TNStatusToolbar::fieldDoesWantFocus(TNXManagedFocusTextField& field)
{
    if (m_controller)
        m_controller->performSelector(SEL("focusNavigationField:"), &field);
}

void TNStatusToolbar::focusNavigationControl()
{
    // Focus must be allowed first, because selecting the text makes the field first responder.
    m_navigationField->setAllowFocus(true);
    m_navigationField->selectText();
}

void TNStatusToolbar::addImageItem(const char* identifier, unsigned command, const char* image, const char* action,
    bool isDefault, NSInteger priority)
{
    // Without a model the item is still added, with an empty label and tooltip.
    const std::string label = m_model ? m_model->commandLabel(command) : std::string();
    const std::string tip = m_model ? m_model->commandTooltip(command) : std::string();
    m_manager.addToolbarItemWithImage(image, identifier, label, label, tip, m_controller, SEL(action), isDefault,
        priority);
}

void TNStatusToolbar::addNavigationItem(const char* identifier, unsigned command)
{
    const std::string label = m_model ? m_model->commandLabel(command) : std::string();
    // The factory below holds its own reference and returns this same view each time. The item
    // itself has no target or action, since the controls inside the view act on their own.
    NSRef<TNNavigationView> view = m_navigationView;
    m_manager.addToolbarItemWithIdentifier(identifier, label, label, {}, nullptr, SEL(), true, 1100, {},
        [view] { return NSRef<NSView>(view); });
}

void TNStatusToolbar::addMenuButtonItem(const char* identifier, unsigned command, const char* image,
    const char* menuAction, bool isDefault, NSInteger priority)
{
    const std::string label = m_model ? m_model->commandLabel(command) : std::string();
    const std::string tip = m_model ? m_model->commandTooltip(command) : std::string();
    NSObject* target = m_controller;
    const SEL action(menuAction);
    // The item gets an empty action because the button in it opens the menu. The image name is
    // copied into the factory, which may run after this call has returned; target is a plain
    // pointer and does not keep the controller alive.
    m_manager.addAutoValidatingToolbarItemWithIdentifier(identifier, label, label, tip, m_controller, SEL(),
        isDefault, priority, [image = std::string(image), target, action] {
            auto button = NSMake<TNXMenuButton>(kMenuButtonFrame);
            button->setImage(image);
            button->setTarget(target);
            button->setMenuTarget(target);
            button->setMenuAction(action);
            return NSRef<NSView>(button);
        });
}

// Called by the subclasses before they create the toolbar, so that its allowed items include the
// spacers.
void TNStatusToolbar::allowSpaces()
{
    m_manager.allowToolbarFlexibleSpace();
    m_manager.allowToolbarSeparator();
    m_manager.allowToolbarSpace();
}
