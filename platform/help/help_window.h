// The help window: a top-level window of its own that shows one topic of a
// help file, titled with the topic's title. Links of the form
// "topic:0x20066" move to that topic of the same file, "#name" to an anchor
// of the topic shown; every other link does nothing.
//
// It deletes itself when closed and never ends the application by closing.
// GUI thread only.
#pragma once

#include <QWidget>

#include "platform/base/types.h"
#include "platform/help/help_file.h"

class QUrl;
class SealedBrowser;

class HelpWindow final : public QWidget {
public:
    explicit HelpWindow(HWND owner);

    HWND Owner() const { return owner_; }

    // Shows the topic of `context` and brings the window to the front; false,
    // with nothing changed, when the file has no such topic.
    bool ShowTopic(HelpFile file, DWORD_PTR context);

private:
    void Display(const HelpTopic& topic);
    void FollowLink(const QUrl& link);

    HWND owner_ = nullptr;
    HelpFile file_;
    SealedBrowser* browser_ = nullptr;
};
