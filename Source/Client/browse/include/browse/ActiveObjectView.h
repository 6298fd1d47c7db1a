#pragma once

#include "browse/NovaActiveObjectHandler.h"

#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/LayoutObjectView.h"
#include "Lattice/BaseBackedView.h"
#include "Plinth/NotificationSubject.h"
#include "Trellis/ActiveObjectBase.h"
#include "text/ITextViewDelegate.h"

#include <memory>

class ActiveObject;
class ActiveTextView;
class FieldBoundaryView;
class IActiveTextViewDelegate;
class IGestureEvent;
class PartsView;
class TNDocWindow;
namespace Vireo {
class DBFontMapper;
}

// The host view of the object being edited in a window. The object's own
// view (the source view) is hidden while a copy of it (the clone) is shown
// here, inside the container that hosts the source view; the window's one
// interactive text view sits in the clone. On the event hook chain it sees
// every event of the window first: a click elsewhere leaves the object, and
// the clicks that must wait are held back.
class ActiveObjectView : public BaseBackedView,
                         public IActiveObjectView,
                         public Vireo::NotificationObserver,
                         public ITextViewDelegate {
public:
    explicit ActiveObjectView(TNDocWindow& window);

    // The delegate takes the text input of the active text view.
    void Init(LayoutView& layoutView, IActiveTextViewDelegate* delegate);
    void SetLayoutView(LayoutView* view);
    LayoutView* GetLayoutView() const;
    ActiveObject* GetActiveObject() const;
    NovaActiveObjectHandler& GetHandler() { return m_handler; }

    // True lets the event go on to its target, false swallows it.
    bool OnHookedEvent(const IEvent* event);
    bool OnHookedEvent(IView* target, const IEvent& event) override;

    int32_t EnterObject(LayoutObjectView& view, const IEvent* event, int64_t portalRow,
        Vireo::TNStyle::State state) override;
    int32_t EnterObject(PartsView& view, const IEvent* event) override;
    Vireo::Error ExitObject(const IEvent* event);
    int32_t EnterTableViewEmptyRowObject(PartsView* view, const IMouseButtonDownEvent* event) override;
    void EnterText(LayoutObjectView* view, const IEvent* event, int16_t owner, int value);
    // Shows the active object's layout text in place over the object's view.
    void EnterLayoutText(LayoutObjectView* view, const IEvent* event);
    void MouseInActive(LayoutObjectView* view, const IEvent* event, bool forwardMouseUp);
    void MakeActiveView(LayoutObjectView* view, const IEvent* event, bool resignOld);
    void EndActiveView();
    void RefreshAncestorVisibility(LayoutObjectView* view);
    IView* GetHostForView(const IView* view) const override;
    bool HasInteractiveText() const;
    void BeginInteractiveText(bool holdSelection);

    LayoutObjectView* GetOriginalView() const override { return m_source.get(); }
    LayoutObjectView* GetInteractiveView() const override { return m_clone.get(); }
    bool HostsView(const IView& view) const override;
    void DoButtonPress(const Vireo::LayoutObject& button) override { m_handler.DoButtonPress(button); }
    LayoutObjectView* GetClone() const { return m_clone.get(); }
    ActiveTextView* GetActiveTextView() const { return m_activeText.get(); }
    FieldBoundaryView* GetBoundaryView() const;
    bool GetPassEvents() const { return m_passEvents; }
    int32_t GetPendingScroll() const { return m_pendingScroll; }
    const Vireo::CoordPoint& GetSavedScrollPosition() const { return m_savedScroll; }

    // Frame, growth and scrolling.
    Vireo::CoordRect UpdateFrameFromLayoutObjectModel(bool initial);
    // The edited object's frame; the view's own frame also takes in the
    // copy's outer shadow.
    const Vireo::CoordRect& GetObjectFrame() const { return m_objectFrame; }
    void SetNewActiveObjectFrameForText(const Vireo::CoordRect& rect);
    Vireo::CoordRect GetExpandedDocumentBoundsDueToRotatedObject() const;
    double GetActiveObjectToTextWidthDiff() const;
    double GetActiveObjectToTextHeightDiff() const;
    void ScrollActiveViewToVisible(bool force);
    void SaveScrollPosition() override;

    // Accessibility: the view that has the focus, and whether a drop-down is open.
    IView* Automation_GetFocus() const override;
    bool Automation_IsExpanded() const;

    // ITextViewDelegate
    double RequestNewHeight(double height) override;
    double RequestNewWidth(double width, int justification) override;
    IView* GetEnclosingDocumentView() override { return GetHostForView(this); }
    bool IsWindowUpdatingFrozen() override;
    // Doubled while Option is down, toward text that is still hidden.
    Vireo::CoordPoint DragScrollSteps(
        const Vireo::CoordPoint& steps, const Vireo::CoordRect& visible, const Vireo::CoordRect& bounds) override;
    igColor GetTextBackgroundColor() override;
    bool ShouldHandleMouseClick(const IMouseButtonDownEvent* event) override;
    void DidHandleMouseUp(const IMouseButtonUpEvent* event) override;
    bool DragSelection(const IMouseDragEvent* event) override;
    void TextMayHaveChanged() override;

    // A notice of the layout view drops the edited view.
    void Update(Vireo::NotificationSubject* subject, void* data) override;

    // Keys and input-method text of the window reach the active object.
    bool OnKeyDown(const IKeyDownEvent* event) override;
    bool OnTextInsertion(const ITextInputInsertEvent* event) override;
    bool OnSetMarkedText(const ITextInputSetMarkedTextEvent* event) override;
    bool OnUnmarkText(const ITextInputUnmarkTextEvent* event) override;
    // The input method's queries, answered by the window.
    bool HasMarkedText() const override;
    void GetMarkedTextRange(int32_t& first, int32_t& last) const override;
    void GetSelectedTextRange(int32_t& first, int32_t& end) const override;
    int32_t GetTextContentInRange(std::string& text, int32_t first, int32_t last) const override;
    Vireo::CoordRect GetRectForFirstLineInCharacterRange(int32_t first, int32_t last) const override;
    int32_t CharacterIndexAtPoint(const Vireo::CoordPoint& localPoint) const override;

    void DrawView(IGraphics&, const Vireo::CoordRect&) override {}
    // Clicks go to the copy inside or to what lies below.
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "ActiveObjectView"; }

