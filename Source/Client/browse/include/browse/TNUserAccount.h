#pragma once

#include "browse/SavedFindObject.h"

#include "Plinth/unistring.h"
#include "Stratum/DBError.h"
#include "Stratum/DBRequestCursor.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Stratum/HBAbstractKey.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vireo {
class DBFileUser;
class HBPosition;
}

// The saved finds of the users of the file user's account, kept in the
// account's node, separately for each user name: their request sets (on
// their table occurrence), names, count and the order the user chose.
class TNUserAccount : public Vireo::DBUserAccount {
public:
    using FindList = std::vector<std::unique_ptr<SavedFindObject>>;
    // -1 when the node needed is missing, 10 for a missing stored entry.
    static constexpr int16_t kNoNode = -1;
    static constexpr int16_t kEntryMissing = 10;
    static constexpr size_t kMaxUserNameLength = 104;
    // Stored names and lists are read within these.
    static constexpr size_t kMaxStoredName = 1000;
    static constexpr size_t kMaxStoredFinds = 10000;
    // Sort kinds of the list.
    enum SortKind : uint32_t { kByName = 0, kStoredOrder = 1, kCustomOrder = 2 };

    explicit TNUserAccount(Vireo::DBFileUser& user);

    // The account's login name in lower case for an account of the file;
    // empty for any other (all its users share the empty name).
    Vireo::unistring GetCurrentUsername() const;
    static Vireo::HBAbstractKey GetUsernameKey(const Vireo::unistring& name);
    Vireo::HBAbstractKey GetCurrentUsernameKey() const { return GetUsernameKey(GetCurrentUsername()); }
    // The name stored for the user; unless quiet, the unnamed user's text
    // when it is empty.
    Vireo::unistring GetUsernameFromKey(const Vireo::HBAbstractKey& user, bool quiet) const;

    bool UserHasSavedFindsData(const Vireo::HBAbstractKey& user, bool create);
    Vireo::DBError GetNumSavedFinds(const Vireo::HBAbstractKey& user, int32_t& count) const;
    Vireo::DBError PutNumSavedFinds(const Vireo::HBAbstractKey& user, int32_t count);

    // Stores a new saved find of the named user: its requests under a new
    // key, its name when the user gave it, and the key at the end of the
    // custom order. The count is the caller's.
    Vireo::DBError PutSavedFind(const Vireo::unistring& userName, const Vireo::DBRequestCursor& requests,
        uint64_t alias, SavedFindObject& find);
    // Rewrites the requests and name of an existing one.
    Vireo::DBError PutSavedFind(const Vireo::HBAbstractKey& user, const Vireo::DBRequestCursor& requests,
        uint64_t alias, const Vireo::HBAbstractKey& key, SavedFindObject& find);
    Vireo::DBError GetSavedFind(const Vireo::HBAbstractKey& user, const Vireo::HBAbstractKey& key,
        Vireo::DBRequestCursor& requests, uint64_t& alias, SavedFindObject& find) const;
    // Drops the find's requests and name and counts one less; its key stays
    // in the custom order.
    Vireo::DBError DeleteSavedFind(const Vireo::HBAbstractKey& user, const Vireo::HBAbstractKey& key);
    // A copy of the saved find under a new key, with its name and whether
    // the user gave it, appended to list. The count is the caller's.
    Vireo::DBError DuplicateSavedFind(const Vireo::HBAbstractKey& user, const Vireo::HBAbstractKey& key, FindList& list);
    // The user's saved finds in creation order, appended to list; stored
    // requests that cannot be read are left out.
    Vireo::DBError LoadSavedFinds(const Vireo::HBAbstractKey& user, FindList& list) const;
    // The current user's sort kind (1 when none is stored) and, for the
    // custom kind, the keys in the custom order.
    Vireo::DBError LoadSavedFindsOrder(uint32_t& kind, std::vector<Vireo::HBAbstractKey>& keys) const;
    Vireo::DBError SaveSavedFindsOrder(uint32_t kind, const std::vector<Vireo::HBAbstractKey>* keys);

private:
    bool GetUserRootPos(const Vireo::HBAbstractKey& user, Vireo::HBPosition& pos) const;
    bool GetSavedFindsRootPos(const Vireo::HBAbstractKey& user, Vireo::HBPosition& pos) const;
    bool GetSavedFindsListPos(const Vireo::HBAbstractKey& user, Vireo::HBPosition& pos) const;
    void SetupSaveFindsNodes(const Vireo::HBAbstractKey& user);
    // The find's requests and name under key; the find takes the key.
    Vireo::DBError StoreFind(Vireo::HBPosition& list, Vireo::HBPosition& finds, const Vireo::HBAbstractKey& key,
        const Vireo::DBRequestCursor& requests, uint64_t alias, SavedFindObject& find) const;
    void FillFromRequests(SavedFindObject& find, const Vireo::DBRequestCursor& requests, uint64_t alias) const;
};
