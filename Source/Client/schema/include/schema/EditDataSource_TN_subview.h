#pragma once

#include "schema/EditDataSource_BaseView.h"

#include "AppKit/NSTextView.h"

// The pane of a reference to database files: its path list, one path a
// line, and a button that adds a chosen file.
class EditDataSource_TN_subview : public EditDataSource_BaseView, public NSTextViewDelegate {
    NS_DECLARE_CLASS(EditDataSource_TN_subview)
public:
    static constexpr int kPathListTag = 158, kAddFileTag = 159;

    void subviewDidLoad() override;
    void PrepareForDestruction() override;
    int GetAssociatedType() const override { return 0; }
    Vireo::Error SyncChangesToModel(int& tag) override;
    bool GetCheckString(Vireo::unistring& out) const override;

    void OnSpecifyFile(NSObject* sender);
    // Error 3431 for a bad line, selected when asked.
    Vireo::Error ValidateFilePathList(bool selectBadLine);

    void textDidChange(NSTextView&) override;
    bool textViewDoCommandBySelector(NSTextView& view, SEL command) override;

private:
    NSTextView* pathList() const;
    Vireo::unistring PathListText() const;
    void SelectLine(int line);
};
