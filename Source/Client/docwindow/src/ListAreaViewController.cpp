/*
 * Lays out an area above or below the rows of a multi-row view and keeps a spacer beside it where
 * the gutter runs. PrepareForEmbedding sizes the area from the parts that a subclass names,
 * installation creates or removes the spacer, and frame changes keep it aligned. Subclasses supply
 * ShouldDisplay, ShownPartIndexes and ConfigureSpacer as needed.
 */
#include "docwindow/ListAreaViewController.h"

#include "docwindow/CVAuxRulerView.h"
#include "docwindow/CVGutterSpacer.h"
#include "docwindow/TNDocWindow.h"

ListAreaViewController::ListAreaViewController(TNDocWindowProxy& window, CVAuxRulerView* view,
    Vireo::LayoutPart::PartType part)
    : AuxRulerViewController(window, view), m_part(part)
{
}

ListAreaViewController::~ListAreaViewController()
{
    // The spacer is a child of the parent view, not of this area's view, so it has to be taken out
    // separately.
    RemoveSpacer();
}

void ListAreaViewController::PrepareForEmbedding(Vireo::CoordRect& rect)
{
    TNDocWindow* window = GetDocWindow();
    if (!window)
        return;
    // The area starts to the right of the gutter. A gutter of 20 turns left 0 and width 600 into
    // left 20 and width 580.
    if (window->ShouldDisplayMultiRowViewGutter()) {
        const double gutter = window->GetGutterViewWidth();
        rect.left += gutter;
        rect.width -= gutter;
    }
    if (!ShouldDisplay()) {
        // A hidden area still gets a frame, of one by one.
        SetupViewFrame(rect, 1, 1);
        return;
    }
    // The layout is used without a test, so ShouldDisplay may be true only while the window has
    // one.
    const auto& parts = window->GetLayout()->GetPartList();
    double height = 0;
    for (const int index : ShownPartIndexes(*window))
        height += parts.GetPart(size_t(index)).GetHeight();
    SetupViewFrame(rect, rect.width, AreaHeight(*window, height));
}

double ListAreaViewController::AreaHeight(const TNDocWindow& window, double partHeight) const
{
    // Parts of 30 and 50 at a scale of 1.5 give 120; a subclass may measure differently.
    return partHeight * window.GetScaleSetting();
}

void ListAreaViewController::WillBeInstalledToParentView(IView* parent)
{
    AuxRulerViewController::WillBeInstalledToParentView(parent);
    // Kept for ViewFrameChanged, which may have to add the spacer later. A null parent removes the
    // spacer.
    m_parent = parent;
    TNDocWindow* window = GetDocWindow();
    if (!parent || !window || !window->ShouldDisplayMultiRowViewGutter()) {
        RemoveSpacer();
        return;
    }
    MakeSpacerIfNeeded(*window);
}

void ListAreaViewController::ViewFrameChanged()
{
    TNDocWindow* window = GetDocWindow();
    if (!window)
        return;
    // The gutter may have come since the area was installed.
    if (!m_spacer && m_parent.get() && window->ShouldDisplayMultiRowViewGutter())
        MakeSpacerIfNeeded(*window);
    if (m_spacer)
        m_spacer->OnSiblingViewFrameChanged(*GetScrollableContent(), window->GetGutterViewWidth());
}

void ListAreaViewController::MakeSpacerIfNeeded(TNDocWindow& window)
{
    IView* parent = m_parent.get();
    // Safe to call repeatedly: an existing spacer is kept and none is made without a parent.
    if (m_spacer || !parent)
        return;
    const double gutter = window.GetGutterViewWidth();
    const Vireo::CoordRect f = GetScrollableContent()->GetFrame();
    m_spacer = Vireo::MakeRefCounted<CVGutterSpacer>(window, IsHeaderKind());
    // The spacer fills the strip the gutter took from the area: with the content at left 20 and a
    // gutter of 20 it runs from 0 to 20, at the same top and height.
    m_spacer->InitWithPositionAndSize({ f.left - gutter, f.top }, { gutter, f.height });
    ConfigureSpacer(*m_spacer);
    parent->AddChild(m_spacer.get());
}

void ListAreaViewController::RemoveSpacer()
{
    if (m_spacer)
        m_spacer->RemoveFromParent();
    m_spacer = nullptr;
}
