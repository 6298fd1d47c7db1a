/*
 * Resolves object specifiers and sends Apple events against a small tree of nodes, then checks the
 * tokens, replies, errors and node lifetimes that come out. The fixture makes its root the default
 * model, so a specifier with an empty container starts at that root and finds the elements A, B
 * and C below it. Some tests call the director directly and turn the token back into node names;
 * others send an event to the program itself and read the reply. Two static lists record what
 * nodes and peers were asked to do; they outlive a single test, so a test that reads one clears it
 * first.
 */
#include "scripting/AE.h"
#include "scripting/CSAppleEvent.h"
#include "scripting/CSApplication.h"
#include "scripting/CSModelDirector.h"
#include "scripting/OSLDirector.h"
#include "scripting/OSLObject.h"
#include "scripting/StAEDescriptor.h"
#include "scripting/UAppleEventsMgr.h"
#include "scripting/UExtractFromAEDesc.h"

#include "ScriptingEvents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DescType kItem = FourCharCode("cITM");
constexpr DescType kName = FourCharCode("pnam");

// A node that keeps its elements in its list: each has a name and an id.
class TestNode : public OSLObject {
public:
    // Links node and peer both ways: the node gets its peer, and the peer's oslData points back to
    // the node. Code that swaps the peer later has to set the back link again, as SetUp does for
    // the root.
    TestNode(OSLModelObject* super, DescType classID, std::string name, int32_t id)
        : OSLObject(super, classID)
        , mName(std::move(name))
        , mID(id)
    {
        SetUseSubModelList(true);
        NSRef<CSModelObject> peer = NSMake<CSModelObject>();
        SetCSModelObject(peer.get());
        peer->oslData.oslModelObject = this;
    }

    // Writes a Pascal string: a length byte, then the bytes with no terminator, so "copy" becomes
    // 4, c, o, p, y. The buffer needs room for the name plus one byte, and the length byte limits
    // names to 255 bytes.
    void GetModelName(unsigned char* buffer) const override
    {
        buffer[0] = uint8_t(mName.size());
        std::memcpy(buffer + 1, mName.data(), mName.size());
    }
    // Ignores the class asked for and compares the id as a 32-bit integer, so id 30 matches only
    // the node built with 30, which is C.
    bool CompareToUniqueID(DescType, const AEDesc& id) const override
    {
        int32_t n = 0;
        UExtractFromAEDesc::TheData(id, typeSInt32, &n, sizeof n);
        return n == mID;
    }
    // Turns the Unicode name into a length-prefixed UTF-8 string and passes it on, so both kinds
    // of name go through the one lookup in GetSubModelByName. The array holds the length byte and
    // up to 255 bytes of text.
    void GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const override
    {
        const std::string utf8 = name.ToUTF8();
        unsigned char p[256] = { uint8_t(utf8.size()) };
        std::memcpy(p + 1, utf8.data(), utf8.size());
        GetSubModelByName(desiredClass, p, token);
    }
    // Names the OSLModelObject version explicitly, so the position comes from there even if a
    // class in between overrides it.
    int32_t GetPositionOfSubModel(DescType desiredClass, const OSLModelObject* node) const override
    {
        return OSLModelObject::GetPositionOfSubModel(desiredClass, node);
    }
    void GetAEProperty(DescType property, const AEDesc& type, AEDesc& result) const override
    {
        if (property != kName)
            return OSLObject::GetAEProperty(property, type, result);
        const std::u16string text = Vireo::unistring::FromUTF8(mName).str();
        // The size is in bytes, not characters: two for each UTF-16 unit, so the name "B" gives 2.
        // The size check in DataEventsGetSetAndSizeProperties depends on this.
        AECreateDesc(typeUnicodeText, text.data(), text.size() * 2, &result);
    }
    // Only the name can be changed here; other properties go to the base class. The result
    // descriptor is left as it came when the name is set.
    void SetAEProperty(DescType property, const AEDesc& value, AEDesc& result) override
    {
        if (property != kName)
            return OSLObject::SetAEProperty(property, value, result);
        Vireo::unistring text;
        ExtractUniStringFromAEDesc(value, text);
        mName = text.ToUTF8();
    }
    // Records where the element was asked for, then makes the same node whatever is being
    // duplicated: name "copy", id 99. The fixed four-letter name lets the tests recognise a copy
    // by its data size of 4. An entry is added for each call, even when the event carries no
    // "insh".
    OSLModelObject* HandleCreateElementEvent(DescType classID, DescType, OSLModelObject*, const AEDesc& event) override
    {
        AEDesc location;
        AEGetParamDesc(&event, FourCharCode("insh"), typeWildCard, &location);
        sCreatedAt.push_back(location);
        return new TestNode(this, classID, "copy", 99);
    }

