#pragma once

#include "framework/XListDataSpec.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Vireo {
class DBField;
class DBFileUser;
class Error;
class TNImportOptions;
}

// The rows of an import's field map: the source value each place receives
// (column 1), its arrow (column 2: 1 import, 2 not imported, 3 match, 4 a
// field that cannot take data) and the target field (column 0). A drag
// swaps two places' fields.
class TNImpUserFieldListData : public XListDataSpec {
public:
    static constexpr int kFieldColumn = 0;
    static constexpr int kSourceColumn = 1;
    static constexpr int kArrowColumn = 2;

    TNImpUserFieldListData(Vireo::DBFileUser& file, CMacListCtrl* control, Vireo::TNImportOptions& options);

    Vireo::unistring GetItemText(int row, int column) const override;
    int GetItemImage(int row, int column) const override;
    bool IsItemInGray(int row, int column) const override;
    bool MoveItem(int from, int to) override;
    using XListDataSpec::MoveItem;
    bool Sort(int, signed char, signed char) override { return false; }

    void SetSourceTexts(std::vector<Vireo::unistring> texts) { m_sources = std::move(texts); }
    // Called after a drag has swapped two places.
    void SetReorderHandler(std::function<void()> handler) { m_onReorder = std::move(handler); }

    // Why the field cannot be named to the user: the given error for a
    // field that is not there, 200 for one without access, else none.
    static Vireo::Error GetAccessError(const Vireo::DBField& field, const Vireo::Error& missing);

private:
    Vireo::DBFileUser& m_file;
    Vireo::TNImportOptions& m_options;
    std::vector<Vireo::unistring> m_sources;
    std::function<void()> m_onReorder;
};
