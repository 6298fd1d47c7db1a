#pragma once

#include "framework/CMacPropertySheet.h"

#include "Stratum/DBTableAliasCatalog.h"

#include <cstdint>
#include <memory>

class CLaySetupMdl;
class TNDocWindow;

// The General page of Layout Setup: name, table occurrence, menu set,
// layouts-menu membership, record and quick-find options.
class CLaySetupGenPage : public XPropertyPage {
    MAC_DECLARE_DYNAMIC(CLaySetupGenPage)
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 5014;
    enum Control : short {
        kName = 100, kInMenu = 101, kTablePopup = 129, kAutoSave = 130, kFieldFrames = 131, kMenuSetPopup = 132,
        kQuickFind = 133, kResetQuickFind = 134, kOption135 = 135, kOption136 = 136
    };
    static constexpr int kMaxNameLength = 100;

    CLaySetupGenPage();
    ~CLaySetupGenPage() override;

    bool OnInitDialog() override;
    bool OnKillActive() override;
    void DoDataExchange(CMacDataExchange* exchange) override;

    // Stores the controls into the layout: 1 when the page is accepted,
    // 2 for an empty name (reported, the name focused).
    int ReadItems();
    // Whether some object's quick-find setting differs from its default.
    static bool QuickFindDiffersFromDefault(const CLaySetupMdl& model);

private:
    void SetItems();
    void InitTablePopup();
    void InitMenuSetPopup();
    void OnTablePopup();
    void OnMenuSetPopup();
    void OnEnableQuickFind();
    void OnResetQuickFind();
    CLaySetupMdl* Model() const;

    std::unique_ptr<Vireo::DBTableAliasCatalog> m_aliases;
    bool m_resetQuickFindPending = false;
};
