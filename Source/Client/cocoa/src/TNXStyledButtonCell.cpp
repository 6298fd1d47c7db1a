/*
 * Button cells that show only an image, with styled variants built on them. Each cell records in
 * m_made whether it was created from text or from an image, and copying depends on that record.
 */
#include "cocoa/TNXStyledButtonCell.h"

NS_DEFINE_CLASS_FACTORY(TNXStyledButtonCell, NSButtonCell, nullptr)
NS_DEFINE_CLASS_FACTORY(TNBaseButtonStyleCell, TNXStyledButtonCell, nullptr)
NS_DEFINE_CLASS_FACTORY(TNInspectorStyleButtonCell, TNBaseButtonStyleCell, nullptr)

void TNXStyledButtonCell::commonInit()
{
    setTitle({});
    setImage({});
    setImagePosition(NSImageOnly);
}

NSRef<TNXStyledButtonCell> TNXStyledButtonCell::initTextCell(std::string text)
{
    auto cell = NSMake<TNXStyledButtonCell>();
    cell->m_made = Made::kText;
    // The text is kept apart from the title, which commonInit leaves empty.
    cell->m_stringValue = std::move(text);
    return cell;
}

NSRef<TNXStyledButtonCell> TNXStyledButtonCell::initImageCell(std::string image)
{
    auto cell = NSMake<TNXStyledButtonCell>();
    cell->m_made = Made::kImage;
    cell->setImage(std::move(image));
    return cell;
}

NSRef<TNXStyledButtonCell> TNXStyledButtonCell::copy() const
{
    // Starts from the same class, so a subclass stays itself, and then carries over only the
    // content that m_made names.
    NSRef<TNXStyledButtonCell> cell = makeSameClass();
    cell->m_made = m_made;
    if (m_made == Made::kText)
        cell->m_stringValue = m_stringValue;
    else if (m_made == Made::kImage)
        cell->setImage(image());
    return cell;
}

void TNBaseButtonStyleCell::commonInit()
{
    // The cell acts as its own style object.
    setStyle(this);
    TNXStyledButtonCell::commonInit();
}
