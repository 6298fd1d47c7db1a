#include "dialogs/StandardAlert.h"

#include "framework/CocoaBridge.h"

namespace {

std::optional<StandardAlertRequest> sLast;

// The bridge's alert styles.
constexpr int kPlainStyle = 1;
constexpr int kCriticalStyle = 2;

}

int ALERT_ShowStandardAlert(const StandardAlertRequest& request)
{
    sLast = request;
    const Vireo::unistring* titles[3] = {};
    const Vireo::unistring* keys[3] = {};
    const Vireo::unistring escape(u"\x1b");
    for (int i = 0; i < 3; ++i) {
        if (request.buttons[i])
            titles[i] = &*request.buttons[i];
        if (request.escapeButton == i + 1)
            keys[i] = &escape;
    }
    const Vireo::unistring* informative = request.informative ? &*request.informative : nullptr;
    return CocoaStandardAlert(request.critical ? kCriticalStyle : kPlainStyle, request.title, request.message,
        informative, titles, keys, 3);
}

const std::optional<StandardAlertRequest>& LastStandardAlert()
{
    return sLast;
}

void ClearLastStandardAlert()
{
    sLast.reset();
}
