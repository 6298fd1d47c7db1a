// Older files' layouts rebuilt in the current form by the conversion, and
// the extended privileges their versions change.
#include "OldLayoutFile.h"
#include "TempDir.h"

#include "files/DBFileConverter.h"

#include "Plinth/Task.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSession.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNSolutionStore.h"
#include "Trellis/TextLayoutObject.h"
#include "Trellis/WindowState.h"

#include "CommandOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

using namespace Vireo;
using namespace tn::test;

namespace {

using R = Nova11::LayoutObject;

// Used for logs as well as for engine files. A log that was not written gives an empty string, and
// the searches for its lines then fail.
std::string Bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The result code, 0 on success, with the complete log text, so failed checks can print what the
// converter reported.
struct Outcome {
    int16_t code;
    std::string log;
};

// Puts one conversion into a call: it logs beside the destination, flushes and then reads the log
// while the interface is still alive. Without a handler the conversion cannot be cancelled. It
// checks nothing itself, so callers have to test the code.
Outcome ConvertFile(const std::filesystem::path& source, const std::filesystem::path& dest,
    TaskHandler* handler = nullptr)
{
    // The log takes the destination's name with ".log" added, so it remains readable when no
    // destination is left, and checks that the destination is absent are not disturbed by it.
    const auto logPath = dest.string() + ".log";
    DBFileConverter::AppInterface app(logPath, true, handler);
    const int16_t code = DBFileConverter(source, dest, &app).Convert().Code();
    app.GetLogger().Flush();
    return { code, Bytes(logPath) };
}

// Keeps a converted file open for as long as the object lives, with its layouts and scripts
// loaded. The destructor closes the user before the members go, and the session, declared first,
// is the last of them to be destroyed.
struct Opened {
    DBSession session;
    DBFileUserPtr user;
    TNLayoutCatalog layouts;
    TNScriptCatalog scripts;
    // gtest does not allow ASSERT in a constructor, so a failed open is recorded and leaves user
    // null and the catalogs empty. Tests that use user directly check it first.
    explicit Opened(const std::filesystem::path& file)
    {
        EXPECT_FALSE(session.OpenFileUser(user, { file }, nullptr, DBAuthenticationInfo(u"Admin", u"pw")));
        TNCustomMenuCatalog menus;
        TNCustomMenuSetCatalog sets;
        if (user) {
            EXPECT_FALSE(TNSolutionStore::Load(*user, layouts, scripts, menus, sets));
        }
    }
    ~Opened()
    {
        // After a failed open there is no user to close.
        if (user)
            session.CloseFileUser(user);
    }
};

// Writes the bounds as left, top, right, bottom, so a failed comparison shows all four at once,
// for example "20,10,120,30".
std::string Box(const LayoutObject& o)
{
    const XRect& b = o.GetBounds();
    return std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) + ","
        + std::to_string(b.bottom);
}

}

