/*
 * Stores and reads a user's saved finds in the user file. A find is split over two branches joined
 * by one serial key: its requests lie under KClientUserDataRequests, its name under KSavedFinds in
 * KClientUserData, next to the count, the sort kind and the custom order. StoreFind writes both
 * halves for new and changed finds, and GetSavedFind joins them again for loading and duplicating.
 * Descriptions are not stored but made anew from the requests. The finds node must exist before a
 * count or an order can be written; UserHasSavedFindsData creates it on request.
 */
#include "browse/TNUserAccount.h"

#include "browse/SavedFindsManager.h"
#include "framework/XResString.h"

#include "Stratum/DBFileUser.h"
#include "Stratum/HBPosition.h"

using Vireo::DBError;
using Vireo::HBAbstractKey;
using Vireo::HBPosition;
using Vireo::unistring;

namespace {

constexpr int16_t kUnnamedUser = 373;

// Texts are stored as UTF-16 code units, low byte first.
std::vector<uint8_t> TextBytes(const unistring& text)
{
    // The letter A, U+0041, becomes the bytes 41 00.
    std::vector<uint8_t> bytes;
    for (char16_t unit : std::u16string_view(text.data(), text.size())) {
        bytes.push_back(uint8_t(unit & 0xFF));
        bytes.push_back(uint8_t(unit >> 8));
    }
    return bytes;
}

// Empty for a missing, odd-sized or over-long value.
unistring ReadText(const HBPosition& pos, const HBAbstractKey& key, size_t maxUnits)
{
    std::vector<uint8_t> bytes;
    // Get returns an error that tests true on failure, so a failed read and an odd byte count both
    // end here.
    if (pos.Get(key, bytes) || bytes.size() % 2 != 0)
        return {};
    std::u16string text;
    // Text beyond maxUnits is cut off, not refused. The bytes 41 00 give the unit 0x0041 again.
    for (size_t i = 0; i + 1 < bytes.size() && text.size() < maxUnits; i += 2)
        text.push_back(char16_t(bytes[i] | bytes[i + 1] << 8));
    return unistring(text);
}

// Numbers go high byte first, unlike the texts above: 258 becomes 00 00 01 02. ReadInt32 is the
// counterpart.
std::vector<uint8_t> Int32Bytes(uint32_t v) { return { uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v) }; }

// Exactly four big-endian bytes; anything else reads as missing.
bool ReadInt32(const HBPosition& pos, const HBAbstractKey& key, uint32_t& v)
{
    // On failure v keeps the value the caller gave it.
    std::vector<uint8_t> bytes;
    if (pos.Get(key, bytes) || bytes.size() != 4)
        return false;
    v = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    return true;
}

// The serial entries below pos, in key order, at most max of them.
std::vector<HBAbstractKey> SerialChildren(const HBPosition& pos, size_t max)
{
    std::vector<HBAbstractKey> out;
    for (const HBAbstractKey& key : pos.Children()) {
        // The limit counts the keys kept, not the children visited; KSerNum and non-serial keys do
        // not use it up.
        if (out.size() >= max)
            break;
        if (key.IsSerial() && key != Vireo::KSerNum)
            out.push_back(key);
    }
    return out;
}

}

TNUserAccount::TNUserAccount(Vireo::DBFileUser& user) : DBUserAccount(user, user.GetUserAccountKey()) {}

unistring TNUserAccount::GetCurrentUsername() const
{
    // The type starts as guest, and any account but a file account yields an empty name. The name
    // is lowercased here because GetUsernameKey does not fold case itself.
    uint8_t type = kGuestAccount;
    if (!Exists() || GetMemberDataSwapped(Vireo::KType, type) || type != kFileAccount)
        return {};
    return GetFileUser().GetAccountName().Lowercase();
}

HBAbstractKey TNUserAccount::GetUsernameKey(const unistring& name)
{
    // Names that agree in their first kMaxUserNameLength code units get the same key.
    std::u16string text(name.data(), std::min(name.size(), kMaxUserNameLength));
    return HBAbstractKey::Text(unistring(text));
}

bool TNUserAccount::GetUserRootPos(const HBAbstractKey& user, HBPosition& pos) const
{
    return SetupNodePos(GetDataPosKey() + Vireo::KClientUserData + user, pos);
}

bool TNUserAccount::GetSavedFindsRootPos(const HBAbstractKey& user, HBPosition& pos) const
{
    return SetupNodePos(GetDataPosKey() + Vireo::KClientUserData + user + Vireo::KSavedFinds, pos);
}

