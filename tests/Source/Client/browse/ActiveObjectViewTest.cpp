// The active object view over a real window: the edited field shown as a
// copy holding the window's text view, clicks that exit, are held back or
// wait for a trigger script, and the frame growing with the text.
#include "BrowseWindowFixture.h"
#include "ObjectShadow.h"

#include "browse/ActiveObjectView.h"
#include "browse/ActiveTextView.h"
#include "browse/FieldBoundaryView.h"

#include "app/GenPrefsType.h"
#include "dialogs/CursorStack.h"
#include "docwindow/CVColumnHeaderView.h"
#include "docwindow/CVRulerView.h"
#include "docwindow/DocViewController.h"
#include "docwindow/RULER.h"
#include "docwindow/RulerViewController.h"
#include "docwindow/ScrollerViewController.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/PartsView.h"
#include "Lattice/NativeViewHost.h"
#include "Lattice/ScrollView.h"
#include "Lattice/ViewSystem.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TextLayoutObject.h"
#include "text/XInteractiveText.h"

namespace {

using tn::test::kFirstName;
using tn::test::kLastName;

class ActiveObjectViewTest : public tn::test::BrowseWindowTest {
protected:
    ActiveObjectView& View() { return *dynamic_cast<ActiveObjectView*>(m_w->GetActiveObjectView()); }
    // A click a few points into the field, over its first characters.
    CGPoint NearStart(Vireo::LayoutObject::Key key) { return PointAt(key, { 4, ViewOf(key)->GetFrame().height / 2 }); }
    Vireo::ScriptRuntimeBase& Runtime() { return *m_w->GetScriptRuntime(); }
    void RunCapturedActions()
    {
        Vireo::TriggerState allowed;
        allowed.window = m_w;
        Runtime().PerformTriggerActions(m_w, nullptr, allowed);
        m_app.runFor(0.05);
    }
};

TEST_F(ActiveObjectViewTest, TheClickedFieldIsEditedInACopyWithTheCaretAtTheClick)
{
    LayoutObjectView* source = ViewOf(kLastName);
    ClickAt(NearStart(kLastName));
    ASSERT_NE(Active(), nullptr);
    ASSERT_EQ(Active()->GetObjectKey(), kLastName);
    ActiveObjectView& view = View();
    EXPECT_EQ(view.GetOriginalView(), source);
    EXPECT_FALSE(source->IsVisible()) << "the field's own view is hidden";
    LayoutObjectView* clone = view.GetClone();
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, source);
    EXPECT_TRUE(clone->IsVisibleInHierarchy());
    EXPECT_EQ(clone->GetParent(), &view);
    EXPECT_EQ(view.GetParent(), view.GetHostForView(source));
    EXPECT_EQ(view.GetActiveTextView()->GetParent(), clone) << "the window's text view sits in the copy";
    EXPECT_EQ(view.GetFrame().width, source->GetFrame().width);
    EXPECT_EQ(Active()->GetText()->GetSelectionStart(), 0u) << "the caret is where the click went down, not at the end";

    // A second click at the far end of the edited text moves the caret there.
    const Vireo::CoordRect text = view.GetActiveTextView()->GetFrame();
    ClickAt(PointAt(kLastName, { text.Right() - 1, text.top + text.height / 2 }));
    EXPECT_EQ(Active()->GetText()->GetSelectionStart(), Active()->GetText()->GetLength());

    // Leaving the field shows its own view again and drops the copy.
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
    EXPECT_EQ(view.GetClone(), nullptr);
    EXPECT_TRUE(source->IsVisible());
}