// Files of every convertible age reach the current version with the log
// lines of the steps they pass; the older layouts open in the current
// form: parts, occurrence, objects with their containers, fields, text
// and conditional formats. The old file keeps its bytes.
TEST(LayoutRefactor, OlderFilesConvertWithTheirLayouts)
{
    TempDir dir;
    const struct {
        int16_t version;
        bool layouts;
        // The log lines follow from the limits: accounts are updated below 11, script flags below
        // 1203, layouts rebuilt below 1205. Version 7 passes all three, 1200 the last two, 1203
        // and 1204 only the last, and 1207 none.
        std::vector<const char*> lines;
    } cases[] = {
        { 7, true, { "Updating the accounts.", "Updating the script flags.", "Converting the layouts.", "Layouts converted: 1." } },
        { 1200, true, { "Updating the script flags.", "Converting the layouts.", "Layouts converted: 1." } },
        { 1203, true, { "Converting the layouts.", "Layouts converted: 1." } },
        { 1204, true, { "Converting the layouts.", "Layouts converted: 1." } },
        { 1207, false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const auto source = dir / ("v" + std::to_string(c.version) + ".tnp12");
        const auto dest = dir / ("v" + std::to_string(c.version) + " new.tnp12");
        // The callback gets the file while it is being made, so it can add raw records and look up
        // the field keys, and it returns the layouts to be written in the older form.
        MakeOldFile(source, PeopleSolution(), c.version, [&](DBFile& f) {
            if (c.layouts) {
                // One older graph object under the key that is checked after the conversion, where
                // it has to be gone.
                EXPECT_FALSE(f.GetHBFile().Put(KTableAliasCatalog + KIndex + KList, List({ Text(10, 10, 60, 30, 1) }).b));
            }
            return c.layouts ? std::vector<OldLayout> { FormLayout(KeysOf(f)) } : std::vector<OldLayout> {};
        });
        const std::string before = Bytes(source);
        const Outcome out = ConvertFile(source, dest);
        ASSERT_EQ(out.code, 0) << out.log;
        EXPECT_EQ(Bytes(source), before);
        for (const char* line : c.lines)
            EXPECT_NE(out.log.find(line), std::string::npos) << line << "\n" << out.log;
        // The loop above checks only that lines are present. This comparison also fails when the
        // accounts are updated for a version that does not need it.
        EXPECT_EQ(out.log.find("Updating the accounts.") != std::string::npos, c.version < 11);
        int16_t version = 0;
        ASSERT_FALSE(HBFile::ReadVersion(dest, version));
        EXPECT_EQ(version, HBFile::kCurrentVersion);
        {
            // Looks at the raw key in a scope of its own, so this handle is closed before the
            // session opens the same file.
            HBFile converted(dest);
            ASSERT_FALSE(converted.Open(HBFile::kReadOnly));
            EXPECT_FALSE(converted.Exists(KTableAliasCatalog + KIndex + KList)) << "the graph's older objects go";
        }
        Opened opened(dest);
        if (!c.layouts) {
            // The 1207 source was made without layouts, so none may appear, and there is nothing
            // further to compare.
            EXPECT_EQ(opened.layouts.Count(), 0u);
            continue;
        }
        auto layout = opened.layouts.FindLayoutByName(u"Form");
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->GetKey(), 1u);
        EXPECT_EQ(layout->GetTableAliasKey(), u"People");
        EXPECT_TRUE(layout->IsClassicTheme());
        EXPECT_EQ(layout->GetLayoutFlags(), 0xF30800u) << "a definition without flags takes the converted default";
        const LayoutPartList& parts = layout->GetPartList();
        // An ASSERT, because the parts are indexed next. Their order, header before body, is part
        // of what is checked.
        ASSERT_EQ(parts.Count(), 2u);
        EXPECT_EQ(parts.GetPart(0).GetType(), LayoutPart::kHeader);
        EXPECT_EQ(parts.GetPart(0).GetHeight(), 40);
        EXPECT_EQ(parts.GetPart(1).GetType(), LayoutPart::kBody);
        EXPECT_EQ(parts.GetPart(1).GetHeight(), 100);
        // Colour components are fractions of 1, so an older value of 240 out of 255 becomes about
        // 0.94. The comparison is exact and needs the same float result.
        EXPECT_EQ(LayoutPart::GetFillColor(parts.GetPart(0).GetStyle()).blue, 240.0f / 255);

        const LayoutObjectStore& store = layout->GetObjectStore();
        const LayoutObject* text = store.GetObject(1);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->GetKind(), LayoutObject::kText);
        EXPECT_EQ(Box(*text), "20,10,120,30");
        const LayoutObject* group = store.GetObject(4);
        ASSERT_TRUE(group);
        EXPECT_EQ(group->GetKind(), LayoutObject::kGroup);
        // The group keeps its own key 4, and the two objects between its opening and closing
        // records become its children in their stored order.
        EXPECT_EQ(store.GetChildren(4), (std::vector<LayoutObject::Key> { 2, 3 }));
        const auto* name = dynamic_cast<const FieldLayoutObject*>(store.GetObject(2));
        const auto* city = dynamic_cast<const FieldLayoutObject*>(store.GetObject(5));
        ASSERT_TRUE(name && city);
        // Older records refer to fields by key; the rebuilt objects name them as table occurrence
        // and field.
        EXPECT_EQ(name->GetFieldName(), u"People::Name");
        EXPECT_EQ(city->GetFieldName(), u"People::City");
        // Stored conditions hold no condition text: none has a place.
        EXPECT_TRUE(city->GetBaseExtendedAttrs().conditions.empty());
        // The line without a key takes the one after the largest in use.
        const LayoutObject* line = store.GetObject(6);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->GetKind(), LayoutObject::kLine);
        // Children are counted along with top-level objects: the text, the two group members, the
        // group, the second field and the line make six.
        EXPECT_EQ(store.GetAllObjects().size(), 6u);
    }
}