bool TNUserAccount::GetSavedFindsListPos(const HBAbstractKey& user, HBPosition& pos) const
{
    // The requests lie in a branch of their own, beside KClientUserData and not below it, so a
    // find has to be written and deleted in both places.
    return SetupNodePos(GetDataPosKey() + Vireo::KClientUserDataRequests + user, pos);
}

// A node without a readable name gives the placeholder text unless quiet is set; a node that
// cannot be set up gives an empty name either way. DuplicateSavedFind asks quietly, because it
// turns the result back into a user key and the placeholder must not become one.
unistring TNUserAccount::GetUsernameFromKey(const HBAbstractKey& user, bool quiet) const
{
    HBPosition root(GetFileUser().GetHBFile());
    if (!GetUserRootPos(user, root))
        return {};
    unistring name = ReadText(root, Vireo::KDescription, kMaxUserNameLength);
    if (name.empty() && !quiet)
        return XGetResString(SavedFindsManager::kStrings, kUnnamedUser);
    return name;
}

void TNUserAccount::SetupSaveFindsNodes(const HBAbstractKey& user)
{
    HBPosition root(GetFileUser().GetHBFile());
    if (!GetUserRootPos(user, root))
        return;
    root.Put(Vireo::KDescription, TextBytes(GetCurrentUsername()));
    // The count marks the node; the lists below it are made as they fill.
    if (!root.Exists(Vireo::KSavedFinds + Vireo::KCount))
        root.Put(Vireo::KSavedFinds + Vireo::KCount, Int32Bytes(0));
}

// Existence is tested again after the set-up, so nodes that could not be written are reported as
// false. Without create nothing is written.
bool TNUserAccount::UserHasSavedFindsData(const HBAbstractKey& user, bool create)
{
    HBPosition root(GetFileUser().GetHBFile());
    if (!GetUserRootPos(user, root))
        return false;
    if (create && !root.Exists(Vireo::KSavedFinds))
        SetupSaveFindsNodes(user);
    return root.Exists(Vireo::KSavedFinds);
}

// The count tells two failures apart: without a node it is left as it was, while an unreadable
// entry sets it to -1.
DBError TNUserAccount::GetNumSavedFinds(const HBAbstractKey& user, int32_t& count) const
{
    HBPosition finds(GetFileUser().GetHBFile());
    if (!GetSavedFindsRootPos(user, finds) || !finds.Exists())
        return DBError(kNoNode);
    count = -1;
    uint32_t v = 0;
    if (!ReadInt32(finds, Vireo::KCount, v))
        return DBError(kEntryMissing);
    count = int32_t(v);
    return {};
}

DBError TNUserAccount::PutNumSavedFinds(const HBAbstractKey& user, int32_t count)
{
    HBPosition finds(GetFileUser().GetHBFile());
    if (!GetSavedFindsRootPos(user, finds) || !finds.Exists())
        return DBError(kNoNode);
    // A negative count is stored as 0.
    return finds.Put(Vireo::KCount, Int32Bytes(uint32_t(std::max(count, 0))));
}

// Brings the texts of a find in line with its requests. It runs after storing as well as after
// loading, so the object in memory shows the same description either way.
void TNUserAccount::FillFromRequests(SavedFindObject& find, const Vireo::DBRequestCursor& requests, uint64_t alias) const
{
    unistring description;
    SavedFindsManager::GenerateTextFromRequestSet(GetFileUser(), alias, &requests, description, true, -1);
    find.SetDisplayDescription(description);
    find.RegenerateID();
    if (ClientUserDataObject::DisplayFilter* filter = find.GetDisplayFilterPtr())
        SavedFindsManager::GenerateFilterDescription(alias, &requests, *filter);
}

// Writes requests and name under the same key, then gives that key to the object. The object is
// changed only once both writes have succeeded.
DBError TNUserAccount::StoreFind(HBPosition& list, HBPosition& finds, const HBAbstractKey& key,
    const Vireo::DBRequestCursor& requests, uint64_t alias, SavedFindObject& find) const
{
    HBPosition node = list.Child(key);
    if (DBError e = requests.Store(node, alias))
        return e;
    // A name the user did not choose is stored as empty text. GetSavedFind takes the empty name as
    // the sign to generate one from the requests.
    const unistring name = find.GetNameIsUserSpecified() ? find.GetDisplayName() : unistring();
    if (DBError e = finds.Put(Vireo::KNameList + key, TextBytes(name)))
        return e;
    const ClientUserDataObject::FindKey stored(key);
    find.SetVRTMKey(&stored);
    FillFromRequests(find, requests, alias);
    return {};
}

