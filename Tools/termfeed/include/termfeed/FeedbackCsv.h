#pragma once

#include <string>
#include <vector>

// Lines of "Feedback.csv": cells joined by commas; a cell holding a comma, a
// quote or a line break goes in double quotes with its quotes doubled.
class FeedbackCsv {
public:
    static std::string Cell(const std::string& text);
    static std::string Line(const std::vector<std::string>& cells);
};
