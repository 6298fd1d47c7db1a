#pragma once

#include "Stratum/DBData.h"
#include "Stratum/DBError.h"
#include "Stratum/DBField.h"
#include "Stratum/HBAbstractKey.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vireo {

struct DBAccess;

namespace sql {
class Connection;
class Stmt;
}

class DBFileUser;
class DBSchema;

using DBRowKey = HBSerialKey<9>;

// The records of one table occurrence as one file user sees them.
class DBTableProxy {
public:
    // Error 106 from IsValid when the occurrence does not exist.
    DBTableProxy(DBFileUser& user, uint64_t alias);

    bool IsValid() const { return m_table != 0; }
    DBFileUser& GetFileUser() const { return *m_user; }
    uint64_t GetAlias() const { return m_alias; }
    uint64_t GetTable() const { return m_table; }
    int64_t GetRowCount() const;
    bool RecordExists(uint64_t rid) const;
    // The record created last (0 when the table is empty).
    uint64_t GetLastRecordID() const;

    // A new record with its auto-entered values.
    DBError NewRecord(DBRowKey& rid);
    // Without autoEnter, no serial, creation or calculated value is entered.
    DBError NewRecord(DBRowKey& rid, bool autoEnter);
    // Error 8003 while another user edits it.
    DBError DeleteRecord(uint64_t rid);
    DBError GetField(uint64_t rid, uint64_t field, int16_t repetition, DBData& out) const;
    // Every stored value of the record but containers, by field and
    // repetition, read at once.
    using RecordValues = std::map<std::pair<uint64_t, int16_t>, DBData>;
    DBError GetStoredValues(uint64_t rid, RecordValues& out) const;
    // Converts to the field's type; error 500 for a value the field refuses
    // (wrong type text, a required field left empty), 8003 while locked.
    DBError SetField(uint64_t rid, uint64_t field, int16_t repetition, const DBData& value);
    // Several values of one record in one savepoint; the record's edit
    // limit is checked once, on the record as it was.
    DBError SetFields(uint64_t rid, const RecordValues& values);
    // 200 when the login's set limits the operation (DBAccess::kView,
    // kEdit or kDelete) on the table's records by a formula that the
    // record does not meet. On a host the server applies the limits it can
    // (hosted::ServerAppliesRecordLimit), the engine the others.
    DBError CheckRecordLimit(uint64_t rid, int32_t selector) const;
    // Whether the login's set limits viewing the table's records by a
    // formula the engine applies: its queries of sets of records then keep
    // out those the formula refuses.
    bool LimitsViewing() const;
    // On a host, that condition on the record id column of a query: the
    // records are worked out by the engine whenever the file changed.
    std::string HostedViewCondition(const std::string& rid) const;
    DBError GetFieldDefinition(uint64_t field, DBFieldDefinition& out) const;
    // The next value of a field's auto-enter serial number, and setting it.
    uint64_t GetNextSerial(uint64_t field) const;
    DBError SetNextSerial(uint64_t field, uint64_t next);
    // The distinct non-empty stored values of a field as text, in the
    // field's sort order (the values its index holds).
    DBError GetIndexValues(uint64_t field, int16_t repetition, std::vector<unistring>& out) const;
    // The same values as they are stored, for writing in another locale.
    DBError GetIndexValues(uint64_t field, int16_t repetition, std::vector<DBData>& out) const;
    // Asked before the values of a field's index are read; a code it
    // answers is the reading's error (the words are read all the same).
    using IndexValuesCheck = std::function<int16_t(uint64_t table, uint64_t field)>;
    static void SetIndexValuesCheck(IndexValuesCheck check);
    // The words of a text field's index: the words of its values by the
    // Unicode word rules, each once, in collation order.
    DBError GetIndexWords(uint64_t field, int16_t repetition, std::vector<unistring>& out) const;

    // The value of a result column holding a field of that type.
    static DBData ColumnValue(const sql::Stmt& st, int column, DBDataType type);
    // A value into a column of the type (empty: NULL).
    static void BindValue(sql::Stmt& st, int index, DBDataType type, const DBData& v);

    // Definitions of the table's fields, cached.
    const std::map<uint64_t, DBFieldDefinition>& Fields() const;
    void Invalidate() { m_defs->fields.reset(); }
    // While on, Fields() answers on a local file with the definitions as
    // this connection last read them, without reading, while its stamp
    // stands since: for a caller that checks the stamp in its own read.
    void KeepReadFields(bool on) const { m_keepRead = on; }
    // Whether whole-record reads take the field: not one the login's set
    // hides on a host, whose server refuses it.
    bool ReadsWithRecord(uint64_t field) const;

