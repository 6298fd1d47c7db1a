#pragma once

#include "Lattice/IView.h"

#include "Plinth/unistring.h"

#include <cstdint>
#include <optional>

namespace Vireo {
class FieldLayoutObject;
}
class LayoutObjectRenderProxy;
class LayoutObjectView;

// Fetches the display text of a proxy's object for its row: a field's
// value as text of the window's locale, or its placeholder when empty (its
// name in layout mode, nothing on a blank printed record); a text object's
// text with its merge fields and page symbols evaluated outside layout mode.
class TextDataFetchRequest {
public:
    TextDataFetchRequest(LayoutObjectRenderProxy& proxy, uint32_t objectKey, IView::ViewID viewID)
        : m_proxy(proxy), m_objectKey(objectKey), m_viewID(viewID) {}

    void ProcessImmediately();

private:
    const LayoutObjectView* GetObjectView() const;
    Vireo::unistring FieldDisplayName(const Vireo::FieldLayoutObject& field) const;
    std::optional<Vireo::unistring> MergeFieldText(const Vireo::unistring& name) const;
    Vireo::unistring EvaluateSymbols(const Vireo::unistring& text) const;

    LayoutObjectRenderProxy& m_proxy;
    uint32_t m_objectKey;
    IView::ViewID m_viewID;
};
