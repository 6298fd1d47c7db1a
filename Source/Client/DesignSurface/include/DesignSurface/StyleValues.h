#pragma once

#include "Lattice/igColor.h"
#include "Trellis/BaseStyleConverter.h"

#include <array>
#include <string>
#include <vector>

// The style values of one component in one state, as the box drawing
// reads them. The solution model's styles hold colours, one gradient,
// border colour, width and radius, and paddings; the further values of a
// box (border styles per side, background-image lists, sizes, repeats,
// shadows, border images, fill effects, margins, the block-layout values)
// are kept here at their defaults until the model stores them.
struct StyleValues {
    struct Length {
        enum Unit : int32_t { kPoints = 0, kPercent = 1 };
        double value = 0;
        Unit unit = kPoints;
        bool isAuto = false;
    };
    static Length AutoLength()
    {
        Length l;
        l.isAuto = true;
        return l;
    }
    struct Position {
        double x = 0, y = 0; // percent of the box, or points from its top left
        bool inPoints = false;
    };
    struct GradientStop {
        float position = 0;
        igColor color;
    };
    struct Gradient {
        enum Kind : int32_t { kNone = 0, kLinear = 1, kRadial = 2 };
        Kind kind = kNone;
        double angle = 90; // degrees, 90 runs top to bottom
        Position start { 0, 0, false }, end { 0, 100, false };
        std::vector<GradientStop> stops;
    };
    struct Image {
        enum Kind : int32_t { kNone = 0, kGradient = 1, kStored = 2 };
        Kind kind = kNone;
        Gradient gradient;
        std::string key; // a stored image
        // Placement of a stored image in the padding box, in points; a zero
        // size takes the image's natural size.
        double x = 0, y = 0, width = 0, height = 0;
        bool widthInPercent = false, heightInPercent = false; // of the padding box
        // 3 fitted inside the padding box, 4 covering it, keeping the
        // picture's shape; 0 the size above.
        int32_t sizeKind = 0;
        // Added to x and y, each in points or as a percentage that puts
        // that point of the picture on that point of the box.
        double positionX = 0, positionY = 0;
        bool positionXInPercent = false, positionYInPercent = false;
        int32_t repeatX = 1, repeatY = 1; // 1 repeat, 2 space, 3 round, 4 no repeat
    };
    // A stored picture drawn in nine slices over the box: the insets it is
    // cut at (top, right, bottom, left; percent of the picture or pixels),
    // drawn at their own size, the middle stretched when fill is set.
    struct BorderImage {
        std::string key;
        std::array<Length, 4> slices;
        bool fill = true;
    };
    struct Side {
        igColor color = igColor::kBlack;
        double width = 0;
        int32_t style = 1;
    };
    struct BoxShadow {
        int32_t kind = 0; // 1: a shadow
        igColor color = igColor::kBlack;
        Length offsetX, offsetY, blur, spread;
        bool inset = false;
    };

    igColor backgroundColor { 0, 0, 0, 0 };
    bool backgroundHasColorFill = false;
    std::vector<Image> backgroundImages;
    int32_t backgroundSizeKind = 0;  // of the first image: 3 contain, 4 cover
    int32_t backgroundRepeatX = 1, backgroundRepeatY = 1;
    int32_t borderImageKind = 0;     // 1: borderImage is drawn
    BorderImage borderImage;
    int32_t fillEffect = 0;          // of the self component
    std::array<Side, 4> sides;       // top, right, bottom, left
    std::array<double, 4> radii {};  // top left, top right, bottom left, bottom right
    std::array<Length, 4> paddings;  // top, right, bottom, left
    std::array<Length, 4> margins;   // top, right, bottom, left
    // Block layout, in the solution model's numbering: position 1 static,
    // 2 relative, 3 absolute, 4 fixed; float 1 left, 2 right, 3 none; clear
    // 1 none, 2 left, 3 right, 4 both; box sizing 0 content box, 1 border box.
    int32_t position = 1, floatValue = 3, clear = 1, boxSizing = 1;
    Length width = AutoLength(), height = AutoLength();
    std::array<Length, 4> offsets { AutoLength(), AutoLength(), AutoLength(), AutoLength() }; // top, right, bottom, left
    BoxShadow shadow;
    igColor iconColor = igColor::kBlack;
    Gradient iconGradient;
    int32_t textAlign = 1, verticalAlign = 0;

    // Reads the values a solution-model style gives for the component and
    // state; a field's control style type brings the theme's style of it.
    static StyleValues FromStyle(const Vireo::ObjectStyle& style, const Vireo::TNTheme& theme, uint8_t kind,
        Vireo::TNStyle::Component component, Vireo::TNStyle::State state, uint8_t controlType = 0);
};
