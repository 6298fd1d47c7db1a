#include "calc/CDFunctionsOutlineViewController.h"

#include "calc/CalcModel.h"
#include "calc/CalcViewStringSettingProtocol.h"
#include "calc/ICalcCompletionResult.h"

NS_DEFINE_CLASS(CDFunctionsOutlineViewController, CDBaseOutlineViewController, nullptr)

namespace {

// A category header among the model's function results.
constexpr int kCategoryResult = 5;

}

void CDFunctionsOutlineViewController::awakeFromNib(CDOutlineView* outlineView, CDSearchField* searchField)
{
    m_ordering = 0;
    CDBaseOutlineViewController::awakeFromNib(outlineView, searchField);
}

void CDFunctionsOutlineViewController::rebuildItems()
{
    invalidateItems();
    if (model())
        insertList(model()->GetFunctionsList(searchText(), FunctionFilter(m_ordering)));
}

void CDFunctionsOutlineViewController::insertList(const std::vector<ICalcCompletionResult*>& list)
{
    std::vector<Item>& root = rootItems();
    // No reallocation past this, so parent stays valid.
    root.reserve(list.size());
    Item* parent = nullptr;
    for (const ICalcCompletionResult* result : list) {
        Item item;
        item.completion = result;
        if (result->GetType() == kCategoryResult) {
            item.type = kCategoryItem;
            item.label = result->GetName();
            root.push_back(std::move(item));
            parent = &root.back();
            continue;
        }
        item.type = kFunctionItem;
        item.label = result->GetPrototype();
        if (parent) {
            item.level = 1;
            parent->children.push_back(std::move(item));
        } else {
            root.push_back(std::move(item));
        }
    }
}

void CDFunctionsOutlineViewController::didRebuildItems()
{
    m_trianglesHidden = m_ordering == kFunctionsByName;
    bool expand = (m_ordering >= 2 && m_ordering <= kCustomFunctions)
        || (m_ordering == kFunctionsByCategory && !searchText().empty());
    if (expand)
        setAllExpanded(true);
}

void CDFunctionsOutlineViewController::doubleClickActionForRow(NSInteger row)
{
    Item* item = itemAtRow(row);
    if (!item || !item->completion || !model())
        return;
    if (item->type == kCategoryItem) {
        setItemExpanded(*item, !item->expanded);
        return;
    }
    model()->InsertFunction(item->completion);
    if (delegateForCalc())
        delegateForCalc()->SetStringAndSelectedRangeWithModel(calcEdit(), model());
}
