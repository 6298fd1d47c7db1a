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
    // Which creation or modification value is auto-entered.
    enum EntryVariable : int8_t {
        kCreationDate = 0, kCreationTime = 1, kCreationTimestamp = 2, kCreationName = 3, kCreationAccount = 4,
        kModificationDate = 5, kModificationTime = 6, kModificationTimestamp = 7, kModificationName = 8,
        kModificationAccount = 9
    };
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

    // The options the field editor sets that the engine keeps as given:
    // the editor's option word less the bits other members carry.
    uint32_t editorOptions = 0;
    int8_t entryVariable = kCreationDate;
    int32_t serialIncrement = 1;
    uint32_t maxDataLength = 0;
    uint8_t indexChoice = 0; // 1 minimal or 2 all while kIndexed is set
    uint32_t indexLanguage = 0;
    uint64_t validValueList = 0;
    // Texts kept with the field: auto-enter data, validation message,
    // range, lookup constant.
    unistring autoValue, message, minValue, maxValue, lookupValue;
    uint32_t baseDirectory = 0xFFFFFFFF;
    struct Lookup {
        uint8_t noMatch = 0; // 3: the constant lookupValue
        uint8_t copyEmpty = 0;
        uint64_t sourceAlias = 0, sourceField = 0, contextAlias = 0;
        uint16_t word = 256;
        bool operator==(const Lookup&) const = default;
    } lookup;
    int16_t yomiganaMode = -1; // none stored
    uint64_t yomiganaField = 0;
    uint64_t summaryByAlias = 0, summaryByField = 0;

    // In editorOptions and validationOptions: the auto-enter or validation
    // formula is kept but not used.
    static constexpr uint32_t kFormulaOff = 0x800;
    bool UsesFormula(Calculation which) const
    {
        const uint32_t word = which == kValidation ? validationOptions : editorOptions;
        return !calculations[size_t(which)].empty() && !(word & kFormulaOff);
    }

    bool IsStored() const { return kind == kNormal || (kind == kCalculation && !(options & kUnstored)); }
    bool IsIndexed() const { return options & kIndexed; }
    // The indexes an indexed field has: one index holds a text's whole
    // values and its words.
    enum IndexFlag : uint32_t { kValueIndex = 0x80000000, kWordIndex = 0x20000000 };
    uint32_t GetIndexFlags() const
    {
        if (!IsIndexed())
            return 0;
        return kValueIndex | (dataType == DBDataType::kText ? uint32_t(kWordIndex) : 0u);
    }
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
class DBFileUser;

// One field, named by its table and key. Open takes a copy of the
// definition for editing; the setters change that copy and Commit writes it
// (Abort drops it). Without Open the setters answer 301.
class DBField {
public:
    using CalculationSelector = int16_t; // DBFieldDefinition::Calculation
    using FieldType = int16_t;           // DBFieldDefinition::Kind
    using LookupDef = DBFieldDefinition::Lookup;
    enum IndexChoice : int32_t { kIndexNone = 0, kIndexMinimal = 1, kIndexAll = 2 };
    // The field's option word as the editor sees it.
    enum MemberOption : uint32_t {
        kOptAutoEnterValue = 0x1, kOptSerial = 0x2, kOptAutoEnterData = 0x4, kOptAutoEnterCalc = 0x8,
        kOptPreviousValue = 0x10, kOptEvaluateWhenEmpty = 0x20, kOptFurigana = 0x40, kOptCalcKeepsValue = 0x80,
        kOptAutoEnterLocked = 0x100, kOptSerialOnCommit = 0x200, kOptLookup = 0x400, kOptExternalStorage = 0x1000,
        kOptOpenStorage = 0x2000, kOptGlobal = 0x10000, kOptUnstored = 0x20000, kOptExternalShadow = 0x01000000,
        kOptNoAutoIndex = 0x40000000, kOptUniqueWithoutIndex = 0x80000000
    };
    // The validation option word as the editor sees it.
    enum ValidationBit : uint32_t {
        kValidCalc = 0x1, kValidNotStrict = 0x4, kValidNotEmpty = 0x8, kValidUnique = 0x10, kValidExisting = 0x20,
        kValidRange = 0x40, kValidMessage = 0x80, kValidValueList = 0x100, kValidMaxSize = 0x200,
        kValidAlways = 0x400, kValidNumber = 0x1000, kValidDate = 0x2000, kValidTime = 0x4000
    };
    // Storage bits: already global, already unstored.
    enum StorageBit : uint8_t { kStorageGlobal = 0x1, kStorageUnstored = 0x2 };
    // What a summary field computes (DBSummaryDef's type and options), of
    // which field, and by which field it is grouped or weighted. An
    // occurrence of 0 is the summary's own table.
    struct SummaryDef {
        uint8_t type = 1;
        uint8_t flags = 0;
        uint64_t ofAlias = 0, ofField = 0;
        uint64_t byAlias = 0, byField = 0;
        bool operator==(const SummaryDef&) const = default;
    };

