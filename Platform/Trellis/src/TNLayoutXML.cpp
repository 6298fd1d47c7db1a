/*
 * Turns a layout into XML text and back, using libxml2's writer and streaming reader. Reading runs
 * through Reader, which keeps a stack of open element names: Start picks a handler by name and
 * parent, and End finishes what needed its children or text first. Everything is gathered in a
 * ReadState and in the Reader, and Read moves it into the caller's layout only after the last
 * check, so a failed read leaves that layout as it was. Attributes left out by Write must match
 * the defaults the Start methods assume.
 */
#include "Trellis/TNLayoutXML.h"

#include "Trellis/XMLIScriptStep.h"
#include "Trellis/XMLScriptStep.h"

#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Vireo {

namespace {

// libxml2 takes text as unsigned bytes in UTF-8. Only the pointer type changes here, so the caller
// must already have UTF-8.
const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

struct WriterDeleter { void operator()(xmlTextWriter* w) const { xmlFreeTextWriter(w); } };
struct BufferDeleter { void operator()(xmlBuffer* b) const { xmlBufferFree(b); } };
struct ReaderDeleter { void operator()(xmlTextReader* r) const { xmlFreeTextReader(r); } };

void Attr(xmlTextWriter* w, const char* name, const std::string& value)
{
    // Works only between the start of an element and its first child or text, since the start tag
    // is closed after that. The writer escapes the value.
    xmlTextWriterWriteAttribute(w, X(name), X(value.c_str()));
}

void WriteValues(xmlTextWriter* w, const TNStyle& style)
{
    // Components, states and properties go out by name, and EndValue and EndLocalValue look the
    // names up again, so a renamed one can no longer be read from older text.
    style.ForEach([&](TNStyle::Component c, TNStyle::State s, TNStyle::Property p, const TNStyle::Value& v) {
        xmlTextWriterStartElement(w, X("value"));
        Attr(w, "component", TNStyle::ComponentName(c));
        Attr(w, "state", TNStyle::StateName(s));
        Attr(w, "property", TNStyle::PropertyName(p));
        xmlTextWriterWriteString(w, X(TNStyle::ValueToText(v).c_str()));
        xmlTextWriterEndElement(w);
    });
}

void WriteStyle(xmlTextWriter* w, const char* role, const ObjectStyle& style)
{
    // A style with no name, no overrides and no type is not written; the reader then keeps the
    // default.
    if (style.styleName.empty() && style.local.IsEmpty() && style.objectType == TNStyle::kUnknown)
        return;
    xmlTextWriterStartElement(w, X("style"));
    Attr(w, "role", role);
    if (!style.styleName.empty())
        Attr(w, "name", style.styleName);
    if (style.objectType != TNStyle::kUnknown)
        Attr(w, "type", std::to_string(style.objectType));
    WriteValues(w, style.local);
    xmlTextWriterEndElement(w);
}

// <namedstyle type=".." name=".."> with its values, <deletedstyle type=".."
// name=".."/>: the layout's unsaved style changes.
void WriteLocalStyles(xmlTextWriter* w, const ThemeDef& styles)
{
    for (const auto& [type, byName] : styles.GetCustomStylesByType())
        for (const auto& [name, style] : byName) {
            xmlTextWriterStartElement(w, X("namedstyle"));
            Attr(w, "type", std::to_string(type));
            Attr(w, "name", name);
            WriteValues(w, style);
            xmlTextWriterEndElement(w);
        }
    for (const auto& [type, name] : styles.GetDeleted()) {
        xmlTextWriterStartElement(w, X("deletedstyle"));
        Attr(w, "type", std::to_string(type));
        Attr(w, "name", name);
        xmlTextWriterEndElement(w);
    }
}

// Widening to long long lets one function serve signed and unsigned 32-bit fields alike:
// 4294967295 stays positive.
std::string I(long long v) { return std::to_string(v); }

// <trigger event=".." script=".." file=".." modes=".." param="..">: the
// keys as their serial numbers, no script or file attribute for none.
void WriteTriggers(xmlTextWriter* w, const ScriptTriggerList& triggers)
{
    for (const ScriptTrigger& t : triggers.GetTriggers()) {
        xmlTextWriterStartElement(w, X("trigger"));
        Attr(w, "event", I(t.GetID()));
        // StartTrigger accepts script and file only from 1 upwards, so a missing one has to be
        // left out, not written as 0.
        if (t.HasScript())
            Attr(w, "script", std::to_string(t.GetScriptKey().GetSerialKeyValue()));
        if (!t.GetFileReferenceKey().IsNull())
            Attr(w, "file", std::to_string(t.GetFileReferenceKey().GetSerialKeyValue()));
        Attr(w, "modes", I(t.GetModeFlags()));
        if (t.GetParameter())
            Attr(w, "param", t.GetParamText().ToUTF8());
        xmlTextWriterEndElement(w);
    }
}

// State of one read; the layout is built aside and handed over at the end.
struct ReadState {
    TNLayout layout;
    std::vector<std::unique_ptr<LayoutObject>> objects;
    std::string message;
    int16_t error = 0;
    // Damaged style definitions do not fail the read; their count becomes the message of a
    // successful one.
    size_t damagedStyles = 0;

