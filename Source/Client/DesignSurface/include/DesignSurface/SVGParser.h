#pragma once

#include "DesignSurface/SVGImage.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class SVGGradient;

// Turns the text of one SVG document into an SVGImage. The text comes
// from outside (files, container data): it is read without network access,
// DTD loading or entity substitution, within limits of size, depth and
// element count.
class SVGParser {
public:
    enum ErrorState : int32_t { kNoError = 0, kParseError = 1, kUnsupportedElement = 2 };

    static constexpr size_t kMaxInputBytes = 4 * 1024 * 1024;
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxElements = 50 * 1000;

    explicit SVGParser(std::string text);
    ~SVGParser();

    // The image, or null when the document is rejected (GetErrorText says why).
    std::unique_ptr<SVGImage> Parse();
    int32_t GetErrorState() const { return m_errorState; }
    const std::string& GetErrorText() const { return m_errorText; }

    // Document events, in document order.
    void processStartElement(const std::string& name);
    void processStartElementSub(const std::string& name, const std::string& value);
    void endElement(const std::string& name);
    void endDocument();
    void error(const std::string& message);

private:
    std::unique_ptr<SVGObject> CreateSVGObject(const std::string& name);
    void ParseObjectBegin(const std::string& name);
    void ParseObjectEnd(const std::string& name);
    void Fail(const std::string& message);

    std::string m_text;
    int32_t m_defsDepth = 0;
    SVGObject* m_currentObject = nullptr;
    std::unique_ptr<SVGGradient> m_currentGradient;
    std::deque<SVGShapeGroup*> m_groupStack;
    std::unique_ptr<SVGImage> m_image;
    bool m_rootPending = true;
    SVGReferenceList m_references;
    int32_t m_errorState = kNoError;
    std::string m_errorText;
    // Objects whose end tags are still to come; null for elements that made none.
    std::deque<SVGObject*> m_objectStack;
    // Nesting depth inside an unsupported element being skipped.
    int32_t m_skipDepth = 0;
    std::unique_ptr<SVGShapeGroup> m_definitionsGroup;
    // Objects no parent took (a stop outside a gradient, shapes before the
    // root): kept until the parse ends so their attributes can still be read.
    std::vector<std::unique_ptr<SVGObject>> m_orphans;
};