namespace {

// The text of a stored layout's object, as xmllint reads the layout's XML.
std::string StoredText(const std::filesystem::path& file, uint8_t layout, uint8_t object)
{
    // Fetches the layout's entry by its key, writes the bytes out as they are and asks xmllint for
    // the object's text attribute. The newline that xmllint adds is left on the result, so callers
    // compare with one added.
    std::vector<uint8_t> bytes;
    {
        HBFile f(file);
        EXPECT_FALSE(f.Open(HBFile::kReadOnly));
        EXPECT_FALSE(f.Get(KLayoutDefs + KItems + HBAbstractKey::Serial(layout), bytes));
    }
    const std::string xml = file.string() + ".layout.xml";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the command reads it.
    std::ofstream(xml, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return CommandOutput("xmllint --xpath 'string(//object[@key=\"" + std::to_string(object) + "\"]/@text)' '" + xml
        + "' 2>&1");
}

}

// Older text objects open with their text, their older symbols written as
// the current ones; symbols without a current form, text that only looks
// like a symbol and current symbols stay. Layouts already in the current
// form (from 1205 on) are left as they are.
// The window state record of a file before 1205 becomes the grid and
// guides windows take now: its flags, spacing and guide point carried over;
// one byte more puts the guides at 60, 60; a record cut short, or none,
// gives the default state.
TEST(LayoutRefactor, TheOlderWindowStateBecomesTheGridAndGuidesKeptNow)
{
    // Eight 16-bit values, the flags, two bytes, the spacing, the point
    // (two big-endian doubles) and two bytes left alone.
    auto older = [](uint32_t flags, int16_t spacing, double first, double second) {
        // The record comes to 42 bytes: 16 for the eight values, 4 for the flags, 2 single bytes,
        // 2 for the spacing, 16 for the point and 2 at the end. The length matters, since one byte
        // more or three fewer change how it is read.
        Record r;
        for (uint16_t v = 1; v <= 8; ++v)
            r.U16(v);
        r.U32(flags).U8(5).U8(6).U16(uint16_t(spacing));
        for (double d : { first, second }) {
            uint64_t bits = 0;
            // Takes the bit pattern of the double, which the loop then writes from the highest
            // byte down. The result is big-endian whatever the byte order of the machine.
            std::memcpy(&bits, &d, 8);
            for (int i = 7; i >= 0; --i)
                r.U8(uint8_t(bits >> (8 * i)));
        }
        return r.U8(0).U8(0).b;
    };
    // Builds the expected state from what varies between the cases. The eight values and the two
    // single bytes 5 and 6 are carried over from the older record, while the number of grid steps
    // is 1 throughout.
    auto state = [](uint32_t flags, uint8_t grid, double spacing, uint8_t guideFlags, double h, double v) {
        WindowState s;
        s.values = { 1, 2, 3, 4, 5, 6, 7, 8 };
        s.flags = flags;
        s.extra = 5;
        s.gridFlags = grid;
        s.gridSpacing = spacing;
        s.gridSteps = 1;
        s.gridExtra = 6;
        s.guideFlags = guideFlags;
        // The horizontal guide comes first and takes the second number of the older point: a point
        // of 12.5 and 40.25 gives a horizontal guide at 40.25 and a vertical one at 12.5.
        s.guides = { { TGuide::kHorizontal, 2, h }, { TGuide::kVertical, 2, v } };
        return s;
    };
    // The longer record has 43 bytes. Its flags and spacing still count, but its point of 12.5 and
    // 40.25 is not used and the guides go to 60.
    std::vector<uint8_t> longer = older(0x8, 18, 12.5, 40.25), cut = older(0x6, 18, 12.5, 40.25);
    longer.push_back(0);
    // Leaves 39 bytes, which ends inside the second number of the point. The whole record is then
    // given up for the default state, not just the part that was cut.
    cut.resize(cut.size() - 3);
    // The flag bits can be read off the cases: 0x4 alone gives grid flags 1, 0x4 with 0x2 gives 3,
    // 0x2 alone gives 0, and 0x8 gives guide flags 3. The flag word itself is kept, except that
    // the first case gains 0x10: 0x80000E becomes 0x80001E.
    const struct {
        const char* name;
        // No value means that no record is written to the source at all, as opposed to one that is
        // cut short.
        std::optional<std::vector<uint8_t>> record;
        WindowState expected;
    } cases[] = {
        { "grid shown and snapping, guides on, the high flag", older(0x80000E, 36, 12.5, 40.25),
            state(0x80001E, 3, 36, 3, 40.25, 12.5) },
        { "grid shown only", older(0x4, 24, 7, 9), state(0x4, 1, 24, 0, 9, 7) },
        { "snapping without the grid shown", older(0x2, 24, 7, 9), state(0x2, 0, 24, 0, 9, 7) },
        { "one byte longer", longer, state(0x8, 0, 18, 3, 60, 60) },
        { "cut short", cut, WindowState::Default() },
        { "none", std::nullopt, WindowState::Default() },
    };
    TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter goes up while the first name is made; the second declarator is evaluated
        // after it and so uses the same number.
        const auto source = dir / ("w" + std::to_string(++n) + ".tnp12"), dest = dir / ("w" + std::to_string(n) + " new.tnp12");
        MakeOldFile(source, PeopleSolution(), 1204, [&](DBFile& f) {
            if (c.record)
                EXPECT_FALSE(f.GetHBFile().Put(KStatus + KState, *c.record));
            return std::vector<OldLayout> { FormLayout(KeysOf(f)) };
        });
        const std::string before = Bytes(source);
        const Outcome out = ConvertFile(source, dest);
        ASSERT_EQ(out.code, 0) << out.log;
        EXPECT_EQ(Bytes(source), before) << "the source is left as it was";
        Opened opened(dest);
        ASSERT_TRUE(opened.user);
        std::vector<uint8_t> stored;
        // The key has to exist in the "none" case too: the default state is written out, not left
        // to be assumed on opening.
        ASSERT_FALSE(opened.user->GetHBFile().Get(KStatus + KState, stored));
        const std::optional<WindowState> read = WindowState::Read(stored);
        ASSERT_TRUE(read);
        // Compares the whole state, so fields the older record does not have are checked as well.
        EXPECT_EQ(*read, c.expected);
    }
}

