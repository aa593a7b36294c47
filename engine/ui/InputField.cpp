/*
 * Edits a line of UTF-8 text by whole characters and keeps its label and placeholder in step.
 * Typed text passes through Filter and is appended; typing, Backspace and SetText all end in Set,
 * which applies the limit, refreshes the label and notifies. Focus is held both in focused_ and in
 * the current EventSystem, so the methods that change it update both.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

#include <cctype>

namespace eng {

std::size_t Utf8Length(std::string_view s) {
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx; counting the others counts characters, so "é" (C3
    // A9) is 1.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string_view Utf8Prefix(std::string_view s, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cuts just before the first character too many: "aéb" with count 2 stops at byte 3,
            // after the whole "é".
            if (chars == count) return s.substr(0, i);
            ++chars;
        }
    }
    return s;
}

void InputField::Awake() {
    Selectable::Awake();
    UpdateLabel();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Hidden or torn down: the focus goes quietly. No onEndEdit here, since
    // its listeners may belong to objects that are being destroyed with us.
    if (!focused_) return;
    focused_ = false;
    // Another field may hold the focus by now, and it must keep it.
    if (EventSystem* es = EventSystem::current(); es && es->focusedInputField() == this) es->SetFocus(nullptr);
}

void InputField::Set(std::string_view t, bool notify) {
    // Copied first because t may point into text_, as it does for Backspace.
    std::string next(characterLimit > 0 ? Utf8Prefix(t, std::size_t(characterLimit)) : t);
    // Compared after the cut, so typing into a full field raises no event.
    if (next == text_) return;
    text_ = std::move(next);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

std::string InputField::Filter(std::string_view t) const {
    std::string out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c < 0x20 || c == 0x7F) continue;  // control characters never enter a field
        switch (contentType) {
            case ContentType::IntegerNumber:
                // A minus counts only as the very first character: "-1-2" typed into an empty
                // field gives "-12".
                if (std::isdigit(c) || (c == '-' && text_.empty() && out.empty())) out += char(c);
                break;
            case ContentType::Alphanumeric:
                if (std::isalnum(c)) out += char(c);
                break;
            default:
                out += char(c);
        }
    }
    return out;
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent) {
        label->richText = false;  // what was typed is shown as typed
        label->text = contentType == ContentType::Password ? std::string(Utf8Length(text_), '*') : text_;
    }
    if (Graphic* hint = placeholder) hint->enabled = text_.empty();
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable() || readOnly) return;
    // Set before SetFocus, so a nested call returns at the guard above.
    focused_ = true;
    if (EventSystem* es = EventSystem::current()) es->SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared first, so a nested call cannot raise onEndEdit twice.
    focused_ = false;
    if (EventSystem* es = EventSystem::current(); es && es->focusedInputField() == this) es->SetFocus(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::ProcessText(std::string_view utf8) {
    if (!focused_ || readOnly) return;
    const std::string typed = Filter(utf8);
    if (!typed.empty()) SetText(text_ + typed);
}

void InputField::ProcessKey(Key key) {
    if (!focused_) return;
    if (key == Key::Backspace && !readOnly && !text_.empty()) {
        // Steps back over continuation bytes to the lead byte, so a multi-byte character goes as a
        // whole.
        std::size_t cut = text_.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
        SetText(std::string_view(text_).substr(0, cut));
    } else if (key == Key::Enter || key == Key::Escape) {
        DeactivateInputField();
    }
}

} // namespace eng
