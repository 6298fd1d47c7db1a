/*
 * Wraps a NovaColumnHeaderView in a content view and later finds it by position, as the last
 * child, instead of keeping a pointer to it.
 */
#include "docwindow/ColumnHeaderViewController.h"

#include "docwindow/CVContentView.h"
#include "docwindow/NovaColumnHeaderView.h"
#include "docwindow/TNDocWindow.h"

ColumnHeaderViewController::ColumnHeaderViewController(TNDocWindow& window)
    : TNContentViewController(window, Vireo::MakeRefCounted<CVContentView>().get())
{
    auto header = Vireo::MakeRefCounted<NovaColumnHeaderView>();
    header->SetDocumentWindow(&window);
    GetContentView()->AddChild(header.get());
    // Init() comes last, once the header has both its document window and its parent view.
    header->Init();
}

NovaColumnHeaderView* ColumnHeaderViewController::GetHeaderView() const
{
    // A view of another class added after the header would hide it here and give null.
    CVContentView* view = GetContentView();
    if (!view || view->GetChildren().empty())
        return nullptr;
    return dynamic_cast<NovaColumnHeaderView*>(view->GetChildren().back().get());
}

void ColumnHeaderViewController::EnterColumnHeader(int index)
{
    if (NovaColumnHeaderView* header = GetHeaderView())
        header->EnterColumnHeader(index);
}
