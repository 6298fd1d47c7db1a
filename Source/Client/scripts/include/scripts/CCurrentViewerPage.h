#pragma once

#include "scripts/CViewerPageBase.h"
#include "scripts/CurrentViewerData.h"

// The data viewer's Current page: the fields and variables in use.
class CCurrentViewerPage : public CViewerPageBase {
    MAC_DECLARE_DYNAMIC(CCurrentViewerPage)
public:
    static constexpr unsigned kTemplate = 6523;
    static constexpr int kShowButton = 115;

    CCurrentViewerPage(ScriptRuntime& runtime, ViewerValueSource& source);

    CurrentViewerData& GetData() { return m_data; }
    bool HasAccess() override;
    void SetItems(bool access);
    // The value source's rows, refreshed, when access allows.
    void AddVariables();
    // Redraws the rows and selects those the data marks selected.
    void Invalidate();
    void ClearList(bool all, const ViewerListDataSpec::FieldList* fields);
    void SaveColumnWidths(XRegistry& registry) { CViewerPageBase::SaveColumnWidths(registry, { 1, 2, 3 }); }

protected:
    ViewerListDataSpec& GetListData() override { return m_data; }
    void InsertColumns(CMacListCtrl& list) override;

private:
    CurrentViewerData m_data;
};
