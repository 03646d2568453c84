/*
 * Holds the editor's single working context, built on first use.
 */
#include "richtext/editor_context.h"

namespace zv {

EditorContext& Editor() {
  static EditorContext context;
  return context;
}

}  // namespace zv