// Texts are checked in the stored XML and, for one object, again through the loader, at the oldest
// convertible version and at the last one whose layouts are rebuilt. The second half stores an
// older symbol in a layout of a file stamped 1205, where it counts as ordinary text.
TEST(LayoutRefactor, OlderTextSymbolsBecomeTheCurrentOnes)
{
    TempDir dir;
    // In the fourth text, numbers 6, 0 and 12 have no current form, and "{#12}" must not be taken
    // for "{#1" followed by a 2. "{{#1}}" has its inner symbol replaced and so ends up with three
    // braces on each side, while the unclosed "{#1" stays. The last text checks that merge fields,
    // current symbols and a letter outside ASCII pass unchanged.
    const struct {
        uint8_t key;
        std::string older, current;
    } texts[] = {
        { 1, "Page {#1} of the list", "Page {{PageNumber}} of the list" },
        { 7, "{#2}{#3}", "{{CurrentDate}}{{CurrentTime}}" },
        { 8, "By {#4}, record {#5}", "By {{UserName}}, record {{RecordNumber}}" },
        { 9, "{#6} {#0} {#12} {{#1}} {#1", "{#6} {#0} {#12} {{{PageNumber}}} {#1" },
        { 10, "<<People::Name>> {{PageNumber}} Zürich", "<<People::Name>> {{PageNumber}} Zürich" },
    };
    for (int16_t version : { 7, 1204 }) {
        SCOPED_TRACE(version);
        const auto source = dir / ("t" + std::to_string(version) + ".tnp12");
        const auto dest = dir / ("t" + std::to_string(version) + " new.tnp12");
        MakeOldFile(source, PeopleSolution(), version, [&](DBFile& f) {
            OldLayout l = FormLayout(KeysOf(f));
            for (const auto& t : texts) {
                // Object 1 is already part of the form, so only its text is replaced; adding it
                // again would give two records one key. The others are placed by key, 7 running
                // from 290 to 305.
                if (t.key != 1)
                    l.objects.push_back(Text(20, float(150 + 20 * t.key), 300, float(165 + 20 * t.key), t.key));
                l.texts[t.key] = t.older;
            }
            return std::vector<OldLayout> { l };
        });
        const Outcome out = ConvertFile(source, dest);
        ASSERT_EQ(out.code, 0) << out.log;
        for (const auto& t : texts)
            EXPECT_EQ(StoredText(dest, 1, t.key), t.current + "\n") << int(t.key);
        Opened opened(dest);
        auto layout = opened.layouts.FindLayoutByName(u"Form");
        ASSERT_TRUE(layout);
        const auto* text = dynamic_cast<const TextLayoutObject*>(layout->GetObjectStore().GetObject(1));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->GetText(), u"Page {{PageNumber}} of the list");
    }

    const auto source = dir / "current.tnp12", dest = dir / "current new.tnp12";
    {
        DBSession s;
        DBFileUserPtr u;
        ASSERT_FALSE(s.CreateFileUser(u, source, DBAuthenticationInfo(u"Admin", u"pw")));
        auto layout = MakeRefCounted<TNLayout>();
        layout->SetName(u"Current");
        auto text = std::make_unique<TextLayoutObject>();
        text->SetText(u"Page {#1}");
        ASSERT_FALSE(layout->GetObjectStore().AddObject(std::move(text), 0));
        TNLayoutCatalog layouts;
        ASSERT_FALSE(layouts.AddLayout(layout));
        ASSERT_FALSE(TNSolutionStore::Save(*u, layouts, {}, {}, {}));
        // 1205 is the first version whose layouts are taken to be in the current form, so the file
        // skips the rebuild that would rewrite symbols.
        ASSERT_FALSE(u->GetHBFile().SetVersion(1205));
        ASSERT_FALSE(s.CloseFileUser(u));
    }
    const Outcome out = ConvertFile(source, dest);
    ASSERT_EQ(out.code, 0) << out.log;
    Opened opened(dest);
    auto layout = opened.layouts.FindLayoutByName(u"Current");
    ASSERT_TRUE(layout);
    const auto objects = layout->GetObjectStore().GetAllObjects();
    // The object's key was not asked for when it was added, so the test takes the only object
    // there is and first makes sure that there is just one.
    ASSERT_EQ(objects.size(), 1u);
    const auto* text = dynamic_cast<const TextLayoutObject*>(objects[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetText(), u"Page {#1}");
}

namespace {

// A group's closing record holding a step record: the flag byte at 0, the
// id at 14, the main option at 16 and the option bits at 18 of its area.
Record GroupEndWithStep(uint8_t key, float top, uint8_t flags, int16_t id, uint16_t option, uint32_t bits)
{
    // Starts from an ordinary closing record and overwrites bytes inside it. The record must
    // already be long enough, since the copy below does not make it grow: the last byte written is
    // at 32 + 14 + 7 = 53.
    Record r = GroupEnd(20, top, 200, top + 20, key);
    // Where the area begins within the record; the offsets 0, 14, 16 and 18 count from here, so
    // the id lands at 46 and 47.
    constexpr size_t kArea = 32;
    r.b[kArea] = flags;
    // Values are written high byte first: id 999 is 0x03E7 and gives 03 E7, and option 4 gives 00
    // 04. The id is made unsigned before the shift so that a negative one would keep its bit
    // pattern.
    const uint8_t at14[] = { uint8_t(uint16_t(id) >> 8), uint8_t(id), uint8_t(option >> 8), uint8_t(option),
        uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits) };
    std::copy(std::begin(at14), std::end(at14), r.b.begin() + kArea + 14);
    return r;
}

}

// An older group's step record becomes the group's own step, its settings
// from the option words its item keeps; a record without a step, or with
// an id that names no step, makes a plain group.
TEST(LayoutRefactor, AnOlderGroupsStepRecordBecomesItsButtonStep)
{
    TempDir dir;
    // The expected steps are built by hand. Id 16 takes its settings from the option value and
    // bits alone, while id 1 also takes its target from the words stored for the object.
    TNScriptStep next(16);
    next.option = 4;
    next.optionBits = TNScriptStep::kExitAfterLast;
    TNScriptStep perform(1, false);
    perform.stateFlags = TNScriptStep::kStateOn;
    perform.SetTextData(TNScriptStep::kTarget, u"Show List");
    const TNScriptStep none;
    const struct {
        uint8_t key;
        uint8_t flags;
        int16_t id;
        uint16_t option;
        uint32_t bits;
        const char* words;
        // Refers to the steps declared above, which therefore have to stay in scope as long as the
        // array.
        const TNScriptStep& step;
    } groups[] = {
        { 11, 0, 16, 4, TNScriptStep::kExitAfterLast, nullptr, next },
        { 12, 0x81, 1, 0, 0, "script=Show List", perform },
        { 13, 0, 0, 4, 1, "script=Show List", none },
        { 14, 0, 999, 0, 0, nullptr, none },
    };
    for (int16_t version : { 7, 1204 }) {
        SCOPED_TRACE(version);
        const auto source = dir / ("g" + std::to_string(version) + ".tnp12");
        const auto dest = dir / ("g" + std::to_string(version) + " new.tnp12");
        MakeOldFile(source, PeopleSolution(), version, [&](DBFile& f) {
            OldLayout l = FormLayout(KeysOf(f));
            // The form's body is 100 high, which would end above the added groups. The lowest one
            // runs from 270 to 290, so the part is made taller to hold them all.
            l.parts[1].second = 300;
            for (const auto& g : groups) {
                // Keys 11 to 14 give tops of 180, 210, 240 and 270, which keeps the groups, each
                // 20 high, apart.
                const float top = float(150 + 30 * (g.key - 10));
                // A group is a run of records: an opening one, its members, and a closing one that
                // carries the key and the step. The member's key is the group's plus 20, 31 to 34,
                // which clashes with neither the groups nor the form's own objects.
                l.objects.push_back(GroupStart());
                l.objects.push_back(Text(20, top, 200, top + 20, uint8_t(g.key + 20)));
                l.objects.push_back(GroupEndWithStep(g.key, top, g.flags, g.id, g.option, g.bits));
                if (g.words)
                    l.texts[g.key] = g.words;
            }
            return std::vector<OldLayout> { l };
        });
        const Outcome out = ConvertFile(source, dest);
        ASSERT_EQ(out.code, 0) << out.log;
        Opened opened(dest);
        auto layout = opened.layouts.FindLayoutByName(u"Form");
        ASSERT_TRUE(layout);
        for (const auto& g : groups) {
            SCOPED_TRACE(int(g.key));
            const auto* group = dynamic_cast<const GroupLayoutObject*>(layout->GetObjectStore().GetObject(g.key));
            ASSERT_TRUE(group);
            // Compares whole steps, so options, state and texts count as well as the id, which is
            // printed on failure.
            EXPECT_TRUE(group->GetScriptStep() == g.step) << group->GetScriptStep().id;
            // Whether a group is a button follows from its step alone: id 0 means a plain group.
            EXPECT_EQ(group->IsButton(), g.step.id != 0);
        }
        const auto* plain = dynamic_cast<const GroupLayoutObject*>(layout->GetObjectStore().GetObject(4));
        ASSERT_TRUE(plain);
        EXPECT_FALSE(plain->IsButton()) << "a group of the older records without a step stays a group";
    }
}

