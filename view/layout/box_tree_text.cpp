/*
 * Writes a laid-out object tree as indented text by a depth-first walk, parents before children.
 * AppendBox adds one line per object to a shared string, taking the geometry and flags from the
 * header and a leaf's text from LeafText.
 */
#include "view/layout/box_tree_text.h"

#include <cstdio>

#include "core/brackets.h"
#include "core/declarations.h"
#include "core/number_text.h"

namespace zv {
namespace {

std::string LeafText(ObjHandle obj) {
  char buffer[kNumberBufferSize] = {};
  switch (TypeOf(obj)) {
    case 'i': FormatInt(IntPayload(obj), buffer); return buffer;
    case 'r': FormatReal(RealPayload(obj), buffer, true, 2); return buffer;
    case 'n': case '\'': return TextPayload(obj);
    case '`': return std::string(1, static_cast<char>(WildcardPayload(obj)[0]));
    case 'v': return ChildAt(obj, 0) ? DeclNameText(ChildAt(obj, 0)) : "";
    default: return {};
  }
}

void AppendBox(ObjHandle obj, int depth, std::string& out) {
  const ObjHeader& h = Hdr(obj);
  char line[160];
  // The width argument pads an empty string to two columns per depth. Only the low two bits of
  // sizeLevel are the level; layout keeps a bracket flag in 0x04, so a stored 5 prints as level 1.
  std::snprintf(line, sizeof line, "%*s%c [%d %d %d %d] axis %d level %d", 2 * depth, "", h.type, h.box.left,
                h.box.top, h.box.right, h.box.bottom, h.box.axis, h.sizeLevel & 3);
  out += line;
  if (NeedsParens(h.parent, obj)) out += " brackets " + std::to_string((h.flags & kObjBracketMask) >> kObjBracketShift);
  if (h.flags & kObjCollapsed) out += " collapsed";
  if (h.flags & kObjHidden) out += " hidden";
  const bool leaf = IsLeaf(obj) || h.type == 'v';  // a declared name's child is its declaration
  if (leaf) {
    std::string text;
    // Bytes outside 32 to 126 are written in hex, so a newline in a text becomes \x0A and cannot
    // break the one-line-per-object form.
    for (char ch : LeafText(obj)) {
      const unsigned char u = static_cast<unsigned char>(ch);
      if (u >= 32 && u < 127) {
        text += ch;
      } else {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", u);
        text += escape;
      }
    }
    out += " \"" + text + "\"";
  }
  out += '\n';
  if (leaf) return;
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i)
    if (ObjHandle child = ChildAt(obj, i)) AppendBox(child, depth + 1, out);
}

}  // namespace

std::string BoxTreeText(ObjHandle root) {
  std::string out;
  if (root) AppendBox(root, 0, out);
  return out;
}

}  // namespace zv
