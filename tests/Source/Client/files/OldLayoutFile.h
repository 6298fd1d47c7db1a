#pragma once
// Files of older versions with their layouts in the older records, as
// those versions stored them under KLayoutDefs, KItems, the layout's key.
#include "OldRecordBytes.h"

#include "Plinth/CharacterStyle.h"
#include "Plinth/ParagraphStyle.h"
#include "Plinth/SwapOStream.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSession.h"
#include "Stratum/DBSolutionBuilder.h"
#include "Stratum/HBFile.h"
#include "Stratum/HBPosition.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tn::test {

struct OldPart {
    int8_t kind = 4;
    int16_t first = 0, second = 40;
    int16_t flags = 0;
    std::array<uint8_t, 6> fill { 1, 0, 0xFF, 0xFF, 0xFF, 0 };
    std::array<uint8_t, 6> alternate { 1, 0, 0, 0, 0, 0 };
    std::vector<int16_t> objects; // indexes into the object list
};

struct OldLayout {
    uint8_t key = 1;
    std::string name;
    uint8_t occurrence = 0; // serial key of the table occurrence, 0 none
    uint32_t flags = 0;     // the layout's flag word
    uint32_t word = 0x00F30020; // the word leading the definition before 1203
    std::vector<Record> objects;
    std::vector<OldPart> parts;
    std::map<uint8_t, Record> attrs; // text attributes by object key
    // A text object's text by its key, kept at KItems, the key, KDescription
    // in UTF-8. Its symbols are in the older form: "{#", the symbol's type
    // (1 page number, 2 date, 3 time, 4 user name, 5 record number; 6 to 9
    // had no current symbol), "}".
    std::map<uint8_t, std::string> texts;
    std::map<uint8_t, std::vector<Record>> conditions;
    bool withParts = true;
};

// Text attributes: the character and paragraph styles with the 16-bit
// value between; a field's formats and border values follow them.
inline Record Attrs(const Vireo::CharacterStyle& text, const Vireo::ParagraphStyle& para)
{
    Vireo::SwapOStream out;
    text.Write(out);
    out.PutUInt16(0);
    para.Write(out);
    Record r;
    r.b = out.Bytes();
    return r;
}

// A conditional format setting the text colour (flag 0x0002) and a fill (0x0004).
inline Record Condition(uint16_t flags, uint32_t color)
{
    Vireo::CharacterStyle text;
    text.color = color;
    Vireo::SwapOStream out;
    out.PutUInt16(flags);
    text.Write(out);
    out.PutByte(0);
    Record r;
    r.b = out.Bytes();
    return Draw(r, 2, 1, 0, 2, 0, 250, 200, 0).U16(7);
}

inline void Put(Vireo::HBPosition& at, const Vireo::HBAbstractKey& key, const Record& r)
{
    ASSERT_FALSE(at.Put(key, r.b));
}

inline Record IndexList(const std::vector<int16_t>& indexes)
{
    Record r;
    r.U16(uint16_t(indexes.size()));
    for (int16_t i : indexes)
        r.U16(uint16_t(i));
    return r;
}

// Writes the layout as a file of that version keeps it.
inline void WriteOldLayout(Vireo::HBFile& file, const OldLayout& l, int16_t version)
{
    using namespace Vireo;
    HBPosition at(file, KLayoutDefs + KItems + HBAbstractKey::Serial(l.key));
    Record def;
    if (version < 1203)
        def.U32(l.word);
    if (l.occurrence)
        def.U8(1).U8(l.occurrence).U32(0);
    else
        def.U8(0xFF).U8(0xFF).U32(0);
    def.U8(0xFF).U8(0xFF).U32(0).U16(0).U32(l.flags).U16(2).F32(36).F32(36).F32(0).F32(0);
    def.U8(2).U8(1).U8(0x80).U8(0x80).U8(0x80).U8(0).F32(0).F32(0);
    Put(at, KType, def);
    Put(at, KName, Record { std::vector<uint8_t>(l.name.begin(), l.name.end()) });
    Put(at, KList, List(l.objects));
    Put(at, KTabOrder, IndexList({ 0 }));
    if (l.withParts) {
        Put(at, KCustomList + KSerNum, Record {});
        for (size_t i = 0; i < l.parts.size(); ++i) {
            const OldPart& p = l.parts[i];
            Record part;
            part.U8(37).U8(uint8_t(p.kind)).U16(uint16_t(p.flags)).U16(0).U16(uint16_t(p.first));
            part.U16(uint16_t(p.second)).U8(0).U8(0).U32(0).Bytes(10, 0);
            for (uint8_t b : p.fill)
                part.U8(b);
            for (uint8_t b : p.alternate)
                part.U8(b);
            const HBAbstractKey entry = KCustomList + HBAbstractKey::Serial(i + 1);
            Put(at, entry + KType, part);
            Put(at, entry + KList, IndexList(p.objects));
        }
    }
    for (const auto& [key, attrs] : l.attrs)
        Put(at, KItems + HBAbstractKey::Serial(key) + KFormat, attrs);
    for (const auto& [key, text] : l.texts)
        Put(at, KItems + HBAbstractKey::Serial(key) + KDescription,
            Record { std::vector<uint8_t>(text.begin(), text.end()) });
    for (const auto& [key, list] : l.conditions) {
        const HBAbstractKey conditions = KItems + HBAbstractKey::Serial(key) + KCFConditions;
        Put(at, conditions + KCount, Record().U16(uint16_t(list.size())));
        for (size_t j = 0; j < list.size(); ++j)
            Put(at, conditions + HBAbstractKey::Int16(int16_t(j)) + KFormat, list[j]);
    }
}

