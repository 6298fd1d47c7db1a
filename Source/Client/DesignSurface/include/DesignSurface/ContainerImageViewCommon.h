#pragma once

#include "Lattice/IView.h"
#include "Plinth/CoordGeometry.h"
#include "Plinth/unistring.h"

#include <cstdint>

class ContainerLayoutObjectView;
class IGraphics;

// The renderer's two caption texts (a file's name under its icon, a
// placeholder) shown in text views of the content view: made on first
// need, then only updated, hidden or shown.
class ContainerImageViewCommon {
public:
    ContainerImageViewCommon() = default;
    ContainerImageViewCommon(const ContainerImageViewCommon&) = delete;
    ContainerImageViewCommon& operator=(const ContainerImageViewCommon&) = delete;
    virtual ~ContainerImageViewCommon();

    // A caption's text view for the owner's window, auto-released.
    virtual IView* CreateTextView(ContainerLayoutObjectView& owner) = 0;

    // The renderer lays out again in the host's bounds; the captions follow.
    void UpdateComponents(ContainerLayoutObjectView& owner, IView& host, int32_t what);
    void SetUpTextView(ContainerLayoutObjectView& owner, IView& host, Vireo::RefCountedObjPtr<IView>& caption,
        const Vireo::unistring& text, const Vireo::CoordRect& rect, uint16_t format);
    // The renderer's picture or icon; the captions draw as child views.
    void DrawView(ContainerLayoutObjectView& owner, IGraphics& g, const Vireo::CoordRect& bounds);
    void RemoveTextViews();

    IView* GetCaptionView() const { return m_caption.get(); }
    IView* GetSecondCaptionView() const { return m_caption2.get(); }

private:
    Vireo::RefCountedObjPtr<IView> m_caption;
    Vireo::RefCountedObjPtr<IView> m_caption2;
};
