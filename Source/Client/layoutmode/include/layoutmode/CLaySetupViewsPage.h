#pragma once

#include "framework/CMacPropertySheet.h"

#include <cstdint>

class CLaySetupMdl;

// The Views page of Layout Setup: which of form, list and table view the
// layout offers, and the one it opens in.
class CLaySetupViewsPage : public XPropertyPage {
    MAC_DECLARE_DYNAMIC(CLaySetupViewsPage)
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 5032;
    enum Control : short { kForm = 121, kList = 122, kTable = 123, kTableProperties = 124, kDefaultView = 128 };

    CLaySetupViewsPage();

    bool OnInitDialog() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    int ReadItems();

    // The default view (0 form, 1 list, 2 table) for the chosen one when
    // some views are off.
    static int CorrectDefaultView(int chosen, bool form, bool list, bool table);

private:
    void AllowItems();
    void OnView(int id);
    void OnFormView() { OnView(kForm); }
    void OnListView() { OnView(kList); }
    void OnTableView() { OnView(kTable); }
    void OnTableProperties();
    CLaySetupMdl* Model() const;
};
