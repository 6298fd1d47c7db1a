#pragma once

#include <optional>
#include <string>
#include <vector>

// A paper: its name and its size in points, portrait.
struct PMPaper {
    std::string name;
    double width = 0;
    double height = 0;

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