// Adds a new find: it creates the user's nodes if need be, takes a fresh serial key, stores the
// find and enters it in the custom order.
DBError TNUserAccount::PutSavedFind(const unistring& userName, const Vireo::DBRequestCursor& requests, uint64_t alias,
    SavedFindObject& find)
{
    const HBAbstractKey user = GetUsernameKey(userName);
    HBPosition list(GetFileUser().GetHBFile()), finds(GetFileUser().GetHBFile());
    if (!UserHasSavedFindsData(user, true) || !GetSavedFindsListPos(user, list) || !GetSavedFindsRootPos(user, finds))
        return DBError(kNoNode);
    HBAbstractKey key;
    if (DBError e = list.GenerateSerialKey(key))
        return e;
    if (DBError e = StoreFind(list, finds, key, requests, alias, find))
        return e;
    // In the custom order the key is a position and the value holds the bytes of the find's key,
    // so finds can be rearranged without touching their own entries.
    HBPosition order = finds.Child(Vireo::KCustomList);
    HBAbstractKey position;
    if (DBError e = order.GenerateSerialKey(position))
        return e;
    if (DBError e = order.Put(position, key.Bytes()))
        return e;
    return {};
}

// Writes to a key the caller already has. It creates no user nodes and leaves the custom order
// alone.
DBError TNUserAccount::PutSavedFind(const HBAbstractKey& user, const Vireo::DBRequestCursor& requests, uint64_t alias,
    const HBAbstractKey& key, SavedFindObject& find)
{
    HBPosition list(GetFileUser().GetHBFile()), finds(GetFileUser().GetHBFile());
    if (!UserHasSavedFindsData(user, false) || !GetSavedFindsListPos(user, list) || !GetSavedFindsRootPos(user, finds))
        return DBError(kNoNode);
    return StoreFind(list, finds, key, requests, alias, find);
}

DBError TNUserAccount::GetSavedFind(const HBAbstractKey& user, const HBAbstractKey& key,
    Vireo::DBRequestCursor& requests, uint64_t& alias, SavedFindObject& find) const
{
    HBPosition list(GetFileUser().GetHBFile()), finds(GetFileUser().GetHBFile());
    if (!GetSavedFindsListPos(user, list) || !GetSavedFindsRootPos(user, finds) || !finds.Exists())
        return DBError(kNoNode);
    if (DBError e = requests.Load(list.Child(key), alias))
        return e;
    FillFromRequests(find, requests, alias);
    unistring name = ReadText(finds, Vireo::KNameList + key, kMaxStoredName);
    // Whether the name was given is noted before the generated one fills the variable; otherwise a
    // generated name would pass for the user's own and be stored as such later.
    const bool given = !name.empty();
    if (!given)
        SavedFindsManager::GenerateNameFor(GetFileUser(), alias, &requests, name);
    find.SetNameIsUserSpecified(&given);
    find.SetDisplayName(name);
    const ClientUserDataObject::FindKey found(key);
    find.SetVRTMKey(&found);
    find.RegenerateID();
    return {};
}

DBError TNUserAccount::DeleteSavedFind(const HBAbstractKey& user, const HBAbstractKey& key)
{
    HBPosition list(GetFileUser().GetHBFile()), finds(GetFileUser().GetHBFile());
    if (!UserHasSavedFindsData(user, false) || !GetSavedFindsListPos(user, list) || !GetSavedFindsRootPos(user, finds))
        return DBError(kNoNode);
    if (DBError e = list.Delete(key))
        return e;
    if (DBError e = finds.Delete(Vireo::KNameList + key))
        return e;
    // The error is not looked at, since the preset -1 stands for a failed read too. Zero also
    // counts as damaged, because a find has just been deleted. The find's name is already gone, so
    // one is added to make up for the subtraction below: three names left give 4, and 3 is stored.
    int32_t count = -1;
    GetNumSavedFinds(user, count);
    // A missing or damaged count is counted again from what is left.
    if (count <= 0)
        count = int32_t(SerialChildren(finds.Child(Vireo::KNameList), kMaxStoredFinds).size()) + 1;
    return PutNumSavedFinds(user, count - 1);
}

