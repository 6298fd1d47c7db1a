#pragma once

#include "Plinth/unistring.h"
#include "Stratum/DBError.h"
#include "Stratum/DBField.h"
#include "Stratum/DBTableProxy.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Vireo {

namespace sql {
class Stmt;
}

// Stores many records into the fields of one occurrence inside one
// savepoint, through statements prepared once. Values come as text and are
// read as the field's type; nothing is kept unless Commit is called.
class DBRecordImporter {
public:
    // fields: the target of each value position (0 leaves a value unused).
    DBRecordImporter(DBFileUser& user, uint64_t alias, std::vector<uint64_t> fields);
    ~DBRecordImporter();
    DBRecordImporter(const DBRecordImporter&) = delete;
    DBRecordImporter& operator=(const DBRecordImporter&) = delete;

    // Errors: 106 no such occurrence, 102 a target that is not a stored
    // field of its table, 200 no right to create records in its table.
    DBError Begin();
    // Whether new records get their auto-entered values (they do unless told).
    void SetAutoEnter(bool on) { m_autoEnter = on; }
    // A new record. Error 500 (a field error naming the field) for a value
    // its field refuses; 200 for one the login's record limits would hide
    // from it, or close to its edits when it edits records (nothing of it
    // is stored).
    DBError Add(const std::vector<unistring>& values);
    // A new record from values as they are (containers too); a value of
    // another type than its field is read from its text.
    DBError Add(const std::vector<DBData>& values);
    // The record whose field `key` equals the value at position keyIndex
    // gets the other values; matched is false (and nothing changes) when no
    // record has that value.
    DBError Update(const std::vector<unistring>& values, size_t keyIndex, bool& matched);
    DBError Update(const std::vector<DBData>& values, size_t keyIndex, bool& matched);
    DBError Commit();
    void Abort();
    bool IsActive() const { return m_active; }
    // The records added or updated so far, in the order they were stored.
    const std::vector<uint64_t>& StoredRecords() const { return m_stored; }
    // The same, given over (the importer keeps none).
    std::vector<uint64_t> TakeStoredRecords() { return std::move(m_stored); }

private:
    struct Target {
        uint64_t field = 0;
        DBFieldDefinition def;
    };
    DBError Convert(const Target& t, const unistring& text, DBData& out) const;
    static void Bind(sql::Stmt& st, int index, const Target& t, const DBData& v);
    DBError AddSlowly(const std::vector<unistring>& values);
    DBError Typed(const Target& t, const DBData& value, DBData& out) const;
    // Runs the prepared insert with its values bound, and checks the new
    // record against the login's limits.
    DBError Insert();

    DBTableProxy m_proxy;
    std::vector<uint64_t> m_fields;
    std::vector<Target> m_targets;
    // Auto-entered values, stored calculations or validation formulas:
    // records are made one by one through the table's own rules.
    bool m_slow = false;
    bool m_active = false;
    bool m_autoEnter = true;
    // The login's set limits the table's records by formula: each record
    // stored is checked with its values (the selector it must meet).
    bool m_checkLimits = false;
    int32_t m_limitSelector = 0;
    std::unique_ptr<sql::Stmt> m_insert;
    // A text value's UTF-8, in one buffer for every value.
    std::string m_utf8;
    std::vector<uint64_t> m_stored;
};

}
