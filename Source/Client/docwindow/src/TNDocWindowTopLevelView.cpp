#include "docwindow/TNDocWindowTopLevelView.h"

#include "docwindow/ITNKeyboardOwner.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacKeyDownEvent.h"
#include "text/XGraphicsTextEmulation.h"

#include "Lattice/IGraphics.h"
#include "Lattice/ITopLevelViewBackEnd.h"

#include <cairo.h>

NS_DEFINE_CLASS(TNDocWindowTopLevelView, TNTopLevelView, nullptr)

namespace {

// The root of a document window's tree: keys that no view took go to the
// window's key handling; the layout view is rebuilt before events and drawing.
class TNDocWindowTopLevelViewMac : public TopLevelViewMac {
public:
    explicit TNDocWindowTopLevelViewMac(TNDocWindowTopLevelView* view) : TopLevelViewMac(view), m_owner(view) {}

    bool OnKeyDown(const IKeyDownEvent* event) override
    {
        TNDocWindow* window = m_owner ? m_owner->documentWindow() : nullptr;
        return window && window->OnIViewKeyDown(event);
    }
    // Typed text that no view took, with the key that typed it.
    bool OnTextInsertion(const ITextInputInsertEvent* event) override
    {
        TNDocWindow* window = m_owner ? m_owner->documentWindow() : nullptr;
        if (!window || !event || !event->keyEvent)
            return false;
        return window->HandleTextInsertion(event, *static_cast<const CMacKeyDownEvent*>(event->keyEvent.get()));
    }
    void DoPreEventDispatchBehavior() override { Rebuild(); }
    void DoPreUpdateBehavior() override { Rebuild(); }
    std::string DebugStr() const override { return "TNDocWindowTopLevelViewMac"; }

private:
    void Rebuild()
    {
        if (TNDocWindow* window = m_owner ? m_owner->documentWindow() : nullptr)
            window->RebuildLayoutViewIfNeeded();
    }

    TNDocWindowTopLevelView* m_owner;
};

}

TNDocWindowTopLevelView::TNDocWindowTopLevelView(CGRect frame)
    : TNTopLevelView(frame), m_text(std::make_unique<XGraphicsTextEmulation>())
{
}

TNDocWindowTopLevelView::~TNDocWindowTopLevelView() = default;

NSRef<TNDocWindowTopLevelView> TNDocWindowTopLevelView::create(CGRect frame)
{
    NSRef<TNDocWindowTopLevelView> view(new TNDocWindowTopLevelView(frame));
    view->commonInit();
    return view;
}

NSRef<TopLevelViewMac> TNDocWindowTopLevelView::createTopLevelView()
{
    return NSRef<TopLevelViewMac>(new TNDocWindowTopLevelViewMac(this));
}

bool TNDocWindowTopLevelView::HasActiveText() const
{
    return m_window && m_window->GetKeyboardOwner() && m_window->GetKeyboardOwner()->HasActiveText();
}

void TNDocWindowTopLevelView::drawRect(CGContext& context, CGRect dirtyRect)
{
    IView* root = getTopLevelView();
    if (!root)
        return;
    context.SetRGBFillColor(0.9f, 0.9f, 0.9f, 1);
    context.FillRect(dirtyRect);
    cairo_t* cr = context.cairo();
    const double height = bounds().size.height;
    cairo_save(cr);
    cairo_translate(cr, 0, height);
    cairo_scale(cr, 1, -1);
    {
        IGraphics graphics(cr, bounds().size.width, height);
        graphics.SetTextImplementation(m_text.get());
        IViewReference keep(root);
        ITopLevelViewBackEnd* backEnd = root->GetTopLevelBackEnd();
        if (backEnd)
            backEnd->DoPreUpdateBehavior();
        root->DrawTree(graphics, root->GetBounds());
        if (backEnd)
            backEnd->DiscardPendingDisplay();
        graphics.SetTextImplementation(nullptr);
    }
    cairo_restore(cr);
}
