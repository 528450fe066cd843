/*
 * Turns a core::Error from a handler body into an error box and false; exceptions of other types
 * pass on to the caller.
 */
#include "ui/handler.h"

#include "core/errors.h"
#include "ui/prompts.h"

namespace ui {

bool runHandler(const std::function<void()>& body) { return runHandler(body, {}); }

bool runHandler(const std::function<void()>& body, const std::function<void()>& reload) {
    try {
        body();
        return true;
    } catch (const core::Error& e) {
        // Empty when called through the one-argument overload.
        if (reload) {
            try {
                reload();
            } catch (const core::Error&) {
            }
        }
        error(e.message());
        return false;
    }
}

} // namespace ui
