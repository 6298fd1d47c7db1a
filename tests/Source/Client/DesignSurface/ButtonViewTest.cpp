// Buttons, button-bar segments and popovers of the patient form, pressed
// through the window: scripts run on release over the button, popovers open
// beside their buttons and close on a click elsewhere.
#include "../browse/BrowseWindowFixture.h"

#include "DesignSurface/ButtonLayoutObjectView.h"
#include "DesignSurface/PartsView.h"
#include "docwindow/DocViewController.h"
#include "AppKit/NSPresenter.h"
#include "Lattice/IEvent.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/OpenPopoverByKeyDownAction.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "browse/ActiveObjectView.h"
#include "browse/ClosePopoverTriggerAction.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TriggerState.h"

#include <functional>

namespace {

constexpr Vireo::LayoutObject::Key kListSegment = 28, kPlainButton = 30, kContactButton = 31, kContactPopover = 32,
                                   kPhone = 34, kInsuranceNumber = 10;

class ButtonViewTest : public tn::test::BrowseWindowTest {
protected:
    ButtonLayoutObjectView* Button(Vireo::LayoutObject::Key key)
    {
        return dynamic_cast<ButtonLayoutObjectView*>(ViewOf(key));
    }
    const Vireo::unistring& LayoutName() { return m_w->GetLayout()->GetName(); }
    Vireo::LayoutObject::Key OpenPopover() { return m_w->GetLayout()->GetObjectStore().GetActivePopover(); }
    PopoverLayoutObjectView* Popover()
    {
        ButtonLayoutObjectView* button = Button(kContactButton);
        return button ? button->GetPopoverView(false) : nullptr;
    }
};

TEST_F(ButtonViewTest, ButtonsAndSegmentsShowTheirLabelsAndRunTheirScriptsOnRelease)
{
    for (auto key : { kListSegment, kPlainButton, kContactButton }) {
        ButtonLayoutObjectView* button = Button(key);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->HasAction()) << key;
        ASSERT_NE(button->GetTextView(), nullptr) << key;
        EXPECT_FALSE(button->GetLabelPlace().IsEmpty()) << key;
        EXPECT_FALSE(button->GetTextData(true).empty()) << key;
    }
    EXPECT_EQ(Button(kListSegment)->Automation_GetViewType(), 12);
    EXPECT_EQ(Button(kPlainButton)->Automation_GetViewType(), 2);

    // Released beside the button after pressing on it: nothing runs and the
    // press is over.
    ButtonLayoutObjectView* plain = Button(kPlainButton);
    m_app.mouseDown(Native(), PointOver(kPlainButton));
    m_app.runFor(0.01);
    EXPECT_TRUE(plain->GetBehavior()->HasStateOn(Vireo::TNStyle::kPressed));
    m_app.mouseUp(Native(), PointAt(kPlainButton, { -5, plain->GetFrame().height / 2 }));
    m_app.runFor(0.05);
    EXPECT_EQ(LayoutName(), u"Patient Form");
    EXPECT_FALSE(plain->GetBehavior()->HasStateOn(Vireo::TNStyle::kPressed));

    Click(kPlainButton);
    EXPECT_EQ(LayoutName(), u"Patient List") << "the button performed Show Patient List";

    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Patient Form")));
    m_w->UpdateWindow();
    Click(kListSegment);
    EXPECT_EQ(LayoutName(), u"Patient List") << "the segment performed its script";
}

