#pragma once

#include "scripts/CViewerPageBase.h"
#include "scripts/CurrentViewerData.h"

#include <functional>

// The data viewer's Current page: the fields and variables in use.
class CCurrentViewerPage : public CViewerPageBase {
    MAC_DECLARE_DYNAMIC(CCurrentViewerPage)
    MAC_DECLARE_MESSAGE_MAP()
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
    void Invalidate() override;
    void ClearList(bool all, const ViewerListDataSpec::FieldList* fields);
    // The names of the selected rows go to be watched (the sheet's part).
    void SetWatchHandler(std::function<void(std::vector<Vireo::unistring>)> handler) { m_watch = std::move(handler); }
    void OnShowButton();
    // The rows the user selects stay selected through later refreshes.
    void OnListSelChange();

protected:
    ViewerListDataSpec& GetListData() override { return m_data; }
    void InsertColumns(CMacListCtrl& list) override;
    std::vector<long> GetKeptColumns() const override { return { 1, 2, 3 }; }
    Vireo::TNFileUser* GetAccessFile() const override { return m_data.GetFileUser(); }

private:
    CurrentViewerData m_data;
    std::function<void(std::vector<Vireo::unistring>)> m_watch;
};
