#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <memory>

class LayoutCatalogTree;
class DSFileUser;
namespace Vireo {
class DBTableProxy;
class TNLayoutCatalog;
}

// Choosing one layout of a file from its folder tree, optionally only
// among the layouts of one table. The caller's key is read at the start
// (0 for none) and written when the user confirms.
class LayoutPickerModel {
public:
    LayoutPickerModel(const DSFileUser& file, const Vireo::DBTableProxy* filter, uint32_t& layoutKey);
    ~LayoutPickerModel();
    LayoutPickerModel(const LayoutPickerModel&) = delete;
    LayoutPickerModel& operator=(const LayoutPickerModel&) = delete;

    const DSFileUser& GetFile() const { return m_file; }
    const Vireo::DBTableProxy* GetFilter() const { return m_filter; }
    uint32_t GetLayoutKey() const { return m_layoutKey; }
    void SetLayoutKey(uint32_t key) { m_layoutKey = key; }
    LayoutCatalogTree* GetTree() const { return m_tree.get(); }
    // Builds a new tree from the catalogue and drops the old one.
    LayoutCatalogTree* NewTree();

    // Whether the layout shows records of the filter's table.
    bool IsLayoutInTableFilter(uint32_t key) const;
    Vireo::unistring GetAssociatedTableName(uint32_t key) const;
    static bool IsSeparator(const Vireo::unistring& text);

private:
    const DSFileUser& m_file;
    const Vireo::DBTableProxy* m_filter;
    uint32_t& m_layoutKey;
    std::unique_ptr<LayoutCatalogTree> m_tree;
};