namespace {

// Cancels when the layout rebuild begins its task.
class LayoutTaskCanceller : public TaskHandler {
public:
    // Goes by the type of the task and not by its progress, so the conversion runs normally until
    // the one task it is waiting for asks.
    bool Continue(Task* task) override { return task->GetType() != 157; }
};

}

// Inconsistent older data fails the layout with -1 (805 for the whole
// conversion), named in the log, and so does a relationship graph whose
// objects do not read; cancelling the rebuild gives 1. Either way no new
// file is left and the old one is untouched.
TEST(LayoutRefactor, InconsistentLayoutsAndCancelLeaveNoFile)
{
    TempDir dir;
    const struct {
        const char* what;
        // Damages a good layout in one way. It is left empty where the trouble does not come from
        // a layout, and calling an empty std::function would throw, hence the test before the
        // call.
        std::function<void(OldLayout&)> spoil;
        int16_t code;
        const char* logged;
    } cases[] = {
        { "interleaved brackets", [](OldLayout& l) {
             // The tab control is closed while its panel is still open, so the brackets cross. The
             // records are sound one by one; only their order is inconsistent.
             l.objects = { Tab(0, 0, 200, 100, 1, 0), Panel(5, 5, 195, 95, 2), Closing(R::kTabControlEnd),
                 Closing(R::kTabPanelEnd) };
             // The parts are replaced too, with one that lists no objects, so indexes left from
             // the form's own parts cannot be the reason for the failure.
             l.parts = { { .second = 120, .objects = {} } };
         }, 805, "The layout “Form” could not be converted (error -1)." },
        { "index out of the list", [](OldLayout& l) { l.parts[1].objects.push_back(7); }, 805,
            "The layout “Form” could not be converted (error -1)." },
        { "cut object list", [](OldLayout& l) { l.objects.back().b.resize(10); }, 805,
            "The layout “Form” could not be converted (error -1)." },
        { "cut relationship graph", {}, 805, "An unexpected error occurred (error -1)." },
        { "cancelled", {}, DBErr::kCancelled, "The file was not converted." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto source = dir / (std::string(c.what) + ".tnp12"), dest = dir / (std::string(c.what) + " new.tnp12");
        MakeOldFile(source, PeopleSolution(), 1204, [&](DBFile& f) {
            OldLayout l = FormLayout(KeysOf(f));
            if (c.spoil)
                c.spoil(l);
            return std::vector<OldLayout> { l };
        });
        // The case's text is more than a label: "cancelled" and "cut relationship graph" select
        // the extra steps below, so rewording either one changes what is tested.
        const bool cancel = std::string(c.what) == "cancelled";
        if (std::string(c.what) == "cut relationship graph") {
            HBFile file(source);
            ASSERT_FALSE(file.Open(HBFile::kReadWrite));
            // The same graph list that converts in the first test, one byte short. It is written
            // after the file has been made and fails the conversion outside any layout, which is
            // why the expected log line names none.
            Record graph = List({ Text(10, 10, 60, 30, 1) });
            graph.b.pop_back();
            ASSERT_FALSE(file.Put(KTableAliasCatalog + KIndex + KList, graph.b));
        }
        // Taken after the graph has been spoiled, so the comparison covers the conversion alone.
        const std::string before = Bytes(source);
        LayoutTaskCanceller canceller;
        const Outcome out = ConvertFile(source, dest, cancel ? &canceller : nullptr);
        EXPECT_EQ(out.code, c.code) << out.log;
        // The log names the layout and its inner code -1, while the caller gets 805 for the
        // conversion as a whole.
        EXPECT_NE(out.log.find(c.logged), std::string::npos) << out.log;
        EXPECT_FALSE(std::filesystem::exists(dest));
        EXPECT_EQ(Bytes(source), before);
    }
}

// A layout without its part list is left out; one listed as no layout
// (member flag 0x1) is passed over; the others convert, keeping their
// flag word and their place out of the Layouts menu.
TEST(LayoutRefactor, LayoutsWithoutTheirRecordsAreLeftOut)
{
    TempDir dir;
    const auto source = dir / "mixed.tnp12", dest = dir / "mixed new.tnp12";
    MakeOldFile(source, PeopleSolution(), 1204, [&](DBFile& f) {
        // The three layouts share the same field keys and differ only in name, key and what is
        // spoiled about them.
        const PeopleKeys k = KeysOf(f);
        OldLayout form = FormLayout(k);
        // The low bit is set to show that it is dropped: 0x4003 is expected to come out as 0x4002.
        form.flags = 0x4003;
        OldLayout noParts = FormLayout(k, "No parts", 2);
        noParts.withParts = false;
        return std::vector<OldLayout> { form, noParts, FormLayout(k, "Separator", 3) };
    });
    {
        HBFile file(source);
        ASSERT_FALSE(file.Open(HBFile::kReadWrite));
        const HBAbstractKey items = KLayoutDefs + KItems;
        // Member flags are eight bytes, highest first. 0x0C leaves the two lowest bits clear, so
        // this layout is still a member, whereas the value 1 on the next line makes layout 3 one
        // that is passed over.
        ASSERT_FALSE(file.Put(items + HBAbstractKey::Serial(1) + KMemberFlags, { 0, 0, 0, 0, 0, 0, 0, 0x0C }));
        ASSERT_FALSE(file.Put(items + HBAbstractKey::Serial(3) + KMemberFlags, { 0, 0, 0, 0, 0, 0, 0, 1 }));
    }
    const Outcome out = ConvertFile(source, dest);
    ASSERT_EQ(out.code, 0) << out.log;
    // One of three: layout 2 has no parts and layout 3 is no member. Neither of them is an error,
    // so the code is still 0.
    EXPECT_NE(out.log.find("Layouts converted: 1."), std::string::npos) << out.log;
    Opened opened(dest);
    EXPECT_EQ(opened.layouts.Count(), 1u);
    auto form = opened.layouts.FindLayoutByName(u"Form");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->GetLayoutFlags(), 0x4002u) << "the flag word without its bit 0x1";
    EXPECT_EQ(form->GetMemberFlags(), TNLayout::kNotInLayoutsMenu);
}