    // Keeps the first error and its message, as later ones may only follow from it. The result is
    // always false, so a handler can report and leave in one statement.
    bool Fail(int16_t code, std::string msg)
    {
        if (!error) {
            error = code;
            message = std::move(msg);
        }
        return false;
    }
};

constexpr size_t kMaxParts = 256;

using AttrMap = std::map<std::string, std::string>;

AttrMap ReadAttributes(xmlTextReader* r)
{
    AttrMap out;
    while (xmlTextReaderMoveToNextAttribute(r) == 1) {
        const xmlChar* n = xmlTextReaderConstName(r);
        const xmlChar* v = xmlTextReaderConstValue(r);
        // An attribute without a value gives a null pointer, which must not reach std::string.
        out[reinterpret_cast<const char*>(n)] = v ? reinterpret_cast<const char*>(v) : "";
    }
    // Back to the element itself; otherwise the reader's node queries would answer for the last
    // attribute.
    xmlTextReaderMoveToElement(r);
    return out;
}

// A style's type: a field type by number; anything else leaves the kind's own.
void ReadStyleType(const AttrMap& attrs, ObjectStyle& style)
{
    const auto it = attrs.find("type");
    unsigned type = 0;
    // The range is tested before the cast, as 257 would otherwise turn into type 1.
    if (it == attrs.end() || std::from_chars(it->second.data(), it->second.data() + it->second.size(), type).ec != std::errc()
        || type > 255 || !TNStyle::IsFieldType(uint8_t(type)))
        return;
    style.objectType = uint8_t(type);
}

// Reads one whole number within lo to hi and takes the attribute out of the map, so that what
// remains afterwards is what no one asked for. A missing optional attribute succeeds and leaves
// out untouched, which is how the callers' defaults survive; a missing required one fails.
bool TakeInt(AttrMap& a, const char* name, long long lo, long long hi, long long& out, bool required = true)
{
    auto it = a.find(name);
    if (it == a.end())
        return !required;
    bool ok = LayoutAttr::ToInt(it->second, lo, hi, out);
    a.erase(it);
    return ok;
}

// Numbers apart by single spaces; at most one a possible repetition.
bool ParseTabOrder(const std::string& s, IndexList& out)
{
    size_t pos = 0;
    // Running past 32767 numbers ends the loop and fails. For "3 7" the first pass finds the space
    // at 1 and takes 3, the second starts at 2, finds no space, takes 7 and succeeds.
    while (pos <= s.size() && out.size() < 32767) {
        const size_t sp = s.find(' ', pos);
        long long v;
        if (!LayoutAttr::ToInt(std::string_view(s).substr(pos, sp == std::string::npos ? std::string::npos : sp - pos),
                -32768, 32767, v))
            return false;
        out.push_back(int16_t(v));
        if (sp == std::string::npos)
            return true;
        pos = sp + 1;
    }
    return false;
}

bool ParseBounds(const std::string& s, XRect& r)
{
    long long v[4];
    size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        size_t sp = s.find(' ', pos);
        // The first three numbers must be followed by a space and the fourth must not, so both "1
        // 2 3" and "1 2 3 4 5" are refused.
        if ((i < 3) != (sp != std::string::npos))
            return false;
        if (!LayoutAttr::ToInt(std::string_view(s).substr(pos, sp == std::string::npos ? std::string::npos : sp - pos),
                -32768, 32767, v[i]))
            return false;
        pos = sp + 1;
    }
    r = XRect { int16_t(v[0]), int16_t(v[1]), int16_t(v[2]), int16_t(v[3]) };
    return true;
}

// "left top width height", whole points.
bool TakeMargins(AttrMap& a, CoordRect& out)
{
    auto it = a.find("margins");
    if (it == a.end())
        return true;
    XRect r;
    const bool ok = ParseBounds(it->second, r);
    a.erase(it);
    // ParseBounds fills the rectangle by position, so its top holds the first number, here the
    // left margin: "10 20 300 400" gives left 10, top 20, width 300, height 400.
    if (ok)
        out = { double(r.top), double(r.left), double(r.bottom), double(r.right) };
    return ok;
}

// Walks the document once and fills the ReadState. It borrows both the libxml2 reader and the
// state, which must outlive it. The public members hold what Read can hand to the layout only
// after Run has succeeded.
class Reader {
public:
    Reader(xmlTextReader* r, ReadState& st) : m_r(r), m_st(st) {}

