// Saved and recent find objects: the id digest, the extended properties
// and their copies, and the orders of the saved finds sorter.
#include "app/ClientUserDataDirector.h"
#include "browse/RecentFindObject.h"
#include "browse/SavedFindObject.h"
#include "browse/SavedFindsSorter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Vireo::unistring;

// Checks the data behind saved and recent finds without opening a window or a file. The digest
// tests come first, because RegenerateID builds a find's id from the same GenerateMessageDigest
// calls. The object tests then follow the numbered extended properties through creation, adding,
// removal and copying, and show which data a copy shares with its original. The sorter tests
// compare lists of indexes into an unsorted list of finds, which itself stays as it is.
std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Folds the bytes into a start value and returns the result. The digest changes its first argument
// in place, so the local id serves as both input and output.
int64_t Digest(uint64_t start, const std::vector<uint8_t>& bytes)
{
    int64_t id = static_cast<int64_t>(start);
    ClientUserDataDirector::GenerateMessageDigest(id, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return id;
}

TEST(MessageDigestTest, AgreesWithAnIndependentImplementation)
{
    // Expected ids from a separate Python implementation of the two hashes.
    struct Case {
        uint64_t start;
        const char* hex;
        uint64_t id;
    };
    // The inputs differ in length, and most start from an id other than zero, so the start value
    // is tested too. The entry without bytes must return its start value, 0x1234, unchanged.
    const Case cases[] = {
        { 0, "616263", 0x000067830001AFFAull },
        { 0x1234, "", 0x1234 },
        { 0x550caef9618a9261ull, "3b", 0x00caef9b283e6292ull },
        { 0x2a8161e5fe1b1434ull, "e6e96293e5b048", 0x0cee1fe898037217ull },
        { 0x46db76078d954e50ull, "62dabbc39302c73fa9ffd60470f227fc", 0x065e54fc6442c1a7ull },
        { 0xfadf6031265b9716ull, "b9512a41a7b09e950f1ec896086edd48d7bc3712b95cbb79208eab041f19e924b0", 0x03145780f36a0c07ull },
        { 0xfae19a66e69c9cfdull,
            "2d0d4451399e069b932e6fe3cbd80e4d66251baa176805a9a87edc653a0515221375f2ba666c88be478a07e103a776522d23ce10b70ab8dcaedfdac0d61bfca9",
            0x01d0dad99895396bull },
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<uint64_t>(Digest(c.start, FromHex(c.hex))), c.id) << c.hex;
}

TEST(MessageDigestTest, TextFoldsItsCodeUnitsLowByteFirstAndCallsChain)
{
    int64_t id = 0;
    ClientUserDataDirector::GenerateMessageDigest(id, unistring(u"Becker; Müller"));
    EXPECT_EQ(static_cast<uint64_t>(id), 0x0308b3e070dcef11ull);

    int64_t chained = 0;
    ClientUserDataDirector::GenerateMessageDigest(chained, unistring(u"a"));
    ClientUserDataDirector::GenerateMessageDigest(chained, unistring(u"bc"));
    // Two calls give the same id as one call over the joined bytes, so a caller may fold a text in
    // pieces. A code unit counts as two bytes, the low one first: 'a' becomes 'a', 0.
    EXPECT_EQ(chained, Digest(0, { 'a', 0, 'b', 0, 'c', 0 }));

    // An empty text leaves the id alone instead of resetting it.
    int64_t untouched = 77;
    ClientUserDataDirector::GenerateMessageDigest(untouched, unistring());
    EXPECT_EQ(untouched, 77);
}

TEST(FindObjectTest, NewObjectsHoldTheirPropertiesWithInitialValues)
{
    RecentFindObject recent;
    EXPECT_EQ(recent.GetID(), -1);
    EXPECT_TRUE(recent.GetDisplayName().empty());
    // The key starts as 9, so a null key afterwards proves that the getter wrote to it. The getter
    // returns true because the property exists, even though no key has been set.
    ClientUserDataObject::FindKey key(9);
    EXPECT_TRUE(recent.GetVRTMKey(key));
    EXPECT_TRUE(key.IsNull());
    EXPECT_FALSE(recent.GetCustomNameEnabled());
    std::vector<uint32_t> numbers;
    for (const auto& [number, property] : recent.ExtendedProperties())
        numbers.push_back(number);
    EXPECT_EQ(numbers, (std::vector<uint32_t> { 0, 1, 2, 3 }));

    SavedFindObject saved;
    EXPECT_TRUE(saved.GetVRTMKey(key));
    EXPECT_TRUE(key.IsNull());
    EXPECT_FALSE(saved.GetNameIsUserSpecified());
    EXPECT_EQ(saved.GetCachedTempPtr(), nullptr);
    ASSERT_NE(saved.GetDisplayFilterPtr(), nullptr);
    EXPECT_TRUE(saved.GetDisplayFilterPtr()->empty());
    // Both outputs start with other values, which shows that a failed query clears them. The
    // cached requests fail because none are set yet, and the next query because a saved find does
    // not hold that property.
    void* data = &saved;
    uint32_t size = 5;
    EXPECT_FALSE(saved.QueryExtendedPropertyData(SavedFindObject::kCachedRequests, data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(saved.QueryExtendedPropertyData(RecentFindObject::kKey, data, size));
}

TEST(FindObjectTest, AddingAnExistingPropertyKeepsTheOldData)
{
    RecentFindObject recent;
    auto refused = std::make_shared<bool>(true);
    EXPECT_FALSE(recent.AddExtendedProperty(RecentFindObject::kCustomNameEnabled, refused, 0));
    EXPECT_FALSE(recent.GetCustomNameEnabled());
    // A count of 1 means the object kept no reference to the data it refused.
    EXPECT_EQ(refused.use_count(), 1);
    // A number not yet in the map is accepted, even though the class does not define it.
    EXPECT_TRUE(recent.AddExtendedProperty(40, std::make_shared<int>(1), 0));
}

TEST(FindObjectTest, RemovingTakesOnlyTheClassesOwnProperties)
{
    RecentFindObject recent;
    // Property 26 is added from outside, so the object refuses to remove it, just as it refuses
    // the end iterator.
    recent.AddExtendedProperty(26, std::make_shared<int>(1), 0);
    auto& map = recent.ExtendedProperties();
    auto it = map.find(26);
    EXPECT_FALSE(recent.RemoveExtendedProperty(it));
    it = map.end();
    EXPECT_FALSE(recent.RemoveExtendedProperty(it));
    it = map.find(RecentFindObject::kTimeStamp);
    EXPECT_TRUE(recent.RemoveExtendedProperty(it));
    // The iterator is passed by reference and moves on to the next property. A loop that removes
    // entries can go on from there without touching the erased one.
    EXPECT_EQ(it, map.find(RecentFindObject::kDisplayFilter));
    EXPECT_FALSE(map.contains(RecentFindObject::kTimeStamp));

    // The cached requests belong to someone else: dropping them frees nothing.
    Vireo::DBRequestCursor requests;
    requests.AddRequest().Add(3, u"Becker");
    SavedFindObject saved;
    saved.SetCachedTempPtr(&requests);
    EXPECT_EQ(saved.GetCachedTempPtr(), &requests);
    auto cached = saved.ExtendedProperties().find(SavedFindObject::kCachedRequests);
    EXPECT_TRUE(saved.RemoveExtendedProperty(cached));
    EXPECT_EQ(saved.GetCachedTempPtr(), nullptr);
    // The object holds a plain pointer to the cursor, so the cursor and its one request survive
    // the removal.
    EXPECT_EQ(requests.GetRequestCount(), 1u);
    saved.AddExtendedProperty(RecentFindObject::kKey, std::make_shared<int>(0), 0);
    // The number belongs to the recent finds, so a saved find refuses to remove it even after it
    // was added by hand.
    auto foreign = saved.ExtendedProperties().find(RecentFindObject::kKey);
    EXPECT_FALSE(saved.RemoveExtendedProperty(foreign));
}

TEST(FindObjectTest, CopiesCarryEveryPropertyBothHold)
{
    ClientUserDataObject::FindKey key(0x0102);
    bool yes = true;
    Vireo::FixPt stamp = Vireo::FixPt::FromWhole(1700000000);

    RecentFindObject recent;
    recent.SetID(12);
    recent.SetDisplayName(u"Becker");
    recent.SetDisplayDescription(u"LastName: [ Becker ]");
    recent.SetVRTMKey(&key);
    recent.SetTimeStamp(&stamp);
    *static_cast<bool*>(recent.ExtendedProperties().at(RecentFindObject::kCustomNameEnabled).data.get()) = true;
    // Replaces the shared data as a whole; the two different keys give the size of 2 checked in
    // the copy.
    recent.ExtendedProperties().at(RecentFindObject::kDisplayFilter).data = std::make_shared<ClientUserDataObject::DisplayFilter>(
        ClientUserDataObject::DisplayFilter { ClientUserDataObject::FindKey(7), ClientUserDataObject::FindKey(8) });

    RecentFindObject copy;
    copy = recent;
    EXPECT_EQ(copy.GetID(), 12);
    EXPECT_EQ(copy.GetDisplayName(), unistring(u"Becker"));
    EXPECT_EQ(copy.GetDisplayDescription(), unistring(u"LastName: [ Becker ]"));
    ClientUserDataObject::FindKey copied;
    EXPECT_TRUE(copy.GetVRTMKey(copied));
    EXPECT_EQ(copied, key);
    EXPECT_TRUE(copy.GetCustomNameEnabled());
    ClientUserDataObject::DisplayFilter filter;
    copy.CopyDisplayFilter(filter);
    EXPECT_EQ(filter.size(), 2u);
    EXPECT_EQ(*static_cast<Vireo::FixPt*>(copy.ExtendedProperties().at(RecentFindObject::kTimeStamp).data.get()), stamp);
    // The copy is its own: changing the original leaves it.
    ClientUserDataObject::FindKey other(5);
    // SetVRTMKey on the original must not reach the copy, which still reads 0x0102. Sharing the
    // data pointer between them would break this.
    recent.SetVRTMKey(&other);
    EXPECT_TRUE(copy.GetVRTMKey(copied));
    EXPECT_EQ(copied, key);

    // Declared before both finds, so the cursor outlives the plain pointers they hold to it.
    Vireo::DBRequestCursor requests;
    SavedFindObject saved;
    saved.SetVRTMKey(&key);
    saved.SetNameIsUserSpecified(&yes);
    saved.SetCachedTempPtr(&requests);
    saved.GetDisplayFilterPtr()->insert(ClientUserDataObject::FindKey(7));
    SavedFindObject savedCopy;
    savedCopy = saved;
    EXPECT_TRUE(savedCopy.GetNameIsUserSpecified());
    EXPECT_EQ(savedCopy.GetCachedTempPtr(), &requests);
    EXPECT_EQ(*savedCopy.GetDisplayFilterPtr(), *saved.GetDisplayFilterPtr());
    // The display filter is copied, with equal contents at another address, while the cached
    // requests above are the same cursor in both finds.
    EXPECT_NE(savedCopy.GetDisplayFilterPtr(), saved.GetDisplayFilterPtr());
}

TEST(FindObjectTest, RegeneratedIdsFoldDescriptionUserNameAndKey)
{
    ClientUserDataObject::FindKey key(0x0A0B);
    // The properties are set before RegenerateID, which computes the id from their values at that
    // moment.
    auto idOf = [&](bool userNamed, const unistring& name, const unistring& description) {
        SavedFindObject find;
        find.SetDisplayName(name);
        find.SetDisplayDescription(description);
        find.SetNameIsUserSpecified(&userNamed);
        find.SetVRTMKey(&key);
        find.RegenerateID();
        return find.GetID();
    };
    // The fold starts from 0 although a new find has the id -1, so the old id does not enter the
    // new one.
    int64_t expected = 0;
    ClientUserDataDirector::GenerateMessageDigest(expected, unistring(u"Becker"));
    // The key 0x0A0B goes in as eight bytes, the lowest first, after the description.
    const uint8_t serial[8] = { 0x0B, 0x0A, 0, 0, 0, 0, 0, 0 };
    ClientUserDataDirector::GenerateMessageDigest(expected, serial, 8);
    EXPECT_EQ(idOf(false, u"Any name", u"Becker"), expected);
    EXPECT_EQ(idOf(false, u"Other", u"Becker"), expected);
    // The name counts once the user has chosen it. Without that flag, "Any name" and "Other" lead
    // to the same id.
    EXPECT_NE(idOf(true, u"Any name", u"Becker"), expected);
    EXPECT_NE(idOf(true, u"Any name", u"Becker"), idOf(true, u"Other", u"Becker"));
    EXPECT_NE(idOf(false, u"Any name", u"Meyer"), expected);

    RecentFindObject recent;
    recent.SetDisplayDescription(u"Becker");
    recent.SetVRTMKey(&key);
    recent.RegenerateID();
    // A recent find without a custom name gets the same id as a saved find with the same
    // description and key.
    EXPECT_EQ(recent.GetID(), expected);
}

// Holds the finds, the list of pointers to them and the sorter. The list stays valid while
// m_objects grows, because growth moves the unique_ptrs and not the finds they own.
class SavedFindsSorterTest : public ::testing::Test {
protected:
    void Names(std::initializer_list<const char16_t*> names)
    {
        for (const char16_t* name : names) {
            m_objects.push_back(std::make_unique<SavedFindObject>());
            m_objects.back()->SetDisplayName(name);
            m_finds.push_back(m_objects.back().get());
        }
    }
    std::vector<uint32_t> Sort(uint32_t kind, bool ascending)
    {
        // The 99 shows that Sort replaces what the caller's vector held. Each number in the result
        // is a position in m_finds.
        std::vector<uint32_t> order { 99 };
        m_sorter.Sort(m_finds, m_locale, kind, ascending, order);
        return order;
    }

    std::vector<std::unique_ptr<SavedFindObject>> m_objects;
    SavedFindsSorter::FindList m_finds;
    SavedFindsSorter m_sorter;
    Vireo::Locale m_locale { "en" };
};

TEST_F(SavedFindsSorterTest, ByNameIsStableAndDescendingIsTheExactReverse)
{
    Names({ u"Meyer", u"becker", u"Älter", u"Becker", u"Meyer", u"Zeller" });
    using V = std::vector<uint32_t>;
    // "Älter" sorts with the A names in this locale. The two finds named "Meyer" keep their stored
    // order, 0 before 4.
    EXPECT_EQ(Sort(SavedFindsSorter::kByName, true), (V { 2, 1, 3, 0, 4, 5 }));
    // Descending turns the finished order around, so equal names swap too and 4 comes before 0.
    EXPECT_EQ(Sort(SavedFindsSorter::kByName, false), (V { 5, 4, 0, 3, 1, 2 }));
    EXPECT_EQ(Sort(SavedFindsSorter::kStoredOrder, true), (V { 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ(Sort(SavedFindsSorter::kStoredOrder, false), (V { 5, 4, 3, 2, 1, 0 }));
    // An unknown kind gives an empty order, not the stored one.
    EXPECT_EQ(Sort(7, true), V {});
}

TEST_F(SavedFindsSorterTest, CustomOrderAppendsTheMissingIndexes)
{
    using V = std::vector<uint32_t>;
    EXPECT_EQ(Sort(SavedFindsSorter::kCustomOrder, true), V {});
    Names({ u"a", u"b", u"c", u"d" });
    m_sorter.UpdateCustomOrder(m_finds, { 2, 0 });
    // The given order names 2 and 0. The missing 1 and 3 follow in ascending order, so no find
    // drops out of the list.
    EXPECT_EQ(m_sorter.GetCustomOrder(), (V { 2, 0, 1, 3 }));
    EXPECT_EQ(Sort(SavedFindsSorter::kCustomOrder, true), (V { 2, 0, 1, 3 }));
    EXPECT_EQ(Sort(SavedFindsSorter::kCustomOrder, false), (V { 3, 1, 0, 2 }));
    // Indexes past the list stay for the callers to skip.
    m_sorter.UpdateCustomOrder(m_finds, { 9, 3 });
    // Four finds have the indexes 0 to 3. The 9 keeps its place at the front, and 0, 1 and 2 are
    // added after the 3.
    EXPECT_EQ(m_sorter.GetCustomOrder(), (V { 9, 3, 0, 1, 2 }));
    SavedFindsSorter::Less less(m_locale, m_finds);
    // An index past the list gives an empty text, so comparing a left-over 9 reads nothing beyond
    // the end.
    EXPECT_TRUE(less.GetItemText(9).empty());
    // An item must not come before itself; the standard sorting functions require this of a
    // comparison.
    EXPECT_FALSE(less(1, 1));
}

}