TEST_F(ActiveObjectViewTest, OverTheEditedTextThePointerIsTheTextCursorUnlessItCanDragTheSelection)
{
    ClickAt(NearStart(kLastName));
    ASSERT_NE(Active(), nullptr);
    IView& root = *TopLevel().backEnd();
    LayoutObjectView* clone = View().GetClone();
    ASSERT_NE(clone, nullptr);
    const Vireo::CoordPoint over = clone->ConvertPointToView({ 6, clone->GetFrame().height / 2 }, &root);
    ChangeCursor(kCursorArrow);
    EXPECT_TRUE(m_w->TrackActiveObjectCursor(root, over));
    EXPECT_EQ(CursorShownKind(), 1);
    ChangeCursor(kCursorArrow);
    EXPECT_FALSE(m_w->TrackActiveObjectCursor(root, { over.x, over.y + 300 })) << "away from the text";
    EXPECT_EQ(CursorShownKind(), kCursorArrow);

    // A selection under the pointer stays an arrow where text can be dragged.
    const uint16_t options = gGenPrefs.options;
    Active()->GetText()->SetSelection(0, Active()->GetText()->GetLength());
    gGenPrefs.options |= GenPrefsType::kDragText;
    EXPECT_FALSE(m_w->TrackActiveObjectCursor(root, over));
    gGenPrefs.options &= uint16_t(~GenPrefsType::kDragText);
    EXPECT_TRUE(m_w->TrackActiveObjectCursor(root, over));
    gGenPrefs.options = options;
}

TEST_F(ActiveObjectViewTest, OutsideTheLayoutAColumnHeaderHostsWhatIsEditedInIt)
{
    auto header = Vireo::MakeRefCounted<CVColumnHeaderView>();
    auto cell = Vireo::MakeRefCounted<IView>();
    auto inner = Vireo::MakeRefCounted<IView>();
    header->AddChild(cell.get());
    cell->AddChild(inner.get());
    EXPECT_EQ(View().GetHostForView(inner.get()), header.get());
    EXPECT_EQ(View().GetHostForView(header.get()), nullptr) << "only what lies inside the header";
    // Inside the layout the layout view stays the host.
    LayoutObjectView* source = ViewOf(kLastName);
    EXPECT_NE(dynamic_cast<LayoutView*>(View().GetHostForView(source)), nullptr);
}

TEST_F(ActiveObjectViewTest, InFindModeAClickBesideTheFieldsLeavesTheFieldAndIsSwallowedWithItsMouseUp)
{
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kFindMode));
    m_w->UpdateWindow();
    Click(kFirstName);
    ASSERT_NE(Active(), nullptr);
    const CGPoint beside = PointAt(kFirstName, { -3, ViewOf(kFirstName)->GetFrame().height / 2 });
    m_app.mouseDown(Native(), beside);
    m_app.runFor(0.01);
    EXPECT_EQ(Active(), nullptr) << "the click left the field";
    EXPECT_FALSE(View().GetPassEvents()) << "and was held back";
    m_app.mouseUp(Native(), beside);
    m_app.runFor(0.01);
    EXPECT_TRUE(View().GetPassEvents()) << "its mouse-up was held back too";

    // In browse mode the same click passes to the part, which leaves the field.
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
    m_w->UpdateWindow();
    Click(kFirstName);
    ASSERT_NE(Active(), nullptr);
    m_app.mouseDown(Native(), beside);
    m_app.runFor(0.01);
    EXPECT_EQ(Active(), nullptr);
    EXPECT_TRUE(View().GetPassEvents());
    m_app.mouseUp(Native(), beside);
    m_app.runFor(0.01);
}

TEST_F(ActiveObjectViewTest, AClickThatMustWaitForATriggerIsReplayedAtTheSamePlaceAfterwards)
{
    Click(kLastName);
    ASSERT_NE(Active(), nullptr);
    const uint64_t record = m_w->GetCurrentRecordID();
    m_w->GetDataEntryModel().SetNextAnswerTriggerPending(true);
    ClickAt(NearStart(kFirstName));
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetObjectKey(), kLastName) << "nothing is entered before the trigger ran";
    ASSERT_TRUE(Runtime().IsTriggerPending());

    RunCapturedActions();
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetObjectKey(), kFirstName);
    EXPECT_EQ(m_w->GetCurrentRecordID(), record);
    EXPECT_EQ(Active()->GetText()->GetSelectionStart(), 0u) << "the click was replayed where it went down";
    ASSERT_NE(View().GetClone(), nullptr);
    EXPECT_EQ(View().GetClone()->GetLayoutObject()->GetKey(), kFirstName);

    // After a switch of layout the put-off click does nothing.
    m_w->GetDataEntryModel().SetNextAnswerTriggerPending(true);
    ClickAt(NearStart(kLastName));
    ASSERT_TRUE(Runtime().IsTriggerPending());
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Appointments")));
    m_w->UpdateWindow();
    RunCapturedActions();
    EXPECT_TRUE(Active() == nullptr || Active()->GetObjectKey() != kLastName);
}

