#pragma once

#include "Trellis/DBTableExBase.h"

#include "Stratum/DBFileUser.h"

#include <memory>

class DBFieldExList;

namespace Vireo {
class TNFieldNameRemap;
}

// A table of a table list with the list of its fields: every field of a
// source table, or a destination list that makes the fields of a new one.
class DBTableEx : public Vireo::DBTableExBase {
public:
    DBTableEx(Vireo::DBFileUser& file, const Vireo::HBAbstractKey& key, Vireo::TNTableNameRemap* tableNames = nullptr,
        Vireo::TNFieldNameRemap* fieldNames = nullptr, Vireo::ItemImportEventLogger* logger = nullptr);
    ~DBTableEx() override;

    // Every field of the table, made once.
    DBFieldExList& GetFieldList() const;
    // A destination over the table's fields; fresh drops an earlier one.
    DBFieldExList& GetFieldList(bool fresh);

protected:
    Vireo::Error CreateFields(const Vireo::DBTableExBase& source) override;
    Vireo::Error ReadFields(const Vireo::DBTableExBase& source) override;

private:
    Vireo::DBFileUserPtr m_file;
    Vireo::TNFieldNameRemap* m_fieldNames;
    mutable std::unique_ptr<DBFieldExList> m_fields;
};