// A button's own step runs when it is clicked, in place of the script it
// names and, on a popover button, of the popover.
TEST_F(ButtonViewTest, AButtonsOwnStepRunsInPlaceOfItsScriptOrPopover)
{
    Vireo::TNScriptStep setField(Vireo::ScriptRuntimeBase::kStepSetField);
    setField.SetFieldSpec(Vireo::TNScriptStep::kField, { u"Patients", u"FirstName", 1 });
    setField.SetCalculation(Vireo::TNScriptStep::kValue, { u"\"Zed\" & Patients::Id", {}, 0 });
    Vireo::TNScriptStep next(Vireo::ScriptRuntimeBase::kStepGoToRecord);
    next.option = 4;
    const struct {
        const char* what;
        Vireo::LayoutObject::Key button;
        const Vireo::TNScriptStep& step;
        const char* firstName;
        int64_t record;
    } cases[] = {
        { "Set Field on a scripted button", kPlainButton, setField, "Zed1", 0 },
        { "Go to Record on a scripted button", kPlainButton, next, "", 1 },
        { "Go to Record on a popover button", kContactButton, next, "", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The stored form holds the step; the window takes it on going there.
        auto form = m_fu->GetLayoutCatalog().FindLayoutByName(u"Patient Form");
        static_cast<Vireo::ButtonLayoutObject*>(form->GetObjectStore().GetObject(c.button))->SetScriptStep(c.step);
        ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Patient List")));
        ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Patient Form")));
        FindFirstPatients(4);
        ASSERT_FALSE(m_w->GotoRecord(0));
        m_w->UpdateWindow();
        const std::string firstName = Stored(u"FirstName");
        Click(c.button);
        EXPECT_EQ(LayoutName(), u"Patient Form") << "the script did not run";
        EXPECT_EQ(OpenPopover(), Vireo::LayoutObject::kNoObjectKey) << "no popover opened";
        EXPECT_EQ(m_w->GetCursor(), c.record);
        ASSERT_FALSE(m_w->GotoRecord(0));
        EXPECT_EQ(Stored(u"FirstName"), *c.firstName ? std::string(c.firstName) : firstName);
    }
}

// In table view a rebuild (a script switching layouts while a segment is
// being released) takes the rows away from object views still held: they
// no longer reach the rows.
// Buttons, popover buttons and tab controls are Tab stops where the stored
// tab order numbers them, a tab control at its shown panel; Space or Return
// then presses the button. Numbered 0, or unnumbered, they are skipped.
TEST_F(ButtonViewTest, NumberedButtonsAndTabControlsAreTabStopsThatSpaceOrReturnPresses)
{
    using Key = Vireo::LayoutObject::Key;
    using Order = std::vector<std::pair<Key, Vireo::IndexList>>;
    constexpr Key kTabControl = 13, kShownPanel = 14;
    const Order numbered { { tn::test::kLastName, { 1 } }, { kTabControl, { 2 } }, { kPlainButton, { 3 } },
        { kContactButton, { 4 } }, { tn::test::kFirstName, { 5 } } };
    struct Case {
        const char* what;
        Order order;
        Key from;
        bool back;
        Key to;
        int16_t kind;
    };
    using A = Vireo::ActiveObjectBase;
    for (const Case& c : {
             Case { "the tab control at its shown panel", numbered, tn::test::kLastName, false, kShownPanel, A::kActivePanel },
             Case { "the button after it", numbered, kShownPanel, false, kPlainButton, A::kActiveButton },
             Case { "the popover button before the field", numbered, tn::test::kFirstName, true, kContactButton, A::kActiveButton },
             Case { "buttons numbered 0",
                 { { tn::test::kLastName, { 1 } }, { kPlainButton, { 0 } }, { kContactButton, { 0 } }, { tn::test::kFirstName, { 2 } } },
                 tn::test::kLastName, false, tn::test::kFirstName, A::kActiveText },
             Case { "no stored order", {}, tn::test::kLastName, false, tn::test::kFirstName, A::kActiveText },
         }) {
        SCOPED_TRACE(c.what);
        // The stored layout's order, which the window reads when it shows the layout.
        Vireo::LayoutObjectStore& store = m_fu->GetLayoutCatalog().FindLayoutByName(u"Patient Form")->GetObjectStore();
        for (size_t i = 0; i < store.Count(); ++i)
            store.GetObject(store.GetObjectAt(i).GetKey())->SaveTabOrderList({});
        for (const auto& [key, numbers] : c.order)
            store.GetObject(key)->SaveTabOrderList(numbers);
        ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Patient List")));
        ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Patient Form")));
        m_w->UpdateWindow();
        ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(c.from));
        m_app.keyDown("\t", 48, c.back ? NSEventModifierFlagShift : 0);
        m_app.runFor(0.05);
        ASSERT_NE(Active(), nullptr);
        EXPECT_EQ(Active()->GetObjectKey(), c.to);
        EXPECT_EQ(Active()->GetActiveKind(), c.kind);
        ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
    }

    // Entered by Tab, Return opens the popover and Space runs the button's script.
    for (const auto& [key, numbers] : numbered)
        m_fu->GetLayoutCatalog().FindLayoutByName(u"Patient Form")->GetObjectStore().GetObject(key)->SaveTabOrderList(numbers);
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Patient List")));
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Patient Form")));
    m_w->UpdateWindow();
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kPlainButton));
    m_app.keyDown("\t", 48, 0);
    m_app.runFor(0.05);
    ASSERT_EQ(Active()->GetObjectKey(), kContactButton);
    m_app.keyDown("\r", 36, 0);
    m_app.runFor(0.05);
    EXPECT_EQ(OpenPopover(), kContactPopover);
    m_app.keyDown("\x1b", 53);
    m_app.runFor(0.05);
    ASSERT_EQ(OpenPopover(), Vireo::LayoutObject::kNoObjectKey);
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kShownPanel));
    m_app.keyDown("\t", 48, 0);
    m_app.runFor(0.05);
    ASSERT_EQ(Active()->GetObjectKey(), kPlainButton);
    m_app.keyDown(" ", 49, 0);
    m_app.runFor(0.05);
    EXPECT_EQ(LayoutName(), u"Patient List") << "Space performed Show Patient List";
}