    // Goes node by node until libxml2 reports the end (0) or an error (negative). A false result
    // means that the state already carries the error code and message.
    bool Run()
    {
        size_t elements = 0;
        int ret;
        while ((ret = xmlTextReaderRead(m_r)) == 1) {
            int type = xmlTextReaderNodeType(m_r);
            int depth = xmlTextReaderDepth(m_r);
            if (depth > TNLayoutXML::kMaxDepth)
                return m_st.Fail(TNLayoutXML::kErrTooLarge, "nesting too deep");
            // The inside of a step was read whole when it began.
            if (m_skipDepth >= 0) {
                // Reading the step's text did not move the reader on, so its inner nodes come by
                // again. They are passed over but still count towards the element limit.
                if (depth > m_skipDepth) {
                    if (type == XML_READER_TYPE_ELEMENT && ++elements > TNLayoutXML::kMaxElements)
                        return m_st.Fail(TNLayoutXML::kErrTooLarge, "too many elements");
                    continue;
                }
                // Back at the step's own depth, this node is its end tag and goes on to the
                // switch, where End takes the step off the stack. For a step at depth 2, nodes at
                // depth 3 and below are skipped.
                m_skipDepth = -1;
            }
            switch (type) {
            // Read has already searched the raw text for declarations, but a mere reference to an
            // entity carries no such mark and shows up only as a node.
            case XML_READER_TYPE_DOCUMENT_TYPE:
            case XML_READER_TYPE_ENTITY_REFERENCE:
            case XML_READER_TYPE_ENTITY:
                return m_st.Fail(TNLayoutXML::kErrForbidden, "document types and entities are not accepted");
            case XML_READER_TYPE_ELEMENT: {
                if (++elements > TNLayoutXML::kMaxElements)
                    return m_st.Fail(TNLayoutXML::kErrTooLarge, "too many elements");
                std::string name = reinterpret_cast<const char*>(xmlTextReaderConstName(m_r));
                // Asked while the reader stands on the element. An empty element such as <part/>
                // brings no end node, so End is called for it further down.
                bool empty = xmlTextReaderIsEmptyElement(m_r);
                if (name == "step" && !m_stack.empty() && m_stack.back() == "object") {
                    if (!StartStep())
                        return false;
                    // A step bypasses Start, so it is put on the stack here for End to take off.
                    m_stack.push_back(name);
                    // Only a step with an end tag sets the skip depth; an empty one has nothing
                    // inside to pass over.
                    if (!empty)
                        m_skipDepth = depth;
                } else if (!Start(name, ReadAttributes(m_r)))
                    return false;
                if (empty && !End())
                    return false;
                break;
            }
            case XML_READER_TYPE_END_ELEMENT:
                if (!End())
                    return false;
                break;
            case XML_READER_TYPE_TEXT:
            case XML_READER_TYPE_CDATA:
            case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
            case XML_READER_TYPE_WHITESPACE:
                // Text counts only inside a value element. It is appended, as text and CDATA
                // sections may reach us as several nodes. Whitespace between other elements is
                // ignored.
                if (!m_stack.empty() && m_stack.back() == "value") {
                    const xmlChar* v = xmlTextReaderConstValue(m_r);
                    m_text += v ? reinterpret_cast<const char*>(v) : "";
                }
                break;
            default:
                break;
            }
        }
        // The read loop ends alike for a finished and a broken document; only the sign of ret
        // tells them apart.
        if (ret < 0)
            return m_st.Fail(TNLayoutXML::kErrMalformed, "not well-formed XML");
        if (!m_sawRoot)
            return m_st.Fail(TNLayoutXML::kErrBadContent, "no layout element");
        return true;
    }

private:
    // The pairs of name and parent tested here are the whole grammar: an element in any other
    // place fails the read. The attributes come by value, so handlers may take entries out of
    // their copy.
    bool Start(const std::string& name, AttrMap attrs)
    {
        std::string parent = m_stack.empty() ? "" : m_stack.back();
        m_stack.push_back(name);
        if (name == "layout" && parent.empty())
            return StartLayout(attrs);
        if (name == "part" && parent == "layout")
            return StartPart(attrs);
        if (name == "object" && parent == "layout")
            return StartObject(attrs);
        if (name == "guide" && parent == "layout")
            return StartGuide(attrs);
        if (name == "trigger" && (parent == "layout" || parent == "object"))
            return StartTrigger(attrs, parent == "object");
        if (name == "style" && (parent == "part" || parent == "object"))
            return StartStyle(attrs);
        if (name == "style" && parent == "layout") {
            const std::string role = attrs.count("role") ? attrs["role"] : "";
            // The chosen style is emptied before it is filled, so a role given twice ends up as
            // the last one. The table view style is kept in the reader until End passes it to the
            // layout's setter.
            m_style = role == "tableView" ? &m_tableViewStyle
                : role == "background"    ? &m_st.layout.BackgroundStyle()
                : role == "box"           ? &m_st.layout.BoxStyle()
                                          : nullptr;
            if (!m_style)
                return m_st.Fail(TNLayoutXML::kErrBadContent, "bad style role");
            *m_style = ObjectStyle();
            if (attrs.count("name"))
                m_style->styleName = attrs["name"];
            ReadStyleType(attrs, *m_style);
            return true;
        }
        if (name == "thememeta" && parent == "layout") {
            long long category = 0;
            if (!attrs.count("name") || !attrs.count("value") || !TakeInt(attrs, "category", -32768, 32767, category))
                return m_st.Fail(TNLayoutXML::kErrBadContent, "bad theme metadata");
            // Collected here and given to the layout in one piece once the run has succeeded.
            m_themeMetadata.SetValue(int(category), attrs["name"], attrs["value"]);
            return true;
        }
        if ((name == "namedstyle" || name == "deletedstyle") && parent == "layout")
            return StartLocalStyle(name == "deletedstyle", attrs);
        if (name == "value" && parent == "namedstyle") {
            // The attributes wait for the end tag, when the text between is known; EndLocalValue
            // or EndValue then joins the two.
            m_valueAttrs = std::move(attrs);
            m_text.clear();
            return true;
        }
        if (name == "value" && parent == "style") {
            m_valueAttrs = std::move(attrs);
            m_text.clear();
            return true;
        }
        return m_st.Fail(TNLayoutXML::kErrBadContent, "unexpected element <" + name + ">");
    }

    bool End()
    {
        if (m_stack.empty())
            return m_st.Fail(TNLayoutXML::kErrMalformed, "unbalanced element");
        std::string name = m_stack.back();
        m_stack.pop_back();
        // The element itself is off the stack by now, so the top is its parent, which tells a
        // value of a named style from one of a part, object or layout style.
        if (name == "value" && !m_stack.empty() && m_stack.back() == "namedstyle")
            return EndLocalValue();
        if (name == "value")
            return EndValue();
        if (name == "namedstyle") {
            // A style found damaged on the way is dropped whole here, including its good values.
            if (m_localOk)
                m_localStyles.SetCustomStyle(m_localName, m_localType, m_localStyle);
            return true;
        }
        if (name == "part") {
            // Added only at the end tag, because the part's styles arrive as child elements and
            // are written into m_part. StartPart fills m_part afresh for the next one.
            Error e = m_st.layout.GetPartList().AddPart(std::move(m_part));
            return e ? m_st.Fail(TNLayoutXML::kErrBadContent, "part of a type given twice") : true;
        }
        if (name == "style") {
            // Must be tested before the pointer is reset below.
            if (m_style == &m_tableViewStyle)
                m_st.layout.SetTableViewGridStyle(m_tableViewStyle);
            m_style = nullptr;
        }
        return true;
    }

