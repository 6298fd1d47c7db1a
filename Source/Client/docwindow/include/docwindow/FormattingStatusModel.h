/*
 * Sits between one window and the receiver that shows its formatting, holding only a reference to
 * the window and a pointer to the receiver, with no copy of any formatting value. Readers pull
 * values through the getters, which look properties up by name, while setters go back to the
 * window. Change news comes in through Update as a notification observer, or by a direct call to
 * one of the two public change methods.
 */
#pragma once

#include "docwindow/IFormattingStatusModel.h"

#include "Plinth/NotificationSubject.h"
#include "Plinth/CommandIds.h"

class Prop;
class TNDocWindow;

// The selection's formatting, read anew at each call from the window's
// selection properties; style and alignment changes run the window's
// formatting commands, the rest set the properties.
class FormattingStatusModel : public IFormattingStatusModel, public Vireo::NotificationObserver {
public:
    // The window is kept by reference, so it must outlive this model.
    explicit FormattingStatusModel(TNDocWindow& window) : m_window(window) {}
    ~FormattingStatusModel() override;
    // A copy would hold the same receiver pointer although the receiver attached to one model
    // only.
    FormattingStatusModel(const FormattingStatusModel&) = delete;
    FormattingStatusModel& operator=(const FormattingStatusModel&) = delete;

    bool Attach(IFormattingStatusModelReceiver* receiver) override;
    bool Detach(IFormattingStatusModelReceiver* receiver) override;
    IFormattingStatusModelReceiver* GetReceiver() const { return m_receiver; }

    bool GetAllowModifyFontFormat() const override;
    Vireo::unistring GetCurrentFont() const override;
    Vireo::unistring GetCurrentSize() const override;
    bool GetStylePlain() const override;
    void SetStylePlain(bool) override;
    bool GetStyleHighlight() const override;
    void SetStyleHighlight(bool) override;
    bool GetStyleBold() const override;
    void SetStyleBold(bool) override;
    bool GetStyleItalic() const override;
    void SetStyleItalic(bool) override;
    bool GetStyleUnderline() const override;
    void SetStyleUnderline(bool) override;
    statusTextJustification GetJustification() const override;
    void SetJustification(statusTextJustification value) override;
    Vireo::TNStyle::Color GetTextColor() const override;
    void SetTextColor(Vireo::TNStyle::Color color) override;

    bool GetShapeFormatVisible() const override { return true; }
    bool GetAllowModifyShapeFormat() const override { return false; }
    // Follows the shape answer through a virtual call, so a subclass that overrides
    // GetAllowModifyShapeFormat changes both; here both are false while the shape controls still
    // count as visible.
    bool GetAllowModifyLineAndEffect() const override { return GetAllowModifyShapeFormat(); }
    Vireo::unistring GetStrokeWidth() const override;
    double GetStrokeWidthNum() const override;
    void SetStrokeWidth(double width) override;
    Vireo::TNStyle::Color GetStrokeColor() const override;
    void SetStrokeColor(Vireo::TNStyle::Color color) override;
    Vireo::unistring GetStrokeStyleString() const override;
    int32_t GetStrokeStyle() const override;
    void SetStrokeStyle(int32_t style) override;
    Vireo::TNStyle::Color GetFillColor() const override;
    void SetFillColor(Vireo::TNStyle::Color color) override;

    void Update(Vireo::NotificationSubject* subject, void* data) override;
    void FontPropertiesChanged();
    void ShapePropertiesChanged();

    enum Command : uint32_t {
        kPlainCommand = cmd::kPlain,
        kBoldCommand = cmd::kBold,
        kItalicCommand = cmd::kItalic,
        kUnderlineCommand = cmd::kUnderline,
        kHighlightCommand = cmd::kHighlight,
        // Takes its number from cmd::kSubscript, so renumbering that id moves this base as well.
        kJustifyBase = cmd::kSubscript
    };

private:
    // Keys are the selection properties' names.
    Prop& Get(const char* key) const;
    bool ValueForBoolProperty(const char* key) const;
    void Run(uint32_t command);

    TNDocWindow& m_window;
    // Null until a receiver attaches; a plain pointer, so the model does not keep the receiver
    // alive.
    IFormattingStatusModelReceiver* m_receiver = nullptr;
};