// Tab passes over what the window does not show: objects in a closed
// popover, on a panel not shown, or hidden by their own condition or a
// container's; once the condition no longer holds the object is a stop.
TEST_F(ButtonViewTest, TabPassesOverNumberedObjectsTheWindowDoesNotShow)
{
    using Key = Vireo::LayoutObject::Key;
    constexpr Key kTabControl = 13, kAppointmentDate = 16, kInvoiceDate = 24, kPhone = 34;
    using A = Vireo::ActiveObjectBase;
    struct Case {
        const char* what;
        Key between;
        std::vector<std::pair<Key, const char16_t*>> conditions;
        Key to;
        int16_t kind;
    };
    for (const Case& c : {
             Case { "a field in the closed popover", kPhone, {}, tn::test::kFirstName, A::kActiveText },
             Case { "a portal's field on the panel not shown", kInvoiceDate, {}, tn::test::kFirstName, A::kActiveText },
             Case { "a button hidden by its condition", kPlainButton, { { kPlainButton, u"Patients::LastName \u2260 \"\"" } },
                 tn::test::kFirstName, A::kActiveText },
             Case { "a button whose condition does not hold", kPlainButton, { { kPlainButton, u"IsEmpty ( Patients::LastName )" } },
                 kPlainButton, A::kActiveButton },
             Case { "a tab control hidden by its condition", kTabControl, { { kTabControl, u"1" } }, tn::test::kFirstName,
                 A::kActiveText },
             Case { "a portal's field inside a hidden tab control", kAppointmentDate, { { kTabControl, u"1" } },
                 tn::test::kFirstName, A::kActiveText },
         }) {
        SCOPED_TRACE(c.what);
        // The stored layout, which the window reads when it shows the layout.
        Vireo::LayoutObjectStore& store = m_fu->GetLayoutCatalog().FindLayoutByName(u"Patient Form")->GetObjectStore();
        for (size_t i = 0; i < store.Count(); ++i) {
            Vireo::LayoutObject* o = store.GetObject(store.GetObjectAt(i).GetKey());
            o->SaveTabOrderList({});
            o->SetHideCondition({});
        }
        store.GetObject(tn::test::kLastName)->SaveTabOrderList({ 1 });
        store.GetObject(c.between)->SaveTabOrderList({ 2 });
        store.GetObject(tn::test::kFirstName)->SaveTabOrderList({ 3 });
        for (const auto& [key, condition] : c.conditions)
            store.GetObject(key)->SetHideCondition(condition);
        ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Patient List")));
        ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Patient Form")));
        m_w->UpdateWindow();
        ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(tn::test::kLastName));
        m_app.keyDown("\t", 48, 0);
        m_app.runFor(0.05);
        ASSERT_NE(Active(), nullptr);
        EXPECT_EQ(Active()->GetObjectKey(), c.to);
        EXPECT_EQ(Active()->GetActiveKind(), c.kind);
        ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
    }
    Vireo::LayoutObjectStore& store = m_fu->GetLayoutCatalog().FindLayoutByName(u"Patient Form")->GetObjectStore();
    store.GetObject(kPlainButton)->SetHideCondition({});
    store.GetObject(kTabControl)->SetHideCondition({});
}

TEST_F(ButtonViewTest, AnObjectViewOutlivingItsRowNoLongerReachesIt)
{
    ASSERT_FALSE(m_w->SetViewStyle(Vireo::DataEntryView::kListView));
    m_w->UpdateWindow();
    Vireo::RefCountedObjPtr<ButtonLayoutObjectView> held(Button(kListSegment));
    ASSERT_NE(held.get(), nullptr);
    ASSERT_NE(held->GetPartsView(), nullptr);
    m_w->GetDocViewController()->LayoutViewNeedsUpdate(true);
    m_w->UpdateWindow();
    ASSERT_NE(Button(kListSegment), held.get()) << "the rebuild made new views";
    EXPECT_EQ(held->GetPartsView(), nullptr);
    EXPECT_EQ(held->GetLayoutView(), nullptr);
    Click(kListSegment);
    EXPECT_EQ(LayoutName(), u"Patient List");
}