    bool StartLayout(AttrMap& a)
    {
        m_sawRoot = true;
        // These starting values apply when the attribute is missing: a width of 600, full access,
        // one column. No version means the oldest form.
        long long key = 0, width = 600, autoresize = 1, access = TNLayout::kFullAccess, views = 7, next = 1, print = 0, columns = 1;
        long long rowHeight = 0, headerSize = 0, menuSet = 0, member = 0, columnWidth = 0, version = TNLayoutXML::kVersionOldObjectFlags;
        CoordRect margins;
        if (!TakeInt(a, "version", TNLayoutXML::kVersionOldObjectFlags, INT16_MAX, version, false))
            return m_st.Fail(TNLayoutXML::kErrBadContent, "bad layout version");
        // Checked before the other attributes, so a newer document is reported as such and not as
        // having some bad attribute.
        if (version > TNLayoutXML::kVersion)
            return m_st.Fail(TNLayoutXML::kErrBadContent, "layout version " + std::to_string(version) + " is newer than this program reads");
        // Kept for StartObject, which converts the object flags of older documents.
        m_version = int(version);
        if (!TakeInt(a, "rowHeight", 0, 32767, rowHeight, false) || !TakeInt(a, "tableHeaderSize", 0, 32767, headerSize, false)
            || !TakeInt(a, "menuSet", 0, UINT32_MAX, menuSet, false)
            || !TakeInt(a, "memberFlags", 0, UINT32_MAX, member, false)
            || !TakeInt(a, "columnWidth", 0, 32767, columnWidth, false) || !TakeMargins(a, margins))
            return m_st.Fail(TNLayoutXML::kErrBadContent, "bad layout attribute");
        if (!TakeInt(a, "key", 0, UINT32_MAX, key, false) || !TakeInt(a, "width", 0, 32767, width, false)
            || !TakeInt(a, "printFlags", 0, UINT32_MAX, print, false) || !TakeInt(a, "columns", 1, 99, columns, false)
            || !TakeInt(a, "autoresize", 0, 1, autoresize, false) || !TakeInt(a, "access", TNLayout::kNoAccess, TNLayout::kFullAccess, access, false)
            || !TakeInt(a, "views", 0, 7, views, false) || !TakeInt(a, "nextObjectKey", 1, UINT32_MAX, next, false))
            return m_st.Fail(TNLayoutXML::kErrBadContent, "bad layout attribute");
        TNLayout& l = m_st.layout;
        l.SetKey(TNLayout::Key(key));
        l.SetLayoutWidth(int16_t(width));
        l.SetAutoresize(autoresize);
        l.SetLayoutAccess(uint8_t(access));
        // Has to come before the views: SetAllowedViews starts from this word and stores the
        // result, so setting the word afterwards would overwrite its view bits.
        l.SetPrintFlags(uint32_t(print));
        // The views are the flag word's bits, also written on their own.
        l.SetAllowedViews(uint8_t(views));
        l.SetColumnCount(int16_t(columns));
        l.SetColumnWidth(double(columnWidth));
        l.SetFixedMargins(margins);
        l.SetCustomRowHeight(int16_t(rowHeight));
        l.SetTableHeaderSize(int16_t(headerSize));
        l.SetMenuSetKey(uint32_t(menuSet));
        l.SetMemberFlags(uint32_t(member));
        // Held back until the objects have been adopted in Read.
        m_nextKey = LayoutObject::Key(next);
        if (auto it = a.find("name"); it != a.end())
            l.SetName(unistring::FromUTF8(it->second));
        if (auto it = a.find("table"); it != a.end())
            l.SetTableAlias(unistring::FromUTF8(it->second));
        // OnThemeChange empties local styles and metadata, so it runs here, ahead of the child
        // elements, and theirs are set at the very end. A name it does not find fails the read; a
        // missing attribute leaves the layout's initial theme.
        if (auto it = a.find("theme"); it != a.end() && l.OnThemeChange(it->second))
            return m_st.Fail(TNLayoutXML::kErrBadContent, "unknown theme");
        return true;
    }

    bool StartPart(AttrMap& a)
    {
        long long type, height, flags = 0, every = 0;
        // Being within 0 to 13 is not enough, as IsValidType may refuse a number in between. The
        // range check comes first and also makes sure that type has a value.
        if (!TakeInt(a, "type", 0, 13, type) || !LayoutPart::IsValidType(int(type))
            || !TakeInt(a, "height", 0, 32767, height) || !TakeInt(a, "flags", 0, UINT32_MAX, flags, false)
            || !TakeInt(a, "breakEvery", 0, 32767, every, false))
            return m_st.Fail(TNLayoutXML::kErrBadContent, "bad part attribute");
        // Counts the parts already finished, so the 257th is refused before it is built.
        if (m_st.layout.GetPartList().Count() >= kMaxParts)
            return m_st.Fail(TNLayoutXML::kErrTooLarge, "too many parts");
        m_part = LayoutPart(LayoutPart::PartType(type), int16_t(height), uint32_t(flags));
        m_part.SetPageBreakEvery(int16_t(every));
        if (auto it = a.find("breakField"); it != a.end())
            m_part.SetBreakField(unistring::FromUTF8(it->second));
        // Tells StartStyle that the styles to come belong to m_part and not to the last object.
        m_styleOwner = "part";
        return true;
    }

    bool StartGuide(AttrMap& a)
    {
        long long type, position, flags = 0;
        if (!TakeInt(a, "type", TGuide::kHorizontal, TGuide::kVertical, type)
            || !TakeInt(a, "position", -32000, 32000, position) || !TakeInt(a, "flags", 0, UINT32_MAX, flags, false))
            return m_st.Fail(TNLayoutXML::kErrBadContent, "bad guide attribute");
        // Add refuses a guide once the list is full, which is reported as a size error and not as
        // bad content.
        if (!m_st.layout.GetGuideList().Add({ int32_t(type), uint32_t(flags), Coord(position) }))
            return m_st.Fail(TNLayoutXML::kErrTooLarge, "too many guides");
        return true;
    }

