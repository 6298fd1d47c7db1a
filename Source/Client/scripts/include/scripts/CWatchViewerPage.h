#pragma once

#include "scripts/CViewerPageBase.h"
#include "scripts/WatchViewerData.h"

// The data viewer's Watch page: the expressions the user watches.
class CWatchViewerPage : public CViewerPageBase {
    MAC_DECLARE_DYNAMIC(CWatchViewerPage)
public:
    static constexpr unsigned kTemplate = 6524;
    static constexpr int kAddButton = 115, kFirstRowButton = 116, kLastRowButton = 118, kExpressionControl = 141;

    CWatchViewerPage(ScriptRuntime& runtime, ViewerValueSource& source);

    WatchViewerData& GetData() { return m_data; }
    bool HasAccess() override;
    void SetItems(bool access);
    void Invalidate();
    // "Watch List\Watch<j>", "Expression": each row's expression as stored.
    void SaveList(XRegistry& registry);
    void SaveColumnWidths(XRegistry& registry) { CViewerPageBase::SaveColumnWidths(registry, { 0, 1 }); }

protected:
    ViewerListDataSpec& GetListData() override { return m_data; }
    void InsertColumns(CMacListCtrl& list) override;

private:
    WatchViewerData m_data;
};
