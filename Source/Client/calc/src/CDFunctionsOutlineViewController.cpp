/*
 * Lists the model's functions, either flat or grouped under category headers, according to the
 * filter in m_ordering and the search text. The model returns one sequence in which a header comes
 * before its functions, and insertList turns that into the two-level tree. A double click opens or
 * closes a category, or inserts a function into the model and has the delegate show it.
 */
#include "calc/CDFunctionsOutlineViewController.h"

#include "calc/CalcModel.h"
#include "calc/CalcViewStringSettingProtocol.h"
#include "calc/ICalcCompletionResult.h"

NS_DEFINE_CLASS(CDFunctionsOutlineViewController, CDBaseOutlineViewController, nullptr)

namespace {

// A category header among the model's function results.
constexpr int kCategoryResult = 5;

}

void CDFunctionsOutlineViewController::awakeFromNib(TNOutlineView* outlineView, CDSearchField* searchField)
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

// A header becomes the parent of what follows it: H, f, g, K, h gives H with f and g, and K with
// h. Functions before the first header go straight under the root.
void CDFunctionsOutlineViewController::insertList(const std::vector<ICalcCompletionResult*>& list)
{
    SEItem* parent = nullptr;
    for (const ICalcCompletionResult* result : list) {
        if (result->GetType() == kCategoryResult) {
            Item& category = addItem(rootItem(), kCategoryItem);
            category.setCompletion(result);
            category.setLabel(result->GetName().ToUTF8());
            parent = &category;
            continue;
        }
        Item& function = addItem(parent ? *parent : rootItem(), kFunctionItem);
        function.setCompletion(result);
        function.setLabel(result->GetPrototype().ToUTF8());
    }
}

void CDFunctionsOutlineViewController::didRebuildItems()
{
    m_trianglesHidden = m_ordering == kFunctionsByName;
    // Matches inside closed categories would not be in view, and Return in the search field counts
    // only leaves in view. So a search by category opens them all, as a single-category filter
    // does.
    bool expand = (m_ordering >= 2 && m_ordering <= kCustomFunctions)
        || (m_ordering == kFunctionsByCategory && !searchText().empty());
    if (expand)
        setAllExpanded(true);
}

void CDFunctionsOutlineViewController::doubleClickActionForRow(NSInteger row)
{
    Item* item = itemAtRow(row);
    if (!item || !item->completion() || !model())
        return;
    // Has to come before the insertion, since category items carry a completion too. Toggling
    // rebuilds the rows, so the row number is stale afterwards.
    if (item->type() == kCategoryItem) {
        setItemExpanded(*item, !item->expanded());
        return;
    }
    model()->InsertFunction(item->completion());
    if (delegateForCalc())
        delegateForCalc()->SetStringAndSelectedRangeWithModel(calcEdit(), model());
}
