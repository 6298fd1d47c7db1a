#pragma once

#include "dialogs/CTNDialog.h"

#include "Stratum/DBField.h"
#include "Stratum/DBTableAliasCatalog.h"

#include <memory>

class CMacListCtrl;
class TNFieldListData;
class TNFieldListMediator;
class TNTableAliasPopup;

// Where a field's looked-up value comes from: the occurrence to start
// from, the related occurrence and its field, and what a record without a
// match gets. It edits and commits the field's lookup within its own open.
class CLookupDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 5513;
    enum Result : long { kOK = 1, kCancel = 2 };
    enum Control : short {
        kRelatedPopup = 100, kFieldList = 103, kNoMatchFirst = 104, kNoMatchConstant = 107, kConstant = 108,
        kCopyEmpty = 109, kMatchLine = 110, kContextPopup = 112
    };

    explicit CLookupDlog(Vireo::DBField& field);
    ~CLookupDlog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    bool IsWPF() const override { return false; }

private:
    void SetItems();
    void AbleItems(bool focus);
    bool ReadItems();
    uint64_t ContextAlias() const;
    CMacListCtrl* FieldList() const;
    TNTableAliasPopup* ContextPopup() const;
    void OnListHit() { AbleItems(false); }
    void OnRadioButton(uint32_t) { AbleItems(true); }
    void OnRelationsMenu();
    void OnLookupContextMenu();

    Vireo::DBField& m_field;
    Vireo::DBFieldDefinition::Lookup m_def;
    std::unique_ptr<Vireo::DBTableAliasCatalog> m_aliases;
    std::unique_ptr<TNFieldListData> m_fields;
    std::unique_ptr<TNFieldListMediator> m_mediator;
    Vireo::unistring m_oneMatch, m_severalMatches;
    bool m_opened = false;
};
