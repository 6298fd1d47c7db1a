/*
 * Runs a dialog loaded from a nib on behalf of a framework object: it loads the window, becomes
 * target or delegate of its controls, and turns their actions into framework events. Loading comes
 * first, because panes and event handlers rely on the window and command target it stores.
 * Registering a pane ties a tab identifier to a property page, and control events then go to the
 * page whose tab holds the control, or else to the dialog. Once an event leaves m_result nonzero,
 * the modal loop is ended.
 */
#include "cocoa/CocoaDialog.h"

#include "cocoa/CocoaTableDataSource.h"
#include "CocoaZoom.h"
#include "MFPopUpButton.h"
#include "cocoa/MFRadioButton.h"
#include "cocoa/MFTextField.h"
#include "MFCancelButton.h"
#include "MFTextView.h"
#include "cocoa/MFView.h"
#include "cocoa/MFTableView.h"
#include "cocoa/MFWindow.h"
#include "cocoa/ScreenGeometry.h"

#include "framework/CMacColorButton.h"
#include "framework/CMacDialog.h"
#include "framework/CocoaBridge.h"
#include "framework/CMacPropertyPage.h"
#include "framework/CocoaCallbacks.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSColorWell.h"
#include "AppKit/NSComboBox.h"
#include "AppKit/NSControlClasses.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTimer.h"
#include "AppKit/NSWindow.h"
#include "AppKit/NSWindowFrameAutosave.h"

#include <string>

namespace {

void AddDialogActions(NSClass& cls)
{
    // Actions are looked up by these strings, so they must match the ones given to setAction,
    // setDoubleAction and the timer; the compiler won't catch a mismatch.
    cls.addMethod<CocoaDialog>("controlevent:", &CocoaDialog::controlevent);
    cls.addMethod<CocoaDialog>("dblclickevent:", &CocoaDialog::dblclickevent);
    cls.addMethod<CocoaDialog>("colorButtonEvent:", &CocoaDialog::colorButtonEvent);
    cls.addMethod<CocoaDialog>("timerevent:", &CocoaDialog::timerevent);
}

// Every control of the window that has no action of its own reports to
// the dialog.
void HookControls(NSView* view, CocoaDialog* dialog)
{
    if (!view)
        return;
    if (auto* control = NSDynamicCast<NSControl>(view); control && !control->action()) {
        control->setTarget(dialog);
        control->setAction("controlevent:");
    }
    for (const NSRef<NSView>& v : view->subviews())
        HookControls(v.get(), dialog);
}

}

NS_DEFINE_CLASS_FACTORY(CocoaDialog, NSObject, AddDialogActions)

CocoaDialog::~CocoaDialog()
{
    // Window and tab view can outlive this object if others hold references, so their links back
    // to it are cut while the members are still alive.
    if (auto* mf = NSDynamicCast<MFWindow>(m_window.get()))
        mf->setController(nullptr);
    if (m_tabView)
        m_tabView->setDelegate(nullptr);
}

void CocoaRegisterDialogClasses()
{
    NSRegisterControlClasses();
    // The calls to Class() are made for their side effect; the pointers they return are discarded.
    for (const NSClass* cls : { &MFWindow::Class(), &MFPanel::Class(), &MFRadioButton::Class(),
             &MFPopUpButton::Class(), &MFTextField::Class(), &MFTableView::Class(), &MFCancelButton::Class(),
             &MFView::Class(), &MFBox::Class(), &MFTextView::Class() })
        (void)cls;
}

NSWindow* CocoaDialog::loaddialogCmdtargetToplevelobjects(const std::string& nibName, CMacDialog* dialog)
{
    CocoaRegisterDialogClasses();
    // Stored before the load, which receives this object as owner, so a callback during loading
    // already finds its command target.
    m_cmdTarget = dialog;
    m_nibName = nibName;
    std::string error;
    NSNibContents contents;
    if (!NSNib::loadNibNamed(nibName, this, contents, &error)) {
        m_window = nullptr;
        return nullptr;
    }
    // A window named like the nib wins; otherwise the first top-level window is taken.
    NSWindow* window = contents.windowNamed(nibName);
    if (!window) {
        for (const NSRef<NSObject>& object : contents.topLevelObjects) {
            if ((window = NSDynamicCast<NSWindow>(object.get())))
                break;
        }
    }
    if (!window)
        return nullptr;
    // Moving the contents into the member keeps the nib's objects alive after this method returns.
    m_topLevelObjects = std::move(contents);
    m_window = NSRef<NSWindow>(window);
    // A saved frame takes precedence and centring is the fallback. The move onto the screen comes
    // last, since a saved frame may stem from a different screen layout.
    if (!NSWindowSetFrameUsingName(*window, nibName))
        NSWindowCenter(*window);
    NSWindowSetFrameAutosaveName(*window, nibName);
    if (auto* mf = NSDynamicCast<MFWindow>(window)) {
        mf->setController(this);
        mf->setNibName(nibName);
    }
    MFAdoptToolTipTags(window->contentView());
    HookControls(window->contentView(), this);
    RepositionWholeWindowToScreen(*window);
    return window;
}

