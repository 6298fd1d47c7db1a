#pragma once

#include "Plinth/unistring.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNLayout.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

class TNDocWindow;
namespace Vireo {
class DBSchema;
class TNFileUser;
class FieldLayoutObject;
}

// Keeps a file's layouts in step with a change of its schema: made on the
// pending change before it is committed, run after the commit.
class LayoutCatalogUpdater {
public:
    struct FieldInfo {
        uint64_t key = 0;
        uint32_t flags = 0;
        Vireo::unistring oldName;
    };
    struct TableInfo {
        uint64_t key = 0; // an occurrence when oldName is set
        Vireo::unistring oldName;
        std::vector<FieldInfo> fields;
        bool newTable = false;
    };

    // With useWindows, layouts that windows have open are changed there
    // and new fields join the default window's layout (general preference
    // 0x4).
    LayoutCatalogUpdater(Vireo::DBSchema& schema, Vireo::TNFileUser& file, bool useWindows);

    // True when a layout was made or changed or fields were added;
    // changed, when given, tells whether the window's layout changed.
    bool Process(TNDocWindow* window, bool* changed = nullptr);

    const std::vector<TableInfo>& GetTables() const { return m_tables; }

    // The label of the field object with that whole text, near it and not
    // yet in used; its key is added to used. No key when there is none.
    static Vireo::LayoutObject::Key GetNextFieldLabel(Vireo::TNLayout& layout, std::set<Vireo::LayoutObject::Key>& used,
        const Vireo::FieldLayoutObject& field, const Vireo::unistring& name);

private:
    bool CreateLayout(uint64_t table);
    bool RenameLayouts(const TableInfo& info);
    bool UpdateLayout(Vireo::TNLayout& layout, const TableInfo& info);
    Vireo::TNLayout* FindOpenLayout(Vireo::TNLayout& layout, bool& open) const;

    Vireo::DBSchema& m_schema;
    Vireo::TNFileUser& m_file;
    bool m_useWindows;
    std::vector<TableInfo> m_tables;
    std::optional<uint64_t> m_lastField;
};