    const std::string& Name() const { return mName; }
    // Equality is identity: two nodes with the same name and id still differ. The "cont"
    // comparisons in the last test rest on this.
    bool CompareToModel(DescType, const OSLModelObject* node) const override { return node == this; }
    // The root is the outermost container.
    void MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const override
    {
        // For the root the specifier stays as the caller passed it, which ends the chain of
        // containers; a node further down lets OSLObject build its own.
        if (GetSuperModel())
            OSLObject::MakeSelfSpecifier(container, specifier);
    }

    // The insertion location of every element created, in order.
    static inline std::vector<AEDesc> sCreatedAt;

private:
    std::string mName;
    int32_t mID;
};

// A peer that runs scripts by telling the order in which it was asked.
class RecordingPeer : public CSModelObject {
public:
    static inline std::vector<std::string> sOrder;

    // Answers only misc/dosc and leaves other events to the base class. The name goes into result,
    // not into reply, and the sender later finds the results of several peers gathered in one
    // list. The cast needs oslData to point at a TestNode before an event arrives.
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override
    {
        if (AEEventKeyOf(event) != AEEventKey(FourCharCode("misc"), FourCharCode("dosc")))
            return CSModelObject::handleEventWithReplyAndResult(event, reply, result);
        const std::string& name = static_cast<TestNode*>(oslModelObject())->Name();
        sOrder.push_back(name);
        AECreateDesc(typeChar, name.data(), name.size(), result);
    }
};

// The root of these tests stands in for the application with its peer.
class ObjectModel : public ::testing::Test {
protected:
    // The former default model is saved before the root replaces it, so TearDown can put it back.
    // The elements come last because they need the root as their container.
    void SetUp() override
    {
        director = CSModelDirector::sharedModelDirector();
        director->configureAppleEventHandlers();
        saved = OSLModelObject::GetDefaultModel();
        root = std::make_unique<TestNode>(nullptr, FourCharCode("capp"), "root", 0);
        NSRef<CSApplication> peer = NSMake<CSApplication>();
        // Replaces the plain peer made by the TestNode constructor with an application object, so
        // the back link is set anew on the next line.
        root->SetCSModelObject(peer.get());
        peer->oslData.oslModelObject = root.get();
        OSLModelObject::SetDefaultModel(root.get());
        // For i = 2 this makes 'A' + 1, "B", with id 20, stored at items[1]. Script index n is
        // therefore items[n - 1].
        for (int i = 1; i <= 3; ++i)
            items.push_back(new TestNode(root.get(), kItem, std::string(1, char('A' + i - 1)), i * 10));
    }
    void TearDown() override
    {
        // Lazy nodes go first, while the tree they may hang from still exists; only then is the
        // root destroyed and the former default model restored.
        OSLModelObject::FinalizeLazies();
        root.reset();
        OSLModelObject::SetDefaultModel(saved);
    }