    // The select text kept for a find of that shape, made with the
    // definitions Fields() answers now; null when none is kept.
    const std::string* KeptFindSelect(const std::string& shape) const;
    void KeepFindSelect(const std::string& shape, const std::string& select) const;

    // An error about one of the occurrence's fields, carrying its name.
    DBError FieldError(int16_t code, uint64_t field, int16_t repetition) const;

    // Whether the file keeps the stored order of container streams.
    static bool HasStreamOrder(sql::Connection* db);

private:
    DBError ReadIndexValues(uint64_t field, int16_t repetition, std::vector<DBData>& out) const;
    bool MayChangeRecords(uint32_t right, int32_t selector) const;
    bool LimitsRecords(int32_t selector) const;
    bool MeetsRecordLimit(uint64_t rid, int32_t selector) const;
    DBError WriteField(uint64_t rid, uint64_t field, int16_t repetition, const DBData& value);
    // Stored calculations of the record, from its other fields.
    DBError UpdateCalculations(uint64_t rid);
    bool HasStoredCalculations() const;
    DBError EvaluateFormula(const unistring& formula, uint64_t rid, DBData& out) const;
    // The value a new record gets in the field; false when none (error
    // set when its formula fails).
    // Whether a value meets the field's rules other than its formula.
    bool CheckValue(uint64_t rid, uint64_t field, int16_t repetition, const DBFieldDefinition& def, const DBData& v) const;
    // The refusal of a value, with the field's own message.
    DBError RefusedValue(uint64_t field, int16_t repetition, const DBFieldDefinition& def) const;
    bool AutoEnterValue(uint64_t rid, uint64_t field, const DBFieldDefinition& def, DBData& out, DBError& error);
    DBError WriteValue(uint64_t rid, uint64_t field, int16_t repetition, const DBFieldDefinition& def, const DBData& v);
    DBFileUser* m_user;
    uint64_t m_alias;
    uint64_t m_table = 0;
    // The definitions and what they were checked against, shared by copies
    // of the proxy (row sets keep one each), so that one read serves all.
    struct Definitions {
        std::shared_ptr<const std::map<uint64_t, DBFieldDefinition>> fields;
        uint32_t modCount = 0;
        bool modCountKnown = false;
        // The connection's stamp the catalogue's count was read at.
        int64_t stamp = -1;
        // The read of the file they were checked in (see sql::ReadScope).
        uint64_t read = 0;
        // Whether stamp is a local file's stamp taken after a read.
        bool stampRead = false;
        int64_t rollbacks = 0;
        // A local file's catalogue stamp they were found to hold at.
        int64_t catalogs = -1;
    };
    mutable std::shared_ptr<Definitions> m_defs = std::make_shared<Definitions>();
    mutable bool m_keepRead = false;
    // Fields the login may not read on a host, in order, for the definitions.
    mutable std::shared_ptr<const std::vector<uint64_t>> m_unreadable;
    mutable uint32_t m_unreadableModCount = 0;
    // The table's record count and the connection's stamp it was counted at,
    // shared by copies of the proxy; counted again once the table changes.
    struct RowCount {
        int64_t stamp = 0;
        int64_t count = -1;
    };
    mutable std::shared_ptr<RowCount> m_rowCount = std::make_shared<RowCount>();
    // The answers of the record limits of the login's set, kept while the
    // file is unchanged (the set's formulas live in it too), shared like
    // the count: whether each operation is limited, and by record.
    struct LimitAnswers {
        int64_t stamp = -1;
        HBAbstractKey set;
        std::array<int8_t, 4> limited { -1, -1, -1, -1 };
        std::map<std::pair<uint64_t, int32_t>, bool> met;
        // The record last seen to pass the view limit (values of one
        // record are read one after another).
        uint64_t lastViewed = 0;
        // When the host's table of the records viewed was filled.
        int64_t seenStamp = -1;
        HBAbstractKey seenSet;
    };
    mutable std::shared_ptr<LimitAnswers> m_limits = std::make_shared<LimitAnswers>();
    // Select texts of finds by shape, for the definitions they were made
    // with; shared by copies until one of them reads other definitions.
    struct FindSelects {
        std::shared_ptr<const std::map<uint64_t, DBFieldDefinition>> fields;
        std::map<std::string, std::string> byShape;
    };
    mutable std::shared_ptr<FindSelects> m_findSelects;
    // The access of the login's set to the table, when the set has its own;
    // kept while a local file's catalogues stand.
    struct OwnAccess;
    mutable std::shared_ptr<OwnAccess> m_ownAccess;
    bool GetOwnAccess(DBAccess& access) const;
};

}
