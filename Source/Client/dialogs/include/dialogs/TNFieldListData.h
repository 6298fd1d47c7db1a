#pragma once

#include "dialogs/TNCatalogListData.h"

#include "Stratum/DBField.h"

#include <cstdint>
#include <vector>

// The fields of one table: a type and an options column, fields a dialog
// cannot use shown disabled, and "::" before every text when the fields
// belong to another occurrence than the dialog's own.
class TNFieldListData : public TNCatalogListData {
public:
    TNFieldListData(Vireo::DBFieldCatalog* catalog, CMacListCtrl* control, bool colonPrefix, bool markShadowFields);

    Vireo::unistring GetItemText(int row, int column) const override;
    bool IsItemEnabled(int row) const override;
    // Column 1000 switches the options column to descriptions and back.
    bool Sort(int column, signed char ascending, signed char redraw) override;
    void SetCatalog(Vireo::DBCatalog* catalog) override;
    bool RebuildList() override;
    Vireo::unistring GetTypeText(const Vireo::HBAbstractKey& member) const override;
    Vireo::unistring GetOptionsText(const Vireo::HBAbstractKey& member) const override;

    // Kind, data type and options of the row's field; false without one.
    bool GetItemType(int row, int16_t& kind, Vireo::DBDataType& type, uint32_t& options) const;
    void SetColonPrefix(bool prefix) { m_colonPrefix = prefix; }
    bool GetColonPrefix() const { return m_colonPrefix; }
    bool IsShowingDescriptions() const { return m_showDescriptions; }
    int32_t GetLocalOccurrenceCount() const { return m_localOccurrences; }

    // The options of each kind of field, appended to the text.
    void GetNormalFieldOptionsText(const Vireo::DBField& field, Vireo::unistring& text) const;
    void GetCalculatedFieldOptionsText(const Vireo::DBField& field, Vireo::unistring& text) const;
    void GetSummaryFieldOptionsText(const Vireo::DBField& field, Vireo::unistring& text) const;

    // Returns become spaces; line feeds go.
    static void StripNonPrintingChars(Vireo::unistring& text);
    // The option after a separator when the text holds one already.
    static void AppendOption(Vireo::unistring& text, const Vireo::unistring& option);
    // The list 329 index of the field's type text.
    static int16_t GetFieldTypeStringID(const Vireo::DBFieldDefinition& definition);

    std::vector<int16_t> mExcludedFieldKinds;
    Vireo::DBDataType mExcludedDataType {};
    bool mExcludeGlobalStorage = false;

private:
    bool GetDefinition(const Vireo::HBAbstractKey& member, Vireo::DBFieldDefinition& definition) const;
    void AdoptStoredOrdering(Vireo::DBCatalog& catalog);
    uint64_t GetTable() const;

    bool m_showDescriptions = false;
    int32_t m_localOccurrences = 0;
    bool m_colonPrefix;
    bool m_markShadowFields;
    bool m_shadowCatalog = false;
};