    static AEDesc Text(const std::string& s)
    {
        AEDesc d;
        AECreateDesc(typeChar, s.data(), s.size(), &d);
        return d;
    }
    // The empty container stands for the default model, here the root. A negative index counts
    // from the end.
    static AEDesc Item(int32_t index) { return tn::test::AESpec(kItem, AEDesc(), formAbsolutePosition, tn::test::AEValue(typeSInt32, index)); }
    // Builds "name of object": the given specifier becomes the container of a property specifier,
    // so resolving it first has to find the object.
    static AEDesc NameOf(AEDesc object)
    {
        return tn::test::AESpec(typeProperty, object, formPropertyID, tn::test::AEValue(typeType, kName));
    }

    // The names of the nodes a token names, in order.
    static std::vector<std::string> Names(const AEDesc& token)
    {
        // A list token is walked recursively with indexes from 1, and the names join in list
        // order. A single token gives one name, or nothing if its model is not a TestNode.
        std::vector<std::string> names;
        if (token.descriptorType == typeAEList) {
            long count = 0;
            AECountItems(&token, &count);
            for (long i = 1; i <= count; ++i) {
                AEDesc item;
                AEGetNthDesc(&token, i, typeWildCard, nullptr, &item);
                for (auto& n : Names(item))
                    names.push_back(n);
            }
        } else if (auto* node = dynamic_cast<TestNode*>(OSLModelObject::GetModelFromToken(token))) {
            names.push_back(node->Name());
        }
        return names;
    }

    static std::string TextOf(const AppleEvent& reply)
    {
        // Asks for text, so a direct object that is absent or cannot become text gives "(none)"
        // instead of an empty string, which a real name could also be.
        AEDesc text;
        if (AEGetParamDesc(&reply, keyDirectObject, typeChar, &text) != noErr)
            return "(none)";
        std::string s(AEGetDescDataSize(&text), '\0');
        AEGetDescData(&text, s.data(), s.size());
        return s;
    }

    CSModelDirector* director = nullptr;
    OSLModelObject* saved = nullptr;
    std::unique_ptr<TestNode> root;
    // Plain pointers: the fixture deletes only the root, so these must not be used after it is
    // reset.
    std::vector<TestNode*> items;
};

