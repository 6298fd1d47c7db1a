/*
 * Feeds short SVG texts to SVGParser::Parse and checks the object tree, the id map, the
 * definitions and the error state that result. Most texts are wrapped by Doc in a root of 20 by
 * 10; tests of the root or of document prologs spell out the whole text. A rejected text gives a
 * null image and an error text, while an unsupported element still gives an image and shows in the
 * error state alone. The parser therefore stays in scope after Parse, since its error getters are
 * read then.
 */
#include "DesignSurface/SVGBasicShapes.h"
#include "DesignSurface/SVGGradient.h"
#include "DesignSurface/SVGParser.h"
#include "DesignSurface/SVGPath.h"

#include <gtest/gtest.h>

namespace {

std::string Doc(const std::string& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">" + body + "</svg>";
}

// Lists direct children in tree order, so a nested svg counts as one kSVG entry and its own rect
// does not appear.
std::vector<SVGObject::SVGObjectType> ChildTypes(const SVGShapeGroup& g)
{
    std::vector<SVGObject::SVGObjectType> t;
    for (auto* c : g.GetChildren())
        t.push_back(c->GetType());
    return t;
}

TEST(SVGParser, ElementsBecomeObjects)
{
    using T = SVGObject::SVGObjectType;
    SVGParser p(Doc("<circle r='1'/><ellipse rx='1' ry='1'/><polyline points='0 0 1 1'/><polygon points='0 0 1 1'/>"
                    "<Rect width='1' height='1'/><svg x='3' y='4'><rect width='1' height='1'/></svg><line/>"));
    auto img = p.Parse();
    ASSERT_TRUE(img) << p.GetErrorText();
    EXPECT_EQ(ChildTypes(*img->GetRoot()), (std::vector<T> { T::kEllipse, T::kEllipse, T::kPolyline, T::kPolygon, T::kSVG, T::kLine }));
    EXPECT_EQ(p.GetErrorState(), SVGParser::kUnsupportedElement) << "upper-case Rect is skipped";
    // Index 4 is the nested svg because the skipped Rect takes no slot: circle, ellipse, polyline
    // and polygon fill 0 to 3.
    auto* nested = static_cast<SVGShapeGroup*>(img->GetRoot()->GetChildren()[4]);
    EXPECT_EQ(nested->x, 3);
    EXPECT_EQ(nested->y, 4);
    EXPECT_EQ(nested->GetChildren().size(), 1u);
}

TEST(SVGParser, RootIgnoresItsPosition)
{
    // The outermost svg drops x and y but keeps its width, whereas the nested svg in the test
    // above keeps its 3 and 4.
    SVGParser p("<svg x='5' y='6' width='10' height='10'><rect width='1' height='1'/></svg>");
    auto img = p.Parse();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->GetRoot()->x, 0);
    EXPECT_EQ(img->GetRoot()->width, 10);
}

TEST(SVGParser, DefinitionsStayOutOfTheTree)
{
    SVGParser p(Doc("<defs><rect id='r' width='2' height='2'/><linearGradient id='g'><stop offset='1'/></linearGradient>"
                    "</defs><use href='#r'/>"));
    auto img = p.Parse();
    ASSERT_TRUE(img);
    ASSERT_EQ(img->GetRoot()->GetChildren().size(), 1u);
    EXPECT_EQ(img->GetRoot()->GetChildren()[0]->GetType(), SVGObject::kUse);
    auto* use = static_cast<SVGShapeGroup*>(img->GetRoot()->GetChildren()[0]);
    ASSERT_EQ(use->GetChildren().size(), 1u);
    // The use holds the very object the id map points to, not a copy of it.
    EXPECT_EQ(use->GetChildren()[0], img->GetIdMap()["r"]);
    auto* g = dynamic_cast<SVGGradient*>(img->GetIdMap()["g"]);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GetStops().size(), 1u);
    // The two are the rect and the gradient; the stop is in the gradient's own list.
    EXPECT_EQ(img->GetDefinitions().size(), 2u);
}

