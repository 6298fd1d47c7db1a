/*
 * Reads an SVG document with libxml2's pull reader and builds an SVGImage from it. Parse drives
 * the loop: a start tag creates an object, the attributes go to that object, and the end tag
 * closes it. Finished objects are owned by the image, while the group and object stacks hold bare
 * pointers that follow the nesting. Objects with no place in the image wait in m_orphans until
 * reading is over. References are resolved last, when the ids are known.
 */
#include "DesignSurface/SVGParser.h"

#include "DesignSurface/SVGBasicShapes.h"
#include "DesignSurface/SVGGradient.h"
#include "DesignSurface/SVGPath.h"
#include "DesignSurface/SVGShapeUse.h"

#include <libxml/xmlreader.h>

#include <cstdarg>
#include <cstring>

namespace {

// Element names are compared with case, so "linearGradient" must keep its capital letter.
constexpr const char* kGroupStr = "g";
constexpr const char* kUseStr = "use";
constexpr const char* kSymbolStr = "symbol";
constexpr const char* kSVGStr = "svg";
constexpr const char* kLineStr = "line";
constexpr const char* kRectStr = "rect";
constexpr const char* kEllipseStr = "ellipse";
constexpr const char* kCircleStr = "circle";
constexpr const char* kPolylineStr = "polyline";
constexpr const char* kPolygonStr = "polygon";
constexpr const char* kPathStr = "path";
constexpr const char* kGradientStopStr = "stop";
constexpr const char* kLinearGradientStr = "linearGradient";
constexpr const char* kRadialGradientStr = "radialGradient";
constexpr const char* kDefsStr = "defs";

// Building a std::string from a null pointer is undefined, so null becomes an empty string.
std::string Str(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

// libxml2 calls this while xmlTextReaderRead runs, with the parser as arg. Warnings are dropped;
// an error sets the parse error state, which ends the loop in Parse.
void ReaderError(void* arg, const char* msg, xmlParserSeverities severity, xmlTextReaderLocatorPtr)
{
    if (severity == XML_PARSER_SEVERITY_WARNING || severity == XML_PARSER_SEVERITY_VALIDITY_WARNING)
        return;
    static_cast<SVGParser*>(arg)->error(msg ? msg : "malformed XML");
}

}

SVGParser::SVGParser(std::string text) : m_text(std::move(text)) {}

SVGParser::~SVGParser() = default;

// The first message wins, since later errors are often only its consequences. A parse error also
// replaces the milder kUnsupportedElement.
void SVGParser::Fail(const std::string& message)
{
    if (m_errorState != kParseError)
        m_errorText = message;
    m_errorState = kParseError;
}

void SVGParser::error(const std::string& message) { Fail(message); }

// Returns the image, or null with the reason in m_errorText. An unsupported element is not a
// failure: its subtree is left out and reading goes on.
std::unique_ptr<SVGImage> SVGParser::Parse()
{
    m_image = std::make_unique<SVGImage>();
    m_rootPending = true;
    // Empty text is not an error; it gives an image without a root.
    if (m_text.empty())
        return std::move(m_image);
    // The size is tested before it is narrowed to int for libxml2.
    if (m_text.size() > kMaxInputBytes) {
        Fail("the SVG document is too large");
        return nullptr;
    }
    // Entity declarations are refused outright: nothing is substituted.
    if (m_text.find("<!ENTITY") != std::string::npos) {
        Fail("the SVG document declares entities");
        return nullptr;
    }
    // No network access is allowed, and libxml2's own error printing is off because ReaderError
    // collects the messages.
    xmlTextReaderPtr reader = xmlReaderForMemory(m_text.data(), int(m_text.size()), nullptr, nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!reader) {
        Fail("the SVG document cannot be read");
        return nullptr;
    }
    xmlTextReaderSetErrorHandler(reader, ReaderError, this);
    int elements = 0;
    int rc;
    while (m_errorState != kParseError && (rc = xmlTextReaderRead(reader)) == 1) {
        int type = xmlTextReaderNodeType(reader);
        if (type == XML_READER_TYPE_ENTITY_REFERENCE) {
            Fail("the SVG document refers to an entity");
            break;
        }
        if (type == XML_READER_TYPE_END_ELEMENT) {
            endElement(Str(xmlTextReaderConstName(reader)));
            continue;
        }
        if (type != XML_READER_TYPE_ELEMENT)
            continue;
        // Both limits are tested before an object is made for the element. The root has depth 0,
        // so kMaxDepth levels are allowed.
        if (++elements > kMaxElements) {
            Fail("the SVG document has too many elements");
            break;
        }
        if (xmlTextReaderDepth(reader) >= kMaxDepth) {
            Fail("the SVG document is nested too deeply");
            break;
        }
        // Name and emptiness must be read now: once the reader moves to an attribute, it answers
        // for that attribute instead.
        std::string name = Str(xmlTextReaderConstName(reader));
        bool empty = xmlTextReaderIsEmptyElement(reader) == 1;
        processStartElement(name);
        while (xmlTextReaderMoveToNextAttribute(reader) == 1)
            processStartElementSub(Str(xmlTextReaderConstName(reader)), Str(xmlTextReaderConstValue(reader)));
        xmlTextReaderMoveToElement(reader);
        // The reader sends no end event for an element such as <rect/>, so the end is issued here.
        // Without it the stacks would lose step with the nesting.
        if (empty)
            endElement(name);
    }
    // With no parse error set, the loop ended on its read, so rc has a value here; a negative one
    // means the read failed.
    if (m_errorState != kParseError && rc < 0)
        Fail("the SVG document is not well-formed XML");
    xmlFreeTextReader(reader);
    // A gradient or defs group still held here never got its end tag, for instance because an
    // error stopped the loop.
    if (m_currentGradient)
        m_orphans.push_back(std::move(m_currentGradient));
    if (m_definitionsGroup)
        m_orphans.push_back(std::move(m_definitionsGroup));
    // Ids of objects that go now must not stay in the image's map, nor be
    // what a reference resolves to.
    for (auto it = m_image->GetIdMap().begin(); it != m_image->GetIdMap().end();) {
        bool orphan = false;
        for (const auto& o : m_orphans)
            orphan = orphan || o.get() == it->second;
        // erase returns the next entry, so the walk goes on without touching the erased one.
        it = orphan ? m_image->GetIdMap().erase(it) : std::next(it);
    }
    // References are resolved after the ids of orphans are gone but before the orphans are
    // destroyed, because an orphan may itself be listed in m_references.
    if (m_errorState != kParseError)
        endDocument();
    m_orphans.clear();
    m_currentObject = nullptr;
    m_groupStack.clear();
    m_objectStack.clear();
    if (m_errorState == kParseError)
        return nullptr;
    // Definitions are not children of the root, so a document holding only defs or symbols counts
    // as drawing nothing. The error state stays as it was; null and the text report this case.
    if (!m_image->GetRoot() || m_image->GetRoot()->GetChildren().empty()) {
        m_errorText = m_image->GetRoot() ? "the SVG document draws nothing" : "the document has no svg root";
        return nullptr;
    }
    return std::move(m_image);
}

std::unique_ptr<SVGObject> SVGParser::CreateSVGObject(const std::string& n)
{
    if (n == kGroupStr)
        return std::make_unique<SVGShapeGroup>(SVGObject::kGroup, true);
    if (n == kUseStr)
        return std::make_unique<SVGShapeUse>();
    if (n == kSymbolStr)
        return std::make_unique<SVGShapeGroup>(SVGObject::kSymbol, true);
    if (n == kSVGStr)
        return std::make_unique<SVGShapeGroup>(SVGObject::kSVG, true);
    if (n == kLineStr)
        return std::make_unique<SVGLine>();
    if (n == kRectStr)
        return std::make_unique<SVGRect>();
    if (n == kEllipseStr || n == kCircleStr)
        return std::make_unique<SVGEllipse>();
    if (n == kPathStr)
        return std::make_unique<SVGPath>(SVGObject::kPath);
    if (n == kPolylineStr)
        return std::make_unique<SVGPath>(SVGObject::kPolyline);
    if (n == kPolygonStr)
        return std::make_unique<SVGPath>(SVGObject::kPolygon);
    if (n == kGradientStopStr)
        return std::make_unique<SVGGradientStop>();
    if (n == kLinearGradientStr)
        return std::make_unique<SVGLinearGradient>();
    if (n == kRadialGradientStr)
        return std::make_unique<SVGRadialGradient>();
    // Only a clean state is changed, so a parse error is not overwritten.
    if (m_errorState == kNoError)
        m_errorState = kUnsupportedElement;
    return nullptr;
}

void SVGParser::processStartElement(const std::string& name) { ParseObjectBegin(name); }

// Pushes exactly one entry on m_objectStack for each start tag, null where there is no object, so
// that ParseObjectEnd can pop one for each end tag.
void SVGParser::ParseObjectBegin(const std::string& name)
{
    // Inside an unsupported element only the depth is counted. Two nested elements below it take
    // m_skipDepth from 1 to 3, and three end tags bring it back to 0.
    if (m_skipDepth > 0) {
        ++m_skipDepth;
        m_currentObject = nullptr;
        m_objectStack.push_back(nullptr);
        return;
    }
    // The first svg element becomes the root; a later one is made by CreateSVGObject and treated
    // as an ordinary group.
    if (name == kSVGStr && m_rootPending) {
        auto root = std::make_unique<SVGShapeGroup>(SVGObject::kSVG, true);
        m_currentObject = root.get();
        m_groupStack.push_back(root.get());
        m_image->SetRoot(std::move(root));
        m_rootPending = false;
        m_objectStack.push_back(m_currentObject);
        return;
    }
    if (name == kDefsStr) {
        // A defs inside a defs adds to the outer one's group, and only the outermost creates it.
        if (m_defsDepth++ == 0) {
            m_definitionsGroup = std::make_unique<SVGShapeGroup>(SVGObject::kGroup, true);
            m_groupStack.push_back(m_definitionsGroup.get());
        }
        m_currentObject = nullptr;
        m_objectStack.push_back(nullptr);
        return;
    }
    std::unique_ptr<SVGObject> obj = CreateSVGObject(name);
    m_currentObject = obj.get();
    m_objectStack.push_back(m_currentObject);
    if (!obj) {
        m_skipDepth = 1;
        return;
    }
    if (name == kLinearGradientStr || name == kRadialGradientStr) {
        // A gradient inside a gradient is malformed; the outer one is dropped.
        if (m_currentGradient)
            m_orphans.push_back(std::move(m_currentGradient));
        // The gradient stays here, outside the group tree, until its end tag, so that the stops
        // that follow can find it.
        m_currentGradient.reset(static_cast<SVGGradient*>(obj.release()));
        return;
    }
    if (name == kGradientStopStr) {
        if (m_currentGradient) {
            std::shared_ptr<SVGGradientStop> stop(static_cast<SVGGradientStop*>(obj.release()));
            m_currentGradient->AppendStop(stop);
        } else {
            // A stop without a gradient is kept alive as an orphan, because m_currentObject still
            // points to it and its attributes come next.
            m_orphans.push_back(std::move(obj));
        }
        return;
    }
    auto* shape = dynamic_cast<SVGShape*>(obj.get());
    if (!shape) {
        m_orphans.push_back(std::move(obj));
        return;
    }
    auto* group = dynamic_cast<SVGShapeGroup*>(shape);
    // A use element is not opened as a container: ParseObjectEnd pops a group only for g, symbol
    // and svg, so pushing it would leave it on the stack.
    bool pushGroup = group && name != kUseStr;
    std::unique_ptr<SVGShape> owned(static_cast<SVGShape*>(obj.release()));
    // A symbol outside defs goes to the definitions and not to the tree under the root. Inside
    // defs it joins the definitions group like other shapes.
    if (m_defsDepth == 0 && name == kSymbolStr)
        m_image->AddDefinition(std::move(owned));
    else if (!m_groupStack.empty())
        m_groupStack.back()->AppendShape(std::move(owned));
    else
        m_orphans.push_back(std::move(owned));
    // The push comes after the append above; the other way round, the group would be appended to
    // itself.
    if (pushGroup)
        m_groupStack.push_back(group);
}

// Skipped elements and defs have no current object, so their attributes are ignored. The root's x
// and y are dropped, and the result of ParseAttribute is not used, so unknown attributes pass
// silently.
void SVGParser::processStartElementSub(const std::string& name, const std::string& value)
{
    if (!m_currentObject)
        return;
    if (m_currentObject == m_image->GetRoot() && (name == "x" || name == "y"))
        return;
    m_currentObject->ParseAttribute(name, value, m_image->GetIdMap(), m_references);
}

void SVGParser::endElement(const std::string& name) { ParseObjectEnd(name); }

void SVGParser::ParseObjectEnd(const std::string& name)
{
    m_currentObject = nullptr;
    SVGObject* top = nullptr;
    if (!m_objectStack.empty()) {
        top = m_objectStack.back();
        m_objectStack.pop_back();
    }
    // The entry was popped above even for a skipped element, which matches the null pushed at its
    // start.
    if (m_skipDepth > 0) {
        --m_skipDepth;
        return;
    }
    if (name == kDefsStr) {
        // When the outermost defs ends, its group must leave the stack before ownership moves, as
        // the comparison needs the pointer.
        if (m_defsDepth > 0 && --m_defsDepth == 0 && m_definitionsGroup) {
            if (!m_groupStack.empty() && m_groupStack.back() == m_definitionsGroup.get())
                m_groupStack.pop_back();
            m_image->AddDefinition(std::move(m_definitionsGroup));
        }
        return;
    }
    // With nested gradients, the inner end tag hands over the inner one, and the outer end tag
    // then finds nothing left.
    if ((name == kLinearGradientStr || name == kRadialGradientStr) && m_currentGradient)
        m_image->AddDefinition(std::move(m_currentGradient));
    // The definitions group is popped only by the end of defs, so a stray match here must not
    // remove it.
    if (!m_groupStack.empty() && (name == kGroupStr || name == kSymbolStr || name == kSVGStr)
        && m_groupStack.back() != m_definitionsGroup.get())
        m_groupStack.pop_back();
    // Validation waits for the end tag, when the attributes and children have been read.
    if (top)
        top->ValidateAttributes();
}

// Runs after the whole document, so a reference may name an id that is defined further down.
void SVGParser::endDocument()
{
    for (SVGObject* o : m_references)
        o->ResolveReferences(m_image->GetIdMap());
    m_references.clear();
}
