// The help viewer on Windows: the help file's topic as text in a small window
// of the backend's own (the system's old help viewer is gone from current
// systems).
#include "platform/help/help.h"

#include <string>
#include <variant>

#include "platform/help/help_file.h"
#include "platform/help/win32/help_text.h"
#include "platform/help/win32/system_help.h"

namespace {

BOOL OpenContext(HWND owner, const char* help_file, DWORD_PTR context) {
    HelpFileOrFault read = ReadHelpFile(help_file);
    const auto* file = std::get_if<HelpFile>(&read);
    const HelpTopic* topic = file != nullptr ? file->Find(context) : nullptr;
    if (topic == nullptr) return FALSE;
    return win32_help::Show(owner, topic->title, HelpPlainText(topic->html)) ? TRUE : FALSE;
}

}  // namespace

BOOL WinHelpA(HWND window, const char* help_file, UINT command, DWORD_PTR data) {
    try {
        switch (command) {
        case HELP_CONTEXT: return OpenContext(window, help_file, data);
        case HELP_QUIT: win32_help::Close(window); return TRUE;
        default: return FALSE;
        }
    } catch (...) {
        return FALSE;
    }
}
