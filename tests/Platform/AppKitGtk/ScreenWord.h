#pragma once

#include "XServer.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace tn::test {

// A point of a screenshot; x is -1 for none.
struct Point {
    int x = -1, y = -1;
};

// The middle of the first word of a region of a screenshot that holds each
// text, as tesseract reads the region enlarged once, in the screenshot's
// coordinates; one point a text, x -1 for a text not found.
inline std::vector<Point> FindWords(const std::string& png, const std::string& display, int left, int top, int width,
    int height, const std::vector<std::string>& texts)
{
    constexpr int kScale = 3;
    std::vector<Point> found(texts.size());
    const std::string big = png + ".ocr.png";
    const std::string crop = std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(left) + "+"
        + std::to_string(top);
    if (RunToEnd({ "convert", png, "-crop", crop, "+repage", "-resize", std::to_string(kScale * 100) + "%",
                     "-colorspace", "Gray", big },
            display)
        != 0)
        return found;
    std::string tsv;
    RunToEnd({ "tesseract", big, "stdout", "--psm", "6", "tsv" }, display, &tsv);
    std::istringstream lines(tsv);
    for (std::string line; std::getline(lines, line);) {
        // level page block paragraph line word left top width height confidence text
        std::istringstream fields(line);
        std::vector<std::string> cells;
        for (std::string cell; std::getline(fields, cell, '\t');)
            cells.push_back(cell);
        if (cells.size() < 12 || cells[0] != "5")
            continue;
        for (size_t i = 0; i < texts.size(); ++i) {
            if (found[i].x >= 0 || cells[11].find(texts[i]) == std::string::npos)
                continue;
            const int x = std::atoi(cells[6].c_str()), y = std::atoi(cells[7].c_str());
            const int w = std::atoi(cells[8].c_str()), h = std::atoi(cells[9].c_str());
            found[i] = { left + (x + w / 2) / kScale, top + (y + h / 2) / kScale };
        }
    }
    return found;
}

inline Point FindWord(const std::string& png, const std::string& display, int left, int top, int width, int height,
    const std::string& text)
{
    return FindWords(png, display, left, top, width, height, { text }).front();
}

}
