/*
 * Edits one field's furigana settings, holding the field by reference beside a catalogue and the
 * list data built for choosing a source field. The controls are reached through the ids in
 * Control. The page does not own the field, so the field must outlive it.
 */
#pragma once

#include "schema/TNFuriganaFieldListData.h"

#include "dialogs/CTNPropertyPage.h"

#include "Stratum/DBField.h"

class CMacListCtrl;
class XMenu;

// The fourth page of the field options: the field whose typed text gives
// this field its reading, and how.
class CEnterFuriganaPage : public CTNPropertyPage {
    MAC_DECLARE_DYNAMIC(CEnterFuriganaPage)
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 5007;
    enum Control : short { kFurigana = 100, kSourceLabel = 101, kSourceList = 102, kModeLabel = 103, kModePopup = 104 };

    explicit CEnterFuriganaPage(Vireo::DBField& field);
    ~CEnterFuriganaPage() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnDestroy() override;
    void DoDataExchange(CMacDataExchange* exchange) override;

private:
    void AbleItems();
    void OnFuriganaCheckBox();
    void FuriganaSave();
    CMacListCtrl* SourceList() const;
    int SelectedRow() const;

    Vireo::DBField& m_field;
    // Declared ahead of m_fields, so it is constructed before that list data and destroyed after
    // it.
    Vireo::DBFieldCatalog m_catalog;
    TNFuriganaFieldListData m_fields;
    XMenu* m_modeMenu = nullptr;
    bool m_anyEnabled = false;
};
