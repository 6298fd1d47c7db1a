#pragma once

#include "Lattice/igColor.h"

#include <map>
#include <string>
#include <vector>

class SVGObject;

// Element ids to objects; does not own.
using SVGIdMap = std::map<std::string, SVGObject*>;
// Objects whose references are resolved when the document ends.
using SVGReferenceList = std::vector<SVGObject*>;

// Base of the SVG object model: one object per element of an icon.
class SVGObject {
public:
    enum SVGObjectType : int32_t {
        kNone = 0, kLinearGradient = 2, kRadialGradient = 3, kLine = 4, kRect = 5, kEllipse = 6, kPath = 7,
        kPolyline = 8, kPolygon = 9, kUse = 12, kGroup = 13, kSymbol = 14, kSVG = 15, kSimpleShape = 16
    };

    explicit SVGObject(SVGObjectType type) : m_type(type) {}
    SVGObject(const SVGObject&) = delete;
    SVGObject& operator=(const SVGObject&) = delete;
    virtual ~SVGObject() = default;

    SVGObjectType GetType() const { return m_type; }
    const std::string& GetId() const { return m_id; }
    bool IsRecolorable() const { return m_recolor; }

    // "id" enters the object in the map; everything else goes to the class.
    bool ParseAttribute(const std::string& name, const std::string& value, SVGIdMap& ids, SVGReferenceList& refs);
    virtual void ValidateAttributes() {}
    virtual void ResolveReferences(SVGIdMap&) {}

    // Value syntaxes shared by the classes. Each returns false when the
    // value cannot be read and then leaves the output as it was.
    static bool ParseFloatFromString(const std::string& value, double& out);
    static std::vector<double> ParseFloatArrayFromStr(const std::string& value);
    static bool GetColorFromStr(const std::string& value, igColor& color);

protected:
    virtual bool ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
        SVGReferenceList& refs);

private:
    SVGObjectType m_type;
    std::string m_id;
    bool m_recolor = false;
};
