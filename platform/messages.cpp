// The screensaver's messages and its one way to give up, the same on every
// system: the words come from PLATFORM_MESSAGES, the box from the system.
#include "platform/platform.h"

#include <GLFW/glfw3.h>

namespace platform {

namespace {

const MessageEntry kMessages[] = {
#define PLATFORM_MESSAGE_ENTRY(name, caption, icon, after, text) \
    {caption, MessageIcon::icon, AfterMessage::after, text},
    PLATFORM_MESSAGES(PLATFORM_MESSAGE_ENTRY)
#undef PLATFORM_MESSAGE_ENTRY
};

}  // namespace

const MessageEntry& DescribeMessage(Message message) { return kMessages[static_cast<int>(message)]; }

void ShowMessage(Message message, const char* detail) {
    const MessageEntry& entry = DescribeMessage(message);
    ShowMessageBox(entry.text != nullptr ? entry.text : (detail != nullptr ? detail : ""), entry.caption,
                   entry.icon);
}

void FailStartUp(Message message, const char* detail) {
    ShowMessage(message, detail);
    if (DescribeMessage(message).after == AfterMessage::TerminateGlfwAndExit) glfwTerminate();
    ExitProcess(0);
}

}  // namespace platform
