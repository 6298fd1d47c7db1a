#include "dialogs/StandardAlert.h"

#include "AppKit/NSModalAnswers.h"

namespace {

std::optional<StandardAlertRequest> sLast;

}

int CocoaStandardAlert(const StandardAlertRequest& request)
{
    sLast = request;
    // The n-th button shown answers the n-th alert return.
    int shown[3] = { 0, 0, 0 };
    int count = 0;
    for (int i = 0; i < 3; ++i)
        if (request.buttons[i])
            shown[count++] = i + 1;
    if (count == 0)
        return 1;
    auto answer = NSModalAnswers::pop();
    if (!answer)
        return shown[0];
    if (answer->response == NSModalResponseCancel || answer->response == NSModalResponseAbort)
        return request.escapeButton ? request.escapeButton : shown[count > 1 ? 1 : 0];
    NSInteger n = answer->response - NSAlertFirstButtonReturn;
    if (n < 0 || n >= count)
        return shown[0];
    return shown[n];
}

const std::optional<StandardAlertRequest>& LastStandardAlert()
{
    return sLast;
}

void ClearLastStandardAlert()
{
    sLast.reset();
}