// Finds the tab view on the first call, searching only direct subviews of the content view, and
// caches it. Returns null if the window, the tab view or a tab with this identifier is absent.
NSView* CocoaDialog::loadpaneCpppane(unsigned templateId, CMacPropertyPage* page)
{
    if (!m_tabView) {
        NSView* content = m_window ? m_window->contentView() : nullptr;
        if (!content)
            return nullptr;
        for (const NSRef<NSView>& v : content->subviews()) {
            if ((m_tabView = NSDynamicCast<NSTabView>(v.get())))
                break;
        }
        if (!m_tabView)
            return nullptr;
        m_tabView->setDelegate(this);
    }
    // Tabs are identified by the id as signed decimal text, so 130 becomes "130". setpanebyident
    // has to convert the same way or its lookup won't match.
    std::string identifier = std::to_string(int(templateId));
    NSInteger index = m_tabView->indexOfTabViewItemWithIdentifier(identifier);
    if (index < 0 || index >= m_tabView->numberOfTabViewItems())
        return nullptr;
    // Registering the same id again replaces the earlier page.
    m_tabLookup[identifier] = page;
    return m_tabView->tabViewItemAtIndex(index)->view();
}

CMacPropertyPage* CocoaDialog::pageOfItem(NSTabViewItem* item) const
{
    if (!item)
        return nullptr;
    auto it = m_tabLookup.find(item->identifier());
    return it == m_tabLookup.end() ? nullptr : it->second;
}

CMacPropertyPage* CocoaDialog::getactivepane() const
{
    return m_tabView ? pageOfItem(m_tabView->selectedTabViewItem()) : nullptr;
}

void CocoaDialog::setpanebyident(unsigned templateId)
{
    if (m_tabView)
        m_tabView->selectTabViewItemWithIdentifier(std::to_string(int(templateId)));
}

void CocoaDialog::hidetabcontrols()
{
    if (m_tabView)
        m_tabView->setTabViewType(NSNoTabsBezelBorder);
}

// Looks for the tab whose view contains the control. A control outside the tabs, or in a tab with
// no registered page, falls back to the dialog's own target.
CMacCmdTarget* CocoaDialog::commandTarget(NSView* control) const
{
    if (m_tabView && control) {
        for (NSTabViewItem* item : m_tabView->tabViewItems()) {
            if (control->isDescendantOf(item->view())) {
                if (CMacPropertyPage* page = pageOfItem(item))
                    return page;
            }
        }
    }
    return m_cmdTarget;
}

// Zero means still running, so handlers call this after delivering an event that may have set a
// result.
void CocoaDialog::stopIfEnded()
{
    if (m_result != 0 && NSApp)
        NSApp->stopModal();
}

void CocoaDialog::controlevent(NSObject* sender)
{
    // The event may release the last outside reference to this dialog, yet m_result is still read
    // afterwards.
    NSRef<CocoaDialog> keepAlive(this);
    auto* view = NSDynamicCast<NSView>(sender);
    if (!view)
        return;
    CMacCmdTarget* target = commandTarget(view);
    auto id = unsigned(view->tag());
    // The order of tests matters: a pop-up button is also an NSButton, so testing NSButton first
    // would send code 0 instead of 1.
    if (view->isKindOfClass(NSPopUpButton::Class())) {
        CocoaControlEvent(target, id, 273, 1, nullptr);
    } else if (view->isKindOfClass(NSComboBox::Class())) {
        CocoaControlEvent(target, id, 273, 5, nullptr);
    } else if (view->isKindOfClass(NSButton::Class())) {
        // Runs before the event, so the handler sees the radio button's changes already made.
        if (auto* radio = NSDynamicCast<MFRadioButton>(view))
            radio->radiobuttonclicked(target);
        CocoaControlEvent(target, id, 273, 0, nullptr);
    } else if (view->isKindOfClass(NSTableView::Class())) {
        // A local structure, so the pointer handed over is valid only during the call.
        CocoaMacExtras extras;
        InitMacExtras(&extras, view->tag(), -2, view);
        CocoaControlEvent(target, id, 78, -2, &extras.notify);
    } else if (auto* well = NSDynamicCast<NSColorWell>(view)) {
        NSColor* c = well->color();
        float rgba[4] = { float(c->redComponent()), float(c->greenComponent()), float(c->blueComponent()),
            float(c->alphaComponent()) };
        CocoaControlEvent(target, id, 273, 0, rgba);
    } else {
        CocoaControlEvent(target, id, 0, 0, nullptr);
    }
    stopIfEnded();
}

