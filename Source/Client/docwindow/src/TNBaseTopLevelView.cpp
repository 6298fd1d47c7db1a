/*
 * Keeps the view tree hosted by a native view the same size as its host, and counts how often a
 * tool tip appears or goes.
 */
#include "docwindow/TNBaseTopLevelView.h"

#include "Lattice/ITopLevelViewBackEnd.h"
#include "Lattice/IView.h"

NS_DEFINE_CLASS(TNBaseTopLevelView, NSView, nullptr)

void TNBaseTopLevelView::windowBackingPropertiesDidChange(bool onMainThread)
{
    if (!onMainThread)
        return;
    onChangeInHostFrameOrBackingSize(frame().size);
}

void TNBaseTopLevelView::onChangeInHostFrameOrBackingSize(CGSize size)
{
    IView* root = getTopLevelView();
    if (!root)
        return;
    // Keeps a hold on the root while its subviews and back end react to the resize.
    IViewReference keep(root);
    // Read before the new bounds are set, because the subviews are laid out by comparing the old
    // size with the new.
    Vireo::CoordRect old = root->GetBounds();
    root->SetExplicitBounds({ 0, 0, size.width, size.height });
    root->ResizeSubviewsWithOldSize({ old.width, old.height });
    root->NeedsDisplayInRect({ 0, 0, static_cast<float>(size.width), static_cast<float>(size.height) });
    if (ITopLevelViewBackEnd* backEnd = root->GetTopLevelBackEnd())
        backEnd->OnResizeComplete();
}

void TNBaseTopLevelView::setToolTip(const std::string& text)
{
    // An empty text becomes no value, so clearing twice changes nothing, while going from "a" to
    // "b" counts one exit and one enter.
    std::optional<std::string> next;
    if (!text.empty())
        next = text;
    if (next == mToolTip)
        return;
    if (mToolTip)
        ++mToolTipExits;
    mToolTip = next;
    NSView::setToolTip(text);
    if (mToolTip)
        ++mToolTipEnters;
}
