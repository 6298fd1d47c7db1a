/*
 * Shows record, layout, view mode and script state in a strip of controls found by tag, and passes
 * the user's choices back. connectOutlets has to run once the subviews exist and before
 * connectToStatusModel, which binds the controls and sets their targets. refreshFromModel then
 * copies the model's values into them, while resizeToWidth and sizeChanged fit them to the width.
 * A strip need not have every control: outlet gives null for a missing one and the callers skip
 * it.
 */
#include "docwindow/TNStatusViewBaseCocoa.h"

#include "docwindow/IDocWindowStatusModel.h"
#include "docwindow/TNDocWindowStatusController.h"
#include "docwindow/TNDocWindowStatusModel.h"
#include "cocoa/TNXFauxPopupButton.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSCursor.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"

#include <string>

namespace {

using Base = TNStatusViewBaseCocoa;

// Pairs a control's tag with the action it sends to the status controller.
struct ControlAction {
    NSInteger tag;
    const char* action;
};

// The buttons that act on the status controller.
constexpr ControlAction kControllerActions[] = {
    { Base::kPreviewButtonTag, "preview:" },
    { Base::kEditExitLayoutButtonTag, "browse:" },
    { Base::kExitToBrowseTag, "browse:" },
    { Base::kScriptContinueButtonTag, "scriptContinue:" },
    { Base::kScriptCancelButtonTag, "scriptCancel:" },
    { Base::kDeviceGuidesTag, "displayDeviceGuideMenu:" },
    { Base::kInsertButtonTag, "insertField:" },
    { Base::kLayoutButtonTag, "displayLayoutsMenu:" },
};

// Gives the class the three actions that connectOutlets assigns to the view mode buttons, whose
// target is the view itself.
void AddStatusViewActions(NSClass& cls)
{
    cls.addAction("viewAsForm:", [](NSObject& self, NSObject*) {
        static_cast<Base&>(self).setViewAs(IDocWindowStatusModel::kFormView);
    });
    cls.addAction("viewAsList:", [](NSObject& self, NSObject*) {
        static_cast<Base&>(self).setViewAs(IDocWindowStatusModel::kListView);
    });
    cls.addAction("viewAsTable:", [](NSObject& self, NSObject*) {
        static_cast<Base&>(self).setViewAs(IDocWindowStatusModel::kTableView);
    });
}

// The button test comes first because NSButton is also an NSControl, yet shows its title and not
// its string value. Null and other kinds of view are ignored.
void SetText(NSView* view, const std::string& text)
{
    if (auto* button = NSDynamicCast<NSButton>(view))
        button->setTitle(text);
    else if (auto* control = NSDynamicCast<NSControl>(view))
        control->setStringValue(text);
}

void SetOn(NSView* view, bool on)
{
    if (auto* button = NSDynamicCast<NSButton>(view))
        button->setState(on ? 1 : 0);
}

}

NS_DEFINE_CLASS_FACTORY(TNStatusViewBaseCocoa, NSView, AddStatusViewActions)

TNStatusViewBaseCocoa::TNStatusViewBaseCocoa()
{
    // The stand-in has no cursor-update option; entering the strip updates it.
    addTrackingArea(NSTrackingMouseEnteredAndExited | NSTrackingActiveInKeyWindow | NSTrackingInVisibleRect);
}

void TNStatusViewBaseCocoa::cursorUpdate(NSEvent&)
{
    NSCursor::arrowCursor()->set();
}

// Five tags have members of their own; the rest form one consecutive range that indexes m_outlets.
// If the range began at 100, tag 103 would be entry 3. Tags outside it give null, which also keeps
// the index within the array.
NSView* TNStatusViewBaseCocoa::outlet(Tag tag) const
{
    if (tag == kRecordNumberTag)
        return m_recordNumber;
    if (tag == kFoundCountTag)
        return m_foundCount;
    if (tag == kSortStateTag)
        return m_sortState;
    if (tag == kExitToBrowseTag)
        return m_exitToBrowse;
    if (tag == kDeviceGuidesTag)
        return m_deviceGuides;
    if (tag < kScriptIsPausedItemTag || tag > kStencilButtonTag)
        return nullptr;
    return m_outlets[tag - kScriptIsPausedItemTag];
}