// A script's scroll command brings the edited field back into sight in a
// window too low for the form.
TEST_F(ActiveObjectViewTest, AScrollCommandBringsTheEditedFieldIntoSight)
{
    Click(kFirstName);
    ASSERT_NE(View().GetClone(), nullptr);
    ScrollerViewController& scroller = *m_w->GetScrollerViewController();
    ScrollView& scroll = *scroller.GetScrollView();
    scroller.SetFrame({ 0, 0, 500, 120 });
    scroller.AdjustScrollbars();
    LayoutObjectView& clone = *View().GetClone();
    const Vireo::CoordRect field = clone.ConvertRectToView(clone.GetBounds(), scroll.GetDocumentView());
    ASSERT_GT(scroll.GetMaxScrollPosition().y, field.Bottom());
    scroll.ScrollTo(scroll.GetMaxScrollPosition(), false);
    ASSERT_TRUE(clone.GetVisibleBounds().IsEmpty());
    m_w->ScrollWindow(5);
    EXPECT_LE(scroll.GetScrollPosition().y, field.top);
    EXPECT_GE(scroll.GetScrollPosition().y + scroll.GetContentFrame().height, field.Bottom());
    EXPECT_FALSE(clone.GetVisibleBounds().IsEmpty());
}

// Growth of the edited field while its text asks for another size.
TEST_F(ActiveObjectViewTest, TheEditedFieldGrowsWithItsTextWithinItsLimits)
{
    Click(kLastName);
    ActiveObjectView& view = View();
    ASSERT_NE(view.GetClone(), nullptr);
    // The field's own frame on its layout (typing may have grown it already).
    const Vireo::CoordRect start = view.UpdateFrameFromLayoutObjectModel(true);
    const double insetX = view.GetActiveObjectToTextWidthDiff();
    const double insetY = view.GetActiveObjectToTextHeightDiff();
    IView* host = view.GetParent();
    const double hostBottom = host->GetBounds().Bottom();

    struct WidthCase {
        const char* name;
        double textWidth;
        int justification;
        double left, width;
    };
    const WidthCase widths[] = {
        { "within 0.9 nothing changes", start.width - insetX - 0.5, 1, start.left, start.width },
        { "left grows to the right", start.width - insetX + 40, 1, start.left, start.width + 40 },
        { "centred grows both ways", start.width - insetX + 40, 2, start.left - 20, start.width + 40 },
        { "right grows to the left", start.width - insetX + 40, 3, start.left - 40, start.width + 40 },
        { "a negative left edge is 0", start.width - insetX + start.left + 500, 3, 0, start.width + start.left + 500 },
    };
    for (const WidthCase& c : widths) {
        view.UpdateFrameFromLayoutObjectModel(true);
        const double granted = view.RequestNewWidth(c.textWidth, c.justification);
        EXPECT_EQ(granted, c.width) << c.name;
        EXPECT_EQ(view.GetFrame().left, c.left) << c.name;
        EXPECT_EQ(view.GetFrame().width, c.width) << c.name;
    }

    // A native view below the field, inside the same host.
    auto native = Vireo::MakeRefCounted<NativeViewHost>();
    native->SetFrame({ start.left, start.Bottom() + 30, start.width, 20 });
    host->AddChild(native.get());
    struct HeightCase {
        const char* name;
        double textHeight;
        double height;
    };
    const HeightCase heights[] = {
        { "never shorter than the field", 2, start.height },
        { "grows with the text", start.height - insetY + 10, start.height + 10 },
        { "stops above a native view below", start.height - insetY + 100, 30 + start.height },
    };
    for (const HeightCase& c : heights) {
        view.UpdateFrameFromLayoutObjectModel(true);
        EXPECT_EQ(view.RequestNewHeight(c.textHeight), c.height) << c.name;
        EXPECT_EQ(view.GetFrame().height, c.height) << c.name;
    }
    native->RemoveFromParent();
    view.UpdateFrameFromLayoutObjectModel(true);
    EXPECT_EQ(view.RequestNewHeight(hostBottom * 2), hostBottom - start.top) << "stops at the host's bottom";
}

