#pragma once

#include <memory>
#include <string>

namespace Vireo {

class PageCipher;

// The SQLite VFS of files encrypted at rest, over the default one. A
// connection names it and the key it uses in its file URI:
// "?vfs=<Name()>&key=<token>", the token given by Register (it is no
// secret: it only finds the key in this process). The file and its
// write-ahead log are read and written through the key's PageCipher; a page
// that fails its check reads as SQLITE_CORRUPT, never as data. A
// rollback journal, which would hold pages in the clear, is refused.
class EncryptedVfs {
public:
    static const char* Name();
    static std::string Register(std::shared_ptr<const PageCipher> cipher);
    static void Unregister(const std::string& token);
    // The URI query of a connection through the VFS with this token.
    static std::string Query(const std::string& token);
};

}
