#pragma once

#include "schema/CAutoEnterOptionsPage.h"
#include "schema/CEnterFuriganaPage.h"
#include "schema/CStorageOptionsPage.h"
#include "schema/CValidationOptionsPage.h"

#include "dialogs/CTNPropertySheet.h"

class RemoteContainerChangeList;

// The options of one data field, a page each for auto-enter, validation,
// storage and furigana, edited within one open of the field: OK commits
// it, Cancel aborts every change since the open.
class CDefFieldsOptionsSheet : public CTNPropertySheet {
    MAC_DECLARE_DYNAMIC(CDefFieldsOptionsSheet)
public:
    static constexpr uint32_t kTemplate = 5000;
    enum Panel : int { kAutoEnterPanel = 0, kValidationPanel = 1, kStoragePanel = 2, kFuriganaPanel = 3 };

    CDefFieldsOptionsSheet(const Vireo::unistring& title, Vireo::DBField& field, RemoteContainerChangeList* changes);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool IsWPF() const override { return false; }
    // The engine refused the options at OK (the user was told).
    bool CommitFailed() const { return m_commitFailed; }

    // The page last made active; every later sheet opens on it.
    static int s_activePanelID;

private:
    CAutoEnterOptionsPage m_autoEnter;
    CValidationOptionsPage m_validation;
    CStorageOptionsPage m_storage;
    CEnterFuriganaPage m_furigana;
    Vireo::DBField& m_field;
    bool m_commitFailed = false;
};
