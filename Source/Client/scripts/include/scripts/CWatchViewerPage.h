#pragma once

#include "scripts/CViewerPageBase.h"
#include "scripts/WatchViewerData.h"

// The data viewer's Watch page: the expressions the user watches. The
// expression field (141) holds the text the Add and Edit buttons take;
// selecting a row shows its expression there.
class CWatchViewerPage : public CViewerPageBase {
    MAC_DECLARE_DYNAMIC(CWatchViewerPage)
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 6524;
    static constexpr int kAddButton = 115, kEditButton = 116, kDuplicateButton = 117, kRemoveButton = 118,
                         kExpressionControl = 141;
    static constexpr int kFirstRowButton = kEditButton, kLastRowButton = kRemoveButton;

    CWatchViewerPage(ScriptRuntime& runtime, ViewerValueSource& source);

    WatchViewerData& GetData() { return m_data; }
    bool HasAccess() override;
    void SetItems(bool access);
    // Solves the expressions again (with access) and redraws them.
    void Invalidate() override;
    // "Watch List\\Watch<j>", "Expression": each row's expression as stored,
    // and their count under "Watch List", "Count".
    void SaveList(XRegistry& registry);
    // The list as saved last; without a count, every entry from 0 on.
    void LoadList(XRegistry& registry);
    // Watches the expressions and shows the first in the field.
    void AddExpressions(const std::vector<Vireo::unistring>& expressions);

    void OnAdd();
    void OnEdit();
    void OnDuplicate();
    void OnRemove();
    void OnListSelChange();

protected:
    ViewerListDataSpec& GetListData() override { return m_data; }
    void InsertColumns(CMacListCtrl& list) override;
    std::vector<long> GetKeptColumns() const override { return { 0, 1 }; }
    Vireo::TNFileUser* GetAccessFile() const override { return m_data.GetFileUser(); }

private:
    std::vector<int> SelectedRows() const;
    // The field's text; empty when it holds only blanks.
    Vireo::unistring TypedExpression() const;
    // The rows become expressions, those given selected.
    void ShowExpressions(std::vector<Vireo::unistring> expressions, const std::vector<int>& selected);

    WatchViewerData m_data;
};