TEST_F(ButtonViewTest, APopoverOpensBelowItsButtonWithItsObjectsAndClosesOnAClickElsewhere)
{
    EXPECT_EQ(Popover(), nullptr) << "built only when first opened";
    Click(kContactButton);
    ASSERT_EQ(OpenPopover(), kContactPopover);
    PopoverLayoutObjectView* popover = Popover();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->IsVisibleInHierarchy());
    EXPECT_EQ(popover->GetLastEdge(), 1);
    EXPECT_FALSE(popover->HasNoAnchor());
    EXPECT_EQ(popover->GetArrowEdge(), IPopoverGeometry::kTop);
    // The box lies just below the button, its arrow pointing at the button's middle.
    const ButtonLayoutObjectView* button = Button(kContactButton);
    const Vireo::CoordRect b = button->ConvertRectToView(button->GetBounds(), popover->GetParent());
    const Vireo::CoordRect f = popover->GetFrame();
    EXPECT_EQ(f.top, b.Bottom());
    EXPECT_EQ(popover->GetBoxRect().top, PopoverPlacement::kArrowLength);
    EXPECT_EQ(f.height, 90 + PopoverPlacement::kArrowLength);
    const Vireo::CoordRect box = popover->GetBoxRect();
    const Vireo::CoordPoint tip = popover->GetAnchorPoint();
    EXPECT_NEAR(f.left + box.left + tip.x, b.left + b.width / 2, 1);
    // The arrow above the box takes clicks; the strip beside it does not.
    EXPECT_TRUE(popover->HitTest({ box.left + tip.x, box.top + tip.y + 3 }));
    EXPECT_FALSE(popover->HitTest({ box.left + 2, box.top - 2 }));
    EXPECT_TRUE(popover->HitTest({ box.left + 2, box.top + 2 }));

    // Its field shows the record's phone number and can be entered.
    LayoutObjectView* phone = ViewOf(kPhone);
    ASSERT_NE(phone, nullptr);
    EXPECT_TRUE(phone->IsDescendantOf(popover));
    Click(kPhone);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetObjectKey(), kPhone);
    EXPECT_EQ(OpenPopover(), kContactPopover) << "a click inside keeps it open";
    // The edited copy lies in the popover's contents over the field, and
    // grows no further than the popover's box.
    auto& active = *dynamic_cast<ActiveObjectView*>(m_w->GetActiveObjectView());
    ASSERT_NE(active.GetClone(), nullptr);
    IView* contents = popover->GetContentsView();
    EXPECT_EQ(active.GetParent(), contents);
    const Vireo::CoordRect copyAt = active.GetClone()->ConvertRectToView(active.GetClone()->GetBounds(), popover);
    const Vireo::CoordRect fieldAt = phone->ConvertRectToView(phone->GetBounds(), popover);
    EXPECT_EQ(copyAt.left, fieldAt.left);
    EXPECT_EQ(copyAt.top, fieldAt.top);
    EXPECT_EQ(copyAt.width, fieldAt.width);
    EXPECT_EQ(active.RequestNewHeight(10000), contents->GetBounds().Bottom() - active.GetFrame().top);

    // A click on a field outside closes it.
    Click(kInsuranceNumber);
    EXPECT_EQ(OpenPopover(), Vireo::LayoutObject::kNoObjectKey);
    EXPECT_FALSE(popover->IsVisible());
}