void CocoaDialog::dblclickevent(NSObject* sender)
{
    NSRef<CocoaDialog> keepAlive(this);
    auto* view = NSDynamicCast<NSView>(sender);
    if (!view)
        return;
    CMacCmdTarget* target = commandTarget(view);
    auto* table = NSDynamicCast<NSTableView>(view);
    // A double-click counts only if the delegate accepts the clicked row. A refused row sends
    // nothing, because the other branch is for senders that aren't tables.
    if (table && table->delegate() && table->delegate()->tableViewShouldSelectRow(*table, table->clickedRow())) {
        CocoaMacExtras extras;
        InitMacExtras(&extras, view->tag(), -3, view);
        CocoaControlEvent(target, unsigned(view->tag()), 78, -3, &extras.notify);
    } else if (!table) {
        CocoaControlEvent(target, unsigned(view->tag()), 0, 0, nullptr);
    }
    stopIfEnded();
}

void CocoaDialog::colorButtonEvent(NSObject* sender)
{
    NSRef<CocoaDialog> keepAlive(this);
    auto* view = NSDynamicCast<NSView>(sender);
    if (!view)
        return;
    CGRect r;
    if (CocoaGetCtlBounds(view, r)) {
        // Converts origin and size to edges: origin (10, 20) with size 30 by 15 gives 10, 20, 40,
        // 35.
        auto left = short(r.origin.x);
        auto top = short(r.origin.y);
        CocoaDoColorButtonClick(commandTarget(view), unsigned(view->tag()), left, top, short(left + r.size.width),
            short(top + r.size.height));
    }
    // The ordinary control event follows the colour click, and it also checks whether the dialog
    // has ended.
    controlevent(sender);
}

void CocoaDialog::timerevent(NSObject* timerObject)
{
    NSRef<CocoaDialog> keepAlive(this);
    auto* timer = NSDynamicCast<NSTimer>(timerObject);
    auto* number = timer ? NSDynamicCast<NSNumber>(timer->userInfo()) : nullptr;
    // Timers report to the dialog's target, not to a page; one without a number reports id 0.
    CocoaTimerEvent(m_cmdTarget, number ? (unsigned long)number->intValue() : 0);
    // stopModal takes effect only once the modal loop has handled an event, and a timer firing
    // isn't one, so abortModal is used here.
    if (m_result != 0 && NSApp)
        NSApp->abortModal();
}

void CocoaDialog::hooktableviewdblclick(NSTableView* table)
{
    if (!table)
        return;
    // As delegate, this object decides which rows can be selected, and dblclickevent asks it the
    // same question.
    table->setDelegate(this);
    table->setTarget(this);
    table->setAction("controlevent:");
    table->setDoubleAction("dblclickevent:");
}

NSRef<NSTimer> CocoaDialog::scheduledtimerUserdata(double seconds, unsigned long id)
{
    // The id travels as the timer's user info and is read back in timerevent. The timer repeats
    // until it is invalidated.
    NSRef<NSTimer> timer = NSTimer::timerWithTimeInterval(seconds, this, "timerevent:",
        NSNumber::numberWithInt(long(id)), true);
    NSRunLoop::currentRunLoop().addTimer(timer, NSDefaultRunLoopMode);
    // In the default mode alone the timer would stand still while a modal dialog runs.
    NSRunLoop::currentRunLoop().addTimer(timer, NSModalPanelRunLoopMode);
    return timer;
}

namespace {

CocoaDialog::DisablerFactory& Disabler()
{
    // Built on first use, so setting the factory doesn't depend on static initialisation order.
    // All dialogs share it.
    static CocoaDialog::DisablerFactory factory;
    return factory;
}

}

void CocoaDialog::setDisablerFactory(DisablerFactory factory)
{
    Disabler() = std::move(factory);
}

