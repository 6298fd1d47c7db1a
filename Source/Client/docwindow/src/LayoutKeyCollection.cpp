/*
 * Makes iterators over the file's layouts, with hidden ones included only in layout mode. The
 * iterator refers to the window's catalog and layout, so both must outlive it.
 */
#include "docwindow/LayoutKeyCollection.h"

#include "LayoutKeyCollectionIterator.h"
#include "docwindow/TNDocWindow.h"
#include "Trellis/TNFileUser.h"

std::unique_ptr<IKeyedObjectCollectionIterator> LayoutKeyCollection::CreateIterator()
{
    const bool showHidden = m_window.GetUserMode() == Vireo::DataEntryView::kLayoutMode;
    return std::make_unique<LayoutKeyCollectionIterator>(m_window.GetFileUser().GetLayoutCatalog(), m_window.GetLayout().get(),
        showHidden);
}
