/*
 * Keeps one gadget's spec as its live state and applies each kind's rules to every change. The
 * constructor sends the given text and value back through SetText and SetValue, so a new state
 * already holds cut text, a clamped number or a valid index. UserTyped and UserReleased run the
 * same setters for input. For integer fields, typedNumber_ is set by UserTyped and decides whether
 * UserReleased reports.
 */
#include "ui/toolkit/GadgetState.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "ui/toolkit/TextLimit.h"

namespace vorlix::toolkit {

namespace {

// Accepts only a whole decimal number filling the whole text: "", "-", "12a" and values beyond
// int64_t give nullopt, since std::from_chars takes no leading '+' or whitespace.
std::optional<int64_t> WholeNumber(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string FontLabel(const FontSpec& font) {
    return font.family.empty() ? std::string() : font.family + " " + std::to_string(font.pointSize);
}

GadgetState::GadgetState(const GadgetSpec& spec)
    : spec_(spec), list_(spec.readOnly, spec.multiSelect, spec.columns) {
    if (spec_.kind == GadgetKind::Gauge) spec_.minimum = 0;
    // Emptied so that SetText's no-change check compares against nothing and stores its kind's
    // version of the text; kinds without text of their own keep it empty.
    spec_.text.clear();
    SetText(spec.text);
    const int64_t wanted = spec_.value;
    // Zeroed first, so a value SetValue refuses, or a kind that has no value at all, leaves 0.
    spec_.value = 0;
    SetValue(wanted);  // clamped; 0 when there is no such choice
}

std::string GadgetState::Text() const {
    // An integer field's text is rebuilt from its value, so it always reads as the clamped number.
    if (spec_.kind == GadgetKind::IntegerField) return std::to_string(spec_.value);
    if (spec_.kind == GadgetKind::FontChooser) return FontLabel(spec_.fontValue);
    return spec_.text;
}

bool GadgetState::ToolbarButtonDisabled(int button) const {
    return button >= 0 && button < static_cast<int>(spec_.buttons.size()) && spec_.buttons[static_cast<size_t>(button)].disabled;
}

bool GadgetState::SetDisabled(bool disabled) {
    if (spec_.disabled == disabled) return false;
    spec_.disabled = disabled;
    return true;
}

bool GadgetState::SetText(std::string_view text) {
    switch (spec_.kind) {
        case GadgetKind::IntegerField:
            // The text of an integer field is its number.
            if (const auto number = WholeNumber(text)) return SetValue(*number);
            // Text that is not a whole number leaves the value as it was.
            return false;
        case GadgetKind::FontChooser:
        case GadgetKind::Chooser:
        case GadgetKind::TabBar:
        case GadgetKind::Toolbar:
        case GadgetKind::ListView:
        case GadgetKind::Image:
        case GadgetKind::Pages:
            return false;  // no text of their own
        default:
            break;
    }
    // Only a text field goes through CutToChars with maxChars; buttons, labels, drawer paths and
    // gauge text are stored whole.
    std::string cut = spec_.kind == GadgetKind::TextField ? CutToChars(text, spec_.maxChars) : std::string(text);
    if (cut == spec_.text) return false;
    spec_.text = std::move(cut);
    return true;
}

bool GadgetState::InRange(int64_t choice) const {
    return choice >= 0 && choice < static_cast<int64_t>(spec_.choices.size());
}

bool GadgetState::SetValue(int64_t value) {
    switch (spec_.kind) {
        case GadgetKind::IntegerField:
            typedNumber_ = true;  // the field shows the number from now on
            [[fallthrough]];
        case GadgetKind::Gauge:
            // The upper bound is raised to the minimum so std::clamp always gets lo <= hi: with
            // minimum 10 and maximum 5, every value becomes 10.
            value = std::clamp(value, spec_.minimum, std::max(spec_.minimum, spec_.maximum));
            break;
        case GadgetKind::Checkbox:
            // Any nonzero value checks the box: 7 becomes 1.
            value = value != 0 ? 1 : 0;
            break;
        case GadgetKind::Chooser:
        case GadgetKind::TabBar:
            if (!InRange(value)) return false;
            break;
        case GadgetKind::Pages:
            if (value < spec_.minimum || value > spec_.maximum) return false;
            break;
        default:
            return false;
    }
    if (value == spec_.value) return false;
    spec_.value = value;
    return true;
}

bool GadgetState::SetGaugeMaximum(int64_t maximum) {
    if (spec_.kind != GadgetKind::Gauge) return false;
    // A negative maximum becomes 0, and a level above the new maximum drops to it: level 80 with
    // maximum 50 gives 50. True for any gauge, even when nothing changed.
    spec_.maximum = std::max<int64_t>(0, maximum);
    spec_.value = std::min(spec_.value, spec_.maximum);
    return true;
}

bool GadgetState::SetChoices(const std::vector<std::string>& choices) {
    if (spec_.kind != GadgetKind::Chooser && spec_.kind != GadgetKind::TabBar) return false;
    spec_.choices = choices;
    // The chosen index stays while it is still a choice.
    if (!InRange(spec_.value)) spec_.value = 0;
    return true;
}

bool GadgetState::SetFont(const FontSpec& font) {
    if (spec_.kind != GadgetKind::FontChooser || spec_.fontValue == font) return false;
    spec_.fontValue = font;
    return true;
}

bool GadgetState::SetToolbarButtonDisabled(int button, bool disabled) {
    if (button < 0 || button >= static_cast<int>(spec_.buttons.size())) return false;
    if (spec_.buttons[static_cast<size_t>(button)].disabled == disabled) return false;
    spec_.buttons[static_cast<size_t>(button)].disabled = disabled;
    return true;
}

bool GadgetState::UserTyped(std::string_view text) {
    // Input into a disabled gadget is undone: the field goes back to Text().
    if (spec_.disabled) return true;
    if (spec_.kind == GadgetKind::TextField) {
        SetText(text);
        // True when the stored text differs from what was typed, as when maxChars cut it.
        return spec_.text != text;
    }
    if (spec_.kind != GadgetKind::IntegerField) return false;
    // Half-typed text ("", "-") is left alone until it is a number.
    const auto number = WholeNumber(text);
    // While this is false, UserReleased refuses the field's Return.
    typedNumber_ = number.has_value();
    if (!number) return false;
    SetValue(*number);
    // A number short of a positive minimum may yet be typed into range
    // ("1" on the way to "16384"): it stays as typed, the value is the
    // minimum meanwhile.
    if (*number >= 0 && *number < spec_.minimum) return false;
    // True when the clamped value reads differently from the typed text: maximum 100 with "150"
    // shows "100", "007" is rewritten as "7", and a negative number below the minimum is replaced
    // at once.
    return std::to_string(spec_.value) != text;
}

bool GadgetState::UserReleased(int code) {
    if (spec_.disabled) return false;
    switch (spec_.kind) {
        case GadgetKind::IntegerField:
            return typedNumber_;
        case GadgetKind::Checkbox:
            // SetValue turns any nonzero code into 1; the release is reported even when the box
            // did not change.
            SetValue(code);
            return true;
        case GadgetKind::Chooser:
        case GadgetKind::TabBar:
            if (!InRange(code)) return false;
            SetValue(code);
            return true;
        case GadgetKind::Toolbar:
            return code >= 0 && code < static_cast<int>(spec_.buttons.size()) && !spec_.buttons[static_cast<size_t>(code)].disabled;
        case GadgetKind::Label:
        case GadgetKind::Image:
        case GadgetKind::Gauge:
        case GadgetKind::Pages:
            return false;  // they take no input
        default:
            // Buttons, text fields, drawer and font choosers and list views report every release.
            return true;
    }
}

}  // namespace vorlix::toolkit
