/*
 * Reads and writes the binary form of an 'aete' scripting terminology resource. ParseAETEResource
 * walks the bytes front to back with a Cursor and copies what matches the caller's code into
 * nested lists and records held by Builders. The walk uses no offsets, so unwanted parts must
 * still be read field by field to find where the next one starts. DeleteKeyFormsInClassInfo edits
 * a class record of the shape the parser returns, and WriteAETE produces bytes in the same field
 * order from AETESuite values.
 */
#include "scripting/AETE.h"

#include "AEThrow.h"

#include <algorithm>

namespace {

constexpr OSErr kDamaged = errAECorruptData;

// Reads the resource in place; a read past the end is thrown as kDamaged.
class Cursor {
public:
    Cursor(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // Numbers are big-endian: the bytes 01 2C give 300. The check comes first, so a failed read
    // leaves m_at where it was.
    uint16_t U16()
    {
        Need(2);
        const uint16_t v = uint16_t(m_data[m_at] << 8 | m_data[m_at + 1]);
        m_at += 2;
        return v;
    }
    uint32_t U32()
    {
        Need(4);
        // The casts come before the shifts because a byte promotes to a signed int, which cannot
        // hold a top byte of 0x80 or more shifted by 24.
        const uint32_t v = uint32_t(m_data[m_at]) << 24 | uint32_t(m_data[m_at + 1]) << 16
            | uint32_t(m_data[m_at + 2]) << 8 | m_data[m_at + 3];
        m_at += 4;
        return v;
    }
    void SkipString()
    {
        Need(1);
        const size_t length = m_data[m_at];
        // m_at still points at the length byte, so that byte is counted again: a length of 3 needs
        // 4 bytes and moves 4 on.
        Need(1 + length);
        m_at += 1 + length;
    }
    void Align()
    {
        // Evenness counts from the start of the resource: 7 moves to 8, and 8 stays. Without this
        // step the number after an odd-ending string would be read one byte early.
        if (m_at & 1) {
            Need(1);
            ++m_at;
        }
    }

private:
    void Need(size_t n) const
    {
        // m_at moves only after a passed check and so never exceeds m_size, which keeps the
        // subtraction from wrapping. Testing m_at + n instead could overflow.
        if (n > m_size - m_at)
            ThrowOSErr(kDamaged);
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// A record or list under construction; with build false nothing is made
// and the walk only moves the cursor.
struct Builder {
    bool build;
    AEDesc desc;

    Builder(bool b, bool record) : build(b)
    {
        if (build)
            ThrowIfOSErr(AECreateList(nullptr, 0, record, &desc));
    }
    // Callers pass c.U32() as the code, and that read happens even when build is false. Moving it
    // behind a test of build would shift the fields that follow.
    void AddCode(AEKeyword key, OSType code)
    {
        if (build)
            ThrowIfOSErr(AEPutKeyPtr(&desc, key, typeType, &code, sizeof code));
    }
    void AddFlags(AEKeyword key, uint16_t flags)
    {
        const int16_t value = int16_t(flags);
        if (build)
            ThrowIfOSErr(AEPutKeyPtr(&desc, key, typeSInt16, &value, sizeof value));
    }
    // The parent receives a copy and item's own descriptor is then disposed of, so item must not
    // be used again.
    void AddAndKillKeyDesc(AEKeyword key, Builder& item)
    {
        if (build)
            ThrowIfOSErr(AEPutKeyDesc(&desc, key, &item.desc));
        AEDisposeDesc(&item.desc);
    }
    void AddAndKillDesc(Builder& item)
    {
        if (build)
            ThrowIfOSErr(AEPutDesc(&desc, 0, &item.desc));
        AEDisposeDesc(&item.desc);
    }
};

constexpr AEKeyword kKeyword = FourCharCode("kywd");
constexpr AEKeyword kDataType = FourCharCode("dstp");
constexpr AEKeyword kParamFlags = FourCharCode("pmfg");

// One parameter of an event, or one property of a class.
void GetParamsAndProps(Cursor& c, Builder& list, bool isProperty)
{
    Builder item(list.build, true);
    c.SkipString();
    c.Align();
    const OSType id = c.U32();
    const OSType type = c.U32();
    c.SkipString();
    c.Align();
    const uint16_t flags = c.U16();
    if (isProperty) {
        item.AddCode(FourCharCode("prop"), id);
        item.AddCode(FourCharCode("clID"), type);
        item.AddFlags(FourCharCode("prfg"), flags);
    } else {
        item.AddCode(kKeyword, id);
        item.AddCode(kDataType, type);
        item.AddFlags(kParamFlags, flags);
    }
    list.AddAndKillDesc(item);
}

// One comparison operator or enumerator: nothing of it is kept.
void BlowByCompEnums(Cursor& c)
{
    c.SkipString();
    c.Align();
    c.U32();
    c.SkipString();
    c.Align();
}

// Builds a record for an event whose class equals code and walks over the others. The reply
// becomes a record under 'rsin', the parameters a list under 'prms'.
void ReadEvent(Cursor& c, bool build, unsigned code, Builder& events)
{
    c.SkipString();
    c.SkipString();
    c.Align();
    const OSType eventClass = c.U32();
    Builder event(build && eventClass == code, true);
    event.AddCode(FourCharCode("evcl"), eventClass);
    event.AddCode(FourCharCode("evti"), c.U32());
    Builder reply(event.build, true);
    reply.AddCode(kKeyword, keyDirectObject);
    reply.AddCode(kDataType, c.U32());
    c.SkipString();
    c.Align();
    reply.AddFlags(kParamFlags, c.U16());
    event.AddAndKillKeyDesc(FourCharCode("rsin"), reply);
    Builder params(event.build, false);
    Builder direct(event.build, true);
    // The resource keeps the direct object apart from the counted parameters. It goes into the
    // list first, so an event with 2 counted parameters yields 3 entries.
    direct.AddCode(kKeyword, keyDirectObject);
    direct.AddCode(kDataType, c.U32());
    c.SkipString();
    c.Align();
    direct.AddFlags(kParamFlags, c.U16());
    params.AddAndKillDesc(direct);
    for (uint16_t n = c.U16(); n > 0; --n)
        GetParamsAndProps(c, params, false);
    event.AddAndKillKeyDesc(FourCharCode("prms"), params);
    // events may be under construction while this event was only walked; without the test an
    // unbuilt descriptor would be appended.
    if (event.build)
        events.AddAndKillDesc(event);
}

}

// With classInfo set, code is a class ID and result becomes the record of the first class that has
// it. Otherwise code is an event class and result becomes the list of its events from all suites.
// result is assigned last, so a failed parse leaves it as it was.
OSErr ParseAETEResource(const void* resource, size_t size, unsigned int& code, bool classInfo, AEDesc& result)
{
    if (!resource && size)
        return paramErr;
    try {
        Cursor c(static_cast<const uint8_t*>(resource), size);
        c.U16();
        c.U16();
        c.U16();
        const uint16_t suites = c.U16();
        Builder events(!classInfo, false);
        Builder classRecord(false, true);
        bool haveClass = false;
        for (uint16_t s = 0; s < suites; ++s) {
            c.SkipString();
            c.SkipString();
            c.Align();
            c.U32();
            c.U16();
            c.U16();
            for (uint16_t n = c.U16(); n > 0; --n)
                ReadEvent(c, !classInfo, code, events);
            for (uint16_t n = c.U16(); n > 0; --n) {
                c.SkipString();
                c.Align();
                const OSType id = c.U32();
                // Once haveClass is set, later classes with the same ID are only walked. Damage
                // behind the match still fails the whole parse.
                const bool build = classInfo && !haveClass && id == code;
                Builder record(build, true);
                c.SkipString();
                c.Align();
                Builder properties(build, false);
                const uint16_t propertyCount = c.U16();
                for (uint16_t p = 0; p < propertyCount; ++p)
                    GetParamsAndProps(c, properties, true);
                // A class without properties gets no 'qpro' key rather than an empty list. 'elms'
                // and 'keyf' follow the same rule, so readers must expect missing keys.
                if (propertyCount)
                    record.AddAndKillKeyDesc(FourCharCode("qpro"), properties);
                Builder elements(build, false);
                const uint16_t elementCount = c.U16();
                for (uint16_t e = 0; e < elementCount; ++e) {
                    Builder element(build, true);
                    element.AddCode(FourCharCode("clID"), c.U32());
                    Builder keyForms(build, false);
                    const uint16_t formCount = c.U16();
                    for (uint16_t k = 0; k < formCount; ++k) {
                        Builder form(build, true);
                        // The keyword here is typeType itself; DeleteKeyFormsInClassInfo looks the
                        // code up under the same one.
                        form.AddCode(typeType, c.U32());
                        keyForms.AddAndKillDesc(form);
                    }
                    if (formCount)
                        element.AddAndKillKeyDesc(FourCharCode("keyf"), keyForms);
                    elements.AddAndKillDesc(element);
                }
                if (elementCount)
                    record.AddAndKillKeyDesc(FourCharCode("elms"), elements);
                if (build) {
                    classRecord.desc = std::move(record.desc);
                    haveClass = true;
                }
            }
            for (uint16_t n = c.U16(); n > 0; --n)
                BlowByCompEnums(c);
            for (uint16_t n = c.U16(); n > 0; --n) {
                c.U32();
                for (uint16_t e = c.U16(); e > 0; --e)
                    BlowByCompEnums(c);
            }
        }
        if (classInfo) {
            // An unknown class is no error: the caller gets an empty record and noErr.
            if (!haveClass)
                ThrowIfOSErr(AECreateList(nullptr, 0, true, &classRecord.desc));
            result = std::move(classRecord.desc);
        } else {
            result = std::move(events.desc);
        }
        return noErr;
    } catch (OSErr e) {
        return e;
    }
}

// Removes the key forms chosen by mask from the first element of class elementClass. The
// descriptors fetched here are copies, so the change must be put back level by level: forms into
// element, element into elements, elements into classInfo.
OSErr DeleteKeyFormsInClassInfo(AEDesc& classInfo, unsigned int elementClass, unsigned int mask)
{
    AEDesc elements;
    if (AEGetKeyDesc(&classInfo, FourCharCode("elms"), typeAEList, &elements) != noErr)
        return errAEDescNotFound;
    long count = 0;
    if (OSErr e = AECountItems(&elements, &count))
        return e;
    for (long i = 1; i <= count; ++i) {
        AEDesc element;
        if (OSErr e = AEGetNthDesc(&elements, i, typeAERecord, nullptr, &element))
            return e;
        OSType id = 0;
        if (AEGetKeyPtr(&element, FourCharCode("clID"), typeType, nullptr, &id, sizeof id, nullptr) != noErr
            || id != elementClass)
            continue;
        AEDesc forms;
        if (AEGetKeyDesc(&element, FourCharCode("keyf"), typeAEList, &forms) != noErr)
            return noErr;
        long formCount = 0;
        if (OSErr e = AECountItems(&forms, &formCount))
            return e;
        // Runs from the last item down because a deletion renumbers the items behind it. Going up,
        // deleting item 2 would move item 3 into its place and the loop would miss it.
        for (long k = formCount; k >= 1; --k) {
            AEDesc form;
            if (OSErr e = AEGetNthDesc(&forms, k, typeAERecord, nullptr, &form))
                return e;
            OSType keyForm = 0;
            if (OSErr e = AEGetKeyPtr(&form, typeType, typeType, nullptr, &keyForm, sizeof keyForm, nullptr))
                return e;
            unsigned bit = 0;
            switch (keyForm) {
            case FourCharCode("indx"): bit = 1; break;
            case FourCharCode("rele"): bit = 2; break;
            case FourCharCode("test"): bit = 4; break;
            case FourCharCode("rang"): bit = 8; break;
            case FourCharCode("prop"): bit = 16; break;
            case FourCharCode("name"): bit = 32; break;
            case FourCharCode("ID  "): bit = 64; break;
            default: bit = 0;
            }
            // A mask of 5 deletes 'indx' (1) and 'test' (4). A form the switch does not know has
            // bit 0 and stays under every mask.
            if (bit & mask)
                if (OSErr e = AEDeleteItem(&forms, k))
                    return e;
        }
        if (OSErr e = AEPutKeyDesc(&element, FourCharCode("keyf"), &forms))
            return e;
        if (OSErr e = AEPutDesc(&elements, i, &element))
            return e;
        return AEPutKeyDesc(&classInfo, FourCharCode("elms"), &elements);
    }
    return noErr;
}

namespace {

class Writer {
public:
    void U16(uint16_t v)
    {
        m_bytes.push_back(uint8_t(v >> 8));
        m_bytes.push_back(uint8_t(v));
    }
    void U32(uint32_t v)
    {
        U16(uint16_t(v >> 16));
        U16(uint16_t(v));
    }
    void String(const std::string& s)
    {
        // The length is stored in one byte, so a string of 300 bytes is cut to its first 255.
        const size_t n = std::min<size_t>(s.size(), 255);
        m_bytes.push_back(uint8_t(n));
        m_bytes.insert(m_bytes.end(), s.begin(), s.begin() + long(n));
    }
    void Align()
    {
        if (m_bytes.size() & 1)
            m_bytes.push_back(0);
    }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

}

// The field order must stay in step with ParseAETEResource, since nothing in the bytes marks which
// field comes next.
std::vector<uint8_t> WriteAETE(const std::vector<AETESuite>& suites)
{
    constexpr uint16_t kVersion = 0x0100;
    constexpr uint16_t kEnglish = 0;
    constexpr uint16_t kRoman = 0;
    Writer w;
    w.U16(kVersion);
    w.U16(kEnglish);
    w.U16(kRoman);
    w.U16(uint16_t(suites.size()));
    for (const AETESuite& suite : suites) {
        w.String(suite.name);
        w.String("");
        w.Align();
        w.U32(suite.id);
        w.U16(1);
        w.U16(1);
        w.U16(uint16_t(suite.events.size()));
        for (const AETEEvent& e : suite.events) {
            w.String(e.name);
            w.String("");
            w.Align();
            w.U32(e.eventClass);
            w.U32(e.eventID);
            w.U32(e.replyType);
            w.String("");
            w.Align();
            w.U16(e.replyFlags);
            w.U32(e.directType);
            w.String("");
            w.Align();
            w.U16(e.directFlags);
            w.U16(uint16_t(e.parameters.size()));
            for (const AETEParameter& p : e.parameters) {
                w.String(p.name);
                w.Align();
                w.U32(p.keyword);
                w.U32(p.type);
                w.String("");
                w.Align();
                w.U16(p.flags);
            }
        }
        w.U16(uint16_t(suite.classes.size()));
        for (const AETEClass& c : suite.classes) {
            w.String(c.name);
            w.Align();
            w.U32(c.id);
            w.String("");
            w.Align();
            w.U16(uint16_t(c.properties.size()));
            for (const AETEProperty& p : c.properties) {
                w.String(p.name);
                w.Align();
                w.U32(p.id);
                w.U32(p.propertyClass);
                w.String("");
                w.Align();
                w.U16(p.flags);
            }
            w.U16(uint16_t(c.elements.size()));
            // Elements hold codes and counts but no strings, so the offset stays even without an
            // Align.
            for (const AETEElement& e : c.elements) {
                w.U32(e.elementClass);
                w.U16(uint16_t(e.keyForms.size()));
                for (OSType k : e.keyForms)
                    w.U32(k);
            }
        }
        // The counts of comparison operators and enumerations. The parser reads both in every
        // suite, so they must be written even when zero.
        w.U16(0);
        w.U16(0);
    }
    return w.Take();
}
