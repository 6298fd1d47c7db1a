#pragma once

#include "Stratum/DBFieldSpec.h"

#include <cstdint>
#include <memory>

namespace Vireo {
class DBFileUser;
class DBSchema;
}

// The table-view column header whose title is being entered, and the
// schema edit the new title goes into.
class ActiveColumnHeaderInfo {
public:
    explicit ActiveColumnHeaderInfo(Vireo::DBFileUser& fileUser);
    ~ActiveColumnHeaderInfo();
    ActiveColumnHeaderInfo(const ActiveColumnHeaderInfo&) = delete;
    ActiveColumnHeaderInfo& operator=(const ActiveColumnHeaderInfo&) = delete;

    Vireo::DBFileUser& GetFileUser() const { return m_fileUser; }
    bool IsActive() const { return m_active; }
    void SetActive(bool on) { m_active = on; }
    const Vireo::DBFieldSpec& GetFieldSpec() const { return m_spec; }
    void SetFieldSpec(const Vireo::DBFieldSpec& spec) { m_spec = spec; }
    // -1 when no column is entered.
    int32_t GetColumnIndex() const { return m_columnIndex; }
    void SetColumnIndex(int32_t index) { m_columnIndex = index; }
    // The column of a field just made from the header is entered next.
    bool ShouldEnterNewField() const { return m_enterNewField; }
    void SetEnterNewField(bool on) { m_enterNewField = on; }
    // Null when no schema edit is pending.
    Vireo::DBSchema* GetPendingSchema() const { return m_schema.get(); }
    void SetPendingSchema(std::unique_ptr<Vireo::DBSchema> schema);
    // Gives up the pending schema edit and forgets the column.
    void Clear();

private:
    Vireo::DBFileUser& m_fileUser;
    std::unique_ptr<Vireo::DBSchema> m_schema;
    Vireo::DBFieldSpec m_spec;
    int32_t m_columnIndex = -1;
    bool m_active = false;
    bool m_enterNewField = false;
};
