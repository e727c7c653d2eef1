#pragma once
// The state of one gadget and every rule that changes it: text limits,
// clamping of numbers, valid choices, enabling. The program's changes and
// the user's input both go through here; backends draw the result.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/toolkit/Gadgets.h"
#include "ui/toolkit/ListModel.h"

namespace vorlix::toolkit {

// Which part of a gadget a backend must draw again.
enum class GadgetPart { Enabled, Text, Value, Choices, Toolbar };

class GadgetState {
public:
    explicit GadgetState(const GadgetSpec& spec);

    // The description with the current values (text, value, choices, ...).
    const GadgetSpec& Spec() const { return spec_; }
    GadgetKind Kind() const { return spec_.kind; }
    ListModel& List() { return list_; }
    const ListModel& List() const { return list_; }

    bool Disabled() const { return spec_.disabled; }
    // A field's text, a drawer path, a label, a font chooser's "Family size".
    std::string Text() const;
    int64_t Value() const { return spec_.value; }
    const FontSpec& Font() const { return spec_.fontValue; }
    bool ToolbarButtonDisabled(int button) const;

    // The program's changes; each returns true when the gadget changed.
    bool SetDisabled(bool disabled);
    bool SetText(std::string_view text);
    bool SetValue(int64_t value);
    bool SetGaugeMaximum(int64_t maximum);
    bool SetChoices(const std::vector<std::string>& choices);
    bool SetFont(const FontSpec& font);
    bool SetToolbarButtonDisabled(int button, bool disabled);

    // The user typed into a text or integer field (Return not yet pressed).
    // True when the field must show Text() instead of what was typed.
    bool UserTyped(std::string_view text);
    // The user released the gadget with `code`; false when the rules refuse
    // it (disabled, no such choice or button, no number typed), and then
    // nothing is reported.
    bool UserReleased(int code);

private:
    bool InRange(int64_t choice) const;

    GadgetSpec spec_;
    ListModel list_;
    bool typedNumber_ = true;  // integer field: the typed text is a whole number
};

// "DejaVu Sans 16"; empty for the default font.
std::string FontLabel(const FontSpec& font);

}  // namespace vorlix::toolkit
