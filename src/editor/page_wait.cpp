#include "editor/page_wait.h"

#include "editor/state.h"

Key waitKeyOnPage(int page, const std::function<void()>& show) {
    auto backFromCanvas = [&show] {
        if (visiblePage() == canvasPage) show();
    };
    for (;;) {
        Key key = waitKey(backFromCanvas);
        // The command may have ended with the key already waiting: no idle moment.
        backFromCanvas();
        if (key.isMouse() && visiblePage() != page) continue;
        if (visiblePage() != page) {
            show();
            continue;
        }
        return key;
    }
}