// Loads the find and stores a copy as a new one, so the copy gets its own key and place in the
// order. The list grows only when all of that has worked.
DBError TNUserAccount::DuplicateSavedFind(const HBAbstractKey& user, const HBAbstractKey& key, FindList& list)
{
    HBPosition root(GetFileUser().GetHBFile());
    if (!UserHasSavedFindsData(user, false) || !GetUserRootPos(user, root))
        return DBError(kNoNode);
    Vireo::DBRequestCursor requests;
    uint64_t alias = 0;
    SavedFindObject source;
    if (DBError e = GetSavedFind(user, key, requests, alias, source))
        return e;
    // PutSavedFind writes the new key into the object it is given, so it works on the copy.
    auto copy = std::make_unique<SavedFindObject>();
    *copy = source;
    if (DBError e = PutSavedFind(GetUsernameFromKey(user, true), requests, alias, *copy))
        return e;
    copy->RegenerateID();
    list.push_back(std::move(copy));
    return {};
}

DBError TNUserAccount::LoadSavedFinds(const HBAbstractKey& user, FindList& list) const
{
    HBPosition root(GetFileUser().GetHBFile()), requests(GetFileUser().GetHBFile());
    // A user without saved finds is no error; the list simply gets nothing added.
    if (!GetUserRootPos(user, root) || !root.Exists(Vireo::KSavedFinds))
        return {};
    if (!GetSavedFindsListPos(user, requests))
        return DBError(kNoNode);
    for (const HBAbstractKey& key : SerialChildren(requests, kMaxStoredFinds)) {
        auto find = std::make_unique<SavedFindObject>();
        Vireo::DBRequestCursor set;
        uint64_t alias = 0;
        // A find that cannot be read is skipped, so that one bad entry does not hide the others.
        if (GetSavedFind(user, key, set, alias, *find))
            continue;
        list.push_back(std::move(find));
    }
    return {};
}

DBError TNUserAccount::LoadSavedFindsOrder(uint32_t& kind, std::vector<HBAbstractKey>& keys) const
{
    // Both results are set before the first return, so the caller has a usable order even on an
    // error.
    kind = kStoredOrder;
    keys.clear();
    HBPosition finds(GetFileUser().GetHBFile());
    if (!GetSavedFindsRootPos(GetCurrentUsernameKey(), finds) || !finds.Exists())
        return DBError(kNoNode);
    uint32_t stored = 0;
    // A missing, damaged or unknown kind falls back to the stored order and counts as success.
    if (!ReadInt32(finds, Vireo::KDefaults + Vireo::KDefaults, stored) || stored > kCustomOrder)
        return {};
    kind = stored;
    if (kind != kCustomOrder)
        return {};
    const HBPosition order = finds.Child(Vireo::KCustomList);
    for (const HBAbstractKey& position : SerialChildren(order, kMaxStoredFinds)) {
        std::vector<uint8_t> value;
        // A find key is accepted with one to six bytes and must be serial; other values are passed
        // over without an error.
        if (order.Get(position, value) || value.empty() || value.size() > 6)
            continue;
        HBAbstractKey key(value);
        if (key.IsSerial())
            keys.push_back(key);
    }
    return {};
}

DBError TNUserAccount::SaveSavedFindsOrder(uint32_t kind, const std::vector<HBAbstractKey>* keys)
{
    HBPosition finds(GetFileUser().GetHBFile());
    if (!GetSavedFindsRootPos(GetCurrentUsernameKey(), finds) || !finds.Exists())
        return DBError(kNoNode);
    if (DBError e = finds.Put(Vireo::KDefaults + Vireo::KDefaults, Int32Bytes(kind)))
        return e;
    // Without a key list only the kind changes, and the custom order already stored stays for
    // later use.
    if (kind != kCustomOrder || !keys)
        return {};
    HBPosition order = finds.Child(Vireo::KCustomList);
    // The old list goes first. If a list of five were overwritten by one of three, positions 4 and
    // 5 would otherwise remain.
    if (DBError e = order.Delete())
        return e;
    // Positions start at 1 and follow the vector: the first key goes to position 1, the second to
    // 2. LoadSavedFindsOrder gets the sequence back by reading the positions in key order.
    uint64_t position = 0;
    for (const HBAbstractKey& key : *keys)
        if (DBError e = order.Put(HBAbstractKey::Serial(++position), key.Bytes()))
            return e;
    return {};
}