TEST(SVGParser, SkippedSubtreesCountTheirNesting)
{
    // The inner "desc" ends; the outer one still hides the rect after it.
    SVGParser p(Doc("<desc><desc>x</desc><rect id='hidden' width='1' height='1'/></desc><rect width='1' height='1'/>"));
    auto img = p.Parse();
    ASSERT_TRUE(img);
    // Had the first closing desc ended the skipping, the root would have two children and the map
    // an entry for "hidden".
    EXPECT_EQ(img->GetRoot()->GetChildren().size(), 1u);
    EXPECT_EQ(img->GetIdMap().count("hidden"), 0u);
}

TEST(SVGParser, StopOutsideAGradientIsDropped)
{
    SVGParser p(Doc("<stop id='s' offset='1'/><rect width='1' height='1'/>"));
    auto img = p.Parse();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->GetRoot()->GetChildren().size(), 1u);
    EXPECT_EQ(img->GetIdMap().count("s"), 0u) << "no id may point at a freed stop";
}

TEST(SVGParser, ReferencesNeverResolveToDroppedObjects)
{
    // The outer gradient is dropped for the one inside it; a fill naming it
    // must not keep a pointer to it (drawing would read freed memory).
    SVGParser p(Doc("<linearGradient id='outer'><linearGradient id='inner'/></linearGradient>"
                    "<rect width='4' height='4' fill='url(#outer)'/>"));
    auto img = p.Parse();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->GetIdMap().count("outer"), 0u);
    // The map cannot show a pointer kept by the fill itself, so the rect is also drawn.
    EXPECT_TRUE(img->RenderAsBitmapImage({ 4, 4 }, nullptr));
}

TEST(SVGParser, RejectedDocuments)
{
    // The last row puts kMaxInputBytes spaces inside the wrapper, so the text exceeds the limit by
    // the length of Doc's own tags.
    struct Case {
        std::string text;
        const char* why;
    } cases[] = {
        { "<g><rect width='1' height='1'/></g>", "no svg root" },
        { Doc("<defs><rect width='1' height='1'/></defs>"), "only definitions" },
        { Doc("<rect width='1'"), "malformed" },
        { "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'aaaa'>]><svg><rect width='&a;'/></svg>", "entities" },
        { "<!DOCTYPE svg SYSTEM 'http://127.0.0.1:1/x.dtd'><svg><rect width='1' height='1' fill='&ext;'/></svg>", "undeclared entity" },
        { Doc(std::string(SVGParser::kMaxInputBytes, ' ')), "too large" },
    };
    for (const auto& c : cases) {
        SVGParser p(c.text);
        EXPECT_EQ(p.Parse(), nullptr) << c.why;
        EXPECT_FALSE(p.GetErrorText().empty()) << c.why;
    }
}

TEST(SVGParser, DepthAndElementLimits)
{
    std::string deep;
    for (int i = 0; i < SVGParser::kMaxDepth + 5; ++i)
        deep += "<g>";
    // With a drawable rect at the bottom and matching end tags, nesting is the one thing left to
    // fail this text.
    deep += "<rect width='1' height='1'/>";
    for (int i = 0; i < SVGParser::kMaxDepth + 5; ++i)
        deep += "</g>";
    SVGParser p(Doc(deep));
    EXPECT_EQ(p.Parse(), nullptr);
    EXPECT_EQ(p.GetErrorState(), SVGParser::kParseError);

    std::string many;
    // The <= gives kMaxElements + 1 lines, already one too many before the root counts, and as
    // siblings they stay clear of the depth limit.
    for (int i = 0; i <= SVGParser::kMaxElements; ++i)
        many += "<line/>";
    SVGParser q(Doc(many));
    EXPECT_EQ(q.Parse(), nullptr);
}

TEST(SVGParser, EmptyTextGivesAnEmptyImage)
{
    // Empty text is no error, unlike text without an svg root, so callers must check GetRoot as
    // well as the image.
    SVGParser p("");
    auto img = p.Parse();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->GetRoot(), nullptr);
}

}
