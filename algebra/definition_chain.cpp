/*
 * Keeps one shared stack of the definitions being followed; a guard pops only what it pushed
 * itself, so guards must end in reverse order of creation.
 */
#include "algebra/definition_chain.h"

#include <algorithm>
#include <vector>

namespace zv {
namespace {

std::vector<ObjHandle> gChain;

}  // namespace

FollowDefinition::FollowDefinition(ObjHandle definition)
    : entered_(std::find(gChain.begin(), gChain.end(), definition) == gChain.end()) {
  if (entered_) gChain.push_back(definition);
}

FollowDefinition::~FollowDefinition() {
  if (entered_) gChain.pop_back();
}

}  // namespace zv
