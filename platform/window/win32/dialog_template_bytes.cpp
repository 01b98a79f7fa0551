#include "platform/window/win32/dialog_template_bytes.h"

#include <string>

#include "platform/base/win32/wide_text.h"
#include "platform/window/styles.h"

namespace win32_window {

namespace {

// The system's predefined window classes, by their atoms.
constexpr std::uint16_t kButtonAtom = 0x0080;
constexpr std::uint16_t kStaticAtom = 0x0082;
constexpr std::uint16_t kListBoxAtom = 0x0083;
constexpr std::uint16_t kOrdinalMark = 0xFFFF;
constexpr DWORD kStaticTypeMask = 0x1F;
constexpr std::uint16_t kDefaultCharset = 1;

class Writer {
public:
    void Word(std::uint16_t value) { units_.push_back(value); }
    void Short(int value) { Word(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))); }
    void Dword(std::uint32_t value) {
        Word(static_cast<std::uint16_t>(value & 0xFFFF));
        Word(static_cast<std::uint16_t>(value >> 16));
    }
    void Box(int x, int y, int cx, int cy) {
        Short(x);
        Short(y);
        Short(cx);
        Short(cy);
    }
    void Text(const char* bytes) {
        for (wchar_t unit : win32::Wide(bytes != nullptr ? bytes : "")) Word(static_cast<std::uint16_t>(unit));
        Word(0);
    }
    // Every control starts on a 32-bit boundary.
    void Align() {
        if (units_.size() % 2 != 0) Word(0);
    }
    std::vector<std::uint16_t> Take() { return std::move(units_); }

private:
    std::vector<std::uint16_t> units_;
};

std::uint16_t ClassAtom(ControlClass control_class) {
    switch (control_class) {
    case ControlClass::Button: return kButtonAtom;
    case ControlClass::ListBox: return kListBoxAtom;
    case ControlClass::Static: return kStaticAtom;
    }
    return kStaticAtom;
}

const char* ControlText(const ControlTemplate& control) {
    const bool icon = control.control_class == ControlClass::Static && (control.style & kStaticTypeMask) == SS_ICON;
    return icon ? "" : control.text;
}

void ClassAndText(Writer& out, const ControlTemplate& control) {
    out.Word(kOrdinalMark);
    out.Word(ClassAtom(control.control_class));
    out.Text(ControlText(control));
    out.Word(0);  // no creation data
}

void Extended(Writer& out, const DialogTemplate& dialog, DWORD style) {
    out.Word(1);  // version
    out.Word(kOrdinalMark);
    out.Dword(0);  // help identifier
    out.Dword(dialog.ex_style);
    out.Dword(style);
    out.Word(static_cast<std::uint16_t>(dialog.controls.size()));
    out.Box(dialog.x, dialog.y, dialog.cx, dialog.cy);
    out.Word(0);  // no menu
    out.Word(0);  // the dialog class
    out.Text(dialog.caption);
    if ((style & DS_SETFONT) != 0) {
        out.Word(static_cast<std::uint16_t>(dialog.font_points));
        out.Word(0);                     // default weight
        out.Word(kDefaultCharset << 8);  // not italic; the charset in the high byte
        out.Text(dialog.font_name);
    }
    for (const ControlTemplate& control : dialog.controls) {
        out.Align();
        out.Dword(0);  // help identifier
        out.Dword(0);  // extended style
        out.Dword(control.style);
        out.Box(control.x, control.y, control.cx, control.cy);
        out.Dword(static_cast<std::uint32_t>(control.id));
        ClassAndText(out, control);
    }
}

void Plain(Writer& out, const DialogTemplate& dialog, DWORD style) {
    out.Dword(style);
    out.Dword(dialog.ex_style);
    out.Word(static_cast<std::uint16_t>(dialog.controls.size()));
    out.Box(dialog.x, dialog.y, dialog.cx, dialog.cy);
    out.Word(0);
    out.Word(0);
    out.Text(dialog.caption);
    if ((style & DS_SETFONT) != 0) {
        out.Word(static_cast<std::uint16_t>(dialog.font_points));
        out.Text(dialog.font_name);
    }
    for (const ControlTemplate& control : dialog.controls) {
        out.Align();
        out.Dword(control.style);
        out.Dword(0);
        out.Box(control.x, control.y, control.cx, control.cy);
        out.Word(static_cast<std::uint16_t>(control.id));
        ClassAndText(out, control);
    }
}

}  // namespace

std::vector<std::uint16_t> TemplateBytes(const DialogTemplate& dialog) {
    Writer out;
    const DWORD style = dialog.style & ~WS_VISIBLE;
    if (dialog.extended) {
        Extended(out, dialog, style);
    } else {
        Plain(out, dialog, style);
    }
    return out.Take();
}

}  // namespace win32_window
