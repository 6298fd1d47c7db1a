#pragma once

#include "Plinth/unistring.h"
#include "Stratum/DBCatalog.h"

#include <array>
#include <cstdint>

namespace Vireo {

enum class DBDataType : int16_t { kText = 1, kNumber = 2, kDate = 3, kTime = 4, kTimestamp = 5, kContainer = 6 };

// What a field is: its kind, data type, repetitions, options and formulas.
struct DBFieldDefinition {
    enum Kind : int16_t { kNormal = 1, kCalculation = 2, kSummary = 3 };
    enum Option : uint32_t {
        kIndexed = 0x1,
        kGlobal = 0x2,
        kAutoEnterSerial = 0x4,
        kAutoEnterCreation = 0x8,
        kRequired = 0x10,
        kUnique = 0x20,
        kUnstored = 0x40,
    };
    enum Summary : int16_t { kTotal = 1, kAverage = 2, kCount = 3, kMinimum = 4, kMaximum = 5 };
    enum Calculation : int16_t { kFormula = 0, kAutoEnter = 1, kValidation = 2, kStorage = 3 };

    int16_t kind = kNormal;
    DBDataType dataType = DBDataType::kText;
    int16_t repetitions = 1;
    uint32_t options = 0;
    std::array<unistring, 4> calculations; // by Calculation
    int16_t summaryOp = 0;
    uint64_t summaryField = 0; // field of the same table the summary reads
    unistring comment;

    bool IsStored() const { return kind == kNormal || (kind == kCalculation && !(options & kUnstored)); }
    bool IsIndexed() const { return options & kIndexed; }
    std::vector<uint8_t> Encode() const;
    static bool Decode(const std::vector<uint8_t>& bytes, DBFieldDefinition& out);
};

// The field catalogue of one base table.
class DBFieldCatalog : public DBCatalog {
public:
    DBFieldCatalog(DBFile& file, uint64_t table) : DBCatalog(file, DBCatalogKeys::Fields(table)), m_table(table) {}
    uint64_t GetTable() const { return m_table; }
    std::unique_ptr<DBMemberIterator> MakeFieldIterator(int16_t ordering = kByCreation) const { return MakeIterator(ordering); }

private:
    uint64_t m_table;
};

// One field, named by its table and key.
class DBField {
public:
    DBField(DBFile& file, uint64_t table, const HBAbstractKey& key) : m_file(&file), m_table(table), m_key(key) {}

    bool Exists() const;
    DBError GetFieldDefinition(DBFieldDefinition& out) const;
    DBError GetName(unistring& out) const;
    DBError GetCalculationText(int16_t which, unistring& out) const;
    uint64_t GetTable() const { return m_table; }
    const HBAbstractKey& GetKey() const { return m_key; }
    bool IsShadow() const { return false; }

private:
    DBFile* m_file;
    uint64_t m_table;
    HBAbstractKey m_key;
};

}