// A field whose text is taller than the field grows to it each time it is
// entered, not only the first time in the window.
TEST_F(ActiveObjectViewTest, AFieldEnteredAgainGrowsToItsTextAgain)
{
    Click(kLastName);
    const double stored = View().UpdateFrameFromLayoutObjectModel(true).height;
    Type("one\rtwo\rthree\r");
    m_w->UpdateWindow();
    const double grown = View().GetFrame().height;
    ASSERT_GT(grown, stored);
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
    m_w->UpdateWindow();
    for (int entry = 2; entry <= 3; ++entry) {
        Click(kLastName);
        m_w->UpdateWindow();
        m_app.runFor(0.05);
        EXPECT_EQ(View().GetFrame().height, grown) << "entry " << entry;
        ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
        m_w->UpdateWindow();
    }
}

// Typed past the height the field may grow to, the text scrolls so that
// the caret stays in sight.
TEST_F(ActiveObjectViewTest, TextTypedPastTheGrowthLimitScrollsToTheCaret)
{
    Click(kLastName);
    for (int i = 0; i < 40; ++i)
        Type("line\r");
    m_w->UpdateWindow();
    m_app.runFor(0.05);
    XInteractiveText* text = Active()->GetText();
    ASSERT_NE(text, nullptr);
    ASSERT_GE(text->GetString().size(), 200u);
    const double limit = View().GetParent()->GetBounds().Bottom() - View().GetFrame().top;
    EXPECT_LE(View().GetFrame().height, limit) << "the field stops growing at its host";
    EXPECT_GT(text->GetScrollOffset(), 0) << "the last lines are scrolled into sight";
}

// With an outer shadow in the field's style, the edited copy and the view
// holding it take in the shadow, yet the field's box and text stay where the
// field drew them, and growth still measures the field itself.
TEST_F(ActiveObjectViewTest, AShadowedFieldIsEditedWithItsShadowAndItsTextInPlace)
{
    auto inWindow = [](const IView& v) { return v.ConvertRectToView(v.GetBounds(), nullptr); };
    // The first edit of a window may size the field to its text; the later ones are compared.
    Click(kLastName);
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
    Click(kLastName);
    ASSERT_NE(View().GetClone(), nullptr);
    const Vireo::CoordRect plainFrame = View().GetFrame();
    const Vireo::CoordRect plainBox = inWindow(*View().GetClone()->GetSelfComponent());
    const Vireo::CoordRect plainText = inWindow(*View().GetActiveTextView());
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));

    RenderStyleManager& styles = m_w->GetLayoutObjectRenderProxyManager()->GetRenderStyleManager();
    tn::test::GiveOuterShadow(*ViewOf(kLastName), styles);
    Click(kLastName);
    LayoutObjectView* clone = View().GetClone();
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->GetSelfComponent()->GetShadowView(), nullptr) << "the copy draws the shadow too";
    const Vireo::CoordRect shadow = clone->GetShadowRect();
    ASSERT_NE(shadow, clone->GetHostBounds());
    EXPECT_EQ(View().GetObjectFrame(), plainFrame);
    EXPECT_EQ(clone->GetBounds(), shadow);
    EXPECT_EQ(View().GetBounds(), shadow);
    EXPECT_EQ(View().GetFrame(),
        (Vireo::CoordRect { plainFrame.left + shadow.left, plainFrame.top + shadow.top, shadow.width, shadow.height }));
    EXPECT_EQ(inWindow(*clone->GetSelfComponent()), plainBox) << "the box stays where the field drew it";
    EXPECT_EQ(inWindow(*View().GetActiveTextView()), plainText) << "so does the text";

    const double height = plainFrame.height - View().GetActiveObjectToTextHeightDiff() + 10;
    EXPECT_EQ(View().RequestNewHeight(height), plainFrame.height + 10);
    EXPECT_EQ(View().GetObjectFrame().height, plainFrame.height + 10);
    EXPECT_EQ(View().GetFrame().height - View().GetObjectFrame().height,
        clone->GetBounds().height - clone->GetHostBounds().height);
    EXPECT_EQ(inWindow(*View().GetActiveTextView()).top, plainText.top);
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));

    // Without the shadow the next edit has plain bounds again.
    styles.ObjectStyleDirtyFor(kLastName);
    Click(kLastName);
    ASSERT_NE(View().GetClone(), nullptr);
    EXPECT_EQ(View().GetFrame(), plainFrame);
    EXPECT_EQ(View().GetBounds(), (Vireo::CoordRect { 0, 0, plainFrame.width, plainFrame.height }));
    EXPECT_EQ(View().GetClone()->GetBounds(), View().GetClone()->GetHostBounds());
}