TEST_F(ObjectModel, SpecifiersResolveThroughTheDirector)
{
    // Both ends are specifiers with an empty container of their own. Passing false keeps
    // CreateRangeDescriptor from disposing of a and b.
    auto range = [](int32_t from, int32_t to) {
        AEDesc r;
        AEDesc a = Item(from), b = Item(to);
        CreateRangeDescriptor(&a, &b, false, &r);
        return tn::test::AESpec(kItem, AEDesc(), formRange, r);
    };
    struct Case {
        const char* what;
        AEDesc specifier;
        OSErr error;
        std::vector<std::string> names;
    };
    // With three elements, index -1 is position 3 and -3 is position 1, while -4 would be position
    // 0 and fails just as index 0 does. The range from 3 to 1 gives its elements in container
    // order, not reversed.
    const Case cases[] = {
        { "index 2", Item(2), noErr, { "B" } },
        { "index -1", Item(-1), noErr, { "C" } },
        { "index -3", Item(-3), noErr, { "A" } },
        { "index -4", Item(-4), errAENoSuchObject, {} },
        { "index 0", Item(0), errAENoSuchObject, {} },
        { "index past the end", Item(4), errAENoSuchObject, {} },
        { "middle", tn::test::AESpec(kItem, AEDesc(), formAbsolutePosition, tn::test::AEValue(typeAbsoluteOrdinal, FourCharCode("midd"))), noErr, { "B" } },
        { "every", tn::test::AESpec(kItem, AEDesc(), formAbsolutePosition, tn::test::AEValue(typeAbsoluteOrdinal, FourCharCode("all "))), noErr, { "A", "B", "C" } },
        { "name ignores case", tn::test::AESpec(kItem, AEDesc(), formName, Text("b")), noErr, { "B" } },
        { "unknown name", tn::test::AESpec(kItem, AEDesc(), formName, Text("Z")), errAENoSuchObject, {} },
        { "unique id", tn::test::AESpec(kItem, AEDesc(), formUniqueID, tn::test::AEValue(typeSInt32, int32_t(30))), noErr, { "C" } },
        { "next of the first", tn::test::AESpec(kItem, Item(1), formRelativePosition, tn::test::AEValue(typeEnumerated, FourCharCode("next"))), noErr, { "B" } },
        { "range backwards", range(3, 1), noErr, { "A", "B", "C" } },
        { "range of one", range(2, 2), noErr, { "B" } },
        { "range to nothing", range(1, 9), errAENoSuchObject, {} },
        { "index of text", tn::test::AESpec(kItem, AEDesc(), formAbsolutePosition, Text("x")), errAETypeError, {} },
        { "not a specifier", Text("item 1"), errAENotAnObjSpec, {} },
    };
    for (const Case& c : cases) {
        StAEDescriptor token;
        EXPECT_EQ(OSLDirector::Resolve(c.specifier, token.mDesc), c.error) << c.what;
        // Names are compared only after success; a failed case promises nothing about its token.
        if (c.error == noErr) {
            EXPECT_EQ(Names(token), c.names) << c.what;
        }
    }

    // A list of specifiers: one gives a single token, failures give "null".
    StAEDescriptor one, two;
    AEDesc single;
    AECreateList(nullptr, 0, false, &single);
    const AEDesc first = Item(1), missing = Item(9);
    // Index 0 appends to the list. The second AEPutDesc below therefore makes it two items long,
    // with the missing object at place 2.
    AEPutDesc(&single, 0, &first);
    ASSERT_EQ(OSLDirector::Resolve(single, one.mDesc), noErr);
    EXPECT_EQ(one.DescriptorType(), typeModelToken);
    AEPutDesc(&single, 0, &missing);
    ASSERT_EQ(OSLDirector::Resolve(single, two.mDesc), noErr);
    AEDesc second;
    AEGetNthDesc(&two.mDesc, 2, typeWildCard, nullptr, &second);
    // The missing object does not fail the whole list: a null descriptor holds its place, so
    // results still line up with the specifiers.
    EXPECT_EQ(second.descriptorType, typeNull);
}

TEST_F(ObjectModel, RangeElementsKnowTheirPlaceInTheList)
{
    AEDesc r;
    AEDesc a = Item(3), b = Item(2);
    CreateRangeDescriptor(&a, &b, false, &r);
    StAEDescriptor token;
    ASSERT_EQ(OSLDirector::Resolve(tn::test::AESpec(kItem, AEDesc(), formRange, r), token.mDesc), noErr);
    // The list index is the place in the resolved range, counted from 1, not the place in the
    // root: B is element 2 but comes first in the range 2 to 3.
    EXPECT_EQ(items[1]->GetListIndex(), 1);
    EXPECT_EQ(items[2]->GetListIndex(), 2);
}

