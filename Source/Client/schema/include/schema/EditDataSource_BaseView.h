#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include "AppKit/NSObject.h"
#include "AppKit/NSView.h"

#include <string>

class CEditDataSourceModel;
class TNEditDataSourceDialogMac;

// A pane of the edit-data-source dialog, loaded from its own nib: the
// controls of one kind of data source.
class EditDataSource_BaseView : public NSObject {
    NS_DECLARE_CLASS(EditDataSource_BaseView)
public:
    // False when the nib could not be loaded.
    bool initWithNibNameWithModelWithParent(const std::string& nibName, CEditDataSourceModel* model,
        TNEditDataSourceDialogMac* parent);
    NSView* view() const { return m_view.get(); }
    NSView* control(NSInteger tag) const { return m_view ? m_view->viewWithTag(tag) : nullptr; }

    virtual void subviewDidLoad() {}
    virtual void PrepareForDestruction() {}
    // 0 the database-file pane, 1 the ODBC pane.
    virtual int GetAssociatedType() const { return 2; }
    // Writes the controls into the reference; a failing control names
    // itself through the tag.
    virtual Vireo::Error SyncChangesToModel(int& tag)
    {
        (void)tag;
        return Vireo::Error(-1);
    }
    // The text OK needs besides the name; false when the pane needs none.
    virtual bool GetCheckString(Vireo::unistring&) const { return false; }

protected:
    CEditDataSourceModel* m_dataModel = nullptr;
    TNEditDataSourceDialogMac* m_parentDialog = nullptr;

private:
    NSRef<NSView> m_view;
};
