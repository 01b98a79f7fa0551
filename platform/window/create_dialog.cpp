// Dialogs built from their templates.
#include <cstdlib>
#include <memory>

#include <QLabel>
#include <QPushButton>

#include "platform/window/control_text.h"
#include "platform/window/dialog_font.h"
#include "platform/window/dialog_widget.h"
#include "platform/window/input_filter.h"
#include "platform/window/list_box/list_box.h"
#include "platform/window/messages.h"
#include "platform/window/paint_scope.h"
#include "platform/window/styles.h"
#include "platform/window/system.h"
#include "platform/window/window.h"

namespace window_system {

namespace {

constexpr DWORD kStaticTypeMask = 0x1F;
constexpr DWORD kButtonTypeMask = 0x0F;

Qt::WindowFlags DialogFlags(const DialogTemplate& dialog, bool owned) {
    // No minimise or maximise box and a fixed size, whatever the desktop
    // would add; an unowned window is an application window of its own.
    Qt::WindowFlags flags = (owned ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    if ((dialog.style & WS_CAPTION) == WS_CAPTION) flags |= Qt::WindowTitleHint;
    if ((dialog.style & WS_SYSMENU) != 0) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((dialog.style & WS_CAPTION) == 0) flags |= Qt::FramelessWindowHint;
    return flags;
}

QWidget* MakeButton(QWidget* dialog, const ControlTemplate& control) {
    auto* button = new QPushButton(dialog);
    if ((control.style & kButtonTypeMask) == BS_DEFPUSHBUTTON) button->setDefault(true);
    return button;
}

QWidget* MakeStatic(QWidget* dialog, const ControlTemplate& control) {
    auto* label = new QLabel(dialog);
    // Texts are names from the file system, never markup.
    label->setTextFormat(Qt::PlainText);
    label->setMargin(0);
    const DWORD type = control.style & kStaticTypeMask;
    if (type == SS_ICON) {
        IconLoader loader = InstalledIconLoader();
        const QPixmap* picture = loader != nullptr ? IconPicture(loader(std::atoi(control.text))) : nullptr;
        if (picture != nullptr) label->setPixmap(*picture);
        return label;
    }
    const Qt::Alignment across = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(across | Qt::AlignTop);
    label->setWordWrap((control.style & SS_PATHELLIPSIS) == 0);
    if ((control.style & SS_SUNKEN) != 0) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Qt indents a framed label's text by half an "x" on the sides it is
        // aligned to, the top included, which pushes a one-line text out of a
        // field only one line high; the platform's text starts at the frame.
        label->setIndent(0);
    }
    return label;
}

Qt::FocusPolicy FocusPolicyOf(const ControlTemplate& control) {
    if (control.control_class == ControlClass::Static) return Qt::NoFocus;
    return (control.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus;
}

QRect PixelRect(const BaseUnits& units, int x, int y, int cx, int cy) {
    return QRect(units.ToPixelsX(x), units.ToPixelsY(y), units.ToPixelsX(cx), units.ToPixelsY(cy));
}

// Builds one control; false when the control cannot be made.
bool AddControl(Window& dialog, const ControlTemplate& control, const BaseUnits& units) {
    Registry& windows = Current()->registry;
    auto handle = std::make_shared<HWND>(nullptr);
    QWidget* widget = nullptr;
    Kind kind = Kind::Static;
    switch (control.control_class) {
    case ControlClass::Button: widget = MakeButton(dialog.widget, control); kind = Kind::Button; break;
    case ControlClass::Static: widget = MakeStatic(dialog.widget, control); break;
    case ControlClass::ListBox: {
        const HWND owner = dialog.handle;
        const WORD id = static_cast<WORD>(control.id);
        widget = list_box::Create(
            dialog.widget, control.style,
            [owner, id, handle](WORD code) {
                SendMessageA(owner, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(*handle));
            },
            &TakesUserInput);
        kind = Kind::ListBox;
        break;
    }
    }
    if (widget == nullptr) return false;
    Window& added = windows.Add(kind, widget);
    *handle = added.handle;
    added.parent = dialog.handle;
    added.id = control.id;
    added.style = control.style;
    dialog.controls.push_back(added.handle);

    QRect rect = PixelRect(units, control.x, control.y, control.cx, control.cy);
    if (kind == Kind::Static && (control.style & kStaticTypeMask) == SS_ICON) {
        // An icon static takes the size of its icon.
        auto* label = static_cast<QLabel*>(widget);
        if (!label->pixmap().isNull()) rect.setSize(label->pixmap().size());
    }
    widget->setGeometry(rect);
    widget->setFocusPolicy(FocusPolicyOf(control));
    if ((control.style & WS_DISABLED) != 0) widget->setEnabled(false);
    if ((control.style & WS_VISIBLE) == 0) widget->setVisible(false);
    if (kind == Kind::Button) {
        const HWND owner = dialog.handle;
        const WORD id = static_cast<WORD>(control.id);
        QObject::connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, widget, [owner, id, handle] {
            SendMessageA(owner, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(*handle));
        });
    }
    SetText(added, control.text);
    return true;
}

// A static's mnemonic hands the focus to the control after it.
void BindLabels(const Window& dialog) {
    Registry& windows = Current()->registry;
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        Window* label = windows.Find(dialog.controls[i]);
        if (label->kind != Kind::Static || (label->style & (SS_NOPREFIX | kStaticTypeMask)) != 0) continue;
        for (std::size_t next = i + 1; next < dialog.controls.size(); ++next) {
            Window* control = windows.Find(dialog.controls[next]);
            if (control->kind == Kind::Static) continue;
            static_cast<QLabel*>(label->widget.data())->setBuddy(control->widget);
            break;
        }
        ShowText(*label);
    }
}

bool IsCaption(const Window& control) {
    return control.kind == Kind::Static && (control.style & (SS_SUNKEN | kStaticTypeMask)) == 0;
}

// Assistive tools are told what names the controls that show no caption of
// their own: a framed static is a value field, captioned by the plain static
// on its row to its left; a list box is named by the plain static nearest
// above it in its column.
void BindCaptions(const Window& dialog) {
    Registry& windows = Current()->registry;
    for (HWND handle : dialog.controls) {
        Window* control = windows.Find(handle);
        const bool field = control->kind == Kind::Static && (control->style & SS_SUNKEN) != 0;
        if (!field && control->kind != Kind::ListBox) continue;
        const QRect at = control->widget->geometry();
        Window* best = nullptr;
        for (HWND other : dialog.controls) {
            Window* caption = windows.Find(other);
            if (!IsCaption(*caption)) continue;
            const QRect from = caption->widget->geometry();
            const bool fits = field ? std::abs(from.top() - at.top()) <= 2 && from.right() < at.left()
                                    : std::abs(from.left() - at.left()) <= 2 && from.bottom() < at.top();
            if (fits && (best == nullptr || from.bottom() > best->widget->geometry().bottom())) best = caption;
        }
        if (best == nullptr) continue;
        if (field) control->caption = best->handle;
        else control->widget->setAccessibleName(static_cast<QLabel*>(best->widget.data())->text());
    }
}

void ChainTabOrder(const Window& dialog) {
    Registry& windows = Current()->registry;
    QWidget* previous = nullptr;
    for (HWND handle : dialog.controls) {
        QWidget* widget = windows.Find(handle)->widget;
        if (widget->focusPolicy() == Qt::NoFocus) continue;
        if (previous != nullptr) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

HWND FirstTabStop(const Window& dialog) {
    Registry& windows = Current()->registry;
    for (HWND handle : dialog.controls) {
        const Window* control = windows.Find(handle);
        if ((control->style & WS_TABSTOP) != 0 && (control->style & WS_VISIBLE) != 0 &&
            (control->style & WS_DISABLED) == 0) {
            return handle;
        }
    }
    return nullptr;
}

}  // namespace

}  // namespace window_system

using window_system::Window;

HWND CreateDialogFromTemplate(const DialogTemplate& dialog, HWND owner, WNDPROC proc, LPARAM init_param) {
    window_system::System* system = window_system::Current();
    if (system == nullptr) return nullptr;
    window_system::Registry& windows = system->registry;
    Window* owner_window = nullptr;
    if (owner != nullptr) {
        owner_window = windows.Find(owner);
        if (owner_window != nullptr && owner_window->kind != window_system::Kind::Dialog) {
            owner_window = windows.FindDialog(owner_window->parent);
        }
        if (owner_window == nullptr || owner_window->widget == nullptr) return nullptr;
    }

    const QFont font = window_system::DialogFont(dialog.font_name, dialog.font_points);
    const window_system::BaseUnits units = window_system::DialogBaseUnits(font);
    auto* widget = new window_system::DialogWidget(owner_window != nullptr ? owner_window->widget.data() : nullptr,
                                                   window_system::DialogFlags(dialog, owner_window != nullptr));
    widget->setFont(font);
    widget->setSizeGripEnabled(false);
    Window& created = windows.Add(window_system::Kind::Dialog, widget);
    widget->SetHandle(created.handle);
    created.style = dialog.style;
    created.owner = owner_window != nullptr ? owner_window->handle : nullptr;
    created.id = static_cast<int>(dialog.id);
    window_system::SetText(created, dialog.caption);

    // The template's position is relative to the owner's client area.
    QPoint origin(units.ToPixelsX(dialog.x), units.ToPixelsY(dialog.y));
    if (owner_window != nullptr) origin += owner_window->widget->geometry().topLeft();
    const QSize client(units.ToPixelsX(dialog.cx), units.ToPixelsY(dialog.cy));
    widget->setFixedSize(client);
    widget->setGeometry(QRect(origin, client));

    for (const ControlTemplate& control : dialog.controls) {
        if (!window_system::AddControl(created, control, units)) {
            DestroyWindow(created.handle);
            return nullptr;
        }
    }
    window_system::BindLabels(created);
    window_system::BindCaptions(created);
    window_system::ChainTabOrder(created);

    // The procedure takes over from here; it sees its first message now.
    const HWND handle = created.handle;
    const HWND first = window_system::FirstTabStop(created);
    created.proc = proc;
    const LRESULT focus_first = SendMessageA(handle, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init_param);
    if (!IsWindow(handle)) return nullptr;
    if (focus_first != 0 && first != nullptr) SetFocus(first);
    return handle;
}