TEST_F(ObjectModel, TokensNameOnlyLiveNodes)
{
    // A token made from outside data must not reach memory that is no node.
    const void* bogus = reinterpret_cast<const void*>(0x1234);
    AEDesc token;
    // The token's data is the bare pointer value, so the lookup has to tell from the address alone
    // that no node lives there.
    AECreateDesc(typeModelToken, &bogus, sizeof bogus, &token);
    OSErr e = 0;
    // GetModelFromToken reports failure by throwing an OSErr, whereas Resolve below returns it.
    // With e at 0 beforehand, a call that throws nothing fails the check.
    try {
        OSLModelObject::GetModelFromToken(token);
    } catch (OSErr thrown) {
        e = thrown;
    }
    EXPECT_EQ(e, errAENoSuchObject);
    StAEDescriptor resolved;
    EXPECT_EQ(OSLDirector::Resolve(tn::test::AESpec(kItem, token, formAbsolutePosition, tn::test::AEValue(typeSInt32, int32_t(1))),
                  resolved.mDesc),
        errAENoSuchObject);

    AEDesc list;
    OSLModelObject::PutInToken(items[0], list);
    // Adding a second node to a token that already names one turns it into a list, which can no
    // longer stand for a single model.
    OSLModelObject::PutInToken(items[1], list);
    try {
        e = 0;
        OSLModelObject::GetModelFromToken(list);
    } catch (OSErr thrown) {
        e = thrown;
    }
    EXPECT_EQ(e, errAENotASingleObject);
    // A null descriptor names the default model, which is why specifiers with an empty container
    // begin at the root.
    EXPECT_EQ(OSLModelObject::GetModelFromToken(AEDesc()), root.get());
}

TEST_F(ObjectModel, LazyNodesLiveUntilTheEndOfTheEvent)
{
    auto* container = new TestNode(root.get(), kItem, "D", 40);
    auto* lazy = new TestNode(container, kItem, "lazy", 41);
    lazy->SetLaziness(true);
    // The lazy child outlives its container: it loses its super model but stays in the list of
    // lazy nodes.
    delete container;
    EXPECT_EQ(lazy->GetSuperModel(), nullptr);
    ASSERT_EQ(OSLModelObject::LazyModels().size(), 1u);

    auto* kept = new TestNode(items[0], kItem, "kept", 42);
    kept->SetUseSubModelList(false);
    kept->SetLaziness(true);
    {
        // Two lazy nodes exist now. While the lock is held, FinalizeLazies removes "lazy" and
        // spares "kept"; the same call after the block removes "kept" too.
        StLazyLockAll lock(kept);
        OSLModelObject::FinalizeLazies();
        EXPECT_EQ(OSLModelObject::LazyModels().size(), 1u);
        EXPECT_EQ(OSLModelObject::LazyModels().front(), kept);
    }
    OSLModelObject::FinalizeLazies();
    EXPECT_TRUE(OSLModelObject::LazyModels().empty());
    // D was deleted and the lazy nodes are gone, so only A, B and C are counted.
    EXPECT_EQ(root->CountSubModels(typeWildCard), 3);
}

TEST_F(ObjectModel, DataEventsGetSetAndSizeProperties)
{
    AppleEvent reply = tn::test::AESendToSelf("core", "getd", { { keyDirectObject, NameOf(Item(2)) } });
    EXPECT_EQ(tn::test::AEReplyError(reply), 0);
    EXPECT_EQ(TextOf(reply), "B");

    // The data is itself a specifier, yet the property receives the value it names: B's name
    // becomes "C", not a reference to the third item.
    reply = tn::test::AESendToSelf("core", "setd", { { keyDirectObject, NameOf(Item(2)) }, { FourCharCode("data"), NameOf(Item(3)) } });
    EXPECT_EQ(tn::test::AEReplyError(reply), 0);
    EXPECT_EQ(items[1]->Name(), "C");

    const AEDesc every = tn::test::AESpec(kItem, AEDesc(), formAbsolutePosition, tn::test::AEValue(typeAbsoluteOrdinal, FourCharCode("all ")));
    reply = tn::test::AESendToSelf("core", "dsiz", { { keyDirectObject, NameOf(every) } });
    int32_t size = 0;
    AEGetParamPtr(&reply, keyDirectObject, typeSInt32, nullptr, &size, sizeof size, nullptr);
    // After the change the names are A, C and C; each is one UTF-16 unit of 2 bytes, which makes
    // 6.
    EXPECT_EQ(size, 6);
    // Every property node made for these events has gone.
    EXPECT_TRUE(OSLModelObject::LazyModels().empty());
}