namespace {

// Reads an eight-byte flag word, highest byte first, so bytes ending in 0x0C give 12. An absent
// key or another width gives 0xDEAD, which is none of the values expected below and so fails the
// comparison.
uint64_t Flags(const HBFile& file, const HBAbstractKey& key)
{
    std::vector<uint8_t> b;
    if (file.Get(key, b) || b.size() != 8)
        return 0xDEAD;
    uint64_t v = 0;
    for (uint8_t byte : b)
        v = v << 8 | byte;
    return v;
}

// Each catalogue entry of the order as "name" ("name (hidden)"), or
// "(separator)".
template <class Find>
std::vector<std::string> OrderNames(const TNCatalogOrder& order, Find name)
{
    // The lookup is called only for real entries, since a separator need not have a name. The
    // hidden mark is added to the name, as in "Hidden (hidden)".
    std::vector<std::string> out;
    for (const auto& e : order.Entries())
        out.push_back(
            e.kind == TNCatalogOrder::kSeparator ? "(separator)" : name(e.key) + (e.hidden ? " (hidden)" : ""));
    return out;
}

}

// The flag words of the entries of files before 1203 become member and
// private flags on each entry and its index entry; a layout definition
// loses its leading word, its index entry keeps the two keys.
TEST(LayoutRefactor, OlderFlagWordsBecomeMemberFlags)
{
    TempDir dir;
    HBFile file(dir / "flags.tnp12");
    ASSERT_FALSE(file.Create());
    // For scripts the low bits are kept, 0x2000 becomes member flag 8 and 0x4000 private flag 1,
    // so a full word gives 15 and 1. For layouts 0x08000000 gives 1, 0x10000000 gives 2 and both
    // together give 5, not 3. The name "-" adds 0x10.
    const struct {
        bool script;
        uint32_t word;
        const char* name;
        // A layout's private flags are what remains of its word, extended with its sign:
        // 0x80000001 loses the low bit and becomes 0xFFFFFFFF80000000.
        uint64_t member, privateFlags;
    } cases[] = {
        { true, 0, "Plain", 0, 0 },
        { true, 0x7, "Low", 7, 0 },
        { true, 0x2000, "Not in menu", 8, 0 },
        { true, 0x4000, "Private", 0, 1 },
        { true, 0xFFFFFFFF, "All", 15, 1 },
        { true, 0, "-", 0x10, 0 },
        { false, 0x00F30020, "Usual", 0, 0x00F30020 },
        { false, 0x08000000, "First", 1, 0 },
        { false, 0x10000000, "Second", 2, 0 },
        { false, 0x18000000, "Both", 5, 0 },
        { false, 0x00002000, "Not in menu", 8, 0 },
        { false, 0x80000001, "Signed", 0, 0xFFFFFFFF80000000 },
        { false, 0x08000000, "-", 0x11, 0 },
    };
    uint8_t key = 1;
    for (const auto& c : cases) {
        // Keys count up across scripts and layouts alike, so the scripts take 1 to 6 and the
        // layouts 7 to 13. The counter has already moved on when the script is written below,
        // hence the key - 1 there.
        const HBAbstractKey item = HBAbstractKey::Serial(key++);
        if (c.script) {
            WriteOldScript(file, { .key = uint8_t(key - 1), .name = c.name, .word = c.word, .options = "" });
            // The index entry holds a copy of the word, and both places have to be converted.
            ASSERT_FALSE(file.Put(KScriptDefs + KIndex + KList + item + KType, Record().U32(c.word).b));
        } else {
            HBPosition at(file, KLayoutDefs + KItems + item);
            Record def;
            // A definition is the four-byte word followed by 50 bytes; dropping the word has to
            // leave just those 50.
            def.U32(c.word).Bytes(50, 1);
            Put(at, KType, def);
            Put(at, KName, Record { std::vector<uint8_t>(c.name, c.name + strlen(c.name)) });
            ASSERT_FALSE(file.Put(KLayoutDefs + KIndex + KList + item + KType, def.b));
        }
    }
    // A script word of another width is no older word.
    ASSERT_FALSE(file.Put(KScriptDefs + KItems + HBAbstractKey::Serial(99) + KType, { 1, 2 }));
    // The steps are called directly on a bare file, without a conversion around them, so each
    // entry's keys can be compared one by one.
    ASSERT_FALSE(DBFileConverter::FixupScriptFlags1203(file));
    ASSERT_FALSE(DBFileConverter::FixupLayoutFlags1203(file));
    // The second walk numbers the entries as the first did, which works only while both use the
    // same array and the same start.
    key = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.script ? "script " : "layout ") + c.name);
        const HBAbstractKey item = HBAbstractKey::Serial(key++);
        const HBAbstractKey& defs = c.script ? KScriptDefs : KLayoutDefs;
        // The entry and its index entry must agree, so the same expectations are applied to both.
        for (const HBAbstractKey& at : { defs + KItems + item, defs + KIndex + KList + item }) {
            EXPECT_EQ(Flags(file, at + KMemberFlags), c.member);
            EXPECT_EQ(Flags(file, at + KPrivateMemberFlags), c.privateFlags);
        }
        std::vector<uint8_t> def, index;
        if (c.script) {
            // For scripts the word was all that this key held, so the key itself goes.
            EXPECT_FALSE(file.Exists(KScriptDefs + KItems + item + KType));
            EXPECT_FALSE(file.Exists(KScriptDefs + KIndex + KList + item + KType));
            continue;
        }
        ASSERT_FALSE(file.Get(KLayoutDefs + KItems + item + KType, def));
        ASSERT_FALSE(file.Get(KLayoutDefs + KIndex + KList + item + KType, index));
        std::vector<uint8_t> expected = Record().Bytes(50, 1).b;
        expected[37] = 1; // the third key's second byte
        EXPECT_EQ(def, expected);
        // The index entry is cut to the first 14 bytes of the new definition, without the word
        // that used to lead it.
        EXPECT_EQ(index, std::vector<uint8_t>(expected.begin(), expected.begin() + 14));
    }
    std::vector<uint8_t> other;
    EXPECT_FALSE(file.Get(KScriptDefs + KItems + HBAbstractKey::Serial(99) + KType, other));
    EXPECT_EQ(other, (std::vector<uint8_t> { 1, 2 }));
    // A definition cut short is inconsistent.
    ASSERT_FALSE(file.Put(KLayoutDefs + KItems + HBAbstractKey::Serial(1) + KType, { 0, 0, 0, 0, 1 }));
    // Key 1 is free among the layouts because the scripts took 1 to 6. Five bytes hold the word
    // but not the keys that should follow it.
    EXPECT_EQ(DBFileConverter::FixupLayoutFlags1203(file).Code(), -1);
}