    bool StartObject(AttrMap& a)
    {
        long long key, kind, container = 0, flags = 0, rotation = 0;
        // Key 0 is refused because a container of 0, the default, marks a top-level object. The
        // kind is held to 255 so that its cast to uint8_t loses nothing.
        if (!TakeInt(a, "key", 1, UINT32_MAX - 1, key) || !TakeInt(a, "kind", 0, 255, kind)
            || !TakeInt(a, "container", 0, UINT32_MAX, container, false) || !TakeInt(a, "flags", 0, UINT32_MAX, flags, false)
            || !TakeInt(a, "rotation", -3600, 3600, rotation, false))
            return m_st.Fail(TNLayoutXML::kErrBadContent, "bad object attribute");
        auto obj = LayoutObject::Create(uint8_t(kind));
        if (!obj)
            return m_st.Fail(TNLayoutXML::kErrBadContent, "unknown object kind " + std::to_string(kind));
        m_objectKey = LayoutObject::Key(key);
        m_objectContainer = LayoutObject::Key(container);
        // Documents older than the current version hold the flags in another form and are
        // converted; current ones are taken as they stand.
        obj->SetFlags(m_version < TNLayoutXML::kVersion ? LayoutObject::FlagsOfOldForm(uint32_t(flags)) : uint32_t(flags));
        obj->SetRotation(int16_t(rotation));
        // Goes over what TakeInt has left. The map sorts by name, so attributes arrive
        // alphabetically and not in document order: bounds, for instance, comes before name. No
        // branch may count on another having run unless the names sort that way.
        for (auto& [n, v] : a) {
            if (n == "bounds") {
                XRect r;
                if (!ParseBounds(v, r))
                    return m_st.Fail(TNLayoutXML::kErrBadContent, "bad bounds");
                obj->SetBounds(r);
            } else if (n == "name") {
                obj->SetName(unistring::FromUTF8(v));
            } else if (n == "tooltip") {
                obj->SetTooltip(unistring::FromUTF8(v));
            } else if (n == "hide") {
                obj->SetHideCondition(unistring::FromUTF8(v));
            } else if (n == "hideInFind") {
                // Write puts this attribute out only when it is on, and then as 1, so no other
                // value is accepted.
                if (v != "1")
                    return m_st.Fail(TNLayoutXML::kErrBadContent, "bad hideInFind");
                obj->SetHideInFindMode(true);
            } else if (n == "accTitle") {
                obj->SetAccTitleCalc(unistring::FromUTF8(v));
            } else if (n == "accHelp") {
                obj->SetAccHelpCalc(unistring::FromUTF8(v));
            } else if (n == "tabOrder") {
                IndexList list;
                if (!ParseTabOrder(v, list))
                    return m_st.Fail(TNLayoutXML::kErrBadContent, "bad tab order");
                obj->SaveTabOrderList(list);
            } else if (n == "numFormat" || n == "dateFormat" || n == "timeFormat" || n == "conditions") {
                BaseExtendedAttrs& x = obj->GetBaseExtendedAttrs();
                const bool ok = n == "numFormat" ? x.DecodeNumber(v)
                    : n == "dateFormat"          ? x.DecodeDate(v)
                    : n == "timeFormat"          ? x.DecodeTime(v)
                                                 : x.DecodeConditions(v);
                if (!ok)
                    return m_st.Fail(TNLayoutXML::kErrBadContent, "bad object attribute " + n);
            } else if (!obj->SetKindAttribute(n, v)) {
                // The kind is asked last, so an attribute known neither here nor to the kind fails
                // the read instead of being lost.
                return m_st.Fail(TNLayoutXML::kErrBadContent, "bad object attribute " + n);
            }
        }
        // Must grow in step with m_st.objects, since Read pairs the two lists by index.
        m_pendingKeys.push_back({ m_objectKey, m_objectContainer });
        m_st.objects.push_back(std::move(obj));
        m_styleOwner = "object";
        return true;
    }

    // <step> of a button or a group acting as one, in the step clipboard's form.
    bool StartStep()
    {
        // The last object is the one still open: it was added at its start tag, and objects are
        // accepted only directly under the layout, so none can be nested.
        LayoutObject& o = *m_st.objects.back();
        TNScriptStep* target = o.GetButtonStep();
        if (!target)
            return m_st.Fail(TNLayoutXML::kErrBadContent, "a step on an object that holds none");
        // An id other than 0 means that this object has already received its step.
        if (target->id != 0)
            return m_st.Fail(TNLayoutXML::kErrBadContent, "a step given twice");
        // Returns the step with its tags as text, which the caller must free, and leaves the
        // reader on the start tag. Run therefore skips the inside afterwards.
        xmlChar* outer = xmlTextReaderReadOuterXml(m_r);
        if (!outer)
            return m_st.Fail(TNLayoutXML::kErrMalformed, "not well-formed XML");
        // Import gets the step wrapped in the clipboard form's root element, as if it had been
        // copied alone.
        std::string text = std::string("<") + XMLScriptStep::kRootElement + ">" + reinterpret_cast<const char*>(outer)
            + "</" + XMLScriptStep::kRootElement + ">";
        xmlFree(outer);
        std::vector<TNScriptStep> steps;
        // Exactly one step must come out; none or several are refused as well as an import error.
        if (XMLIScriptStep::Import(text, steps) || steps.size() != 1)
            return m_st.Fail(TNLayoutXML::kErrBadContent, "bad step");
        *target = std::move(steps.front());
        return true;
    }

