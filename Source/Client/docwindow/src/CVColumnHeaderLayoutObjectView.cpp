/*
 * Shows a column's title as text inside its header cell and lets it be edited in place. InitView
 * attaches a behaviour if the cell has a window and a layout object, then gets a text view from
 * the factory, which must have been set before. SetTextContent styles, centres and shortens the
 * title, with a style object taken from the layout's body. A double click activates the title,
 * drags reach the layout object handling while it is active, and a change of field data goes to
 * the cell, which sends the new title back here.
 */
#include "docwindow/CVColumnHeaderLayoutObjectView.h"

#include "DesignSurface/IPlatformControlViewFactory.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "docwindow/CVColumnHeaderCellView.h"
#include "CVColumnHeaderObjectBehavior.h"
#include "docwindow/TNDocWindow.h"
#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"
#include "text/TextContentView.h"
#include "text/TextView.h"
#include "text/XText.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/TNLayout.h"

namespace {

const igColor kEditedFrame { 0.62f, 0.62f, 0.62f, 1 };

}

CVColumnHeaderLayoutObjectView::~CVColumnHeaderLayoutObjectView() = default;

CVColumnHeaderCellView* CVColumnHeaderLayoutObjectView::GetCell() const
{
    return dynamic_cast<CVColumnHeaderCellView*>(GetParent());
}

void CVColumnHeaderLayoutObjectView::InitView(CVColumnHeaderCellView& cell, LayoutObjectRenderProxyManager& manager)
{
    TNDocWindow* window = cell.GetDocumentWindow();
    const Vireo::LayoutObject* object = cell.GetLayoutObject();
    std::shared_ptr<CVColumnHeaderObjectBehavior> behavior;
    // Without a window or layout object the behaviour stays null, and a double click then gets
    // plain view handling.
    if (window && object) {
        behavior = std::make_shared<CVColumnHeaderObjectBehavior>(*this, *window, *object);
        behavior->SetCell(&cell);
        // Taken before the shared pointer is moved into Init, after which the local one is empty.
        m_headerBehavior = behavior.get();
    }
    Init(std::move(behavior), nullptr, manager);
    // The text view is sized from these bounds, so the frame must be set before it is created.
    SetFrame(cell.GetBounds());
    InitColumnHeaderTextView(cell);
}

void CVColumnHeaderLayoutObjectView::InitColumnHeaderTextView(CVColumnHeaderCellView& cell)
{
    SetTextView(CreateTextView(cell));
    if (m_textView) {
        const Vireo::CoordRect b = GetBounds();
        // Leaves one unit free on each side: bounds 100 wide give a text view 98 wide, starting at
        // 1.
        m_textView->SetFrame({ b.left + 1, b.top, b.width - 2, b.height });
    }
}

IView* CVColumnHeaderLayoutObjectView::CreateTextView(CVColumnHeaderCellView& cell)
{
    // With no factory there is no text view; GetTextObject then returns null and SetTextContent
    // does nothing.
    if (!m_factory)
        return nullptr;
    auto* view = dynamic_cast<TextView*>(m_factory->CreateTextView(cell.GetDocumentWindow(), this));
    // GetTextObject reads the text from the content view, so a default one is made if the
    // factory's view came without it.
    if (view && !view->GetDocumentContentView()->GetText())
        view->GetDocumentContentView()->CreateDefaultText();
    return view;
}

void CVColumnHeaderLayoutObjectView::SetTextView(IView* view)
{
    // Setting the same view again must not detach and re-add it. A different view replaces the old
    // one, and null just removes it.
    if (view == m_textView.get())
        return;
    if (m_textView)
        m_textView->RemoveFromParent();
    m_textView = view;
    if (!view)
        return;
    if (XText* text = GetTextObject())
        text->EnableVerticalScrollBar(false);
    GetTextHostView()->AddChild(view);
}

XText* CVColumnHeaderLayoutObjectView::GetTextObject() const
{
    auto* view = dynamic_cast<TextView*>(m_textView.get());
    return view ? view->GetDocumentContentView()->GetText() : nullptr;
}

void CVColumnHeaderLayoutObjectView::SetTextContent(const Vireo::unistring& title)
{
    auto* view = dynamic_cast<TextView*>(m_textView.get());
    XText* text = GetTextObject();
    if (!view || !text)
        return;
    // Style and centring are applied after each Set and over the full new length, since the text
    // may be set twice below.
    const auto setText = [&](const Vireo::unistring& shown) {
        text->Set(shown);
        const uint32_t length = text->GetLength();
        text->SetStyle(0, length, text->GetDefaultStyle(), Vireo::Text::kReplaceStyle);
        // Centred: the sort indicator goes where the title leaves room on the left.
        Vireo::ParagraphStyle paragraph;
        paragraph.justification = Vireo::ParagraphStyle::kCenter;
        text->SetStyle(0, length, paragraph);
    };
    setText(title);
    text->SetVerticalJustification(DSText::kCenter);
    text->SetLineBreakOption(1);
    view->GetDocumentContentView()->SynchronizeText();
    text->ForceRecalculate(false);
    const size_t related = title.find(u"::");
    // Truncate stands first in the condition, so it runs for every title, with or without "::". If
    // it reports a cut, the text before the "::" is dropped: "Orders::Total" has it at 6 and
    // becomes "::Total", which is laid out again and truncated once more if it is still too long.
    if (text->Truncate() && title.size() >= 2 && related != Vireo::unistring::npos) {
        setText(title.substr(related));
        text->ForceRecalculate(false);
        text->Truncate();
    }
    view->ForceUpdate();
}

