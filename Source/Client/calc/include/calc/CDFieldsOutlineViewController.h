#pragma once

#include "calc/CDBaseOutlineViewController.h"

#include <cstdint>

// The field list of the calculation dialog: the fields of the table chosen
// in the table pop-up; a rebuild keeps the selected field selected.
class CDFieldsOutlineViewController : public CDBaseOutlineViewController {
    NS_DECLARE_CLASS(CDFieldsOutlineViewController)
public:
    void awakeFromNib(TNOutlineView* outlineView, CDSearchField* searchField) override;
    void setModel(CalcModel* model) override;
    int32_t tablesFieldsFieldOrdering() const { return m_ordering; }
    void setTablesFieldsFieldOrdering(int32_t ordering) { m_ordering = ordering; }
    NSInteger rowMatch() const { return m_rowMatch; }

    void doubleClickActionForRow(NSInteger row) override;
    // The icon of a field by its type and data type; empty for none.
    static std::string ImageForFieldTypeDataType(int32_t fieldType, int32_t dataType);
    static std::string ImageForType(const IFieldResult* field);

protected:
    void rebuildItems() override;
    void didRebuildItems() override;

private:
    void insertListIntoParentItemSelectedItemName(const std::vector<IFieldResult*>& list,
        const Vireo::unistring& selectedName);

    int32_t m_ordering = 1;
    NSInteger m_rowMatch = -1;
};