// With nothing in it edited, Escape closes the popover, and so does a
// click anywhere outside it: on a text, on the layout's empty space.
TEST_F(ButtonViewTest, EscapeOrAClickOutsideClosesAPopoverWithNothingEdited)
{
    constexpr Vireo::LayoutObject::Key kLastNameLabel = 3, kLastName = 4;
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        { "Escape", [&] {
             m_app.keyDown("\x1b", 53);
             m_app.runFor(0.05);
         } },
        { "a click on a text", [&] { Click(kLastNameLabel); } },
        // Below the last-name field, left of the popover: no object there.
        { "a click on empty space", [&] { ClickAt(PointAt(kLastName, { 10, 26 })); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Click(kContactButton);
        ASSERT_EQ(OpenPopover(), kContactPopover);
        ASSERT_EQ(Active(), nullptr);
        c.act();
        EXPECT_EQ(OpenPopover(), Vireo::LayoutObject::kNoObjectKey);
        ASSERT_NE(Popover(), nullptr);
        EXPECT_FALSE(Popover()->IsVisible());
    }
}

TEST_F(ButtonViewTest, AnOpeningHeldBackByATriggerOpensWhenTheRuntimePerformsIt)
{
    ButtonLayoutObjectView* button = Button(kContactButton);
    PopoverLayoutObjectView* popover = button->GetPopoverView(true);
    ASSERT_NE(popover, nullptr);
    m_w->GetDataEntryModel().SetNextAnswerTriggerPending(true);
    popover->MakePopoverActive();
    EXPECT_EQ(OpenPopover(), Vireo::LayoutObject::kNoObjectKey);
    EXPECT_FALSE(popover->IsVisible());
    Vireo::ScriptRuntimeBase& runtime = *m_w->GetScriptRuntime();
    Vireo::TriggerState allowed;
    allowed.window = m_w;
    runtime.PerformTriggerActions(m_w, nullptr, allowed);
    EXPECT_EQ(OpenPopover(), kContactPopover);
    EXPECT_TRUE(popover->IsVisible());
}

TEST_F(ButtonViewTest, ReturnOnAPopoverButtonOpensItsPopoverOnceTheTriggerAllowsItOnTheSameLayout)
{
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kContactButton));
    m_w->UpdateWindow();
    ASSERT_NE(Active(), nullptr);
    ASSERT_EQ(Active()->GetActiveKind(), Vireo::ActiveObjectBase::kActiveButton);
    m_w->GetDataEntryModel().SetNextAnswerTriggerPending(true);
    m_app.keyDown("\r", 36);
    m_app.runFor(0.2);
    EXPECT_EQ(OpenPopover(), Vireo::LayoutObject::kNoObjectKey);
    Vireo::ScriptRuntimeBase& runtime = *m_w->GetScriptRuntime();
    auto* deferred = dynamic_cast<OpenPopoverByKeyDownAction*>(runtime.GetActiveTriggerAction());
    ASSERT_NE(deferred, nullptr);
    EXPECT_EQ(deferred->GetPopoverKey(), kContactPopover);

    // Asked on another layout than the window shows, it opens nothing.
    OpenPopoverByKeyDownAction(m_w->GetLayout()->GetKey() + 1, kContactPopover, 0, Popover()->GetViewID())
        .PerformAction(*m_w);
    EXPECT_EQ(OpenPopover(), Vireo::LayoutObject::kNoObjectKey);

    Vireo::TriggerState allowed;
    allowed.window = m_w;
    runtime.PerformTriggerActions(m_w, nullptr, allowed);
    EXPECT_EQ(OpenPopover(), kContactPopover);
    ASSERT_NE(Popover(), nullptr);
    EXPECT_TRUE(Popover()->IsVisible());
}

// An open popover claims the events that hit it or a view in it, outside
// layout mode only.
TEST_F(ButtonViewTest, AnOpenPopoverClaimsTheEventsThatHitIt)
{
    Click(kContactButton);
    PopoverLayoutObjectView* popover = Popover();
    ASSERT_NE(popover, nullptr);
    const auto at = [](IView& view, Vireo::CoordPoint local) {
        IMouseButtonDownEvent e;
        e.rootLocation = view.ConvertPointToView(local, nullptr);
        return e;
    };
    const Vireo::CoordRect box = popover->GetBoxRect();
    LayoutObjectView* phone = ViewOf(kPhone);
    LayoutObjectView* outside = ViewOf(kInsuranceNumber);
    ASSERT_NE(phone, nullptr);
    ASSERT_NE(outside, nullptr);
    const IMouseButtonDownEvent onBox = at(*popover, { box.left + 3, box.Bottom() - 3 });
    const IMouseButtonDownEvent onField = at(*phone, { 2, 2 });
    const IMouseButtonDownEvent beside = at(*outside, { 2, 2 });
    EXPECT_TRUE(popover->HasEventPriority(&onBox, {}));
    EXPECT_TRUE(popover->HasEventPriority(&onField, {}));
    EXPECT_FALSE(popover->HasEventPriority(&beside, {}));
    EXPECT_FALSE(popover->HasEventPriority(nullptr, { -1, -1 }));
}

