#include "ui/handler.h"

#include "core/errors.h"
#include "ui/prompts.h"

namespace ui {

bool runHandler(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const core::Error& e) {
        error(e.message());
        return false;
    }
}

} // namespace ui
