/*
 * Holds scripted answers for modal panels in one queue for the whole process, without a lock. They
 * come out in the order they were pushed, and pop gives nothing when none are left.
 */
#include "AppKit/NSModalAnswers.h"

#include <deque>

namespace {

std::deque<NSModalAnswer>& Answers()
{
    static std::deque<NSModalAnswer> answers;
    return answers;
}

}

void NSModalAnswers::push(NSModalAnswer answer) { Answers().push_back(std::move(answer)); }

std::optional<NSModalAnswer> NSModalAnswers::pop()
{
    if (Answers().empty())
        return std::nullopt;
    NSModalAnswer answer = std::move(Answers().front());
    Answers().pop_front();
    return answer;
}

size_t NSModalAnswers::count() { return Answers().size(); }
void NSModalAnswers::clear() { Answers().clear(); }
