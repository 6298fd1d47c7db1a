#pragma once

#include "Stratum/DBCatalogMember.h"
#include "Stratum/DBError.h"
#include "Stratum/HBAbstractKey.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Vireo {

class DBFile;
class DBFileUser;

// 3 full (modifiable), 2 view only, 1 none; 0 is no level (mixed).
using DBAccessLevel = int32_t;

// A table's access: one row level per record operation and the default
// access of its fields. The constants k…Records are the rights of the
// whole file that a login holds (bits of DBPrivileges::GetAccess).
struct DBAccess {
    static constexpr uint32_t kViewRecords = 1u << 1;
    static constexpr uint32_t kNoIdleDisconnect = 1u << 2;
    static constexpr uint32_t kEditRecords = 1u << 3;
    static constexpr uint32_t kCreateRecords = 1u << 4;
    static constexpr uint32_t kDeleteRecords = 1u << 5;
    static constexpr uint32_t kEditLayouts = 1u << 6;
    static constexpr uint32_t kEditScripts = 1u << 7;
    static constexpr uint32_t kManageAccounts = 1u << 8;
    static constexpr uint32_t kEditSchema = 1u << 9;
    static constexpr uint32_t kAll = 0xFFFFFFFEu;

    enum Selector : int32_t { kCreate = 0, kView = 1, kEdit = 2, kDelete = 3 };
    enum RowLevel : int32_t { kNo = 0, kYes = 1, kLimited = 2 };

    std::array<int32_t, 4> rows { kYes, kYes, kYes, kYes };
    DBAccessLevel fieldLevel = 3;

    int32_t GetRowAccessLevel(int32_t selector) const { return selector >= 0 && selector < 4 ? rows[size_t(selector)] : -1; }
    void SetRowAccessLevel(int32_t selector, int32_t level)
    {
        if (selector >= 0 && selector < 4)
            rows[size_t(selector)] = level;
    }
    DBAccessLevel GetDefaultFieldAccessLevel() const { return fieldLevel; }
    void SetDefaultFieldAccessLevel(DBAccessLevel level) { fieldLevel = level; }
    friend bool operator==(const DBAccess&, const DBAccess&) = default;
};

// One privilege set, a member of the file's privilege-set catalogue. Its
// settings are member data, kept until Commit like any member's; an Open
// inside an open edit nests: its Commit keeps the inner changes for the
// outer one, its Abort drops only them.
class DBPrivileges : public DBCatalogMember {
public:
    // Bits of the file options.
    enum FileOption : uint16_t {
        kValueListsCreate = 0x0001, kNoIdleDisconnect = 0x0002, kScriptsCreate = 0x0800, kLayoutsCreate = 0x1000
    };

    // The file user is the open file the access dialogs list the members of.
    DBPrivileges(DBCatalog& catalog, const HBAbstractKey& key = KUnknown, DBFileUser* user = nullptr);
    ~DBPrivileges() override;
    DBFileUser* GetFileUser() const { return m_user; }

    using DBCatalogMember::Create;
    DBError Open(bool exclusive = false);
    DBError Commit(bool validate, void* handler);
    DBError Commit() override { return Commit(false, nullptr); }
    void Abort() override;
    int32_t GetOpenDepth() const { return int32_t(m_saved.size()) + (IsOpen() ? 1 : 0); }

    unistring GetDescription() const;
    DBError SetMemberData(const HBAbstractKey& dataKey, const unistring& text);
    uint16_t GetFileOptions() const;
    DBError SetFileOptions(uint16_t options);
    // Password settings 12 and 13: 16-bit values, 0 when absent; writing 0
    // removes the item.
    int16_t GetMemberDataSwapped(uint8_t item) const;
    DBError SetMemberDataSwapped(uint8_t item, int16_t value);

    // Records: the default applies to every table without access of its own.
    DBAccess GetDefaultTableAccess() const;
    DBError SetDefaultTableAccess(const DBAccess& access);
    DBAccess GetTableAccess(const HBAbstractKey& table) const;
    DBError SetTableAccess(const HBAbstractKey& table, const DBAccess& access);
    bool AllTableAccessDefaulted() const;
    DBError ResetAllTableAccess();
    // A field without its own level has its table's default field access.
    DBAccessLevel GetFieldAccess(const HBAbstractKey& table, const HBAbstractKey& field) const;
    DBError SetFieldAccess(const HBAbstractKey& table, const HBAbstractKey& field, DBAccessLevel level);
    bool AllFieldAccessDefaulted(const HBAbstractKey& table) const;
    DBError ResetAllFieldAccess(const HBAbstractKey& table);
    // The formula that limits one operation on a table's records, with its
    // context table occurrence; 10 when there is none.
    DBError GetCalculationText(const HBAbstractKey& table, int32_t selector, HBAbstractKey& context, unistring& text) const;
    DBError SetCalculation(const HBAbstractKey& table, int32_t selector, const HBAbstractKey& context, const unistring& text);

