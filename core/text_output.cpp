/*
 * Turns an object tree into text by sending each object to the handler registered for its type.
 * WriteObjText installs a TextWriter and calls TextObj, which breaks long lines, adds brackets and
 * runs the handler; handlers call TextObj again for their children. They find the stream, modes,
 * break point and depth through the current writer, so one must be installed before any of them
 * runs. The remaining functions write the pieces that several record handlers share.
 */
#include "core/text_output.h"

#include "base/errors.h"
#include "core/brackets.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/streams.h"

namespace zv {
namespace {

// The innermost writer in use, null outside a write. Writers form a stack through outer_, so they
// must end in the reverse order of their creation.
TextWriter* gWriter = nullptr;

// One level of TextObj's recursion, bounded by kMaxTextDepth.
class TextDepth {
 public:
  explicit TextDepth(TextWriter& writer) : writer_(writer) {
    // Checked before the count is raised: if Fail leaves the constructor by an exception, the
    // destructor does not run and a raised count would stay.
    if (writer_.depth >= kMaxTextDepth) Fail(kErrRunawayRecursion);
    ++writer_.depth;
  }
  ~TextDepth() { --writer_.depth; }
  TextDepth(const TextDepth&) = delete;
  TextDepth& operator=(const TextDepth&) = delete;

 private:
  TextWriter& writer_;
};

// The text column of the record-type table.
struct TextRow {
  ObjType type;
  TypeUse use;
  OpCell<void (*)(ObjHandle)> text;
};
constexpr TypeUse Built = TypeUse::kBuilt, Refused = TypeUse::kRefused;

// Each row keeps three columns of the shared table: the type, whether it is built, and its text
// handler.
constexpr TextRow kTextRows[] = {
#define ZV_RECORD_TYPE(type, name, nameId, children, props, first, built, dup, dispose, text, ...) \
  {type, built, text},
#include "core/record_types.def"
#undef ZV_RECORD_TYPE
};

// Checks one direction only: a type that is not built may still have a handler.
constexpr bool EveryBuiltTypeWritten() {
  for (const TextRow& row : kTextRows)
    if (row.use == TypeUse::kBuilt && !row.text.present) return false;
  return true;
}
static_assert(EveryBuiltTypeWritten(),
              "a record type that notebooks hold has no text handler in core/record_types.def");

constexpr OpTable<void(ObjHandle)> MakeTextOps() {
  OpTable<void(ObjHandle)> table("UnText");
  for (const TextRow& row : kTextRows)
    if (row.text.present) table.Register(row.type, row.text.handler);
  return table;
}

// constinit has the table filled at compile time, so it is ready before any code runs.
constinit OpTable<void(ObjHandle)> gTextOps = MakeTextOps();

}  // namespace

bool ParenthesizedInParent(ObjHandle obj) {
  ObjHandle parent = ParentOf(obj);
  if (!parent) return false;
  ObjType type = TypeOf(obj), parentType = TypeOf(parent);
  // A quotient after the first factor of a product is bracketed, as the user typed it: a*(y/2)
  // written a*y/2 would read as (a*y)/2 anywhere but here.
  const bool laterQuotient =
      type == '/' && parentType == '*' && IndexInParent(obj) > FirstChildIndex(parent);
  // The >= also brackets ties, so an operator nested in one of its own type keeps its grouping.
  return NeedsParens(parent, obj) || BindingStrength(parentType) >= BindingStrength(type) ||
         (type == ';' && (parentType == '/' || parentType == 's')) || laterQuotient;
}

// The break point counts from what the stream already holds: at a total of 100 it is 145. outer_
// takes the old writer before the body replaces it.
TextWriter::TextWriter(stream& target, const TextModes& textModes)
    : out(target), modes(textModes), breakPoint(target.total() + kTextLineLength), outer_(gWriter) {
  gWriter = this;
}

TextWriter::~TextWriter() { gWriter = outer_; }

TextWriter& CurrentTextWriter() {
  if (gWriter == nullptr) AssertionFailure("TextObj");
  return *gWriter;
}

void StartTextLine() {
  TextWriter& writer = CurrentTextWriter();
  writer.breakPoint = writer.out.total() + kTextLineLength;
}

void WriteObjText(stream& out, ObjHandle obj, const TextModes& modes) {
  TextWriter writer(out, modes);
  // The top object gets no brackets of its own, even when it has a parent that would need them.
  TextObj(obj, false);
}

OpTable<void(ObjHandle)>& TextOps() { return gTextOps; }

void TextObj(ObjHandle obj, bool parens) {
  TextWriter& writer = CurrentTextWriter();
  stream& out = writer.out;
  if (!obj) {
    out.putc('?');
    return;
  }
  TextDepth depth(writer);
  // Tested before the object's bracket or text, so a break falls between objects: a total of 145
  // against a break point of 145 goes on, 146 breaks.
  if (out.total() > writer.breakPoint) {
    out.puts("~\n ");
    StartTextLine();
  }
  if (parens && ParenthesizedInParent(obj)) {
    out.putc('(');
    TextOps()(obj);
    out.putc(')');
  } else {
    TextOps()(obj);
  }
}

void WriteOutlineRecord(ObjHandle prop) {
  const ObjHeader& header = Hdr(prop);
  int flags = ((header.flags & kObjCollapsed) ? 1 : 0) + ((header.flags & kObjLocked) ? 2 : 0);
  CurrentTextWriter().out.printf("~p%hd\n%hd ", Short(flags), Short(header.outlineLevel));
  StartTextLine();
}

// count is the end index, not a number of children: first 1 and count 3 write children 1 and 2 as
// "(a):(b)". TextObj gets false because the brackets are already here.
void WriteParenthesizedChildren(ObjHandle obj, int first, int count) {
  stream& out = CurrentTextWriter().out;
  for (int i = first; i < count; ++i) {
    if (i > first) out.putc(':');
    out.putc('(');
    TextObj(ChildAt(obj, i), false);
    out.putc(')');
  }
}

void WriteChildTexts(ObjHandle container) {
  int first = FirstChildIndex(container), props = FirstProp(container);
  int count = ChildCount(container);
  // When props lies beyond the children, the range is cut at count and the loop below does
  // nothing.
  WriteParenthesizedChildren(container, first, props < count ? props : count);
  for (int i = props; i < count; ++i) TextObj(ChildAt(container, i), false);
}

}  // namespace zv