    bool StartTrigger(AttrMap& a, bool ofObject)
    {
        long long id, script = 0, file = 0, modes = ScriptTrigger::kBrowseMode;
        if (!TakeInt(a, "event", 1, UINT16_MAX, id) || !TakeInt(a, "script", 1, UINT32_MAX, script, false)
            || !TakeInt(a, "file", 1, INT64_MAX, file, false)
            || !TakeInt(a, "modes", 0, ScriptTrigger::kBrowseMode | ScriptTrigger::kFindMode | ScriptTrigger::kPreviewMode,
                modes, false))
            return m_st.Fail(TNLayoutXML::kErrBadContent, "bad trigger attribute");
        ScriptTrigger t { uint16_t(id) };
        // Without a script attribute this passes 0, which stands for no script.
        t.SetScriptNumber(uint32_t(script));
        // The file key is set only when one was given and otherwise stays as constructed.
        if (file)
            t.SetFileReferenceKey(HBAbstractKey::Serial(uint64_t(file)));
        t.SetModeFlags(uint32_t(modes));
        if (auto it = a.find("param"); it != a.end()) {
            t.SetParamText(unistring::FromUTF8(it->second));
            a.erase(it);
        }
        // Each known attribute has been taken out above, so whatever is left is unknown and its
        // name goes into the message.
        if (!a.empty())
            return m_st.Fail(TNLayoutXML::kErrBadContent, "bad trigger attribute " + a.begin()->first);
        if (ofObject) {
            LayoutObject& o = *m_st.objects.back();
            // An object holds one trigger per event, so a second would replace the first; it is
            // refused instead. The layout's own triggers follow the same rule below.
            if (o.GetScriptTrigger(t.GetID()))
                return m_st.Fail(TNLayoutXML::kErrBadContent, "trigger of an event given twice");
            o.SetScriptTrigger(t);
        } else {
            if (m_st.layout.GetScriptTrigger(t.GetID()))
                return m_st.Fail(TNLayoutXML::kErrBadContent, "trigger of an event given twice");
            m_st.layout.SetScriptTrigger(t);
        }
        return true;
    }

    bool StartStyle(AttrMap& a)
    {
        std::string role = a.count("role") ? a["role"] : "normal";
        // A part has a normal and an alternate style, an object only a normal one. A missing role
        // means normal; any other leaves the pointer null and fails.
        if (m_styleOwner == "part")
            m_style = role == "alternate" ? &m_part.GetAlternateStyle() : role == "normal" ? &m_part.GetStyle() : nullptr;
        else
            m_style = role == "normal" ? &m_st.objects.back()->GetStyle() : nullptr;
        if (!m_style)
            return m_st.Fail(TNLayoutXML::kErrBadContent, "bad style role");
        if (a.count("name"))
            m_style->styleName = a["name"];
        ReadStyleType(a, *m_style);
        return true;
    }

    // A damaged local style is left out and counted; the rest loads.
    bool StartLocalStyle(bool deleted, AttrMap& a)
    {
        long long type = 0;
        const bool ok = TakeInt(a, "type", 0, 255, type) && a.count("name");
        // False for a deletion too, as there is no style to collect values for.
        m_localOk = ok && !deleted;
        if (!ok) {
            ++m_st.damagedStyles;
            // Success, so that reading goes on. With m_localOk false, EndLocalValue passes over
            // the values inside, and End stores nothing.
            return true;
        }
        m_localType = uint8_t(type);
        m_localName = a["name"];
        m_localStyle = {};
        if (deleted)
            m_localStyles.DeleteStyle(m_localName, m_localType);
        return true;
    }

    bool EndLocalValue()
    {
        if (!m_localOk)
            return true;
        auto c = TNStyle::ComponentFromName(m_valueAttrs["component"]);
        auto s = TNStyle::StateFromName(m_valueAttrs["state"]);
        auto p = TNStyle::PropertyFromName(m_valueAttrs["property"]);
        auto v = TNStyle::ValueFromText(m_text);
        if (!c || !s || !p || !v) {
            // The flag goes down with the count, so the remaining values are skipped and a style
            // with three bad values counts once.
            ++m_st.damagedStyles;
            m_localOk = false;
            return true;
        }
        m_localStyle.Set(*c, *s, *p, std::move(*v));
        return true;
    }

    bool EndValue()
    {
        if (!m_style)
            return m_st.Fail(TNLayoutXML::kErrBadContent, "value outside a style");
        auto c = TNStyle::ComponentFromName(m_valueAttrs["component"]);
        auto s = TNStyle::StateFromName(m_valueAttrs["state"]);
        auto p = TNStyle::PropertyFromName(m_valueAttrs["property"]);
        auto v = TNStyle::ValueFromText(m_text);
        // Unlike in EndLocalValue, a bad value here fails the whole read, as these styles belong
        // to the layout, its parts or its objects directly.
        if (!c || !s || !p || !v)
            return m_st.Fail(TNLayoutXML::kErrBadContent, "bad style value");
        m_style->local.Set(*c, *s, *p, std::move(*v));
        return true;
    }

public:
    // Key and container of each object, at the same index as the object in ReadState.
    std::vector<std::pair<LayoutObject::Key, LayoutObject::Key>> m_pendingKeys;
    LayoutObject::Key m_nextKey = 1;
    ThemeDef m_localStyles;
    ThemeMetadata m_themeMetadata;

private:
    xmlTextReader* m_r;
    ReadState& m_st;
    std::vector<std::string> m_stack;
    // The depth of a step whose inside is passed over; -1 for none.
    int m_skipDepth = -1;
    bool m_sawRoot = false;
    LayoutPart m_part;
    // Either "part" or "object", whichever began last; it decides where StartStyle writes.
    std::string m_styleOwner;
    ObjectStyle m_tableViewStyle;
    // The style being filled, null outside a style element. Not owned: it points into the layout,
    // m_part, m_tableViewStyle or the newest object, whose address holds while the object list
    // grows, because the list stores pointers.
    ObjectStyle* m_style = nullptr;
    // Whether the named style now open is still to be stored.
    bool m_localOk = false;
    uint8_t m_localType = 0;
    std::string m_localName;
    TNStyle m_localStyle;
    AttrMap m_valueAttrs;
    std::string m_text;
    LayoutObject::Key m_objectKey = 0;
    LayoutObject::Key m_objectContainer = 0;
    // The document's version, from the layout element, for choosing the form of the object flags.
    int m_version = TNLayoutXML::kVersionOldObjectFlags;
};

