#pragma once

#include "Plinth/unistring.h"
#include "Stratum/DBCatalog.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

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
        kEvaluateWhenEmpty = 0x80, // a calculation is evaluated even when every field it reads is empty
    };
    enum ValidationOption : uint32_t { kValidateOnlyInEntry = 0x2 };
    enum Summary : int16_t { kTotal = 1, kAverage = 2, kCount = 3, kMinimum = 4, kMaximum = 5 };
    enum Calculation : int16_t { kFormula = 0, kAutoEnter = 1, kValidation = 2, kStorage = 3 };

    int16_t kind = kNormal;
    DBDataType dataType = DBDataType::kText;
    int16_t repetitions = 1;
    uint32_t options = 0;
    std::array<unistring, 4> calculations; // by Calculation
    std::array<uint64_t, 4> contexts {}; // the occurrence each formula was checked in
    uint32_t validationOptions = 0;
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

struct DBLocale;

// One field, named by its table and key. Open takes a copy of the
// definition for editing; the setters change that copy and Commit writes it
// (Abort drops it). Without Open the setters answer 301.
class DBField {
public:
    using CalculationSelector = int16_t; // DBFieldDefinition::Calculation
    // The field's option word as the editor sees it.
    enum MemberOption : uint32_t { kOptEvaluateWhenEmpty = 0x20, kOptUnstored = 0x20000, kOptExternalShadow = 0x01000000 };
    // Storage bits: already global, already unstored.
    enum StorageBit : uint8_t { kStorageGlobal = 0x1, kStorageUnstored = 0x2 };

    DBField(DBFile& file, uint64_t table, const HBAbstractKey& key) : m_file(&file), m_table(table), m_key(key) {}

    bool Exists() const;
    DBError GetFieldDefinition(DBFieldDefinition& out) const;
    DBError GetName(unistring& out) const;
    DBError GetCalculationText(int16_t which, unistring& out) const;
    // The formula and the occurrence it was checked in (pending while open).
    DBError GetCalculationText(CalculationSelector which, unistring& text, uint64_t& context) const;

    DBError Open(bool forceLock = false);
    bool IsOpen() const { return m_pending.has_value(); }
    DBError Commit(bool keepOpen = false);
    void Abort() { m_pending.reset(); }

    // Checks the formula in the context occurrence and keeps it; a formula
    // error (with its range) keeps the formula that was there.
    DBError SetCalculation(CalculationSelector which, uint64_t context, const unistring& text, uint32_t options,
        const DBLocale& locale);
    DBDataType GetDataType() const { return Current().dataType; }
    DBError SetDataType(DBDataType type);
    uint32_t GetOptions() const;
    DBError SetOptions(uint32_t options);
    uint32_t GetValidationOptions() const { return Current().validationOptions; }
    DBError SetValidationOptions(uint32_t options);
    int16_t GetMaxRepetitions() const { return Current().repetitions; }
    DBError SetMaxRepetitions(int16_t count);
    uint8_t GetStorageBits() const;
    int16_t GetKind() const { return Current().kind; }
    unistring GetComment() const { return Current().comment; }
    DBError SetComment(const unistring& comment);
    uint64_t GetTable() const { return m_table; }
    const HBAbstractKey& GetKey() const { return m_key; }
    bool IsShadow() const { return false; }

private:
    const DBFieldDefinition& Current() const;
    DBError Edit(const std::function<void(DBFieldDefinition&)>& change);

    DBFile* m_file;
    uint64_t m_table;
    HBAbstractKey m_key;
    std::optional<DBFieldDefinition> m_pending;
    mutable DBFieldDefinition m_read;
};

}
