#include "platform/framework/framework_strings.h"

const char* FindFrameworkString(UINT id) {
    switch (id) {
        case AFX_IDP_FAILED_TO_LAUNCH_HELP:
            return "ﾍﾙﾌﾟの起動に失敗しました。";
        default:
            return nullptr;
    }
}