// In a converted file of 1202 the scripts and layouts menus show what
// the older flags said: separators, members kept out of the menu, and
// no entries that were no member; the scripts keep their steps.
TEST(LayoutRefactor, OlderEntriesReachTheMenusAsTheirFlagsSay)
{
    TempDir dir;
    const auto source = dir / "menus.tnp12", dest = dir / "menus new.tnp12";
    MakeOldFile(source, PeopleSolution(), 1202, [&](DBFile& f) {
        const PeopleKeys k = KeysOf(f);
        OldLayout hidden = FormLayout(k, "Hidden", 2), separator = FormLayout(k, "-", 3),
                  folder = FormLayout(k, "Folder", 4);
        // The usual word 0x00F30020 with 0x2000 added, which keeps the layout but takes it out of
        // the menu. The folder's word has 0x08000000 added instead, which makes it no member.
        hidden.word = 0x00F32020;
        folder.word = 0x08F30020;
        return std::vector<OldLayout> { FormLayout(k), hidden, separator, folder, FormLayout(k, "List", 5) };
    });
    {
        HBFile file(source);
        ASSERT_FALSE(file.Open(HBFile::kReadWrite));
        // Key, name, flag word and options. 0x2000 hides "Hidden", 0x1 makes "Folder" no member,
        // and the bits of 0x4004 on "Last" must not affect whether it is shown.
        for (const OldScript& s : std::initializer_list<OldScript> { { 1, "Show form", 0, "layout=Form" },
                 { 2, "-", 0, "" }, { 3, "Hidden", 0x2000, "" }, { 4, "Folder", 0x1, "" }, { 5, "Last", 0x4004, "" } })
            WriteOldScript(file, s);
        // One already in the current form keeps its place.
        ASSERT_FALSE(file.Put(KScriptDefs + KItems + HBAbstractKey::Serial(6), EarlierScriptRecord("Stored", "")));
    }
    const Outcome out = ConvertFile(source, dest);
    ASSERT_EQ(out.code, 0) << out.log;
    Opened opened(dest);
    // "Folder" is absent from the scripts here and from the layouts below, while the hidden
    // entries are still listed with their mark. The order follows the older keys.
    EXPECT_EQ(OrderNames(opened.scripts.GetOrder(),
                  [&](uint32_t key) { return opened.scripts.GetScript(key)->GetName().ToUTF8(); }),
        (std::vector<std::string> { "Show form", "(separator)", "Hidden (hidden)", "Last", "Stored" }));
    auto shows = opened.scripts.FindScriptByName(u"Show form");
    ASSERT_TRUE(shows);
    ASSERT_EQ(shows->GetSteps().size(), 1u);
    // The older option "layout=Form" has become the target of the script's single step.
    EXPECT_EQ(shows->GetSteps()[0].GetTextData(TNScriptStep::kTarget), u"Form");
    EXPECT_EQ(OrderNames(opened.layouts.GetOrder(),
                  [&](uint32_t key) { return opened.layouts.GetLayout(key)->GetName().ToUTF8(); }),
        (std::vector<std::string> { "Form", "Hidden (hidden)", "(separator)", "List" }));
    auto hidden = opened.layouts.FindLayoutByName(u"Hidden");
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->GetMemberFlags(), TNLayout::kNotInLayoutsMenu);
    // Hidden was built from the same form as Form and differs in its word, so equal object counts
    // show that the word did not upset the reading of its records.
    EXPECT_EQ(opened.layouts.FindLayoutByName(u"Form")->GetObjectStore().GetAllObjects().size(),
        hidden->GetObjectStore().GetAllObjects().size())
        << "the leading word is read only from the old file";
}