// A popover whose button leaves the window is hidden at once and leaves
// its layout view on the message it posts.
TEST_F(ButtonViewTest, APopoverWhoseButtonLeavesIsRemovedOnAPostedMessage)
{
    Click(kContactButton);
    Vireo::RefCountedObjPtr<PopoverLayoutObjectView> popover(Popover());
    ASSERT_NE(popover.get(), nullptr);
    LayoutView* lv = popover->GetLayoutView();
    ASSERT_NE(lv, nullptr);
    ASSERT_EQ(lv->GetLastActivePopoverView(), popover.get());
    popover->NeedsToBeRemoved();
    EXPECT_FALSE(popover->IsVisible());
    EXPECT_TRUE(popover->ShouldRemovedFromParent());
    EXPECT_EQ(popover->GetTargetView(), nullptr);
    EXPECT_NE(popover->GetParent(), nullptr) << "not inside the caller's walk";
    m_app.runFor(0.01);
    EXPECT_EQ(popover->GetParent(), nullptr);
    EXPECT_EQ(lv->GetLastActivePopoverView(), nullptr);
}

// In a list the popover of the header's button is in a part that does not
// scroll: a press on the popover beside its objects shows the field frames
// until the release.
TEST_F(ButtonViewTest, APressBesideTheObjectsOfAHeaderPopoverShowsTheFieldFrames)
{
    FindFirstPatients(3);
    ASSERT_FALSE(m_w->SetViewStyle(Vireo::DataEntryView::kListView));
    m_w->UpdateWindow();
    Click(kContactButton);
    ASSERT_EQ(OpenPopover(), kContactPopover);
    PopoverLayoutObjectView* popover = Popover();
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(popover->IsPopoverActive());
    PartsView* parts = Button(kContactButton)->GetPartsView();
    ASSERT_NE(parts, nullptr);
    const Vireo::CoordRect box = popover->GetBoxRect();
    const CGPoint beside = PointIn(*popover, { box.Right() - 4, box.Bottom() - 4 });
    m_app.mouseDown(Native(), beside);
    m_app.runFor(0.01);
    EXPECT_TRUE(parts->GetShowFieldFrames());
    m_app.mouseUp(Native(), beside);
    m_app.runFor(0.01);
    EXPECT_FALSE(parts->GetShowFieldFrames());
    EXPECT_EQ(OpenPopover(), kContactPopover);

    // In the form the header scrolls with the body: no frames.
    ASSERT_FALSE(m_w->SetViewStyle(Vireo::DataEntryView::kFormView));
    m_w->UpdateWindow();
    Click(kContactButton);
    ASSERT_EQ(OpenPopover(), kContactPopover);
    popover = Popover();
    ASSERT_NE(popover, nullptr);
    parts = Button(kContactButton)->GetPartsView();
    m_app.mouseDown(Native(), PointIn(*popover, { box.Right() - 4, box.Bottom() - 4 }));
    m_app.runFor(0.01);
    EXPECT_FALSE(parts->GetShowFieldFrames());
    m_app.mouseUp(Native(), PointIn(*popover, { box.Right() - 4, box.Bottom() - 4 }));
}

// Where windows are shown the popover fades in and out on the run loop's
// timer: asked to show again while fading in it goes on, asked to hide it
// turns back.
TEST_F(ButtonViewTest, WithWindowsShownAPopoverFadesAndTurnsBackWhenAskedTheOtherWay)
{
    NSPresenter::install(std::make_unique<NSPresenter>());
    struct Headless {
        ~Headless() { NSPresenter::install(nullptr); }
    } headless;
    PopoverLayoutObjectView* popover = Button(kContactButton)->GetPopoverView(true);
    ASSERT_NE(popover, nullptr);
    popover->MakePopoverActive();
    ASSERT_EQ(OpenPopover(), kContactPopover);
    EXPECT_EQ(popover->GetAnimationState(), PopoverLayoutObjectView::kShowing);
    EXPECT_TRUE(popover->IsVisible());
    EXPECT_EQ(popover->GetAlphaValue(), 0);
    m_app.runFor(0.05);
    const double part = popover->GetAlphaValue();
    EXPECT_GT(part, 0);
    EXPECT_LT(part, 1);
    popover->MakePopoverVisible(true);
    EXPECT_EQ(popover->GetAlphaValue(), part) << "no second fade";
    EXPECT_EQ(popover->GetAnimationState(), PopoverLayoutObjectView::kShowing);

    popover->MakePopoverVisible(false);
    EXPECT_EQ(popover->GetAnimationState(), PopoverLayoutObjectView::kHiding);
    m_app.runFor(0.02);
    EXPECT_LT(popover->GetAlphaValue(), part) << "the fade turned back";
    EXPECT_TRUE(popover->IsVisible());
    m_app.runFor(0.5);
    EXPECT_EQ(popover->GetAnimationState(), PopoverLayoutObjectView::kIdle);
    EXPECT_FALSE(popover->IsVisible());
    EXPECT_EQ(popover->GetAlphaValue(), 1);

    popover->MakePopoverVisible(true);
    m_app.runFor(0.5);
    EXPECT_EQ(popover->GetAnimationState(), PopoverLayoutObjectView::kIdle);
    EXPECT_TRUE(popover->IsVisible());
    EXPECT_EQ(popover->GetAlphaValue(), 1);
}

