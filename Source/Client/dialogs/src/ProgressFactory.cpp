#include "dialogs/ProgressFactory.h"

#include "framework/XResString.h"

namespace {

enum Flags : uint8_t {
    kFixedMessage = 1,
    kNoCount = 2,
    kThirdTakesSecond = 4,
};

struct KindRow {
    uint16_t kind;
    int16_t title;
    int16_t button; // 0: empty
    int16_t messageList;
    int16_t message; // 0: none
    int16_t third; // 0: none
    int16_t layout;
    uint8_t lines;
    uint8_t flags;
};

constexpr int16_t L = 329;

constexpr KindRow kKinds[] = {
    {1280, 2741, 2802, L, 2742, 0, 2, 2, 0},
    {1281, 2745, 2801, L, 0, 0, 2, 2, 0},
    {1282, 2772, 2801, L, 2774, 0, 2, 2, 0},
    {1283, 2746, 2802, L, 2747, 0, 5, 2, 0},
    {1284, 2746, 2802, L, 2794, 0, 0, 1, kFixedMessage},
    {1285, 2783, 2802, L, 0, 2784, 4, 2, 0},
    {1286, 2767, 0, L, 2768, 0, 2, 2, 0},
    {1288, 2773, 2801, L, 2781, 0, 2, 2, 0},
    {1289, 2766, 2803, L, 0, 0, 1, 1, 0},
    {1290, 2780, 2801, L, 2781, 2782, 3, 2, 0},
    {1291, 2804, 2802, L, 2805, 0, 2, 2, 0},
    {1292, 2769, 0, L, 0, 0, 1, 1, 0},
    {1293, 2790, 2801, L, 2791, 0, 0, 1, 0},
    {1294, 2770, 2802, L, 2771, 0, 2, 2, 0},
    {1295, 2792, 2802, L, 2793, 0, 0, 1, 0},
    {1296, 2787, 2801, L, 2788, 2789, 3, 2, kNoCount | kThirdTakesSecond},
    {1297, 2743, 2801, L, 2744, 0, 0, 1, 0},
    {1298, 2766, 2803, L, 0, 0, 1, 1, 0},
    {1299, 2765, 2802, L, 0, 0, 7, 1, 0},
    {1401, 2765, 2803, L, 0, 0, 7, 1, 0},
    {2300, 2751, 2801, L, 2752, 2753, 3, 2, 0},
    {2301, 2751, 2801, L, 2754, 2753, 3, 2, 0},
    {2302, 2785, 2801, L, 2786, 0, 0, 1, 0},
    {2303, 2736, 2801, L, 0, 0, 0, 1, 0},
    {2304, 2737, 2801, L, 0, 0, 0, 1, 0},
    {2305, 2738, 2801, L, 0, 0, 0, 1, 0},
    {2400, 2748, 2801, L, 2749, 2750, 3, 2, 0},
    {2402, 2739, 2802, L, 2740, 0, 0, 1, 0},
    {5038, 2759, 2802, L, 2760, 0, 0, 1, kFixedMessage},
    {14100, 2778, 2802, L, 0, 2779, 9, 1, 0},
    {14101, 2763, 2802, L, 0, 2764, 6, 1, 0},
    {14102, 2755, 2802, L, 2756, 0, 0, 1, 0},
    {14107, 2757, 2802, L, 2758, 0, 0, 1, 0},
    {14108, 2761, 2802, L, 2762, 0, 0, 1, 0},
    {14112, 2775, 2802, L, 2776, 0, 0, 1, 0},
    {14113, 2795, 2802, L, 1705, 0, 0, 1, 0},
    {14114, 2796, 2802, 129, 929, 0, 0, 1, 0},
    {14115, 2797, 2801, L, 1706, 0, 0, 1, 0},
    {14116, 2798, 2801, L, 1711, 0, 0, 1, 0},
    {14117, 1174, 2802, L, 1705, 0, 0, 1, 0},
    {14118, 1176, 2802, L, 1705, 0, 0, 1, 0},
    {14120, 2800, 2802, 129, 1446, 0, 0, 1, kFixedMessage},
    {23023, 2777, 2801, L, 0, 0, 8, 3, kFixedMessage | kNoCount},
};

}

std::unique_ptr<ProgressModel> ProgressFactory::Create(uint16_t kind, bool abortAllowed)
{
    for (const KindRow& row : kKinds) {
        if (row.kind != kind)
            continue;
        auto model = std::make_unique<ProgressModel>(XGetResString(L, row.title),
            row.button ? XGetResString(L, row.button) : Vireo::unistring(),
            static_cast<ProgressModel::DialogType>(row.layout), row.lines, abortAllowed);
        if (row.message)
            model->SetMessage(XGetResString(row.messageList, row.message));
        if (row.third)
            model->SetThirdLineText(XGetResString(L, row.third));
        model->SetShowsMessage(!(row.flags & kFixedMessage));
        model->SetShowsCount(!(row.flags & kNoCount));
        model->SetThirdLineTakesSecondName(row.flags & kThirdTakesSecond);
        return model;
    }
    return nullptr;
}