TEST_F(ObjectModel, DispatchErrorsGoIntoTheReply)
{
    struct Case {
        const char* what;
        AppleEvent reply;
        int32_t error;
    };
    // The events are sent while this table is being built, in order; the loop afterwards only
    // reads the stored replies. An event added here that changes the tree affects the rows below
    // it.
    const Case cases[] = {
        { "get of a missing object", tn::test::AESendToSelf("core", "getd", { { keyDirectObject, NameOf(Item(7)) } }), errAENoSuchObject },
        { "get without an object", tn::test::AESendToSelf("core", "getd", {}), errAEEventNotHandled },
        { "set without data", tn::test::AESendToSelf("core", "setd", { { keyDirectObject, NameOf(Item(1)) } }), errAEDescNotFound },
        { "get with an unread parameter",
            tn::test::AESendToSelf("core", "getd", { { keyDirectObject, NameOf(Item(1)) }, { FourCharCode("xtra"), Text("?") } }),
            errAEParamMissed },
        { "delete a property", tn::test::AESendToSelf("core", "delo", { { keyDirectObject, NameOf(Item(1)) } }),
            errAEEventNotHandled },
        { "count without a class", tn::test::AESendToSelf("core", "cnte", { { keyDirectObject, AEDesc() } }), errAETypeError },
        { "count of a missing container", tn::test::AESendToSelf("core", "cnte", { { keyDirectObject, Item(8) }, { FourCharCode("kocl"), tn::test::AEValue(typeType, kItem) } }),
            errAENoSuchObject },
        { "an event the objects do not answer", tn::test::AESendToSelf("misc", "mvis", { { keyDirectObject, Item(1) } }),
            errAEEventNotHandled },
    };
    for (const Case& c : cases)
        EXPECT_EQ(tn::test::AEReplyError(c.reply), c.error) << c.what;
}

TEST_F(ObjectModel, CountExistAndDuplicate)
{
    // The null direct object makes the root the container, and "kocl" gives the class to count.
    AppleEvent reply = tn::test::AESendToSelf("core", "cnte", { { keyDirectObject, AEDesc() }, { FourCharCode("kocl"), tn::test::AEValue(typeType, kItem) } });
    int32_t count = 0;
    AEGetParamPtr(&reply, keyDirectObject, typeSInt32, nullptr, &count, sizeof count, nullptr);
    EXPECT_EQ(count, 3);

    for (auto [index, exists] : { std::pair { 2, true }, std::pair { 5, false } }) {
        reply = tn::test::AESendToSelf("core", "doex", { { keyDirectObject, Item(index) } });
        // Starts at 2, which is neither true nor false, so a reply without an answer fails both
        // cases.
        uint8_t answer = 2;
        AEGetParamPtr(&reply, keyDirectObject, typeBoolean, nullptr, &answer, 1, nullptr);
        EXPECT_EQ(answer, exists) << index;
    }

    // Duplicating asks the program to create the element; the reply names it.
    reply = tn::test::AESendToSelf("core", "clon", { { keyDirectObject, Item(1) } });
    EXPECT_EQ(tn::test::AEReplyError(reply), 0);
    AEDesc specifier;
    ASSERT_EQ(AEGetParamDesc(&reply, keyDirectObject, typeObjectSpecifier, &specifier), noErr);
    AEDesc name;
    ASSERT_EQ(AEGetKeyDesc(&specifier, keyAEKeyData, typeChar, &name), noErr);
    // Four bytes is the length of "copy"; the source's name "A" would give 1. The reply thus names
    // the new element.
    EXPECT_EQ(AEGetDescDataSize(&name), 4u);
    EXPECT_EQ(root->CountSubModels(kItem), 4);
}