namespace {

// Walks the catalog in name order, so the result can be compared with an alphabetical list
// whatever order the entries were created in.
std::vector<std::string> ExtensionNames(DBFile& file)
{
    DBPrivilegeExtensionsCatalog catalog(file);
    std::vector<std::string> names;
    auto it = catalog.MakeIterator(DBCatalog::kByName);
    HBAbstractKey k;
    while (it->Next(k)) {
        unistring name;
        catalog.GetMemberName(k, name);
        names.push_back(name.ToUTF8());
    }
    return names;
}

}

// Files up to 1203 lose their mobile and style-sheet privileges and gain
// the built-in ones; a file without the mobile privilege is refused with
// 10. From 1206 down, the privilege sets the restore-login privilege does
// not list must sign in again after a wake, and that privilege goes.
TEST(LayoutRefactor, ExtendedPrivilegesOfOlderFiles)
{
    TempDir dir;
    {
        const auto source = dir / "no mobile.tnp12";
        // The last argument leaves out the mobile privilege, the one thing that sets this file
        // apart from the 1203 case below, which converts.
        MakeOldFile(source, PeopleSolution(), 1203, [](DBFile&) { return std::vector<OldLayout> {}; }, false);
        const Outcome out = ConvertFile(source, dir / "no mobile new.tnp12");
        EXPECT_EQ(out.code, 10);
        EXPECT_NE(out.log.find("(error 10)"), std::string::npos) << out.log;
    }
    const struct {
        int16_t version;
        bool restoreLogin;
        std::vector<std::string> names;
        // The privilege sets expected to be listed under tnreauthenticate0. The 1203 file has no
        // restore-login privilege, so all three are; in the 1206 file the set listed there is
        // spared. The 1206 case also shows that the built-in privileges are not added to later
        // files.
        std::vector<std::string> reauthenticating;
    } cases[] = {
        { 1203, false,
            { "tnevents", "tnmobile", "tnnetwork", "tnodbc", "tnreauthenticate0", "tnwake", "tnweb", "tnxml" },
            { "[Data Entry Only]", "[Full Access]", "[Read-Only Access]" } },
        { 1206, true, { "tnreauthenticate0" }, { "[Data Entry Only]", "[Read-Only Access]" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const auto source = dir / ("p" + std::to_string(c.version) + ".tnp12");
        const auto dest = dir / ("p" + std::to_string(c.version) + " new.tnp12");
        MakeOldFile(source, PeopleSolution(), c.version, [&](DBFile& f) {
            if (c.restoreLogin) {
                DBPrivilegeExtensionsCatalog catalog(f);
                DBPrivilegeExtensions restore(catalog);
                EXPECT_FALSE(restore.Create(u"tnrestorelogin"));
                // KIndex is the key of the set given the restore-login privilege. It is "[Full
                // Access]", the one that does not appear in the second case's list.
                EXPECT_FALSE(restore.AddPrivilegeSet(KIndex));
                EXPECT_FALSE(restore.Commit());
            }
            return std::vector<OldLayout> {};
        });
        const Outcome out = ConvertFile(source, dest);
        ASSERT_EQ(out.code, 0) << out.log;
        Opened opened(dest);
        ASSERT_TRUE(opened.user);
        DBFile& file = opened.user->GetFile();
        // The comparison is on the whole list, so it catches privileges that should have gone,
        // tnrestorelogin among them, as well as ones that were not added.
        EXPECT_EQ(ExtensionNames(file), c.names);
        DBPrivilegeExtensionsCatalog catalog(file);
        DBPrivilegeExtensions reauthenticate(catalog, catalog.FindByName(u"tnreauthenticate0"));
        EXPECT_EQ(reauthenticate.GetDescription(), u"Re-authenticate after the computer wakes");
        std::vector<std::string> listed;
        // Goes through all privilege sets by name and asks the extension about each one, which
        // gives the list a fixed order and needs no knowledge of how the extension stores it.
        DBCatalog sets(file, DBCatalogKeys::kPrivileges);
        auto it = sets.MakeIterator(DBCatalog::kByName);
        HBAbstractKey set;
        while (it->Next(set))
            if (reauthenticate.IsPrivilegeSetInList(set)) {
                unistring name;
                sets.GetMemberName(set, name);
                listed.push_back(name.ToUTF8());
            }
        EXPECT_EQ(listed, c.reauthenticating);
    }
}