// Keeps libxml2 from printing its own messages. Nothing is lost by it, as a parse error still ends
// the loop in Run with a negative result.
void SilentErrors(void*, xmlErrorPtr) {}

}

std::string TNLayoutXML::Write(const TNLayout& layout)
{
    // Declared before the writer, so that on every way out the writer goes first and can still put
    // its rest into the buffer.
    std::unique_ptr<xmlBuffer, BufferDeleter> buf(xmlBufferCreate());
    std::unique_ptr<xmlTextWriter, WriterDeleter> w(xmlNewTextWriterMemory(buf.get(), 0));
    xmlTextWriterSetIndent(w.get(), 1);
    xmlTextWriterStartDocument(w.get(), nullptr, "UTF-8", nullptr);
    xmlTextWriterStartElement(w.get(), X("layout"));
    Attr(w.get(), "version", I(kVersion));
    Attr(w.get(), "key", I(layout.GetKey()));
    Attr(w.get(), "name", layout.GetName().ToUTF8());
    Attr(w.get(), "width", I(layout.GetLayoutWidth()));
    Attr(w.get(), "autoresize", I(layout.GetAutoresize()));
    Attr(w.get(), "table", layout.GetTableAliasKey().ToUTF8());
    Attr(w.get(), "access", I(layout.GetLayoutAccess()));
    // Written besides printFlags, which is left out when the stored word is 0. On reading, the two
    // are joined again in StartLayout.
    Attr(w.get(), "views", I(layout.GetAllowedViews()));
    if (layout.GetPrintFlags())
        Attr(w.get(), "printFlags", I(layout.GetPrintFlags()));
    if (layout.GetColumnCount() != 1)
        Attr(w.get(), "columns", I(layout.GetColumnCount()));
    // Rounded to whole points, as the reader takes only whole numbers: a width of 72.4 comes back
    // as 72.
    if (layout.GetStoredColumnWidth() > 0)
        Attr(w.get(), "columnWidth", I(std::lround(layout.GetStoredColumnWidth())));
    if (const CoordRect& m = layout.GetFixedMargins(); m != CoordRect {})
        Attr(w.get(), "margins", I(std::lround(m.left)) + " " + I(std::lround(m.top)) + " " + I(std::lround(m.width)) + " "
                + I(std::lround(m.height)));
    if (layout.GetCustomRowHeight())
        Attr(w.get(), "rowHeight", I(layout.GetCustomRowHeight()));
    if (layout.GetTableHeaderSize())
        Attr(w.get(), "tableHeaderSize", I(layout.GetTableHeaderSize()));
    if (layout.GetMenuSetKey())
        Attr(w.get(), "menuSet", I(layout.GetMenuSetKey()));
    if (layout.GetMemberFlags())
        Attr(w.get(), "memberFlags", I(layout.GetMemberFlags()));
    Attr(w.get(), "theme", layout.GetThemeName());
    // Stored so that numbering continues where it stood and does not start over from the highest
    // key still present.
    Attr(w.get(), "nextObjectKey", I(layout.GetObjectStore().GetNextKey()));
    WriteStyle(w.get(), "tableView", layout.GetTableViewGridStyle());
    WriteStyle(w.get(), "background", layout.GetBackgroundStyle());
    WriteStyle(w.get(), "box", layout.GetBoxStyle());
    WriteLocalStyles(w.get(), layout.GetLocalStyles());
    // Only the layout's own entries, not the merged set from Metadata, so that the theme's values
    // are not turned into overrides on reading.
    for (const auto& [key, value] : layout.GetOwnMetadata().Values()) {
        xmlTextWriterStartElement(w.get(), X("thememeta"));
        Attr(w.get(), "category", I(key.first));
        Attr(w.get(), "name", key.second);
        Attr(w.get(), "value", value);
        xmlTextWriterEndElement(w.get());
    }
    WriteTriggers(w.get(), layout.GetScriptTriggers());
    const auto& parts = layout.GetPartList();
    for (size_t i = 0; i < parts.Count(); ++i) {
        const LayoutPart& p = parts.GetPart(i);
        xmlTextWriterStartElement(w.get(), X("part"));
        Attr(w.get(), "type", I(p.GetType()));
        Attr(w.get(), "height", I(p.GetHeight()));
        Attr(w.get(), "flags", I(p.GetFlags()));
        if (p.GetPageBreakEvery())
            Attr(w.get(), "breakEvery", I(p.GetPageBreakEvery()));
        if (!p.GetBreakField().empty())
            Attr(w.get(), "breakField", p.GetBreakField().ToUTF8());
        WriteStyle(w.get(), "normal", p.GetStyle());
        WriteStyle(w.get(), "alternate", p.GetAlternateStyle());
        xmlTextWriterEndElement(w.get());
    }
    const GuideList& guides = layout.GetGuideList();
    for (short i = 0; i < guides.GetCount(); ++i) {
        const TGuide& g = guides.Get(i);
        xmlTextWriterStartElement(w.get(), X("guide"));
        Attr(w.get(), "type", I(g.type));
        Attr(w.get(), "position", I(std::lround(g.position)));
        if (g.flags)
            Attr(w.get(), "flags", I(g.flags));
        xmlTextWriterEndElement(w.get());
    }
    const auto& store = layout.GetObjectStore();
    for (size_t i = 0; i < store.Count(); ++i) {
        const LayoutObject& o = store.GetObjectAt(i);
        xmlTextWriterStartElement(w.get(), X("object"));
        Attr(w.get(), "key", I(o.GetKey()));
        Attr(w.get(), "kind", I(o.GetKind()));
        // Left out for a top-level object; the reader's default of 0 says the same.
        if (!o.IsTopLevelObject())
            Attr(w.get(), "container", I(o.GetContainer()));
        Attr(w.get(), "flags", I(o.GetFlags()));
        const XRect& b = o.GetBounds();
        Attr(w.get(), "bounds", I(b.top) + " " + I(b.left) + " " + I(b.bottom) + " " + I(b.right));
        if (o.GetRotation())
            Attr(w.get(), "rotation", I(o.GetRotation()));
        if (!o.GetName().empty())
            Attr(w.get(), "name", o.GetName().ToUTF8());
        if (!o.GetTooltip().empty())
            Attr(w.get(), "tooltip", o.GetTooltip().ToUTF8());
        if (!o.GetHideCondition().empty())
            Attr(w.get(), "hide", o.GetHideCondition().ToUTF8());
        if (o.GetHideInFindMode())
            Attr(w.get(), "hideInFind", "1");
        if (!o.GetAccTitleCalc().empty())
            Attr(w.get(), "accTitle", o.GetAccTitleCalc().ToUTF8());
        if (!o.GetAccHelpCalc().empty())
            Attr(w.get(), "accHelp", o.GetAccHelpCalc().ToUTF8());
        IndexList tabOrder;
        o.LoadTabOrderList(tabOrder);
        if (!tabOrder.empty()) {
            std::string text;
            for (int16_t n : tabOrder)
                text += (text.empty() ? "" : " ") + I(n);
            Attr(w.get(), "tabOrder", text);
        }
        const BaseExtendedAttrs& x = o.GetBaseExtendedAttrs();
        // An empty encoding means nothing is set and gets no attribute.
        for (const auto& [n, v] : { std::pair { "numFormat", x.EncodeNumber() }, std::pair { "dateFormat", x.EncodeDate() },
                 std::pair { "timeFormat", x.EncodeTime() }, std::pair { "conditions", x.EncodeConditions() } })
            if (!v.empty())
                Attr(w.get(), n, v);
        LayoutObject::Attributes attrs;
        // A kind's attribute must not reuse a name written above. The same name twice in one
        // element is not well-formed XML, and StartObject would take it for the general one.
        o.GetKindAttributes(attrs);
        for (const auto& [n, v] : attrs)
            Attr(w.get(), n.c_str(), v);
        WriteStyle(w.get(), "normal", o.GetStyle());
        // GenerateStep already gives finished XML, so it goes in raw; written as a string, its
        // tags would be escaped. Like the other children it has to follow the last attribute.
        if (o.HasButtonStep())
            xmlTextWriterWriteRaw(w.get(), X(XMLScriptStep::GenerateStep(*o.GetButtonStep()).c_str()));
        WriteTriggers(w.get(), o.GetScriptTriggers());
        xmlTextWriterEndElement(w.get());
    }
    xmlTextWriterEndElement(w.get());
    xmlTextWriterEndDocument(w.get());
    // Freeing the writer flushes what it still holds, so this comes before the buffer is read.
    w.reset();
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buf.get())), size_t(xmlBufferLength(buf.get())));
}

