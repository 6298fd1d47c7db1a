#pragma once

#include <optional>
#include <string>
#include <vector>

// A paper: its name, its size in points, portrait, and the margins outside
// the area a printer images.
struct PMPaper {
    struct Margins {
        double top = 36, left = 36, bottom = 36, right = 36;
    };

    std::string name;
    double width = 0;
    double height = 0;
    Margins margins;

    // The paper made when no listed one has the wanted size.
    static constexpr const char* kCustomName = "MyPaper";
    static constexpr const char* kCustomIdentifier = "MyPaperID";
    static constexpr double kCustomMargin = 18;

    // The papers the system knows, in its order (without a printer).
    static std::vector<PMPaper> List();
    // The system's default paper, or the first listed when none is set.
    static std::optional<PMPaper> Default();
    // The first listed paper within `tolerance` of the size, else the
    // custom paper of that size.
    static PMPaper ForSize(double width, double height, double tolerance);
};
