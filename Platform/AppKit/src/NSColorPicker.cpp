#include "AppKit/NSColorPicker.h"

#include "AppKit/NSPresenter.h"

#include <deque>

namespace {

std::deque<std::optional<NSRGBColor16>>& Answers()
{
    static std::deque<std::optional<NSRGBColor16>> answers;
    return answers;
}

}

bool NSColorPicker::runModal(CGPoint, const std::string& prompt, const NSRGBColor16& initial, NSRGBColor16& chosen)
{
    std::optional<NSRGBColor16> answer;
    if (NSPresenter* presenter = NSPresenter::current()) {
        if (std::optional<std::optional<NSRGBColor16>> shown = presenter->runColorChooser(prompt, initial)) {
            answer = *shown;
            if (answer)
                chosen = *answer;
            return answer.has_value();
        }
    }
    if (Answers().empty())
        return false;
    answer = Answers().front();
    Answers().pop_front();
    if (answer)
        chosen = *answer;
    return answer.has_value();
}

void NSColorPicker::pushAnswer(std::optional<NSRGBColor16> answer) { Answers().push_back(answer); }

size_t NSColorPicker::answerCount() { return Answers().size(); }

void NSColorPicker::clearAnswers() { Answers().clear(); }