    // Access to the members of the value-list, script and layout catalogues:
    // a default and levels of single members (layouts: layout and records).
    enum MemberKind : uint8_t { kValueLists = 0, kScripts = 1, kLayouts = 2 };
    void GetDefaultMemberPrivileges(MemberKind kind, DBAccessLevel& first, DBAccessLevel& second) const;
    DBError SetDefaultMemberPrivileges(MemberKind kind, DBAccessLevel first, DBAccessLevel second);
    void GetMemberPrivileges(MemberKind kind, uint64_t member, DBAccessLevel& first, DBAccessLevel& second) const;
    DBError SetMemberPrivileges(MemberKind kind, uint64_t member, DBAccessLevel first, DBAccessLevel second);
    bool AllMemberPrivilegesDefaulted(MemberKind kind) const;
    DBError ResetAllMemberPrivileges(MemberKind kind);

    // The file-wide rights of a set, as the record and layout checks read them.
    static DBError GetAccess(DBFile& file, const HBAbstractKey& set, uint32_t& access);
    static DBError SetAccess(DBFile& file, const HBAbstractKey& set, uint32_t access);
    static DBError Create(DBFile& file, const unistring& name, uint32_t access, HBAbstractKey& out);
    // The access of a table of its own, as stored; false when it has none.
    static bool GetOwnTableAccess(DBFile& file, const HBAbstractKey& set, uint64_t table, DBAccess& access);
    // Every table with access of its own in the set, by table id.
    static std::vector<std::pair<uint64_t, DBAccess>> GetOwnTableAccessList(DBFile& file, const HBAbstractKey& set);
    // Member data item of a set's minimum password length (none when 0).
    static constexpr uint8_t kMinimumPasswordLengthItem = 13;
    // The rules a new password of the set's accounts keeps, with the set's
    // minimum length; a set without either takes any password.
    struct PasswordRules {
        int16_t minLength = 0;
        bool allowEmpty = true;
    };
    static PasswordRules GetPasswordRules(DBFile& file, const HBAbstractKey& set);
    static DBError SetPasswordRules(DBFile& file, const HBAbstractKey& set, const PasswordRules& rules);
    // 208 when the password breaks the rules.
    static DBError CheckPassword(const PasswordRules& rules, const unistring& password);

private:
    uint32_t GetAccessBits() const;
    // The stored levels of a kind of members, with the defaults at the head.
    std::vector<uint8_t> MemberRecords(MemberKind kind) const;
    DBError SetAccessBits(uint32_t bits);

    DBFileUser* m_user;
    std::vector<EditState> m_saved;
};

// The extended privileges of a file.
class DBPrivilegeExtensionsCatalog : public DBCatalog {
public:
    explicit DBPrivilegeExtensionsCatalog(DBFile& file);
};

namespace detail {
struct ExtensionsCatalogHolder {
    std::unique_ptr<DBPrivilegeExtensionsCatalog> owned;
};
}

// One extended privilege, a member of the extended-privileges catalogue
// named by its keyword, and the privilege sets that hold it. The built-in
// ones are also known by their number (their place in kBuiltInExtensions);
// 2 is access over the network.
class DBPrivilegeExtensions : private detail::ExtensionsCatalogHolder, public DBCatalogMember {
public:
    static constexpr int32_t kNetworkAccess = 2;
    static const std::array<const char16_t*, 7> kBuiltInExtensions;

    DBPrivilegeExtensions(DBPrivilegeExtensionsCatalog& catalog, const HBAbstractKey& key = KUnknown);
    // The built-in extended privilege of that number.
    DBPrivilegeExtensions(DBFile& file, int32_t id);
    ~DBPrivilegeExtensions() override;

    unistring GetDescription() const;
    bool AnyPrivilegeSetInList() const;
    bool IsPrivilegeSetInList(const HBAbstractKey& set) const;
    DBError SetPrivilegeSetInList(const HBAbstractKey& set, bool on);
    // Kept until Commit.
    DBError AddPrivilegeSet(const HBAbstractKey& set);
    DBError RemovePrivilegeSet(const HBAbstractKey& set);
    using DBCatalogMember::Open;
    DBError Open(bool) { return DBCatalogMember::Open(); }
    DBError Commit() override;
    DBError Commit(bool, void*) { return Commit(); }
    void Abort() override;

    // Whether the file is shared through this extension, kept in the file;
    // a file that never said is not shared.
    enum SharingState : int16_t { kSharingOn = 0, kSharingOff = 2 };
    int16_t GetSharingState() const;
    DBError SetSharingState(int16_t state);

private:
    int32_t GetId() const;

    DBFile* m_file;
    int32_t m_id;
    std::map<HBAbstractKey, bool> m_changes;
};

}
