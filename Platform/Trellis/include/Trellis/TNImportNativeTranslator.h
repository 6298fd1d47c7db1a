#pragma once

#include "Stratum/DBField.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSession.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNImportTranslator.h"

#include <memory>

namespace Vireo {

// The records of one table of another database file of this product,
// opened in a session of its own: the table's stored fields are the
// columns, in creation order, with their names and data types.
class TNImportNativeTranslator : public TNImportTranslator {
public:
    TNImportNativeTranslator();
    ~TNImportNativeTranslator() override;
    QuadChar GetFileType() const override;
    // The account the source is opened with (empty: the file's own login).
    void SetAuthentication(const DBAuthenticationInfo& info) { m_info = info; }
    // The source table occurrence by name (empty: the first table's).
    void SetSourceTable(const unistring& name) { m_tableName = name; }
    Error Open(const std::filesystem::path& path) override;
    Error NextRecord(std::vector<unistring>& values, bool& end) override;
    Error RestartFile() override;
    void SetFirstRowIsNames(bool) override {}
    int64_t GetProgress() const override { return m_next; }
    int64_t GetProgressEnd() const override { return m_rows ? m_rows->GetRowCount() : 0; }
    std::vector<DBDataType> GetColumnTypes() const override { return m_types; }

    // The source once open: its file user, occurrence and the stored field
    // behind each column.
    DBFileUser* GetSourceFileUser() const { return m_user.get(); }
    uint64_t GetSourceAlias() const { return m_proxy ? m_proxy->GetAlias() : 0; }
    uint64_t GetSourceTable() const { return m_proxy ? m_proxy->GetTable() : 0; }
    const std::vector<uint64_t>& GetSourceFields() const { return m_fields; }

private:
    std::filesystem::path m_path;
    DBAuthenticationInfo m_info;
    unistring m_tableName;
    DBSession m_session;
    DBFileUserPtr m_user;
    std::unique_ptr<DBTableProxy> m_proxy;
    DBRowSetPtr m_rows;
    std::vector<uint64_t> m_fields;
    std::vector<DBDataType> m_types;
    int64_t m_next = 0;
};

}
