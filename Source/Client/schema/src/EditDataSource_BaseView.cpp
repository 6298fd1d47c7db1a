/*
 * Shared start of the data source panes: it keeps the model and parent pointers, then loads the
 * nib, and fails when no view comes back.
 */
#include "schema/EditDataSource_BaseView.h"

#include "cocoa/CocoaNibPane.h"

NS_DEFINE_CLASS(EditDataSource_BaseView, NSObject, nullptr)

bool EditDataSource_BaseView::initWithNibNameWithModelWithParent(const std::string& nibName,
    CEditDataSourceModel* model, TNEditDataSourceDialogMac* parent)
{
    m_dataModel = model;
    m_parentDialog = parent;
    m_view = CocoaLoadNibPane(nibName, this);
    return m_view != nullptr;
}