const Vireo::LayoutObject* CVColumnHeaderLayoutObjectView::GetObjectForStyle() const
{
    const CVColumnHeaderCellView* cell = GetCell();
    const TNDocWindow* window = cell ? cell->GetDocumentWindow() : nullptr;
    const Vireo::TNLayout* layout = window ? window->GetLayout().get() : nullptr;
    if (!layout)
        return nullptr;
    const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    // The first top-level object, in store order, whose top edge lies in the body part provides
    // the style. Its key is remembered, so the search runs once; if there is no body or no such
    // object, the key stays unset and the next call searches again.
    if (m_styleObjectKey == Vireo::LayoutObject::kNoObjectKey) {
        const Vireo::LayoutPartList& parts = layout->GetPartList();
        const int body = parts.FindPart(Vireo::LayoutPart::kBody);
        for (size_t i = 0; body >= 0 && i < store.Count(); ++i) {
            const Vireo::LayoutObject& object = store.GetObjectAt(i);
            if (object.IsTopLevelObject() && parts.PartAt(object.GetBounds().top) == body) {
                m_styleObjectKey = object.GetKey();
                break;
            }
        }
    }
    return store.GetObject(m_styleObjectKey);
}

RenderStyle* CVColumnHeaderLayoutObjectView::GetWritableStyle(const Vireo::CoordRect& rect, Component component,
    State state)
{
    LayoutObjectRenderProxy* proxy = GetProxy();
    const Vireo::LayoutObject* object = GetObjectForStyle();
    // The render style is built from the style object in the body, not from this column's own
    // object.
    return proxy && object ? proxy->GetRenderStyle(&rect, component, state, object, true).get() : nullptr;
}

const RenderStyle* CVColumnHeaderLayoutObjectView::GetStyle(const Vireo::CoordRect& rect, Component component,
    State state) const
{
    // Shares the lookup with GetWritableStyle; the const return type keeps callers from changing
    // the style.
    return const_cast<CVColumnHeaderLayoutObjectView*>(this)->GetWritableStyle(rect, component, state);
}

CSSBlockView* CVColumnHeaderLayoutObjectView::InstallComponentViews()
{
    // A title has no boxes of its own.
    SetFlag(kComponentsNeedLayout, false);
    return nullptr;
}

void CVColumnHeaderLayoutObjectView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    // Goes straight to IView, past the handler of LayoutObjectView, whether or not the title is
    // active.
    IView::OnMouseDown(event);
}

void CVColumnHeaderLayoutObjectView::OnMouseUp(const IMouseButtonUpEvent* event)
{
    // Activation happens on the second release of button 0, and that event is not passed on.
    if (event && event->button == 0 && event->clickCount == 2 && GetBehavior()) {
        GetBehavior()->BecomeActive(event);
        return;
    }
    IView::OnMouseUp(event);
}

void CVColumnHeaderLayoutObjectView::OnMouseDragBegin(const IMouseDragEvent* event)
{
    if (IsActiveView(false))
        LayoutObjectView::OnMouseDragBegin(event);
    else
        IView::OnMouseDragBegin(event);
}

void CVColumnHeaderLayoutObjectView::OnMouseDrag(const IMouseDragEvent* event)
{
    if (IsActiveView(false))
        LayoutObjectView::OnMouseDrag(event);
    else
        IView::OnMouseDrag(event);
}

void CVColumnHeaderLayoutObjectView::OnMouseDragEnd(const IMouseDragEvent* event)
{
    if (IsActiveView(false))
        LayoutObjectView::OnMouseDragEnd(event);
    else
        IView::OnMouseDragEnd(event);
}

void CVColumnHeaderLayoutObjectView::DrawView(IGraphics& g, const Vireo::CoordRect&)
{
    // An inactive title paints nothing here, so the background drawn by the cell stays visible
    // behind the text.
    if (!IsActiveView(false))
        return;
    Vireo::CoordRect b = GetBounds();
    // The same half-unit shift as in the cell's own drawing, so the two frames line up.
    b.left -= 0.5;
    g.SaveState();
    g.SetFillColor(igColor::kWhite);
    g.FillRect(b);
    g.SetLineWidth(1);
    g.SetStrokeColor(kEditedFrame);
    g.StrokeRect(b);
    g.RestoreState();
}

void CVColumnHeaderLayoutObjectView::HandleMessage(int32_t message)
{
    LayoutObjectView::HandleMessage(message);
    // UpdateName copies the column's title again and calls SetTextContent on this view.
    if (message == kFieldDataChanged)
        if (CVColumnHeaderCellView* cell = GetCell())
            cell->UpdateName();
}

Vireo::RefCountedObjPtr<LayoutObjectView> CVColumnHeaderLayoutObjectView::Clone() const
{
    auto clone = Vireo::MakeRefCounted<CVColumnHeaderLayoutObjectView>();
    InitClonedObject(*clone);
    return clone;
}

void CVColumnHeaderLayoutObjectView::InitClonedObject(CVColumnHeaderLayoutObjectView& clone) const
{
    InitClone(clone);
    clone.m_headerBehavior = m_headerBehavior;
    // The factory and the frame must be in place before the clone's text view is made, as its
    // creation uses both.
    clone.m_factory = m_factory;
    clone.SetFrame(GetBounds());
    // The cell comes from this view because the clone has no parent yet.
    if (CVColumnHeaderCellView* cell = GetCell())
        clone.InitColumnHeaderTextView(*cell);
}