TEST_F(ActiveObjectViewTest, AFieldTurnedAQuarterShowsItsBoundaryWhileEdited)
{
    const auto& layout = m_w->GetLayout();
    for (int16_t rotation : { 900, 2700, 450 }) {
        layout->GetObjectStore().GetObject(kLastName)->SetRotation(rotation);
        m_w->LayoutEdited();
        Click(kLastName);
        ASSERT_NE(View().GetClone(), nullptr);
        FieldBoundaryView* boundary = View().GetBoundaryView();
        if (rotation == 450) {
            EXPECT_EQ(boundary, nullptr) << "other turns show none";
        } else {
            ASSERT_NE(boundary, nullptr) << rotation;
            EXPECT_EQ(boundary->GetFrame(), View().GetOriginalView()->GetFrame());
            EXPECT_FALSE(boundary->HitTest({ 1, 1 })) << "the boundary never takes a click";
        }
        ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
        EXPECT_EQ(View().GetBoundaryView(), nullptr);
    }
}

TEST_F(ActiveObjectViewTest, ALayoutViewNoticeDropsTheCopyWithoutResigningTheField)
{
    Click(kLastName);
    ASSERT_NE(View().GetClone(), nullptr);
    View().Update(View().GetLayoutView(), nullptr);
    EXPECT_EQ(View().GetClone(), nullptr);
    EXPECT_EQ(View().GetOriginalView(), nullptr);
    ASSERT_NE(Active(), nullptr) << "the field is still being edited";
    EXPECT_EQ(Active()->GetObjectKey(), kLastName);
}

TEST_F(ActiveObjectViewTest, TheEditedTextKeepsItsScrollAcrossARebuildOfTheViews)
{
    Click(kLastName);
    XInteractiveText* text = Active()->GetText();
    std::u16string lines;
    for (int i = 0; i < 80; ++i)
        lines += u"line\r";
    ASSERT_FALSE(text->Insert(0, lines));
    m_app.runFor(0.02);
    text->Internal_ScrollDelta(90);
    const int32_t scrolled = text->GetScrollOffset();
    ASSERT_GT(scrolled, 0);

    LayoutObjectView* before = View().GetOriginalView();
    DocViewController& doc = *m_w->GetDocViewController();
    doc.LayoutViewNeedsUpdate(true);
    doc.RebuildLayoutViewIfNeeded();
    m_app.runFor(0.02);
    // The field's new view is edited again, its text scrolled where it was.
    ASSERT_NE(View().GetClone(), nullptr);
    EXPECT_NE(View().GetOriginalView(), before) << "a view of the rebuilt tree";
    EXPECT_EQ(text->GetScrollOffset(), scrolled);
    EXPECT_EQ(View().GetSavedScrollPosition(), (Vireo::CoordPoint { -1, -1 })) << "and forgotten";
}

