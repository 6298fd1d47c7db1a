/*
 * Disables the controls below a view while a script keeps the dialog from being used, and enables
 * them again afterwards. Notifications from two subjects lead to updateScriptStatus, which asks
 * isDialogEnabled and then runs disableControls or enableControls. m_disabledControls is the
 * shared state: it holds exactly the controls turned off here, and whether it is empty tells if
 * the dialog is disabled at present. The controller is told only when that changes.
 */
#include "dialogs/TNDialogSubjectWrapper.h"

#include "AppKit/NSControl.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSTabView.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "DesignSurface/ScriptState.h"
#include "cocoa/NotificationObserverBridge.h"
#include "cocoa/TNDialogControllerMac.h"
#include "dialogs/DialogSubject.h"

namespace {

void AddWrapperActions(NSClass& cls)
{
    cls.addMethod<TNDialogSubjectWrapper>("updateScriptStatus", &TNDialogSubjectWrapper::updateScriptStatus);
    cls.addMethod<TNDialogSubjectWrapper>("setViewToDisable:", &TNDialogSubjectWrapper::takeViewToDisable);
}

// The views whose subviews stand in for a view: the selected pane of a tab
// view, the view itself otherwise.
const std::vector<NSRef<NSView>>* ChildrenToWalk(NSView& view)
{
    // Only the pane in front is walked; a tab view without a selected pane has nothing to disable.
    if (auto* tabs = NSDynamicCast<NSTabView>(&view)) {
        NSTabViewItem* selected = tabs->selectedTabViewItem();
        return selected ? &selected->subviews() : nullptr;
    }
    return &view.subviews();
}

// The model/UI controllers disabled while scripts run hear of them through
// a wrapper of their own.
[[maybe_unused]] const bool kControllerWrapperInstalled = [] {
    TNDialogControllerMac::setSubjectWrapperFactory([](TNDialogControllerMac& controller) -> NSRef<NSObject> {
        auto wrapper = NSMake<TNDialogSubjectWrapper>();
        wrapper->init(&controller);
        return wrapper;
    });
    return true;
}();

}

NS_DEFINE_CLASS(TNDialogSubjectWrapper, NSObject, AddWrapperActions)

TNDialogSubjectWrapper::TNDialogSubjectWrapper() = default;

TNDialogSubjectWrapper::~TNDialogSubjectWrapper()
{
    // The observer bridge goes first, because it is registered with subjects that m_dialogSubject
    // provides.
    m_nob.reset();
    m_dialogSubject.reset();
}

void TNDialogSubjectWrapper::init(TNDialogControllerMac* dialogController)
{
    m_nob = std::make_unique<NotificationObserverBridge>();
    m_dialogSubject = std::make_unique<DialogSubject>();
    m_nob->Register(&m_dialogSubject->GetSubject(), this, "updateScriptStatus", true, nullptr);
    m_nob->Register(m_dialogSubject->GetTabWindowDlogSubject(), this, "updateScriptStatus", true, nullptr);
    m_disabledControls.clear();
    m_savedFirstResponder = nullptr;
    m_viewToDisable = nullptr;
    m_dialogController = dialogController;
}

// Updates at once, so that a view handed over while a script is running is disabled without
// waiting for the next notification.
void TNDialogSubjectWrapper::takeViewToDisable(NSObject* view)
{
    setViewToDisable(NSDynamicCast<NSView>(view));
    updateScriptStatus();
}

bool TNDialogSubjectWrapper::isDialogEnabled() const
{
    // The controller's own answer is the same rule until the script runtime
    // tells of modal tasks and workspace interaction.
    if (DialogSubject::IsInTabOrderSetup())
        return false;
    bool running = m_dialogSubject ? m_dialogSubject->GetIsScriptRunning() : SCRIPT_IsRunning();
    bool paused = m_dialogSubject ? m_dialogSubject->GetIsScriptPaused() : SCRIPT_IsPaused();
    bool debugging = m_dialogSubject && m_dialogSubject->GetIsDebugging();
    // Enabled when no script is active, or when a script is paused in the debugger. A script that
    // runs unpaused, or is paused without debugging, keeps the dialog disabled.
    return (!running && !paused) || (paused && debugging);
}

void TNDialogSubjectWrapper::updateScriptStatus(NSObject*)
{
    const bool enabled = isDialogEnabled();
    // Taken before the change to tell a real switch from a repeated notification: going from 0 to
    // 5 remembered controls or from 5 to 0 is passed on to the controller, while 5 to 5 is not.
    const size_t remembered = m_disabledControls.size();
    if (enabled) {
        enableControls();
        if (remembered == 0)
            return;
    } else {
        disableControls();
        if (remembered != 0 || m_disabledControls.empty())
            return;
    }
    if (m_dialogController && m_dialogController->respondsToSelector("updateScriptStatus:")) {
        NSRef<NSNumber> disabled = NSNumber::numberWithInt(enabled ? 0 : 1);
        m_dialogController->performSelector("updateScriptStatus:", disabled.get());
    }
}

void TNDialogSubjectWrapper::disableControls()
{
    if (!m_viewToDisable)
        return;
    NSWindow* window = m_viewToDisable->window();
    // Saved only on the first pass. On a later pass the focus may already have moved because of
    // the disabling, and the wrong responder would be brought back.
    if (m_disabledControls.empty() && window)
        m_savedFirstResponder = NSRef<NSResponder>(window->firstResponder());
    // The focused text field gives up its edit before it is disabled.
    if (window) {
        if (auto* field = NSDynamicCast<NSTextField>(window->firstResponder()); field && field->isEditing()) {
            if (!field->endEditing())
                field->abortEditing();
        }
    }
    disableToolBar();
    disableChildren(m_viewToDisable->subviews());
}

void TNDialogSubjectWrapper::disableChildren(const std::vector<NSRef<NSView>>& views)
{
    for (const NSRef<NSView>& view : views) {
        if (auto* control = NSDynamicCast<NSControl>(view.get())) {
            // A control that is already off is not remembered, so enableControls does not turn on
            // something the dialog had disabled itself. This also lets the walk be repeated
            // without listing a control twice.
            if (!control->isEnabled())
                continue;
            control->setEnabled(false);
            m_disabledControls.push_back(NSRef<NSControl>(control));
            // The subviews of a control are not walked; disabling the control is taken to cover
            // them.
            continue;
        }
        if (const auto* children = ChildrenToWalk(*view))
            disableChildren(*children);
    }
}

void TNDialogSubjectWrapper::enableControls()
{
    if (m_disabledControls.empty())
        return;
    // Controls come first, since the focus is to return to one that may have been disabled until
    // now.
    for (const NSRef<NSControl>& control : m_disabledControls)
        control->setEnabled(true);
    m_disabledControls.clear();
    NSWindow* window = m_viewToDisable ? m_viewToDisable->window() : nullptr;
    if (window) {
        // A responder that left the window is not brought back.
        auto* view = NSDynamicCast<NSView>(m_savedFirstResponder.get());
        // The window can be its own first responder and is not a view, so it is accepted
        // separately.
        bool inWindow = m_savedFirstResponder.get() == window || (view && view->window() == window);
        window->makeFirstResponder(inWindow ? m_savedFirstResponder.get() : nullptr);
    }
    m_savedFirstResponder = nullptr;
}
