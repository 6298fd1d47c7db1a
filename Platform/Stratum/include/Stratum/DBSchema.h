#pragma once

#include "Stratum/DBCatalog.h"
#include "Stratum/DBField.h"
#include "Stratum/DBValueListCatalog.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vireo {

class DBFile;
class InteractiveErrorHandler;

// A relationship's match: a field of the left occurrence against a field
// of the right one.
struct DBRelationPredicate {
    enum Op : int16_t { kEqual = 1, kNotEqual = 2, kLess = 3, kLessEqual = 4, kGreater = 5, kGreaterEqual = 6, kAll = 7 };
    uint64_t leftField = 0;
    int16_t op = kEqual;
    uint64_t rightField = 0;
};

struct DBRelationship {
    uint64_t leftAlias = 0;
    uint64_t rightAlias = 0;
    std::vector<DBRelationPredicate> predicates;
    bool createRelated = false;
    bool deleteRelated = false;
};

// A change made through a schema since it was opened, as those that keep
// layouts in step read it: a field made, deleted, renamed, given other
// repetitions or another summary definition (the flags add up; the name is
// the one before the first change), a table made, an occurrence renamed.
struct DBSchemaChange {
    enum Kind : uint8_t { kField = 0, kNewTable = 1, kAliasRenamed = 2 };
    enum Flags : uint32_t { kCreated = 0x1, kDefinitionChanged = 0x40, kDeleted = 0x100, kRenamed = 0x200, kRepetitionsChanged = 0x1000 };
    Kind kind = kField;
    uint64_t table = 0; // the occurrence for kAliasRenamed
    uint64_t field = 0;
    uint32_t flags = 0;
    unistring oldName;
};

// The structure of a file: base tables (each one SQLite table "r<key>"
// with one column "f<key>" per stored field and repetition), table
// occurrences over them, relationships between occurrences, value lists.
// Every change is one savepoint; names never reach SQL text.
class DBSchema {
public:
    explicit DBSchema(DBFile& file);

    DBFile& GetFile() const { return *m_file; }
    DBCatalog& GetTableCatalog() { return m_tables; }
    DBCatalog& GetTableAliasCatalog() { return m_aliases; }
    DBCatalog& GetRelationshipCatalog() { return m_relationships; }
    DBValueListCatalog& GetValueListCatalog() { return m_valueLists; }
    DBFieldCatalog GetFieldCatalog(uint64_t table) const;

    DBError Open();
    bool IsOpen() const { return m_open; }
    DBError Commit();
    // Commits and hands an error to the handler, which tells the user;
    // the error that remains (a retry answer counts as cancelled).
    DBError Commit(InteractiveErrorHandler* handler);
    void Abort();

    // A new table also gets an occurrence of the same name.
    DBError CreateTable(const unistring& name, uint64_t& table, uint64_t* alias = nullptr);
    DBError CreateDefaultTable();
    DBError DeleteTable(uint64_t table);
    uint64_t FindTable(const unistring& name) const;

    DBError CreateField(uint64_t table, const unistring& name, const DBFieldDefinition& def, uint64_t& field);
    DBError SetFieldDefinition(uint64_t table, uint64_t field, const DBFieldDefinition& def);
    DBError GetFieldDefinition(uint64_t table, uint64_t field, DBFieldDefinition& out) const;
    DBError DeleteField(uint64_t table, uint64_t field);
    // Asked before a field is deleted; a code it answers refuses the
    // deletion (13: the field is held by another user). For every schema.
    using DeleteFieldCheck = std::function<int16_t(uint64_t table, uint64_t field)>;
    static void SetDeleteFieldCheck(DeleteFieldCheck check);
    // Sets one formula of a field (DBFieldDefinition::Calculation: 0 the
    // field's formula, 1 auto-enter, 2 validation, 3 storage) after checking
    // it in the context of the occurrence alias (a formula error keeps the
    // field as it was); an empty text removes an auto-enter or validation.
    DBError SetCalculation(uint64_t table, uint64_t field, int16_t which, const unistring& text, uint64_t alias);
    uint64_t FindField(uint64_t table, const unistring& name) const;
    // Renames a field or an occurrence; error 13 for a name in use.
    DBError RenameField(uint64_t table, uint64_t field, const unistring& name);
    DBError RenameTableAlias(uint64_t alias, const unistring& name);
    // What changed in the file through any schema since this one was
    // opened; emptied by Open, Commit and Abort.
    std::vector<DBSchemaChange> GetDeferredChanges() const;
    std::vector<uint64_t> GetFields(uint64_t table) const;

    DBError CreateTableAlias(const unistring& name, uint64_t table, uint64_t& alias);
    uint64_t GetAliasTable(uint64_t alias) const;
    // The table's occurrence made first; 0 when it has none.
    uint64_t GetFirstTableAlias(uint64_t table) const;
    uint64_t FindTableAlias(const unistring& name) const;

    DBError CreateRelationship(const DBRelationship& rel, uint64_t& key);
    DBError GetRelationship(uint64_t key, DBRelationship& out) const;
    // Relationships that join two occurrences (either way round).
    std::vector<uint64_t> FindRelationships(uint64_t aliasA, uint64_t aliasB) const;
    // Joined by a chain of relationships (an occurrence is not related to
    // itself unless a chain leads back to it).
    bool IsRelated(uint64_t aliasA, uint64_t aliasB) const;
    // The shortest chain of relationships leading from one occurrence to
    // another, first step first; empty when none does or they are one.
    std::vector<uint64_t> RelationshipPath(uint64_t from, uint64_t to) const;

    // Value lists of custom values.
    DBError CreateValueList(const unistring& name, const std::vector<unistring>& values, uint64_t& key);
    DBError GetValueListValues(uint64_t key, std::vector<unistring>& out) const;
    // The custom values as one text, a value a line; storing it splits the
    // text at every line end (CR, LF or CR LF) and keeps it as typed.
    DBError GetValueListText(uint64_t key, unistring& out) const;
    DBError SetValueListText(uint64_t key, const unistring& text);
    static std::vector<unistring> SplitValueListText(const unistring& text);

    // SQL names of the engine's own making.
    static std::string TableName(uint64_t table);
    static std::string ColumnName(uint64_t field, int16_t repetition = 1);

private:
    DBError WithSavepoint(const std::function<DBError()>& fn);
    void NoteChange(DBSchemaChange::Kind kind, uint64_t table, uint64_t field, uint32_t flags, const unistring& oldName);
    DBError UpdateIndex(uint64_t table, uint64_t field, const DBFieldDefinition& def);
    // Columns added, dropped or converted for a new type or repetitions.
    DBError ChangeStorage(uint64_t table, uint64_t field, const DBFieldDefinition& old, const DBFieldDefinition& def);
    // Names and occurrences as last read from a local file, kept while its
    // catalogue stamp stands; a cleared set when it moved.
    struct Kept {
        int64_t stamp = -1;
        std::map<std::u16string, uint64_t> tables;
        std::map<std::u16string, uint64_t> aliases;
        std::map<std::pair<uint64_t, std::u16string>, uint64_t> fields;
        std::map<uint64_t, uint64_t> aliasTables;
    };
    Kept* KeptNames() const;
    mutable Kept m_kept;
    DBFile* m_file;
    DBCatalog m_tables;
    DBCatalog m_aliases;
    DBCatalog m_relationships;
    DBValueListCatalog m_valueLists;
    bool m_open = false;
};

}
