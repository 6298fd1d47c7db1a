#pragma once

#include "dialogs/CTNDialog.h"

#include "Stratum/HBAbstractKey.h"

#include <vector>

class CMacListCtrl;
class TNCheckableCatalogListData;

// Members of a catalogue ticked in a list; OK, which writes the ticked
// members' keys out, needs one ticked.
class CSpecifyCatalogMembersDialog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    using KeyList = std::vector<Vireo::HBSerialKey<7>>;
    enum Control : short { kPrompt = 101, kList = 105 };

    CSpecifyCatalogMembersDialog(uint32_t templateID, TNCheckableCatalogListData& list, KeyList& keysOut);
    ~CSpecifyCatalogMembersDialog() override;

    // 2 without showing when the list cannot be attached.
    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    bool IsWPF() const override { return false; }

    virtual bool ListControlHasContainerColumn() const { return false; }
    virtual Vireo::unistring GetCatalogContainer() const { return {}; }
    virtual void UpdateState();

private:
    CMacListCtrl* List() const;

    TNCheckableCatalogListData& m_list;
    KeyList& m_keysOut;
};

