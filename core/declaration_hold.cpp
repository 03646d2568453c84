#include "core/declaration_hold.h"

#include "core/engine_services.h"

namespace zv {
namespace {

bool gDeclarationsHeld = false;
// A name met undeclared while declarations were held: the next encode after the hold asks.
bool gHeldNameUndeclared = false;

}  // namespace

DeclarationHold::DeclarationHold() : saved_(gDeclarationsHeld) { gDeclarationsHeld = true; }
DeclarationHold::~DeclarationHold() {
  gDeclarationsHeld = saved_;
  if (saved_ || !gHeldNameUndeclared) return;
  gHeldNameUndeclared = false;
  Engine().MarkDeclarationsChanged();
}

bool DeclarationsHeld() { return gDeclarationsHeld; }
void NoteHeldNameUndeclared() { gHeldNameUndeclared = true; }

}  // namespace zv