TEST_F(ObjectModel, ListsAreWalkedBackwardForScriptsAndChainedForDuplicates)
{
    for (TestNode* item : items) {
        // The recording peers replace those from the constructor, and each needs its back link
        // because it reads the node's name through it.
        NSRef<RecordingPeer> peer = NSMake<RecordingPeer>();
        item->SetCSModelObject(peer.get());
        peer->oslData.oslModelObject = item;
    }
    RecordingPeer::sOrder.clear();
    const AEDesc every
        = tn::test::AESpec(kItem, AEDesc(), formAbsolutePosition, tn::test::AEValue(typeAbsoluteOrdinal, FourCharCode("all ")));
    AppleEvent reply = tn::test::AESendToSelf("misc", "dosc", { { keyDirectObject, every } });
    EXPECT_EQ(tn::test::AEReplyError(reply), 0);
    // Scripts run from the last element to the first, so one that removes its own element would
    // not shift those still to come.
    EXPECT_EQ(RecordingPeer::sOrder, (std::vector<std::string> { "C", "B", "A" }));
    AEDesc results;
    ASSERT_EQ(AEGetParamDesc(&reply, keyDirectObject, typeAEList, &results), noErr);
    long count = 0;
    AECountItems(&results, &count);
    EXPECT_EQ(count, 3);

    // Each duplicate of a list lands after the one made before it.
    TestNode::sCreatedAt.clear();
    AEDesc place, end;
    // The insertion point is the end of item 3, and the range names items 1 and 2, so two elements
    // are created.
    DescriptorWithObjectPosition(Item(3), FourCharCode("end "), place);
    AEDesc range;
    AEDesc a = Item(1), b = Item(2);
    CreateRangeDescriptor(&a, &b, false, &range);
    reply = tn::test::AESendToSelf("core", "clon",
        { { keyDirectObject, tn::test::AESpec(kItem, AEDesc(), formRange, range) }, { FourCharCode("insh"), place } });
    EXPECT_EQ(tn::test::AEReplyError(reply), 0);
    ASSERT_EQ(TestNode::sCreatedAt.size(), 2u);
    DescType position = 0;
    AEGetKeyPtr(&TestNode::sCreatedAt[0], keyAEPosition, typeEnumerated, nullptr, &position, sizeof position, nullptr);
    EXPECT_EQ(position, FourCharCode("end "));
    AEGetKeyPtr(&TestNode::sCreatedAt[1], keyAEPosition, typeEnumerated, nullptr, &position, sizeof position, nullptr);
    // Only the first copy gets the location from the event. The second is placed after an object
    // whose name has 4 bytes, the first copy.
    EXPECT_EQ(position, FourCharCode("afte"));
    AEDesc after, name;
    ASSERT_EQ(AEGetKeyDesc(&TestNode::sCreatedAt[1], keyAEObject, typeObjectSpecifier, &after), noErr);
    ASSERT_EQ(AEGetKeyDesc(&after, keyAEKeyData, typeChar, &name), noErr);
    EXPECT_EQ(AEGetDescDataSize(&name), 4u);
}

TEST_F(ObjectModel, ContainsOverAListStopsAtTheFirstEqualItem)
{
    // This local hides the fixture's member of the same name, which is a CSModelDirector.
    OSLDirector* director = OSLDirector::GetDirector();
    AEDesc list, one;
    AECreateList(nullptr, 0, false, &list);
    OSLModelObject::PutInToken(items[1], one);
    // Starts as true, so the empty list has to write false itself to pass.
    bool result = true;
    director->CompareObjects(FourCharCode("cont"), list, one, result);
    EXPECT_FALSE(result);
    // The list now holds A and B. B is found at the second place, while C, compared last, matches
    // neither.
    OSLModelObject::PutInToken(items[0], list);
    OSLModelObject::PutInToken(items[1], list);
    director->CompareObjects(FourCharCode("cont"), list, one, result);
    EXPECT_TRUE(result);
    AEDesc other;
    OSLModelObject::PutInToken(items[2], other);
    director->CompareObjects(FourCharCode("cont"), list, other, result);
    EXPECT_FALSE(result);
}

}
