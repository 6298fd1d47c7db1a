#include "DesignSurface/TextDataFetchRequest.h"

#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TextLayoutObject.h"

void TextDataFetchRequest::ProcessImmediately()
{
    Vireo::unistring& text = m_proxy.GetTextFromTextProxy();
    Vireo::DBData& data = m_proxy.GetTextDataFromTextProxy();
    text = Vireo::unistring();
    data = Vireo::DBData();
    const Vireo::LayoutObject* object = m_proxy.GetLayoutObject();
    if (!object || object->GetKey() != m_objectKey || !IView::Exists(m_viewID)) {
        m_proxy.SetFetchResult(false, object == nullptr);
        if (object)
            m_proxy.SetTextDirty(false);
        return;
    }
    if (object->GetKind() != Vireo::LayoutObject::kField) {
        if (object->GetKind() == Vireo::LayoutObject::kText) {
            text = static_cast<const Vireo::TextLayoutObject&>(*object).GetText();
            data = Vireo::DBData::Text(text);
        }
        m_proxy.SetFetchResult(false, false);
        m_proxy.SetTextDirty(false);
        return;
    }
    const auto& field = static_cast<const Vireo::FieldLayoutObject&>(*object);
    Vireo::DBData value;
    if (m_proxy.FetchFieldValue(value)) {
        // The error is shown by the view; the text stays empty and invalid.
        m_proxy.SetFetchResult(false, true);
        return;
    }
    bool placeholder = false;
    if (value.IsEmpty() && !field.GetPlaceholder().empty()) {
        text = field.GetPlaceholder();
        data = Vireo::DBData::Text(text);
        placeholder = true;
    } else {
        text = value.GetAsText(m_proxy.GetManager().GetLocale());
        data = value;
    }
    m_proxy.SetFetchResult(placeholder, false);
    m_proxy.SetTextDirty(false);
}
