/*
 * Remembers the open panel and loads the accessory view from the named nib, answering false when
 * no view results.
 */
#include "dialogs/CustomSelectFileAccessoryViewBase.h"

#include "cocoa/CocoaNibPane.h"

NS_DEFINE_CLASS(CustomSelectFileAccessoryViewBase, NSObject, nullptr)

bool CustomSelectFileAccessoryViewBase::initWithNibNamedWithModelWithParent(const std::string& nibName,
    CustomSelectFileModel*, NSOpenPanel* panel)
{
    m_openPanelParent = panel;
    m_view = CocoaLoadNibPane(nibName, this);
    return m_view != nullptr;
}
