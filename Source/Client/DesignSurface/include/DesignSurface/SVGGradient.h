/*
 * Linear and radial gradients on a common base that holds the stops, the reference to another
 * gradient and the choice of coordinate space. Attributes fill the fields first; ResolveReferences
 * runs later, with the id map, because an href may name an element that comes further down the
 * document.
 */
#pragma once

#include "DesignSurface/SVGGradientStop.h"
#include "Plinth/CoordGeometry.h"

#include <memory>

// Stops are shared: a gradient that refers to another takes its list.
class SVGGradient : public SVGObject {
public:
    using SVGObject::SVGObject;

    void AppendStop(std::shared_ptr<SVGGradientStop> stop) { m_stops.push_back(std::move(stop)); }
    const std::vector<std::shared_ptr<SVGGradientStop>>& GetStops() const { return m_stops; }
    const std::string& GetHref() const { return m_href; }
    bool IsUserSpace() const { return m_userSpace; }
    void SetUserSpace(bool on) { m_userSpace = on; }

    void ResolveReferences(SVGIdMap& ids) override;

protected:
    bool ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
        SVGReferenceList& refs) override;

private:
    std::string m_href;
    std::vector<std::shared_ptr<SVGGradientStop>> m_stops;
    // False means coordinates are fractions of the painted shape's box, true means user units.
    bool m_userSpace = false;
};

class SVGLinearGradient : public SVGGradient {
public:
    SVGLinearGradient() : SVGGradient(kLinearGradient) {}

    Vireo::Coord x1 = 0, y1 = 0, x2 = 1, y2 = 1;

protected:
    bool ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
        SVGReferenceList& refs) override;
};

class SVGRadialGradient : public SVGGradient {
public:
    SVGRadialGradient() : SVGGradient(kRadialGradient) {}

    // In box units the defaults centre the circle: for a box of 200 by 100 at the origin, the
    // centre is (100, 50).
    Vireo::Coord cx = 0.5, cy = 0.5, r = 0.5;

protected:
    bool ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
        SVGReferenceList& refs) override;
};
