/*
 * Describes the scripting vocabulary as three tables of plain data, the required, core and
 * database suites, and has WriteAETE turn them into bytes. Each suite holds a name, a code, its
 * events and its classes; a class in turn lists its properties and the element classes it
 * contains, with the key forms that can address them. Nothing here installs a handler, so an entry
 * changes only what is described to script writers. The tables are rebuilt on each call.
 */
#include "ScriptingTerminology.h"

#include "scripting/AETE.h"

namespace {

// The parameter binds only to an array of five chars, four characters and the closing zero, so a
// code of the wrong length does not compile. Shorter codes are padded with spaces, as in "ID  ".
constexpr OSType C(const char (&code)[5])
{
    return FourCharCode(code);
}

// Flag bits of the terminology: an optional parameter, a list value, an
// enumerated value, a property that may be changed.
constexpr uint16_t kOptional = 0x8000;
// Combines with kOptional by OR: 0x8000 | 0x4000 gives 0xC000, an optional parameter that takes a
// list.
constexpr uint16_t kIsList = 0x4000;
// Meant for properties; one flagged 0 is described as read-only. In these tables only "multiuser"
// of the document carries this bit.
constexpr uint16_t kWritable = 0x1000;

// The ways a script may pick an element: by index, name, unique ID, relative position, range or
// test. Both vectors are filled during static initialization, so ScriptingTerminologyAETE must not
// be called from another file's static initializer.
const std::vector<OSType> kAllForms = { C("indx"), C("name"), C("ID  "), C("rele"), C("rang"), C("test") };
// Leaves out name and ID, for elements addressed by place or test only; used for the cREP elements
// of fields and cells.
const std::vector<OSType> kIndexForms = { C("indx"), C("rele"), C("rang"), C("test") };

// Takes the direct parameter before the reply, because most entries can then omit the reply and
// the parameters. The type "null" stands for no value, so an event without a reply needs no
// further argument.
AETEEvent Event(const char* name, OSType eventClass, OSType eventID, OSType direct, uint16_t directFlags,
    OSType reply = C("null"), std::vector<AETEParameter> parameters = {})
{
    // The order here is that of the AETEEvent members, with the reply ahead of the direct
    // parameter. The reply is flagged optional for every event, whatever its type.
    return { name, eventClass, eventID, reply, kOptional, direct, directFlags, std::move(parameters) };
}

}

