/*
 * Wraps the real drawing device so that each overridden call is first written down as a line of
 * text and then carried out by the base class. The text is the method's name followed by its
 * numbers, separated by blanks, and the lines pile up in one public list in call order. Tests can
 * compare whole lines, count calls by name, or look at the pixels on the surface behind the cairo
 * context. Where a base method calls another overridden one, that inner call is noted as well,
 * after the call that led to it.
 */
#pragma once

#include "Lattice/IGraphics.h"

#include <cairo.h>

#include <sstream>
#include <string>
#include <vector>

// A device that draws into a real image surface and notes every call it
// gets, so tests can check both the pixels and the calls.
class RecordingGraphics : public IGraphics {
public:
    RecordingGraphics(cairo_t* cr, double w, double h) : IGraphics(cr, w, h) {}

    // Public so that a test can read the lines directly, or clear them between two steps to look
    // at the second alone.
    std::vector<std::string> calls;

    // Counts the lines that begin with the name, so a name that starts another one counts both:
    // "FillRect" also finds "FillRectWithGradient", and "FillPath" also finds "FillPathEvenOdd".
    // For a call that has arguments, a trailing blank, as in "FillRect ", makes the match exact.
    size_t Count(const std::string& name) const
    {
        size_t n = 0;
        // Searching backwards from position 0 can match nowhere but at the start, so this tests
        // for a prefix. The comparison adds 1 or 0.
        for (const auto& c : calls)
            n += c.rfind(name, 0) == 0;
        return n;
    }

