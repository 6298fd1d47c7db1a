#pragma once

#include "AppKit/NSView.h"

#include <vector>

class NSObject;
class NSVisualEffectView;
class StatusViewControllerMac;
class TNDocWindowStatusController;
class TNDocWindowStatusModel;
class TNStatusViewBaseCocoa;

// The strip along the top of a document window that holds its status area:
// one prepared status view per mode, of which one shows, on a light or a
// dark background.
class TNOuterStatusViewCocoa : public NSView {
    NS_DECLARE_CLASS(TNOuterStatusViewCocoa)
public:
    TNOuterStatusViewCocoa() = default;
    ~TNOuterStatusViewCocoa() override;

    // Takes the mode views from among its subviews and makes the backgrounds.
    void awakeFromNib();
    void ConnectToStatusViewController(StatusViewControllerMac* controller);
    // The controls show the model's values and act on its controller; null
    // disconnects them.
    void ConnectToStatusModel(TNDocWindowStatusModel* model, NSObject* statusController);
    void InstallStatusAreaForUserMode(int16_t mode);
    // Fits the current mode view to the outer view's width.
    void layoutCurrentView();

    TNStatusViewBaseCocoa* currentStatusView() const { return m_current; }
    TNStatusViewBaseCocoa* modeView(int16_t mode) const;
    NSVisualEffectView* currentBackground() const { return m_currentBackground; }
    NSVisualEffectView* darkBackground() const { return m_dark.get(); }
    NSVisualEffectView* lightBackground() const { return m_light.get(); }

    void drawRect(CGContext& context, CGRect dirtyRect) override;

private:
    void stopObserving();

    NSRef<TNStatusViewBaseCocoa> m_views[4];
    TNStatusViewBaseCocoa* m_current = nullptr;
    StatusViewControllerMac* m_statusViewController = nullptr;
    NSRef<NSVisualEffectView> m_dark;
    NSRef<NSVisualEffectView> m_light;
    NSVisualEffectView* m_currentBackground = nullptr;
    TNDocWindowStatusModel* m_model = nullptr;
    std::vector<int> m_observations;
    TNDocWindowStatusController* m_controller = nullptr;
    std::vector<int> m_controllerObservations;
};
