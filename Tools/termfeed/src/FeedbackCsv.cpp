/*
 * Builds one CSV line without a line ending: a cell holding a comma, quote or line break is quoted
 * and its quotes doubled, so a"b becomes "a""b".
 */
#include "termfeed/FeedbackCsv.h"

std::string FeedbackCsv::Cell(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string FeedbackCsv::Line(const std::vector<std::string>& cells)
{
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += ',';
        line += Cell(cells[i]);
    }
    return line;
}
