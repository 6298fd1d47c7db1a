/*
 * Lists the model's fields as one flat level, filtered by the search text and sorted by
 * m_ordering. Each reload replaces the items, so the selection is carried across by field name:
 * rebuildItems notes the name, the insertion finds its new row in m_rowMatch, and didRebuildItems
 * selects that row once the view has been reloaded. A double click inserts the field into the
 * model and has the delegate show the result.
 */
#include "calc/CDFieldsOutlineViewController.h"

#include "cocoa/TNOutlineView.h"
#include "calc/CalcModel.h"
#include "calc/CalcViewStringSettingProtocol.h"
#include "calc/IFieldResult.h"

NS_DEFINE_CLASS(CDFieldsOutlineViewController, CDBaseOutlineViewController, nullptr)

void CDFieldsOutlineViewController::awakeFromNib(TNOutlineView* outlineView, CDSearchField* searchField)
{
    m_rowMatch = -1;
    m_ordering = 1;
    CDBaseOutlineViewController::awakeFromNib(outlineView, searchField);
}

void CDFieldsOutlineViewController::setModel(CalcModel* model)
{
    // A null model, as passed at teardown, leaves the ordering as it was.
    if (model)
        m_ordering = model->GetCurrentFieldOrdering();
    CDBaseOutlineViewController::setModel(model);
}

std::string CDFieldsOutlineViewController::ImageForFieldTypeDataType(int32_t fieldType, int32_t dataType)
{
    static const char* const kNormal[] = { "TextFieldTemplate", "NumberFieldTemplate", "DateFieldTemplate",
        "TimeFieldTemplate", "TimeStampFieldTemplate", "ContainerFieldTemplate.pdf" };
    // Data types count from 1 and the table from 0, so data type 2 gives "NumberFieldTemplate".
    // Field type 3 stops at data type 5, and pairs outside these ranges give an empty name.
    if (fieldType == 1 && dataType >= 1 && dataType <= 6)
        return kNormal[dataType - 1];
    if (fieldType == 2 && dataType >= 1 && dataType <= 6)
        return "CalculationWithTemplate";
    if (fieldType == 3 && dataType >= 1 && dataType <= 5)
        return "SummaryWithTemplate";
    return {};
}

std::string CDFieldsOutlineViewController::ImageForType(const IFieldResult* field)
{
    return field ? ImageForFieldTypeDataType(field->GetFieldType(), field->GetDataType()) : std::string();
}

void CDFieldsOutlineViewController::rebuildItems()
{
    // Copied as a value before invalidateItems drops the item it is read from.
    Vireo::unistring selectedName;
    if (outlineView()) {
        if (Item* item = itemAtRow(outlineView()->selectedRow()); item && item->field())
            selectedName = item->field()->GetName();
    }
    invalidateItems();
    if (model())
        insertListIntoParentItemSelectedItemName(
            model()->GetListOfFields(searchText(), FieldOrderingType(m_ordering)), selectedName);
}

void CDFieldsOutlineViewController::insertListIntoParentItemSelectedItemName(const std::vector<IFieldResult*>& list,
    const Vireo::unistring& selectedName)
{
    for (size_t i = 0; i < list.size(); ++i) {
        const IFieldResult* field = list[i];
        Item& item = addItem(rootItem(), kFieldItem);
        item.setLabel(field->GetName().ToUTF8());
        item.setItalic(field->IsExternal());
        item.setImageName(ImageForType(field));
        item.setField(field);
        // The list index serves as the row number, because each field gives one top-level row;
        // this needs sortedChildren to keep the order of insertion. If two fields share the name,
        // the last one wins.
        if (!selectedName.empty() && field->GetName().str() == selectedName.str())
            m_rowMatch = NSInteger(i);
    }
}

void CDFieldsOutlineViewController::didRebuildItems()
{
    if (m_rowMatch == -1 || !outlineView())
        return;
    outlineView()->scrollRowToVisible(m_rowMatch);
    if (!outlineView()->isRowSelected(m_rowMatch))
        outlineView()->selectRowIndexes({ m_rowMatch }, false);
    // Used up, so a later reload that finds no match doesn't select an old row.
    m_rowMatch = -1;
}

void CDFieldsOutlineViewController::doubleClickActionForRow(NSInteger row)
{
    Item* item = itemAtRow(row);
    if (!item || !item->field() || !model())
        return;
    model()->InsertField(item->field());
    if (delegateForCalc())
        delegateForCalc()->SetStringAndSelectedRangeWithModel(calcEdit(), model());
}