// What screen readers hear of the edited field.
TEST_F(ActiveObjectViewTest, TheEditedFieldHasTheFocusAndTellsScreenReadersOfItsChanges)
{
    std::vector<std::pair<IView*, int32_t>> heard;
    ViewSystem::SetAutomationListener([&heard](IView& view, int32_t notice) { heard.emplace_back(&view, notice); });
    Click(kLastName);
    LayoutObjectView* clone = View().GetClone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(View().Automation_GetFocus(), clone);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), std::make_pair(static_cast<IView*>(clone), 2)) << "the focus moved to the copy";
    heard.clear();
    View().ScrollActiveViewToVisible(true);
    EXPECT_EQ(heard, (std::vector<std::pair<IView*, int32_t>> { { clone, 8 }, { clone, 7 } }));
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
    EXPECT_EQ(View().Automation_GetFocus(), nullptr);
    ViewSystem::SetAutomationListener(nullptr);
}

TEST_F(ActiveObjectViewTest, AnIndentDraggedOnTheTextRulerReachesTheEditedText)
{
    // The layout shows the text ruler while a text is edited.
    m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey())->SetPrintFlags(Vireo::TNLayout::kTextRuler);
    m_w->GetLayout()->SetPrintFlags(Vireo::TNLayout::kTextRuler);
    EXPECT_FALSE(RULER_EditEnabled(*m_w));
    ClickAt(NearStart(kLastName));
    ASSERT_NE(Active(), nullptr);
    m_w->UpdateWindow();
    ASSERT_TRUE(m_w->IsTextRulerEnabled());
    RulerViewController& ruler = *m_w->GetScrollerViewController()->GetHorizontalRuler();
    ASSERT_TRUE(ruler.IsActiveRuler());
    double start = 0, width = 0;
    ruler.GetActiveRulerRange(start, width);
    EXPECT_EQ(width, View().GetActiveTextView()->GetFrame().width);

    CVRulerView& view = *ruler.GetRulerView();
    const Vireo::CoordRect left = view.GetMarkerRect(ruler.GetMarkerOfTypeAndIndex(tagRulerMarker::kMargin, 0));
    const double y = left.top + left.height / 2;
    IMouseButtonDownEvent down;
    down.location = { left.left + left.width / 2, y };
    view.OnMouseDown(&down);
    IMouseDragEvent drag;
    drag.location = { down.location.x + 12, y };
    view.OnMouseDrag(&drag);
    IMouseButtonUpEvent up;
    up.location = drag.location;
    view.OnMouseUp(&up);

    Vireo::ParagraphStyle style;
    Active()->GetText()->GetStyleSelection(style);
    EXPECT_EQ(style.leftMargin, 12);
    EXPECT_EQ(style.firstIndent, 0);

    // Leaving the field gives the ruler back to the layout.
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
    m_w->UpdateWindow();
    EXPECT_FALSE(m_w->IsTextRulerEnabled());
    EXPECT_FALSE(ruler.IsActiveRuler());
}

// Text objects placed over Last name and over nothing, in front of what
// lies below them.
class EventPriorityTest : public tn::test::BrowseWindowTest {
protected:
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        Vireo::LayoutObjectStore& store = form.GetObjectStore();
        for (auto [bounds, key] : { std::pair { Vireo::XRect { 82, 200, 98, 300 }, &m_overField },
                 std::pair { Vireo::XRect { 140, 450, 160, 600 }, &m_alone } }) {
            auto note = std::make_unique<Vireo::TextLayoutObject>();
            note->SetBounds(bounds);
            note->SetText(u"Note");
            ASSERT_FALSE(store.AddObject(std::move(note), Vireo::LayoutObject::kNoObjectKey, key));
        }
    }
    Vireo::LayoutObject::Key m_overField = 0, m_alone = 0;
};

TEST_F(EventPriorityTest, APressOnATextObjectOverAFieldEntersTheFieldAndOverNothingEntersNone)
{
    Click(m_alone);
    EXPECT_EQ(Active(), nullptr) << "nothing lies below the lone text";
    Click(m_overField);
    ASSERT_NE(Active(), nullptr) << "the field below the text takes the press";
    EXPECT_EQ(Active()->GetObjectKey(), kLastName);
}

}