std::vector<uint8_t> ScriptingTerminologyAETE()
{
    // The suite adds no classes, hence the empty last member. Its run and quit events have a
    // "null" direct parameter flagged kOptional, so a script can send them without an object.
    const AETESuite required { "Required Suite", C("reqd"),
        {
            Event("run", C("aevt"), C("oapp"), C("null"), kOptional),
            Event("open", C("aevt"), C("odoc"), C("alis"), kIsList,
                C("null"), { { "with accounts", C("pACT"), C("TEXT"), kOptional | kIsList },
                               { "with passwords", C("pPAS"), C("TEXT"), kOptional | kIsList } }),
            Event("print", C("aevt"), C("pdoc"), C("alis"), kIsList, C("null"),
                { { "starting page", C("StPg"), C("long"), kOptional }, { "ending page", C("NdPg"), C("long"), kOptional },
                    { "copies", C("Cpis"), C("long"), kOptional } }),
            Event("quit", C("aevt"), C("quit"), C("null"), kOptional),
        },
        {} };
    // The type "****" is the wildcard: get may return any type and set accepts any. A flag of 0
    // makes a parameter required, so count must be told what to count with "each", and create
    // needs "new" but not "at" or its data. Codes are case-sensitive: cTBL is a table and ctbl a
    // layout. A menu lists cmnu among its own elements, which allows submenus.
    const AETESuite core { "Core Suite", C("core"),
        {
            Event("get", C("core"), C("getd"), C("obj "), 0, C("****"), { { "as", C("rtyp"), C("type"), kOptional | kIsList } }),
            Event("data size", C("core"), C("dsiz"), C("obj "), 0, C("long"), { { "as", C("rtyp"), C("type"), kOptional } }),
            Event("set", C("core"), C("setd"), C("obj "), 0, C("null"), { { "to", C("data"), C("****"), 0 } }),
            Event("close", C("core"), C("clos"), C("obj "), 0),
            Event("save", C("core"), C("save"), C("obj "), 0),
            Event("duplicate", C("core"), C("clon"), C("obj "), 0, C("obj "), { { "to", C("insh"), C("insl"), kOptional } }),
            Event("delete", C("core"), C("delo"), C("obj "), 0),
            Event("count", C("core"), C("cnte"), C("obj "), 0, C("long"), { { "each", C("kocl"), C("type"), 0 } }),
            Event("create", C("core"), C("crel"), C("null"), kOptional, C("obj "),
                { { "new", C("kocl"), C("type"), 0 }, { "at", C("insh"), C("insl"), kOptional },
                    { "with data", C("data"), C("****"), kOptional },
                    { "with properties", C("prdt"), C("reco"), kOptional } }),
            Event("exists", C("core"), C("doex"), C("obj "), 0, C("bool")),
            Event("class info", C("core"), C("qobj"), C("type"), kOptional, C("reco")),
            Event("event info", C("core"), C("gtei"), C("type"), 0, C("reco")),
        },
        {
            { "application", C("capp"),
                { { "class", C("pcls"), C("type"), 0 }, { "name", C("pnam"), C("utxt"), 0 },
                    { "frontmost", C("pisf"), C("bool"), 0 }, { "version", C("vers"), C("utxt"), 0 } },
                { { C("docu"), kAllForms }, { C("cwin"), kAllForms }, { C("cDB "), kAllForms },
                    { C("cmnu"), kAllForms } } },
            { "document", C("docu"),
                { { "name", C("pnam"), C("utxt"), 0 }, { "modified", C("imod"), C("bool"), 0 },
                    { "multiuser", C("pMUr"), C("enum"), kWritable } },
                { { C("cwin"), kAllForms }, { C("cTBL"), kAllForms }, { C("ctbl"), kAllForms },
                    { C("cSCP"), kAllForms }, { C("crow"), kAllForms } } },
            { "window", C("cwin"), { { "name", C("pnam"), C("utxt"), 0 } },
                { { C("crow"), kAllForms }, { C("ccol"), kAllForms }, { C("ccel"), kAllForms } } },
            { "menu", C("cmnu"), { { "name", C("pnam"), C("utxt"), 0 } },
                { { C("cmen"), kAllForms }, { C("cmnu"), kAllForms } } },
            { "menu item", C("cmen"), { { "name", C("pnam"), C("utxt"), 0 } }, {} },
        } };
    // The suite's code does not fix the class of its events: find is sent as TNPR/FIND, but sort
    // as DATA/SORT and undo as misc/undo. A handler is found by the class and ID given here, so
    // both must match the ones it is installed under.
    const AETESuite database { "Database Suite", C("TNPR"),
        {
            Event("find", C("TNPR"), C("FIND"), C("obj "), kOptional),
            Event("go to", C("TNPR"), C("GOTO"), C("obj "), 0),
            Event("open remote", C("TNPR"), C("OPRM"), C("null"), kOptional, C("utxt")),
            Event("sort", C("DATA"), C("SORT"), C("obj "), kOptional),
            Event("show", C("misc"), C("mvis"), C("obj "), 0),
            Event("do script", C("misc"), C("dosc"), C("****"), 0),
            Event("do menu", C("misc"), C("menu"), C("obj "), 0),
            Event("undo", C("misc"), C("undo"), C("null"), kOptional),
            Event("cut", C("misc"), C("cut "), C("null"), kOptional),
            Event("copy", C("misc"), C("copy"), C("null"), kOptional),
            Event("paste", C("misc"), C("past"), C("null"), kOptional),
            Event("get URL", C("GURL"), C("GURL"), C("TEXT"), kIsList),
        },
        {
            { "database", C("cDB "), { { "name", C("pnam"), C("utxt"), 0 } },
                { { C("cTBL"), kAllForms }, { C("ctbl"), kAllForms }, { C("cSCP"), kAllForms },
                    { C("crow"), kAllForms } } },
            { "table", C("cTBL"), { { "name", C("pnam"), C("utxt"), 0 }, { "ID", C("ID  "), C("doub"), 0 } },
                { { C("crow"), kAllForms }, { C("ccol"), kAllForms }, { C("ccel"), kAllForms } } },
            { "layout", C("ctbl"), { { "name", C("pnam"), C("utxt"), 0 }, { "ID", C("ID  "), C("doub"), 0 } },
                { { C("crow"), kAllForms }, { C("ccol"), kAllForms }, { C("ccel"), kAllForms } } },
            { "script", C("cSCP"), { { "name", C("pnam"), C("utxt"), 0 }, { "ID", C("ID  "), C("doub"), 0 } }, {} },
            { "record", C("reco"), { { "ID", C("ID  "), C("doub"), 0 } }, { { C("ccel"), kAllForms } } },
            { "field", C("ccol"), { { "name", C("pnam"), C("utxt"), 0 } }, { { C("cREP"), kIndexForms } } },
            { "cell", C("ccel"), { { "name", C("pnam"), C("utxt"), 0 } }, { { C("cREP"), kIndexForms } } },
            { "request", C("cRQT"), {}, { { C("ccel"), kAllForms } } },
        } };
    // The suites are written in this order.
    return WriteAETE({ required, core, database });
}