protected:
    ~ActiveObjectView() override;

private:
    // A click outside the open popover, other than on its button, closes it.
    void DismissPopoverOutside(IView* view, const IEvent* event);
    friend void SetActiveViewFrame(ActiveObjectView& view, const Vireo::CoordRect& frame);
    Vireo::Error EnterObjectImpl(IView* view, const IEvent* event, int64_t portalRow, Vireo::TNStyle::State state);
    bool HookMouseEvent(const IEvent& event, bool down);
    bool HookGesture(const IGestureEvent& event);
    void TearDownActiveView(LayoutObjectView* old, const IEvent* event, bool resignOld);
    void MoveTextIntoClone(const IEvent* event);
    void PostNotice(IView* view, int32_t notice) const;
    // The room around the text inside the edited copy.
    double TextInset(double outer, double text) const;
    void CaptureKeyboard(bool on);
    // The active text view, its delegate brought up to date: the window's
    // document view controller, which may be rebuilt while this view lives.
    ActiveTextView& TextInput() const;

    TNDocWindow& m_window;
    NovaActiveObjectHandler m_handler;
    IView::weak_ptr<LayoutView> m_layoutView;
    Vireo::RefCountedObjPtr<LayoutObjectView> m_source;
    Vireo::CoordRect m_objectFrame;
    // Once bounds are given, they no longer follow the frame by themselves.
    bool m_explicitBounds = false;
    std::unique_ptr<Vireo::DBFontMapper> m_mapper;
    Vireo::RefCountedObjPtr<ActiveTextView> m_activeText;
    Vireo::RefCountedObjPtr<LayoutObjectView> m_clone;
    IView::weak_ptr<> m_boundary;
    IView* m_eventView = nullptr; // the target of the event being hooked
    bool m_passEvents = true;
    bool m_scrollGuard = false;
    bool m_enteringClick = false;
    int32_t m_pendingScroll = 0;
    Vireo::CoordPoint m_savedScroll { -1, -1 };
};