    DBField(DBFile& file, uint64_t table, const HBAbstractKey& key) : m_file(&file), m_table(table), m_key(key) {}
    DBField(DBFileUser& user, uint64_t table, const HBAbstractKey& key);
    DBFile& GetFile() const { return *m_file; }
    // The file user it was made for, if any.
    DBFileUser* GetFileUser() const { return m_user; }
    // The definition being edited while open, else the stored one.
    const DBFieldDefinition& GetDefinition() const { return Current(); }

    bool Exists() const;
    // What the user's privilege set allows of the field's values: 3 full,
    // 2 view only, 1 none (3 with full access or without a user).
    int32_t GetAccessLevel() const;
    DBError GetFieldDefinition(DBFieldDefinition& out) const;
    DBError GetName(unistring& out) const;
    DBError GetCalculationText(int16_t which, unistring& out) const;
    // The formula and the occurrence it was checked in (pending while open).
    DBError GetCalculationText(CalculationSelector which, unistring& text, uint64_t& context) const;

    // An Open inside an open edit nests: its Commit keeps what was set since
    // it and its Abort drops that; only the outermost Commit writes.
    DBError Open(bool forceLock = false);
    bool IsOpen() const { return m_pending.has_value(); }
    DBError Commit(bool keepOpen = false);
    void Abort();

    // Checks the formula in the context occurrence and keeps it; a formula
    // error (with its range) keeps the formula that was there.
    DBError SetCalculation(CalculationSelector which, uint64_t context, const unistring& text, uint32_t options,
        const DBLocale& locale);
    DBDataType GetDataType() const { return Current().dataType; }
    DBError SetDataType(DBDataType type);
    uint32_t GetOptions() const;
    DBError SetOptions(uint32_t options);
    uint32_t GetValidationOptions() const;
    DBError SetValidationOptions(uint32_t options);
    DBError SetKind(FieldType kind);
    bool IsValid(int8_t entryVariable) const;
    DBError SetEntryVariable(int8_t entryVariable);
    DBError SetSerialIncrement(int32_t step);
    // The next serial number as text; set at Commit.
    unistring GetNextSerialValue() const;
    DBError SetNextSerialValue(const unistring& text);
    DBError SetValidMaxDataLength(uint32_t length);
    DBError SetValidRangeValues(const unistring& low, const unistring& high);
    uint64_t GetValidValueListKey() const { return Current().validValueList; }
    DBError SetValidValueListKey(uint64_t valueList);
    int32_t GetIndexingChoice() const;
    DBError SetIndexingChoice(int32_t choice);
    uint32_t GetIndexLanguage() const { return Current().indexLanguage; }
    DBError SetIndexLanguage(uint32_t locale);
    LookupDef GetLookupDef() const { return Current().lookup; }
    DBError SetLookupDef(const LookupDef& def);
    // False when none is stored.
    bool GetYomiganaInput(int16_t& mode, uint64_t& field) const;
    DBError SetYomiganaInput(int16_t mode, uint64_t field);
    unistring GetOpenStoragePath() const { return Current().calculations[DBFieldDefinition::kStorage]; }
    // Texts kept with the field under KAutoValue, KMessage, KMinValue,
    // KMaxValue and KLookupValue; the 4-byte base directory under
    // KBaseDirectories. False when nothing is stored under the key.
    bool GetMemberData(const HBAbstractKey& key, unistring& out) const;
    bool GetMemberData(const HBAbstractKey& key, uint32_t& out) const;
    DBError SetMemberData(const HBAbstractKey& key, const unistring& text);
    DBError SetMemberData(const HBAbstractKey& key, uint32_t value);
    // The pending definition as a whole: what a check of the field needs.
    DBError Validate() const;
    int16_t GetMaxRepetitions() const { return Current().repetitions; }
    DBError SetMaxRepetitions(int16_t count);
    uint8_t GetStorageBits() const;
    int16_t GetKind() const { return Current().kind; }
    SummaryDef GetSummaryDef() const;
    // Also gives the field the data type of the summary's result.
    DBError SetSummaryDef(const SummaryDef& def);
    unistring GetComment() const { return Current().comment; }
    DBError SetComment(const unistring& comment);
    uint64_t GetTable() const { return m_table; }
    const HBAbstractKey& GetKey() const { return m_key; }
    bool IsShadow() const { return false; }
    // Its stored values can be indexed: a stored field of one value per
    // record that is no container.
    bool IsIndexable() const;
    bool IsJoinable() const { return IsIndexable(); }

private:
    const DBFieldDefinition& Current() const;
    DBError Edit(const std::function<void(DBFieldDefinition&)>& change);

    DBFile* m_file;
    DBFileUser* m_user = nullptr;
    uint64_t m_table;
    HBAbstractKey m_key;
    std::optional<DBFieldDefinition> m_pending;
    std::vector<DBFieldDefinition> m_outer; // the edit at each nested Open
    std::optional<uint64_t> m_nextSerial;
    mutable DBFieldDefinition m_read;
};

}
