/*
 * Pairs a CVAuxRulerView, which acts as the container, with a CVGutterView that fills it, and
 * keeps the two the same size. The constructor nests them, PrepareForEmbedding refits them when
 * the window lays out its content, and UpdateGutterView passes update requests to the inner view.
 */
#include "docwindow/GutterViewController.h"

#include "docwindow/CVAuxRulerView.h"
#include "docwindow/CVGutterView.h"
#include "docwindow/TNDocWindow.h"

GutterViewController::GutterViewController(TNDocWindow& window)
    : AuxRulerViewController(window, Vireo::MakeRefCounted<CVAuxRulerView>().get()), m_window(window)
{
    auto gutter = Vireo::MakeRefCounted<CVGutterView>(window);
    CVAuxRulerView* view = GetAuxRulerView();
    const Vireo::CoordRect b = view->GetBounds();
    gutter->SetFrame({ 0, 0, b.width, b.height });
    view->AddChild(gutter.get());
    m_gutter = gutter.get();
}

CVGutterView* GutterViewController::GetGutterView() const
{
    return m_gutter.get();
}

void GutterViewController::UpdateGutterView()
{
    if (CVGutterView* gutter = m_gutter.get())
        gutter->UpdateGutterIfNeeded();
}

bool GutterViewController::ShouldDisplay() const
{
    return m_window.ShouldDisplayMultiRowViewGutter();
}

void GutterViewController::SetScaleFactor(float factor)
{
    // The horizontal scale stays 1, so only heights follow the factor.
    if (CVContentView* view = GetContentView())
        view->SetScaleFactor({ 1, factor });
}

void GutterViewController::PrepareForEmbedding(Vireo::CoordRect& rect)
{
    // The ruler view is framed first, because the gutter then takes its size from that view's
    // bounds.
    SetupViewFrame(rect, m_window.GetGutterViewWidth(), rect.height);
    if (CVGutterView* gutter = m_gutter.get()) {
        const Vireo::CoordRect b = GetAuxRulerView()->GetBounds();
        gutter->SetFrame({ 0, 0, b.width, b.height });
    }
}
