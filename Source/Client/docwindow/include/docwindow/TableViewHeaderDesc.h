#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/unistring.h"
#include "Trellis/LayoutObject.h"

#include <memory>
#include <vector>

// The table view's columns as the header row shows them, built for one
// rebuild of the header.
class TableViewHeaderDesc {
public:
    struct ColumnHeaderDesc {
        // Empty for a column that shows no field.
        Vireo::unistring fieldName;
        // Layout units: the field object's x and width, y 0 and the header's height.
        Vireo::CoordRect frame;
        Vireo::unistring title;
        // The sort indicator when the description was built (cells look afresh).
        Vireo::unistring sortImageName;
        Vireo::LayoutObject::Key objectKey = Vireo::LayoutObject::kNoObjectKey;
        int32_t columnIndex = 0;
    };

    void AddColumnHeaderDesc(std::unique_ptr<ColumnHeaderDesc> column) { m_columns.push_back(std::move(column)); }
    size_t GetCount() const { return m_columns.size(); }
    ColumnHeaderDesc* operator[](size_t i) const { return m_columns[i].get(); }
    // Takes an entry out; the caller owns it then.
    std::unique_ptr<ColumnHeaderDesc> TakeColumnHeaderDesc(size_t i)
    {
        return i < m_columns.size() ? std::move(m_columns[i]) : nullptr;
    }

private:
    std::vector<std::unique_ptr<ColumnHeaderDesc>> m_columns;
};