void TNStatusViewBaseCocoa::connectOutlets()
{
    m_firstRightAligned = nullptr;
    for (const NSRef<NSView>& view : subviews()) {
        const NSInteger tag = view->tag();
        if (tag >= kScriptIsPausedItemTag && tag <= kStencilButtonTag)
            m_outlets[tag - kScriptIsPausedItemTag] = view.get();
        else if (tag == kRecordNumberTag)
            m_recordNumber = view.get();
        else if (tag == kFoundCountTag)
            m_foundCount = view.get();
        else if (tag == kSortStateTag)
            m_sortState = view.get();
        else if (tag == kExitToBrowseTag)
            m_exitToBrowse = view.get();
        else if (tag == kDeviceGuidesTag)
            m_deviceGuides = view.get();
        // The script-paused group shows only while a script waits; the item then sets the limit.
        const bool pausedGroup = tag == kScriptIsPausedItemTag || tag == kScriptContinueButtonTag || tag == kScriptCancelButtonTag;
        // A flexible left margin marks a view that sticks to the right edge.
        if (pausedGroup || !(view->autoresizingMask() & NSViewMinXMargin))
            continue;
        // The leftmost of these views wins, as it is the first one that left-aligned controls
        // would run into: of x = 300 and x = 260, the second is kept.
        if (!m_firstRightAligned || view->frame().origin.x < m_firstRightAligned->frame().origin.x)
            m_firstRightAligned = view.get();
    }
    static constexpr std::pair<Tag, const char*> kViewSwitches[] = { { kViewAsFormTag, "viewAsForm:" },
        { kViewAsListTag, "viewAsList:" }, { kViewAsTableTag, "viewAsTable:" } };
    for (const auto& [tag, action] : kViewSwitches) {
        auto* button = NSDynamicCast<NSButton>(outlet(tag));
        if (!button)
            continue;
        button->setButtonType(NSButtonTypeRadio);
        button->setTarget(this);
        button->setAction(SEL(action));
    }
    if (auto* omit = NSDynamicCast<NSButton>(outlet(kIncludeOmitControlTag)))
        omit->setButtonType(NSButtonTypeSwitch);
}

// Uses the outlets, so connectOutlets must have run. It also serves to disconnect: a null model
// unbinds the switches, and a null controller leaves its controls without target or action and
// disabled.
void TNStatusViewBaseCocoa::connectToStatusModel(TNDocWindowStatusModel* model, NSObject* statusController)
{
    m_model = model;
    m_statusController = dynamic_cast<TNDocWindowStatusController*>(statusController);
    // The switches store through their keys, which pass only what may be set.
    static constexpr std::pair<Tag, const char*> kBoundSwitches[] = { { kViewAsFormTag, "viewAsForm" },
        { kViewAsListTag, "viewAsList" }, { kViewAsTableTag, "viewAsTable" },
        { kIncludeOmitControlTag, "omitFindRequest" } };
    for (const auto& [tag, key] : kBoundSwitches) {
        auto* button = NSDynamicCast<NSButton>(outlet(tag));
        if (button && model)
            button->bind("value", *model, key, { .validatesImmediately = true });
        else if (button)
            button->unbindObserved("value");
    }
    for (const ControlAction& entry : kControllerActions) {
        auto* control = NSDynamicCast<NSControl>(outlet(Tag(entry.tag)));
        if (!control)
            continue;
        control->setTarget(statusController);
        control->setAction(statusController ? SEL(entry.action) : SEL());
        // Only a first setting: refreshFromModel narrows it for the layout, cancel and insert
        // controls.
        control->setEnabled(statusController != nullptr);
    }
    refreshFromModel();
}

void TNStatusViewBaseCocoa::refreshFromModel()
{
    // Without a model the controls keep what they last showed.
    if (!m_model)
        return;
    SetText(m_recordNumber, std::to_string(m_model->currentNavIndex()));
    SetText(m_foundCount, m_model->browseNavTextFirstLine());
    SetText(m_sortState, m_model->browseNavTextSecondLine());
    SetText(outlet(kLayoutButtonTag), m_model->currentLayoutName());
    SetText(outlet(kTableNameTag), m_model->layoutTableName());
    SetOn(outlet(kViewAsFormTag), m_model->viewAsForm());
    SetOn(outlet(kViewAsListTag), m_model->viewAsList());
    SetOn(outlet(kViewAsTableTag), m_model->viewAsTable());
    SetOn(outlet(kIncludeOmitControlTag), m_model->omitFindRequest());
    // The target test leaves a button alone that connectToStatusModel disabled for lack of a
    // controller; the model's permission would otherwise enable it again.
    if (auto* layouts = NSDynamicCast<TNXFauxPopupButton>(outlet(kLayoutButtonTag)); layouts && layouts->target())
        layouts->setEnabled(m_model->allowSetLayout());
    if (NSView* paused = outlet(kScriptIsPausedItemTag))
        paused->setHidden(!m_model->scriptPaused());
    for (Tag tag : { kScriptContinueButtonTag, kScriptCancelButtonTag })
        if (NSView* button = outlet(tag))
            button->setHidden(!m_model->scriptPaused());
    // A script that may not be aborted can only be continued.
    if (auto* cancel = NSDynamicCast<NSControl>(outlet(kScriptCancelButtonTag)); cancel && cancel->target())
        cancel->setEnabled(m_model->allowScriptAbort());
    // The mode asked about is the tag's distance from kViewAsFormTag, 0 for form. The three tags
    // must therefore stay in step with the model's mode numbers.
    for (Tag tag : { kViewAsFormTag, kViewAsListTag, kViewAsTableTag })
        if (auto* button = NSDynamicCast<NSControl>(outlet(tag)))
            button->setEnabled(m_model->allowSetViewMode(int(tag - kViewAsFormTag)));
    // This permission comes from the controller and not from the model, so it needs a check of its
    // own.
    if (auto* insert = NSDynamicCast<NSControl>(outlet(kInsertButtonTag)); insert && m_statusController)
        insert->setEnabled(m_statusController->allowKey("allowInsertField"));
    setNeedsDisplay(true);
}

