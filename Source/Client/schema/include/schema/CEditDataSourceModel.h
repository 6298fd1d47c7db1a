#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

namespace Vireo {
class DBFileReference;
class DBFileUser;
}

// The edit-data-source dialog's model: the reference it edits (not owned)
// and the rules of the dialog that do not depend on its controls.
class CEditDataSourceModel {
public:
    enum Type : int { kDatabaseFiles = 0, kOdbc = 1, kOther = 2 };
    static constexpr int kMaxNameLength = 100;
    static constexpr size_t kMaxPathListLength = 30000;
    static constexpr int16_t kErrBadPath = 3431;

    explicit CEditDataSourceModel(Vireo::DBFileReference& reference, Vireo::DBFileUser* fileUser = nullptr)
        : m_reference(reference), m_fileUser(fileUser)
    {
    }

    Vireo::DBFileReference& GetReference() const { return m_reference; }
    // The file user DSNs are listed for (null lists this computer's) and
    // the login formulas are worked out for (null: typed only).
    Vireo::DBFileUser* GetFileUser() const { return m_fileUser; }
    int GetType() const;
    // The kind the dialog opens on: a new reference as database files.
    int GetDataSourceTypeDefaultToTN() const;

    // OK needs a name and, where the pane asks for one, its check text
    // (the path list, or the chosen DSN), both not blank.
    static bool AbleOK(const Vireo::unistring& name, const Vireo::unistring* checkString);
    // Lines separated by any run of carriage returns, line feeds and tabs
    // become lines separated by one carriage return.
    static Vireo::unistring NormalizePathList(const Vireo::unistring& text);
    // The first bad line of a carriage-return separated list (from 0), -1
    // when every line names a database file by an accepted path type. The
    // reference's own list is accepted as it stands.
    int FindBadPathLine(const Vireo::unistring& text) const;
    static bool IsGoodPathType(const Vireo::unistring& type);
    // A proposed name made unique among the other references.
    Vireo::unistring MakeUniqueName(const Vireo::unistring& proposed) const;

private:
    Vireo::DBFileReference& m_reference;
    Vireo::DBFileUser* m_fileUser;
};