void CocoaDialog::allowDialogToBeDisabled()
{
    // An existing wrapper is kept, so repeated calls don't wrap the content view twice.
    if (m_subjectWrapper || !m_window || !m_window->contentView() || !Disabler())
        return;
    m_subjectWrapper = Disabler()(m_window->contentView());
}

bool CocoaDialog::wasHelpKey(NSEvent& event)
{
    return CocoaProcessHelp(m_cmdTarget, event);
}

void CocoaDialog::showContextualHelp(NSObject*)
{
    CocoaShowContextualHelp(m_cmdTarget);
}

bool CocoaDialog::keyDown(NSEvent& event)
{
    if (wasHelpKey(event))
        return true;
    return CocoaKeyEvent(m_cmdTarget, event);
}

void CocoaDialog::windowDidBecomeMain()
{
    CocoaDialogUpdate();
    // A window can become main many times, but the show event is sent once; the update above runs
    // each time.
    if (m_didCallOnShow)
        return;
    m_didCallOnShow = true;
    CocoaWindowWillShow(m_cmdTarget);
}

void CocoaDialog::windowWillClose()
{
    if (m_closing)
        return;
    // Set before the event, so a close triggered by the handler doesn't send it again.
    m_closing = true;
    CocoaWindowWillClose(m_cmdTarget);
    CocoaDialogUpdate();
}

bool CocoaDialog::windowShouldZoomToFrame(NSWindow& window, CGRect)
{
    m_previousZoomFrame = window.frame();
    return true;
}

CGRect CocoaDialog::windowWillUseStandardFrameDefaultFrame(NSWindow& window, CGRect defaultFrame)
{
    auto* mf = NSDynamicCast<MFWindow>(&window);
    // Windows other than MFWindow use their current size as the minimum.
    CGSize minSize = mf ? mf->minSize() : window.frame().size;
    return CocoaZoomStandardFrame(window.frame(), defaultFrame, m_previousZoomFrame, minSize);
}

void CocoaDialog::tabViewWillSelectTabViewItem(NSTabView& tabView, NSTabViewItem*)
{
    NSTabViewItem* current = tabView.selectedTabViewItem();
    // This callback can't veto the switch, so when the current page refuses to leave, its tab is
    // remembered and reselected in tabViewDidSelectTabViewItem.
    if (!CocoaTabChangeEvent(pageOfItem(current), nullptr))
        m_forceTabViewItem = current;
}

void CocoaDialog::tabViewDidSelectTabViewItem(NSTabView& tabView, NSTabViewItem* item)
{
    if (NSTabViewItem* back = m_forceTabViewItem) {
        // Cleared before reselecting, because that call re-enters the delegate methods and a
        // leftover value would trigger another switch back.
        m_forceTabViewItem = nullptr;
        tabView.selectTabViewItem(back);
        return;
    }
    CocoaTabChangeEvent(nullptr, pageOfItem(item));
}

bool CocoaDialog::tableViewShouldSelectRow(NSTableView& table, NSInteger row)
{
    auto* source = dynamic_cast<CocoaTableDataSource*>(table.dataSource());
    // Rows are selectable by default when the data source is of another kind.
    return source ? source->tableViewShouldSelectRow(table, row) : true;
}

bool CocoaDialog::selectionShouldChangeInTableView(NSTableView& table)
{
    auto* window = NSDynamicCast<MFWindow>(table.window());
    return !(window && window->lastMouseWasInBreakpointColumn());
}

void CocoaDialog::tableViewSelectionDidChange(NSTableView& table)
{
    NSRef<CocoaDialog> keepAlive(this);
    auto* mf = NSDynamicCast<MFTableView>(&table);
    // A selection change made by the handler itself arrives nested and sends no second event. The
    // count is raised before the data source check, so the decrement below balances it on both
    // paths.
    bool nested = mf && mf->incrementRecursiveCount();
    if (!nested && table.dataSource()) {
        CocoaMacExtras extras;
        InitMacExtras(&extras, table.tag(), 1, nullptr);
        CocoaControlEvent(commandTarget(&table), unsigned(table.tag()), 1529, 1, &extras.notify);
        stopIfEnded();
    }
    if (mf)
        mf->decrementRecursiveCount();
}

void CocoaDialog::tableViewDidClickTableColumn(NSTableView& table, NSTableColumn* column)
{
    if (auto* source = dynamic_cast<CocoaTableDataSource*>(table.dataSource()))
        source->tableViewDidClickTableColumn(table, column);
}

void CocoaDialog::setFocusToOnClose(NSWindow* window)
{
    m_focusOnClose = NSRef<NSWindow>(window);
}