void TNStatusViewBaseCocoa::setViewAs(int mode)
{
    if (m_model)
        m_model->setViewAs(mode, true);
    // Refreshes whether or not the model took the new mode, so a radio button that was clicked in
    // vain returns to the actual view.
    refreshFromModel();
}

void TNStatusViewBaseCocoa::setBackgroundImage(const std::string& name)
{
    if (name != m_backgroundImage)
        m_backgroundImage = name;
}

void TNStatusViewBaseCocoa::resizeToWidth(double width)
{
    CGRect f = frame();
    // Going from 500 to 450 wide gives dx = -50, and a right-aligned view at x = 400 moves to 350.
    // Left-aligned views stay where they are.
    const double dx = width - f.size.width;
    if (dx != 0) {
        for (const NSRef<NSView>& view : subviews()) {
            if (!(view->autoresizingMask() & NSViewMinXMargin))
                continue;
            CGRect v = view->frame();
            v.origin.x += dx;
            view->setFrame(v);
        }
        f.size.width = width;
        setFrame(f);
    }
    // Runs even when the width is unchanged, since the script-paused item may have appeared or
    // gone and moved the limit.
    sizeChanged();
}

void TNStatusViewBaseCocoa::sizeChanged()
{
    // The limit is the x that left-aligned views may not cross: the visible script-paused item,
    // else the leftmost right-aligned view, else the full width.
    double limit = bounds().size.width;
    NSView* paused = outlet(kScriptIsPausedItemTag);
    if (paused && !paused->isHidden())
        limit = paused->frame().origin.x;
    else if (m_firstRightAligned)
        limit = m_firstRightAligned->frame().origin.x;
    NSView* tableName = outlet(kTableNameTag);
    for (const NSRef<NSView>& view : subviews()) {
        // Right-aligned views and the paused item set the limit, so they are not measured against
        // it.
        if (view->autoresizingMask() & NSViewMinXMargin || view.get() == paused)
            continue;
        CGRect f = view->frame();
        if (view.get() == tableName) {
            // The table name stretches to 5 points before the limit: with a limit of 400 and x =
            // 300 it becomes 95 wide. At x = 396 the room is -1, so it is hidden and its width
            // left as it was.
            const float room = float(limit) - float(f.origin.x) - 5;
            if (room > 0) {
                f.size.width = room;
                view->setFrame(f);
            }
            view->setHidden(room <= 0);
            continue;
        }
        const bool beyond = f.origin.x + f.size.width > limit;
        // Hides what crosses the limit and shows it again when it fits. Only changes are written,
        // because this also runs on every drawRect.
        if (view->isHidden() != beyond)
            view->setHidden(beyond);
    }
    // Takes labels away with their control. It only hides, and so has to come after the loop
    // above, which has just shown each label that fits. A control that does not exist leaves its
    // labels alone.
    auto followControl = [this](Tag control, std::initializer_list<Tag> labels) {
        NSView* c = outlet(control);
        if (!c || !c->isHidden())
            return;
        for (Tag label : labels)
            if (NSView* l = outlet(label))
                l->setHidden(true);
    };
    followControl(kLayoutButtonTag, { kLayoutLabelTag });
    // The view mode buttons go as a group: once the table button is hidden, the other two and
    // their label follow.
    followControl(kViewAsTableTag, { kViewAsListTag, kViewAsFormTag, kViewAsLabelTag });
    followControl(kIncludeOmitControlTag, { kIncludeOmitLabelTag });
    followControl(kInsertButtonTag, { kInsertLabelTag });
    if (tableName && (tableName->isHidden() || tableName->frame().size.width < 1))
        if (NSView* label = outlet(kTableLabelTag))
            label->setHidden(true);
}

void TNStatusViewBaseCocoa::drawRect(CGContext& context, CGRect)
{
    // The line along y = 0 is darker in the main window, 0.682 against 0.8. A view without a
    // window counts as not main.
    const bool main = window() && window()->isMainWindow();
    const double grey = main ? 0.682 : 0.8;
    context.SetRGBFillColor(grey, grey, grey, 1);
    context.FillRect({ { 0, 0 }, { bounds().size.width, 1 } });
    // refreshFromModel can show or hide the paused group and then only asks for a redraw, so the
    // fit is worked out again here.
    sizeChanged();
}
