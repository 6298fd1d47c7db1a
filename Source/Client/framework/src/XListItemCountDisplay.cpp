#include "framework/XListItemCountDisplay.h"

#include "framework/XResString.h"
#include "framework/XWndView.h"

XListItemCountDisplay::XListItemCountDisplay(XWndView* view, short textId, XListDataSpec& list, short stringList,
    short singularIndex, short pluralIndex)
    : m_textId(textId), m_stringList(stringList), m_singular(singularIndex), m_plural(pluralIndex), m_list(list),
      m_broadcaster(this)
{
    m_view = view;
    m_list.AddObserver(&m_broadcaster);
}

XListItemCountDisplay::~XListItemCountDisplay()
{
    m_list.RemoveObserver(&m_broadcaster);
}

void XListItemCountDisplay::OnNotify(XAspect* aspect)
{
    if (!aspect || aspect->GetSignature() != XListDataNotification::kSignature)
        return;
    if (static_cast<XListDataNotification*>(aspect)->GetKind() == kListCountChanged)
        UpdateItemCount();
}

void XListItemCountDisplay::UpdateItemCount()
{
    if (!m_view)
        return;
    int count = m_list.GetItemCount();
    Vireo::unistring digits = Vireo::unistring::FromASCII(std::to_string(count));
    if (m_stringList != 0) {
        m_view->SetCtlText(m_textId, digits + XGetResString(m_stringList, count == 1 ? m_singular : m_plural).str());
        return;
    }
    Vireo::unistring text;
    m_view->GetCtlText(m_textId, text);
    size_t start = 0;
    while (start < text.size() && (text[start] < u'0' || text[start] > u'9'))
        ++start;
    if (start == text.size())
        return;
    size_t end = start;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    text.str().replace(start, end - start, digits.str());
    m_view->SetCtlText(m_textId, text);
}
