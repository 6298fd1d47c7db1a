#pragma once

#include <cstdint>
#include <memory>

class IImage;

// A marker of the text ruler: a tab stop or one of the paragraph's three
// indents, at a location in document units from the start of the ruler's
// active range.
class tagRulerMarker {
public:
    enum MarkerType : int32_t { kTab = 0, kMargin = 1 };
    enum MarkerImage : int32_t { kFirstLineImage = 0, kLeftIndentImage = 1, kRightIndentImage = 2, kLeftTabImage = 3,
        kCenterTabImage = 4, kRightTabImage = 5, kDecimalTabImage = 6 };
    // Indices of the margin markers.
    enum MarginIndex : int32_t { kLeftIndent = 0, kRightIndent = 1, kFirstLine = 2 };
    // Level 3: a tab dragged off the band, removed when released there.
    using MarkerLevel = int32_t;
    static constexpr MarkerLevel kOffBandLevel = 3;

    virtual ~tagRulerMarker() = default;

    bool IsValid() const { return index >= 0 || isNew; }
    bool IsTab() const { return type == kTab; }
    bool IsMargin() const { return type == kMargin; }
    // The bundle image of a marker image; none for other values.
    static std::unique_ptr<IImage> LoadMarkerImage(MarkerImage image);

    bool isNew = false;
    bool shown = true;
    bool removable = false;
    MarkerLevel level = 1;
    MarkerType type = kTab;
    MarkerImage image = kLeftTabImage;
    int32_t index = -1;
    float location = 0;
};