Error TNLayoutXML::Read(std::string_view xml, TNLayout& out, std::string* message)
{
    // For a failure before or after the run as well as in it; message may be null, when only the
    // code is returned.
    auto fail = [&](int16_t code, const char* msg) {
        if (message)
            *message = msg;
        return Error(code);
    };
    // Checked before the size is narrowed to int for libxml2.
    if (xml.size() > kMaxInputBytes)
        return fail(kErrTooLarge, "input too large");
    // Refused before parsing, so that no declaration is ever processed.
    if (xml.find("<!DOCTYPE") != std::string_view::npos || xml.find("<!ENTITY") != std::string_view::npos)
        return fail(kErrForbidden, "document types and entities are not accepted");
    // Network access is off, and the option to substitute entities is not given, so references to
    // declared entities stay visible to Run as nodes.
    std::unique_ptr<xmlTextReader, ReaderDeleter> r(
        xmlReaderForMemory(xml.data(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!r)
        return fail(kErrMalformed, "not well-formed XML");
    xmlTextReaderSetStructuredErrorHandler(r.get(), SilentErrors, nullptr);
    ReadState st;
    // Keeps references to r and st, so both are declared before it.
    Reader reader(r.get(), st);
    if (!reader.Run())
        return fail(st.error, st.message.c_str());
    std::vector<LayoutObjectStore::Placed> placed;
    // Index i joins an object with its key and container. This relies on StartObject adding to
    // both lists each time.
    for (size_t i = 0; i < st.objects.size(); ++i)
        placed.push_back({ std::move(st.objects[i]), reader.m_pendingKeys[i].first, reader.m_pendingKeys[i].second });
    // The objects go in all at once, so keys and containers are checked against the complete set.
    if (st.layout.GetObjectStore().AdoptAll(std::move(placed)))
        return fail(kErrBadContent, "object keys or containers do not match");
    st.layout.GetObjectStore().SetNextKey(reader.m_nextKey);
    // The theme was chosen in StartLayout, so these changes now go on top of it. The call also
    // marks every object's style as changed.
    st.layout.SetLocalStyles(std::move(reader.m_localStyles));
    st.layout.SetMetadata(std::move(reader.m_themeMetadata));
    // Comes after the styles were set, as that marks the objects; a layout just read should count
    // as unchanged.
    st.layout.GetObjectStore().ClearChangeFlags();
    // The only place where the caller's layout is touched; every failure has returned by now.
    out = std::move(st.layout);
    // Also written on success: the number of damaged styles left out, or an empty text that
    // replaces an older message.
    if (message)
        *message = st.damagedStyles ? std::to_string(st.damagedStyles) + " damaged style definitions left out" : "";
    return {};
}

}
