#pragma once

#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/CoordGeometry.h"

class IGraphics;
class IView;

// Draws views onto one printed page. The page's rectangle and matrix are
// those the print operation gave the printable; the graphics already map
// the page's coordinates. The root is the top of the tree printed here:
// what its back end waits for is fetched before it draws, and what it had
// marked for display is the page's, not a screen's.
class XPrintablePageWithViewsHelper {
public:
    XPrintablePageWithViewsHelper(IView& root, const Vireo::CoordRect& pageRect, const Vireo::Coord3x3Matrix& matrix)
        : m_root(root), m_pageRect(pageRect), m_matrix(matrix)
    {
    }

    const Vireo::CoordRect& GetPageRect() const { return m_pageRect; }
    const Vireo::Coord3x3Matrix& GetPageMatrix() const { return m_matrix; }

    // The root's tree with its origin at the page point, only the area (in
    // the root's coordinates) drawn; the root grows to reach the area.
    void PrintRoot(IGraphics& graphics, const Vireo::CoordPoint& origin, const Vireo::CoordRect& area);
    // A view of the tree, already prepared, the same way.
    void PrintView(IGraphics& graphics, IView& view, const Vireo::CoordPoint& origin, const Vireo::CoordRect& area);

private:
    IView& m_root;
    Vireo::CoordRect m_pageRect;
    Vireo::Coord3x3Matrix m_matrix;
};
