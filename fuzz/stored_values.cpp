// Values the engine keeps in a file and reads back: field definitions,
// value-list sources, the page format and print settings, the pagination
// store, the keys of the keyed storage, a file's window triggers and its
// custom menus and its mail options. The first byte picks the reader; the rest is the stored
// value. A value that reads must write back to bytes that read the same.
#include "DesignSurface/PageFormat.h"
#include "DesignSurface/PaginationRecords.h"
#include "DesignSurface/PrintSettings.h"
#include "FuzzSupport.h"
#include "Stratum/DBField.h"
#include "Stratum/DBValueList.h"
#include "Stratum/HBFile.h"
#include "Stratum/HBPosition.h"
#include "Trellis/TNMailOptions.h"
#include "Trellis/TNSolutionStore.h"

using namespace Vireo;

namespace {

// The lambda runs on the first call only, and its HBFile is never deleted, so one file serves
// every input of the process. What one input stores is still there for the next, which is why the
// readers overwrite their keys or clear their tree first. A non-zero result from Create or Open
// aborts.
HBFile& File()
{
    static HBFile* file = [] {
        auto* f = new HBFile(tn::fuzz::ScratchFolder() / "Stored.tnp12");
        if (f->Create() || f->Open())
            std::abort();
        return f;
    }();
    return *file;
}

// The input goes under kValue and what a record writes goes under kCopy, so writing never changes
// the input being read. KeyWalk keeps its keys under Serial(9), apart from both.
const HBAbstractKey kValue = HBAbstractKey::Serial(7);
const HBAbstractKey kCopy = HBAbstractKey::Serial(8);

void Store(const std::vector<uint8_t>& bytes)
{
    TN_FUZZ_CHECK(!File().Put(kValue, bytes));
}

std::vector<uint8_t> Stored(const HBAbstractKey& key)
{
    std::vector<uint8_t> out;
    File().Get(key, out);
    return out;
}

// For records whose Read can refuse. The first writing is compared with the second, not with the
// input, so input that reads need not be in the form Write produces.
template <class Record>
void ArrangerRoundTrip()
{
    Record first;
    HBCharIStream in(File(), kValue);
    if (!first.Read(in))
        return;
    {
        // The block ends the output stream's life before kCopy is read back.
        HBCharOStream out(File(), kCopy);
        first.Write(out);
    }
    Record second;
    HBCharIStream again(File(), kCopy);
    TN_FUZZ_CHECK(second.Read(again));
    // Taken out before the second Write replaces what kCopy holds.
    std::vector<uint8_t> written = Stored(kCopy);
    {
        HBCharOStream out(File(), kCopy);
        second.Write(out);
    }
    TN_FUZZ_CHECK(Stored(kCopy) == written);
}

// These types read in their constructor and report no failure here, so every input, even an empty
// one, goes through both writings.
template <class Settings>
void SettingsRoundTrip()
{
    HBCharIStream in(File(), kValue);
    Settings first(in);
    {
        HBCharOStream out(File(), kCopy);
        first.Write(out);
    }
    std::vector<uint8_t> written = Stored(kCopy);
    HBCharIStream again(File(), kCopy);
    Settings second(again);
    {
        HBCharOStream out(File(), kCopy);
        second.Write(out);
    }
    TN_FUZZ_CHECK(Stored(kCopy) == written);
}

void KeyWalk(const std::vector<uint8_t>& bytes)
{
    // Keys made of the input's bytes, split at each zero, stored and walked
    // both ways: every key is found exactly once.
    HBAbstractKey root = HBAbstractKey::Serial(9);
    // The file outlives each input, so leftover keys would upset the counts below.
    File().DeleteTree(root);
    std::vector<HBAbstractKey> keys;
    std::vector<uint8_t> part;
    // The index runs one past the end so that the last part is stored too: 5 0 0 6 gives the parts
    // {5}, {} and {6}, and an empty input gives one empty part. Bytes after the sixteenth part are
    // ignored.
    for (size_t i = 0; i <= bytes.size() && keys.size() < 16; ++i) {
        if (i < bytes.size() && bytes[i] != 0) {
            part.push_back(bytes[i]);
            continue;
        }
        HBAbstractKey k = root + HBAbstractKey(part);
        File().Put(k, { uint8_t(keys.size()) });
        keys.push_back(k);
        part.clear();
    }
    size_t forward = 0;
    HBAbstractKey at;
    // A null start begins the walk, then the key just found is both start and result. Equal parts
    // make equal keys, as in 5 0 5, so keys.size() is an upper bound, which also stops a walk that
    // would not end.
    for (bool more = File().NextKey(root, nullptr, at); more; more = File().NextKey(root, &at, at)) {
        TN_FUZZ_CHECK(++forward <= keys.size());
    }
    size_t backward = 0;
    for (bool more = File().PrevKey(root, nullptr, at); more; more = File().PrevKey(root, &at, at)) {
        TN_FUZZ_CHECK(++backward <= keys.size());
    }
    TN_FUZZ_CHECK(forward == backward);
    File().DeleteTree(root);
    TN_FUZZ_CHECK(!File().NextKey(root, nullptr, at));
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::vector<uint8_t> value(data + 1, data + size);
    // A first byte of 23 picks case 3. Changing the modulus or the case numbers changes which
    // reader saved inputs reach. Cases 1 to 5 go through the file, the others decode in memory.
    switch (data[0] % 10) {
    case 0: {
        DBFieldDefinition def;
        if (DBFieldDefinition::Decode(value, def)) {
            DBFieldDefinition again;
            TN_FUZZ_CHECK(DBFieldDefinition::Decode(def.Encode(), again));
            TN_FUZZ_CHECK(again.Encode() == def.Encode());
        }
        break;
    }
    case 1:
        Store(value);
        SettingsRoundTrip<PageFormat>();
        break;
    case 2:
        Store(value);
        SettingsRoundTrip<PrintSettings>();
        break;
    case 3:
        Store(value);
        ArrangerRoundTrip<TArrangerState>();
        break;
    case 4:
        Store(value);
        ArrangerRoundTrip<TNextPRec>();
        break;
    case 5:
        KeyWalk(value);
        break;
    case 6: {
        ScriptTriggerList triggers;
        if (TNSolutionStore::DecodeTriggers(value, triggers)) {
            const std::vector<uint8_t> written = TNSolutionStore::EncodeTriggers(triggers);
            ScriptTriggerList again;
            TN_FUZZ_CHECK(TNSolutionStore::DecodeTriggers(written, again));
            TN_FUZZ_CHECK(again == triggers && TNSolutionStore::EncodeTriggers(again) == written);
        }
        break;
    }
    case 8: {
        TNCustomMenuCatalog menus;
        TNCustomMenuSetCatalog sets;
        if (TNSolutionStore::DecodeMenus(value, menus, sets)) {
            const std::vector<uint8_t> written = TNSolutionStore::EncodeMenus(menus, sets);
            TNCustomMenuCatalog menusAgain;
            TNCustomMenuSetCatalog setsAgain;
            TN_FUZZ_CHECK(TNSolutionStore::DecodeMenus(written, menusAgain, setsAgain));
            // The default set's key is compared separately from the lists of menus and sets.
            TN_FUZZ_CHECK(menusAgain.Menus() == menus.Menus() && setsAgain.MenuSets() == sets.MenuSets()
                && setsAgain.GetDefaultMenuSetKey() == sets.GetDefaultMenuSetKey());
            TN_FUZZ_CHECK(TNSolutionStore::EncodeMenus(menusAgain, setsAgain) == written);
        }
        break;
    }
    case 9: {
        TNMailOptions options;
        if (options.Decode(value)) {
            const std::vector<uint8_t> written = options.Encode();
            TNMailOptions again;
            TN_FUZZ_CHECK(again.Decode(written) && again.Encode() == written);
        }
        break;
    }
    case 7: {
        DBValueList::Type type;
        DBValueList::FieldSource source;
        // The type has no initial value and is read only after Decode succeeds. Encode needs it as
        // well as the source, so both must come back equal.
        if (DBValueList::FieldSource::Decode(value, type, source)) {
            DBValueList::Type typeAgain;
            DBValueList::FieldSource again;
            TN_FUZZ_CHECK(DBValueList::FieldSource::Decode(source.Encode(type), typeAgain, again));
            TN_FUZZ_CHECK(typeAgain == type && again == source);
        }
        break;
    }
    }
    return 0;
}
