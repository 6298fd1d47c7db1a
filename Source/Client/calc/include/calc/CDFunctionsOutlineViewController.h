#pragma once

#include "calc/CDBaseOutlineViewController.h"

#include <cstdint>

// The function list of the calculation dialog: the functions of the chosen
// filter, under category rows except when listed by name.
class CDFunctionsOutlineViewController : public CDBaseOutlineViewController {
    NS_DECLARE_CLASS(CDFunctionsOutlineViewController)
public:
    void awakeFromNib(TNOutlineView* outlineView, CDSearchField* searchField) override;
    // A FunctionFilter value.
    int32_t functionsOrdering() const { return m_ordering; }
    void setFunctionsOrdering(int32_t ordering) { m_ordering = ordering; }
    // Whether category rows show their disclosure triangles.
    bool disclosureTrianglesHidden() const { return m_trianglesHidden; }

    void doubleClickActionForRow(NSInteger row) override;

protected:
    void rebuildItems() override;
    void didRebuildItems() override;

private:
    void insertList(const std::vector<ICalcCompletionResult*>& list);

    int32_t m_ordering = 0;
    bool m_trianglesHidden = true;
};