// Escape leaves an open popover keeping the edit of its field; a trigger
// that holds the exit back leaves it open until the runtime allows it. The
// script step closes it the same way.
TEST_F(ButtonViewTest, EscapeAndTheScriptStepCloseAPopoverKeepingItsEdit)
{
    Click(kContactButton);
    ASSERT_EQ(OpenPopover(), kContactPopover);
    Click(kPhone);
    ASSERT_NE(Active(), nullptr);
    Type("9");
    m_app.keyDown("\x1b", 53);
    m_app.runFor(0.05);
    EXPECT_EQ(OpenPopover(), Vireo::LayoutObject::kNoObjectKey);
    ASSERT_NE(Popover(), nullptr);
    EXPECT_FALSE(Popover()->IsVisible());
    // Opened again before the record is committed, its field shows the edit.
    Click(kContactButton);
    ASSERT_EQ(OpenPopover(), kContactPopover);
    ASSERT_NE(ViewOf(kPhone)->GetProxy(), nullptr);
    EXPECT_NE(ViewOf(kPhone)->GetProxy()->GetText(true).ToUTF8().find('9'), std::string::npos);
    EXPECT_FALSE(m_w->GetScriptRuntime()->DoClosePopover(*m_w));
    ASSERT_EQ(OpenPopover(), Vireo::LayoutObject::kNoObjectKey);
    ASSERT_FALSE(m_w->GetDataEntryModel().CommitRecord());
    EXPECT_NE(Stored(u"Phone").find('9'), std::string::npos) << Stored(u"Phone");

    Click(kContactButton);
    ASSERT_EQ(OpenPopover(), kContactPopover);
    Vireo::ScriptRuntimeBase& runtime = *m_w->GetScriptRuntime();
    Click(kPhone);
    ASSERT_NE(Active(), nullptr);
    m_w->GetDataEntryModel().SetNextAnswerTriggerPending(true);
    m_app.keyDown("\x1b", 53);
    m_app.runFor(0.05);
    EXPECT_EQ(OpenPopover(), kContactPopover) << "held back by the trigger";
    EXPECT_NE(dynamic_cast<ClosePopoverTriggerAction*>(runtime.GetActiveTriggerAction()), nullptr);
    Vireo::TriggerState allowed;
    allowed.window = m_w;
    runtime.PerformTriggerActions(m_w, nullptr, allowed);
    EXPECT_EQ(OpenPopover(), Vireo::LayoutObject::kNoObjectKey);
    EXPECT_FALSE(Popover()->IsVisible());

    Click(kContactButton);
    ASSERT_EQ(OpenPopover(), kContactPopover);
    EXPECT_FALSE(runtime.DoClosePopover(*m_w));
    EXPECT_EQ(OpenPopover(), Vireo::LayoutObject::kNoObjectKey);
    EXPECT_FALSE(Popover()->IsVisible());
}

}

namespace {

// The contact button moved into a short body, so that each row of a list
// has one.
class RowPopoverTest : public ButtonViewTest {
protected:
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        Vireo::LayoutObject* button = form.GetObjectStore().GetObject(kContactButton);
        ASSERT_NE(button, nullptr);
        button->SetBounds({ 66, 600, 90, 700 });
        Vireo::LayoutPartList& parts = form.GetPartList();
        for (size_t i = 0; i < parts.Count(); ++i)
            if (parts.GetPart(i).GetType() == Vireo::LayoutPart::kBody)
                parts.GetPart(i).SetHeight(40);
    }
};

