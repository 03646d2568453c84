/*
 * Holds the one RouterState, built on first use and shared by every caller.
 */
#include "view/edit/router_state.h"

namespace zv {

RouterState& Router() {
  static RouterState state;
  return state;
}

}  // namespace zv