// A script as files before 1203 kept it: its flag word at KType, its name
// and its record at KList, in the earlier form (name, full access, then each
// step's id, enabled flag and option words, little-endian).
struct OldScript {
    uint8_t key = 1;
    std::string name;
    uint32_t word = 0;
    std::string options; // of its one step, "Go to Layout"
};

inline std::vector<uint8_t> EarlierScriptRecord(const std::string& name, const std::string& options)
{
    std::vector<uint8_t> record;
    auto u8 = [&](uint8_t v) { record.push_back(v); };
    auto u16 = [&](uint16_t v) { u8(uint8_t(v)); u8(uint8_t(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(uint16_t(v)); u16(uint16_t(v >> 16)); };
    auto text = [&](const std::string& t) { u32(uint32_t(t.size())); record.insert(record.end(), t.begin(), t.end()); };
    text(name);
    u8(0);
    u32(1);
    u16(6);
    u8(1);
    text(options);
    return record;
}

inline void WriteOldScript(Vireo::HBFile& file, const OldScript& s)
{
    using namespace Vireo;
    const std::vector<uint8_t> record = EarlierScriptRecord(s.name, s.options);
    HBPosition at(file, KScriptDefs + KItems + HBAbstractKey::Serial(s.key));
    Put(at, KType, Record().U32(s.word));
    Put(at, KName, Record { std::vector<uint8_t>(s.name.begin(), s.name.end()) });
    Put(at, KList, Record { record });
}

// The extended privileges files up to 1203 always held.
inline void AddOlderPrivileges(Vireo::DBFile& file)
{
    Vireo::DBPrivilegeExtensionsCatalog extensions(file);
    Vireo::HBAbstractKey made;
    for (const char16_t* name : { u"tnmobile", u"tnxslt" })
        ASSERT_FALSE(extensions.CreateMember(name, made));
}

// An engine file of the version with the layouts, made from the
// description; files up to 1203 hold the mobile privilege their versions had.
// The layouts are asked of makeLayouts once the file's schema exists.
inline void MakeOldFile(const std::filesystem::path& path, const std::string& description, int16_t version,
    const std::function<std::vector<OldLayout>(Vireo::DBFile&)>& makeLayouts, bool mobilePrivilege = true)
{
    using namespace Vireo;
    DBSolutionBuilder builder;
    ASSERT_FALSE(builder.BuildFromText(description, path)) << builder.GetMessage();
    RefCountedObjPtr<DBFile> file;
    ASSERT_FALSE(DBFile::Open(path, HBFile::kReadWrite, file));
    if (version <= 1203 && mobilePrivilege)
        AddOlderPrivileges(*file);
    for (const OldLayout& l : makeLayouts(*file))
        WriteOldLayout(file->GetHBFile(), l, version);
    ASSERT_FALSE(file->GetHBFile().SetVersion(version));
}

// A table of people with one record; the account's password is pw.
inline std::string PeopleSolution(const char* password = "pw")
{
    return std::string(R"(<solution account="Admin" password=")") + password + R"(">
  <table name="People">
    <field name="Name" type="text"/>
    <field name="City" type="text"/>
    <record><value field="Name">Anna</value><value field="City">Basel</value></record>
  </table>
</solution>)";
}

inline uint8_t Serial(const Vireo::HBAbstractKey& k) { return uint8_t(k.GetSerialKeyValue()); }

struct PeopleKeys {
    uint8_t occurrence, name, city;
};

inline PeopleKeys KeysOf(Vireo::DBFile& file)
{
    using namespace Vireo;
    DBSchema schema(file);
    const uint64_t alias = schema.FindTableAlias(u"People");
    const DBFieldCatalog fields = schema.GetFieldCatalog(schema.GetAliasTable(alias));
    return { uint8_t(alias), Serial(fields.FindByName(u"Name")), Serial(fields.FindByName(u"City")) };
}

// A header and a body; a text; a group of a field and a rectangle; a
// field with a conditional format; a line that never had a key.
inline OldLayout FormLayout(const PeopleKeys& k, const char* name = "Form", uint8_t key = 1)
{
    OldLayout l;
    l.key = key;
    l.name = name;
    l.occurrence = k.occurrence;
    l.objects = { Text(20, 10, 120, 30, 1), GroupStart(), Field(30, 50, 180, 70, 2, k.occurrence, k.name, 1, 0),
        Shape(5, 30, 80, 180, 100, 3, 1), GroupEnd(25, 45, 185, 105, 4),
        Field(200, 50, 330, 70, 5, k.occurrence, k.city, 1, 0),
        Shape(Nova11::LayoutObject::kLine, 10, 120, 330, 120, 0, 2) };
    l.objects[5].b[21] |= 0x1; // conditional formats
    l.parts = { { .kind = 1, .second = 40, .fill = { 2, 0, 220, 220, 240, 0 }, .objects = { 0 } },
        { .kind = 4, .first = 40, .second = 140, .fill = { 2, 0, 255, 255, 255, 0 }, .objects = { 2, 3, 5, 6 } } };
    Vireo::CharacterStyle text;
    text.size = 14;
    text.color = 0x204080FF;
    l.attrs[1] = Attrs(text, {});
    l.conditions[5] = { Condition(0x0006, 0xFF0000FF), Condition(0x0004, 0x00FF00FF) };
    return l;
}

}
