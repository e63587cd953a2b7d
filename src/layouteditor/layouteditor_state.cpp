/*
 * The one editor state is a function-local static, created on first use; resetState replaces it
 * with a default-constructed one.
 */
#include "layouteditor/layouteditor_state.h"

namespace layouteditor {

namespace {
LayOutEditorState& instance() {
    static LayOutEditorState s;
    return s;
}
} // namespace

LayOutEditorState& state() {
    return instance();
}

void resetState() {
    instance() = LayOutEditorState();
}

} // namespace layouteditor