    void SaveState() override { Note("SaveState"); IGraphics::SaveState(); }
    void RestoreState() override { Note("RestoreState"); IGraphics::RestoreState(); }
    void SetLineWidth(double w) override { Note("SetLineWidth", w); IGraphics::SetLineWidth(w); }
    void SetFillColor(const igColor& c) override
    {
        // The parts follow in the order red, green, blue, alpha, so opaque red reads "SetFillColor
        // 1 0 0 1".
        Note("SetFillColor", c.red, c.green, c.blue, c.alpha);
        IGraphics::SetFillColor(c);
    }
    void SetStrokeColor(const igColor& c) override
    {
        Note("SetStrokeColor", c.red, c.green, c.blue, c.alpha);
        IGraphics::SetStrokeColor(c);
    }
    void SetLineDash(double phase, const double* l, int n) override
    {
        // The number of dash lengths varies at run time, so the line is built here and not by
        // Note. Phase 0 with lengths 4 and 2 gives "SetLineDash 0 4 2"; with n at 0 just the phase
        // is noted and the array is not read here.
        std::ostringstream o;
        o << "SetLineDash " << phase;
        for (int i = 0; i < n; ++i)
            o << ' ' << l[i];
        calls.push_back(o.str());
        IGraphics::SetLineDash(phase, l, n);
    }
    void StrokeLine(const Vireo::CoordPoint& a, const Vireo::CoordPoint& b) override
    {
        Note("StrokeLine", a.x, a.y, b.x, b.y);
        IGraphics::StrokeLine(a, b);
    }
    void FillRect(const Vireo::CoordRect& r) override { Note("FillRect", r.left, r.top, r.width, r.height); IGraphics::FillRect(r); }
    void ConcatCTM(const Vireo::Coord3x3Matrix& m) override
    {
        Note("ConcatCTM", m.a, m.b, m.c, m.d, m.e, m.f);
        IGraphics::ConcatCTM(m);
    }
    void Translate(double x, double y) override { Note("Translate", x, y); IGraphics::Translate(x, y); }
    void BeginPath() override { Note("BeginPath"); IGraphics::BeginPath(); }
    void MoveTo(const Vireo::CoordPoint& p) override { Note("MoveTo", p.x, p.y); IGraphics::MoveTo(p); }
    void AddLineTo(const Vireo::CoordPoint& p) override { Note("AddLineTo", p.x, p.y); IGraphics::AddLineTo(p); }
    void AddCurveTo(const Vireo::CoordPoint& a, const Vireo::CoordPoint& b, const Vireo::CoordPoint& e) override
    {
        Note("AddCurveTo", a.x, a.y, b.x, b.y, e.x, e.y);
        IGraphics::AddCurveTo(a, b, e);
    }
    void ClosePath() override { Note("ClosePath"); IGraphics::ClosePath(); }
    void AddRect(const Vireo::CoordRect& r) override { Note("AddRect", r.left, r.top, r.width, r.height); IGraphics::AddRect(r); }
    void AddEllipseInRect(const Vireo::CoordRect& r) override
    {
        Note("AddEllipseInRect", r.left, r.top, r.width, r.height);
        IGraphics::AddEllipseInRect(r);
    }
    void EmitRoundedRectPath(const Vireo::CoordRect& r, const Vireo::CoordSize& tl, const Vireo::CoordSize& tr,
        const Vireo::CoordSize& bl, const Vireo::CoordSize& br) override
    {
        // Of each corner size the width alone is noted, so corners that differ in height give the
        // same line. The base class still gets the full sizes.
        Note("EmitRoundedRectPath", r.left, r.top, r.width, r.height, tl.width, tr.width, bl.width, br.width);
        IGraphics::EmitRoundedRectPath(r, tl, tr, bl, br);
    }
    void EmitRoundedRectPathInsideBorder(const Vireo::CoordRect& r, double l, double t, double rr, double b,
        const Vireo::CoordSize& tl, const Vireo::CoordSize& tr, const Vireo::CoordSize& bl,
        const Vireo::CoordSize& br) override
    {
        // Notes the rectangle and the four border widths in the order left, top, right, bottom,
        // but not the corner sizes. The right border is called rr because r is the rectangle.
        Note("EmitRoundedRectPathInsideBorder", r.left, r.top, r.width, r.height, l, t, rr, b);
        IGraphics::EmitRoundedRectPathInsideBorder(r, l, t, rr, b, tl, tr, bl, br);
    }
    void StrokePath() override { Note("StrokePath"); IGraphics::StrokePath(); }
    // The even-odd rule is shown in the name and not as an argument, and ClipToPath does the same.
    void FillPath(bool eo) override { Note(eo ? "FillPathEvenOdd" : "FillPath"); IGraphics::FillPath(eo); }
    void FillAndStrokePath() override { Note("FillAndStrokePath"); IGraphics::FillAndStrokePath(); }
    void ClipToPath(bool eo) override { Note(eo ? "ClipToPathEvenOdd" : "ClipToPath"); IGraphics::ClipToPath(eo); }
    void ClipToRect(const Vireo::CoordRect& r) override { Note("ClipToRect", r.left, r.top, r.width, r.height); IGraphics::ClipToRect(r); }
    // Notes how many points there are, not where they lie, so four corners give "ClipToPolygon 4".
    void ClipToPolygon(const std::vector<Vireo::CoordPoint>& p) override { Note("ClipToPolygon", double(p.size())); IGraphics::ClipToPolygon(p); }
    void StrokeRect(const Vireo::CoordRect& r) override { Note("StrokeRect", r.left, r.top, r.width, r.height); IGraphics::StrokeRect(r); }
    void FillRoundedRect(const Vireo::CoordRect& r, double rx, double ry) override
    {
        Note("FillRoundedRect", r.left, r.top, r.width, r.height, rx, ry);
        IGraphics::FillRoundedRect(r, rx, ry);
    }
    void SetLinearGradient(const igGradient& g, const Vireo::CoordPoint& a, const Vireo::CoordPoint& b) override
    {
        // The gradient appears as its count alone, followed by the two points. Its colours have to
        // be checked in the pixels.
        Note("SetLinearGradient", double(g.Count()), a.x, a.y, b.x, b.y);
        IGraphics::SetLinearGradient(g, a, b);
    }
    void SetRadialGradient(const igGradient& g, const Vireo::CoordPoint& a, const Vireo::CoordPoint& b) override
    {
        Note("SetRadialGradient", double(g.Count()), a.x, a.y, b.x, b.y);
        IGraphics::SetRadialGradient(g, a, b);
    }
    void PaintGradient() override { Note("PaintGradient"); IGraphics::PaintGradient(); }
    void FillRectWithGradient(const Vireo::CoordRect& r) override
    {
        Note("FillRectWithGradient", r.left, r.top, r.width, r.height);
        IGraphics::FillRectWithGradient(r);
    }
    // The line tells where the image goes but not which image it was.
    void DrawImage(const IImage& i, const Vireo::CoordRect& r) override { Note("DrawImage", r.left, r.top, r.width, r.height); IGraphics::DrawImage(i, r); }
    void DrawTiledImage(const IImage& i, const Vireo::CoordRect& a, const Vireo::CoordRect& t, const Vireo::CoordRect& s) override
    {
        // Of the last rectangle the width and height are noted, not its position.
        Note("DrawTiledImage", a.left, a.top, a.width, a.height, t.left, t.top, t.width, t.height, s.width, s.height);
        IGraphics::DrawTiledImage(i, a, t, s);
    }
    void DrawImagedBox(const ImagedBox& b, const Vireo::CoordRect& r) override { Note("DrawImagedBox", r.left, r.top, r.width, r.height); IGraphics::DrawImagedBox(b, r); }

private:
    template <typename... A>
    void Note(const char* name, A... args)
    {
        // Numbers get the stream's default six significant digits, so 1234.5678 is noted as
        // 1234.57 and 1000000 as 1e+06. A test has to expect the rounded text.
        std::ostringstream o;
        o << name;
        ((o << ' ' << args), ...);
        calls.push_back(o.str());
    }
};
