/*
 * Button cell that swaps its normal image for a rollover image while the mouse is over it.
 * m_cachedImage remembers the normal image so that it can be put back. Changes of the rollover
 * state go through setShouldDisplayRolloverImage.
 */
#include "cocoa/TNXRolloverImageButtonCell.h"

NS_DEFINE_CLASS_FACTORY(TNXRolloverImageButtonCell, NSButtonCell, nullptr)

TNXRolloverImageButtonCell::TNXRolloverImageButtonCell(std::string image)
{
    NSButtonCell::setImage(image);
    m_cachedImage = std::move(image);
}

bool TNXRolloverImageButtonCell::shouldDisplayRolloverImage()
{
    // A cell disabled under the mouse gets no exit event, so the rollover is ended here, when the
    // state is asked for.
    if (m_rollover && !isEnabled())
        setShouldDisplayRolloverImage(false);
    return m_rollover;
}

void TNXRolloverImageButtonCell::setShouldDisplayRolloverImage(bool on)
{
    if (on == m_rollover)
        return;
    m_rollover = on;
    const std::string& shown = on ? m_imageOver : m_cachedImage;
    // Calls the base setter on purpose: this class's own setImage could record the rollover image
    // as the normal one.
    if (shown != image())
        NSButtonCell::setImage(shown);
    ++m_redisplays;
}

void TNXRolloverImageButtonCell::setLockedOverImageAndUnlockedImage(std::string over, std::string alternateOver)
{
    m_imageOver = std::move(over);
    m_alternateImageOver = std::move(alternateOver);
}

void TNXRolloverImageButtonCell::setImage(std::string newImage)
{
    // An image that is already showing is not recorded, since it may be the rollover image.
    if (newImage != image() && newImage != m_cachedImage)
        m_cachedImage = newImage;
    NSButtonCell::setImage(std::move(newImage));
}

std::string TNXRolloverImageButtonCell::alternateImage() const
{
    if (m_rollover && !m_alternateImageOver.empty())
        return m_alternateImageOver;
    return NSButtonCell::alternateImage();
}

void TNXRolloverImageButtonCell::setState(NSInteger state)
{
    NSButtonCell::setState(state);
    // A state change ends the rollover, and the mouse has to enter again to bring it back.
    setShouldDisplayRolloverImage(false);
}

void TNXRolloverImageButtonCell::mouseEntered(NSEvent& event)
{
    setShouldDisplayRolloverImage(true);
    NSButtonCell::mouseEntered(event);
}

void TNXRolloverImageButtonCell::mouseExited(NSEvent& event)
{
    setShouldDisplayRolloverImage(false);
    NSButtonCell::mouseExited(event);
}