// Only the current record's row has the popover open, however many rows
// build a popover view of their button.
TEST_F(RowPopoverTest, InAListOnlyTheCurrentRecordsPopoverIsActive)
{
    FindFirstPatients(3);
    ASSERT_FALSE(m_w->SetViewStyle(Vireo::DataEntryView::kListView));
    m_w->UpdateWindow();
    ASSERT_FALSE(m_w->GetDataEntryModel().OpenPopover(kContactPopover, 0));
    m_w->UpdateWindow();
    std::vector<ButtonLayoutObjectView*> buttons;
    IView::TraverseViewAndDescendants(TopLevel().backEnd(), [&](IView* v) {
        auto* b = dynamic_cast<ButtonLayoutObjectView*>(v);
        if (b && b->GetPartsView() && b->GetLayoutObject() && b->GetLayoutObject()->GetKey() == kContactButton)
            buttons.push_back(b);
    });
    ASSERT_GE(buttons.size(), 2u) << "a button in each row";
    int open = 0;
    for (ButtonLayoutObjectView* b : buttons) {
        PopoverLayoutObjectView* p = b->GetPopoverView(true);
        ASSERT_NE(p, nullptr);
        const bool current = b->GetBehavior()->IsCurrentRecord();
        EXPECT_EQ(p->IsPopoverActive(), current);
        EXPECT_EQ(p->IsVisible(), current);
        open += p->IsPopoverActive();
    }
    EXPECT_EQ(open, 1);
}

// The contact popover made far taller than the window, its phone field at
// its foot.
class TallPopoverTest : public ButtonViewTest {
protected:
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        Vireo::LayoutObjectStore& store = form.GetObjectStore();
        Vireo::LayoutObject* popover = store.GetObject(kContactPopover);
        Vireo::LayoutObject* phone = store.GetObject(kPhone);
        ASSERT_NE(popover, nullptr);
        ASSERT_NE(phone, nullptr);
        Vireo::XRect p = popover->GetBounds();
        const int16_t offset = int16_t(1900 - (phone->GetBounds().top - p.top));
        p.bottom = int16_t(p.top + 2000);
        popover->SetBounds(p);
        Vireo::XRect f = phone->GetBounds();
        f.top = int16_t(f.top + offset);
        f.bottom = int16_t(f.bottom + offset);
        phone->SetBounds(f);
    }
    void Key(unsigned short code, NSUInteger flags = 0)
    {
        m_app.keyDown("", code, flags);
        m_app.runFor(0.02);
    }
};

TEST_F(TallPopoverTest, KeysScrollThePopoverWhileNothingInItIsEdited)
{
    Click(kContactButton);
    ASSERT_EQ(OpenPopover(), kContactPopover);
    PopoverLayoutObjectView* popover = Popover();
    ASSERT_NE(popover, nullptr);
    ScrollView* scroll = popover->GetScrollView();
    ASSERT_NE(scroll, nullptr);
    ASSERT_LT(popover->GetBoxRect().height, 2000) << "the box fits the window";
    // The document runs from below the title band down to the phone field.
    EXPECT_GT(scroll->GetDocumentBounds().height, 1900 - popover->GetTitleBand().height) << "down to the phone field";
    EXPECT_EQ(scroll->GetScrollPosition().y, 0);

    constexpr unsigned short kEnd = 119, kHome = 115, kDown = 125, kUp = 126;
    Key(kDown);
    EXPECT_EQ(scroll->GetScrollPosition().y, 12) << "a line";
    Key(kEnd);
    const double bottom = scroll->GetMaxScrollPosition().y;
    EXPECT_GT(bottom, 0);
    EXPECT_EQ(scroll->GetScrollPosition().y, bottom);
    Key(kUp);
    EXPECT_EQ(scroll->GetScrollPosition().y, bottom - 12);
    Key(kHome, NSEventModifierFlagOption);
    EXPECT_EQ(scroll->GetScrollPosition().y, bottom - 12) << "Option: Home scrolls across";
    Key(kHome);
    EXPECT_EQ(scroll->GetScrollPosition().y, 0);
    IScrollWheelEvent wheel;
    wheel.deltaY = -2;
    popover->OnScrollWheel(&wheel);
    EXPECT_EQ(scroll->GetScrollPosition().y, 24) << "the wheel scrolls it by lines";
    Key(kEnd);

    // At the foot the phone field is in sight and takes the click; its keys
    // are then the field's.
    Click(kPhone);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetObjectKey(), kPhone);
    const double at = scroll->GetScrollPosition().y;
    Key(kUp);
    EXPECT_EQ(scroll->GetScrollPosition().y, at);

    // Opened again, it starts at the top.
    ASSERT_FALSE(m_w->GetScriptRuntime()->DoClosePopover(*m_w));
    Click(kContactButton);
    ASSERT_EQ(OpenPopover(), kContactPopover);
    EXPECT_EQ(scroll->GetScrollPosition().y, 0);
}

}
