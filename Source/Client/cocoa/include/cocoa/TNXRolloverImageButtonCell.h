#pragma once

#include "AppKit/NSCell.h"

#include <string>

// A button cell that shows another image while the pointer is over it.
class TNXRolloverImageButtonCell : public NSButtonCell {
    NS_DECLARE_CLASS(TNXRolloverImageButtonCell)
public:
    TNXRolloverImageButtonCell() = default;
    explicit TNXRolloverImageButtonCell(std::string image);

    // A disabled cell drops out of rollover when the flag is read.
    bool shouldDisplayRolloverImage();
    void setShouldDisplayRolloverImage(bool on);
    const std::string& imageOver() const { return m_imageOver; }
    const std::string& alternateImageOver() const { return m_alternateImageOver; }
    const std::string& cachedImage() const { return m_cachedImage; }
    void setLockedOverImageAndUnlockedImage(std::string over, std::string alternateOver);
    // Times the control view was asked to redraw the cell.
    int redisplayCount() const { return m_redisplays; }

    void setImage(std::string image) override;
    std::string alternateImage() const override;
    void setState(NSInteger state) override;
    void mouseEntered(NSEvent& event) override;
    void mouseExited(NSEvent& event) override;

private:
    bool m_rollover = false;
    std::string m_imageOver;
    std::string m_alternateImageOver;
    std::string m_cachedImage;
    int m_redisplays = 0;
};
