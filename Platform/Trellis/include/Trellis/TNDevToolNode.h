#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

namespace Vireo {

class TNFileUser;

// A file's runtime settings: the identifier of the solution the file
// belongs to (empty when none) and whether it is the solution's primary
// file. Read from the file it is pointed at; a file that stores none has
// neither.
class TNDevToolNode {
public:
    void SetFileUser(TNFileUser* file) { m_file = file; }
    TNFileUser* GetFileUser() const { return m_file; }
    // Error 805 when what is stored is damaged (the node is then empty).
    Error Read();
    // Stores the settings in the file.
    Error Write() const;

    const unistring& GetSolutionIdentifier() const { return m_identifier; }
    void SetSolutionIdentifier(const unistring& id) { m_identifier = id; }
    bool IsPrimaryFile() const { return m_primary; }
    void SetPrimaryFile(bool primary) { m_primary = primary; }

private:
    TNFileUser* m_file = nullptr;
    unistring m_identifier;
    bool m_primary = false;
};

}
