#pragma once
// InputField — a line of text the player types into.
//
//   auto* f = obj->AddComponent<eng::InputField>();   // with an Image to be hit
//   f->textComponent = label;            // a Text child showing what was typed
//   f->placeholder = hint;               // shown while empty (optional)
//   f->characterLimit = 16;              // 0: no limit; counted in characters
//   f->onValueChanged.AddListener([](const std::string& s) { ... });
//   f->onEndEdit.AddListener([](const std::string& s) { SubmitName(s); });
//
// A tap focuses the field; the event system then routes text input and keys
// to it: typed text is appended (cut at the character limit), Backspace
// removes the last character, Enter or Escape ends the edit, as does a press
// anywhere else. onValueChanged runs on every change of the text (typing or
// SetText); onEndEdit once when a focused field loses focus (not when the
// field itself is disabled or destroyed: then the focus goes quietly).
// IntegerNumber and Alphanumeric content types drop characters they don't allow.
#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>
#include <string_view>

namespace eng {

class Text;
class Graphic;

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, Alphanumeric, Password };

    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string_view t) { Set(t, true); }
    void SetTextWithoutNotify(std::string_view t) { Set(t, false); }

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // Input while focused (the event system calls these).
    void ProcessText(std::string_view utf8);
    void ProcessKey(Key key);

    void Awake() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& e) override;

private:
    void Set(std::string_view t, bool notify);
    std::string Filter(std::string_view t) const;
    void UpdateLabel();

    std::string text_;
    bool focused_ = false;
};

// Number of UTF-8 characters (code points) in s.
std::size_t Utf8Length(std::string_view s);
// The first `count` characters of s.
std::string_view Utf8Prefix(std::string_view s, std::size_t count);

} // namespace eng
