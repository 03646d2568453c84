#include "core/text_output.h"

#include <memory>

#include "base/errors.h"
#include "core/brackets.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/streams.h"

namespace zv {

stream* gTextOut = nullptr;
int64_t gTextBreakPoint = 0;
bool gTextRoundNumbers = false;
bool gTextWithSteps = false;
bool gTextWithGraphCache = false;

namespace {

constexpr size_t kTextBufferSize = 512;

std::unique_ptr<oOMemoryStream> gTextBuffer;
int gTextDepth = 0;

// One level of TextObj's recursion, bounded by kMaxTextDepth.
class TextDepth {
 public:
  TextDepth() {
    if (gTextDepth >= kMaxTextDepth) Fail(kErrRunawayRecursion);
    ++gTextDepth;
  }
  ~TextDepth() { --gTextDepth; }
  TextDepth(const TextDepth&) = delete;
  TextDepth& operator=(const TextDepth&) = delete;
};

// The text column of the record-type table.
struct TextRow {
  ObjType type;
  TypeUse use;
  OpCell<void (*)(ObjHandle)> text;
};
constexpr TypeUse Built = TypeUse::kBuilt, Refused = TypeUse::kRefused;

constexpr TextRow kTextRows[] = {
#define ZV_RECORD_TYPE(type, name, nameId, children, props, first, built, dup, dispose, text, ...) \
  {type, built, text},
#include "core/record_types.def"
#undef ZV_RECORD_TYPE
};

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

constinit OpTable<void(ObjHandle)> gTextOps = MakeTextOps();

bool ParenthesizedInParent(ObjHandle obj) {
  ObjHandle parent = ParentOf(obj);
  if (!parent) return false;
  ObjType type = TypeOf(obj), parentType = TypeOf(parent);
  return NeedsParens(parent, obj) || BindingStrength(parentType) >= BindingStrength(type) ||
         (type == ';' && (parentType == '/' || parentType == 's'));
}

}  // namespace

void BeginTextOutput() {
  gTextBuffer = NewMemoryOutStream(kTextBufferSize);
  gTextOut = gTextBuffer.get();
}

char* EndTextOutput(size_t& length) {
  char* text = gTextBuffer->detach(length);
  gTextBuffer.reset();
  gTextOut = nullptr;
  return text;
}

OpTable<void(ObjHandle)>& TextOps() { return gTextOps; }

void TextObj(ObjHandle obj, bool parens) {
  stream& out = *gTextOut;
  if (!obj) {
    out.putc('?');
    return;
  }
  TextDepth depth;
  if (out.total() > gTextBreakPoint) {
    out.puts("~\n ");
    gTextBreakPoint = out.total() + kTextLineLength;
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
  gTextOut->printf("~p%hd\n%hd ", Short(flags), Short(header.outlineLevel));
  gTextBreakPoint = gTextOut->total() + kTextLineLength;
}

void WriteParenthesizedChildren(ObjHandle obj, int first, int count) {
  for (int i = first; i < count; ++i) {
    if (i > first) gTextOut->putc(':');
    gTextOut->putc('(');
    TextObj(ChildAt(obj, i), false);
    gTextOut->putc(')');
  }
}

void WriteChildTexts(ObjHandle container) {
  int first = FirstChildIndex(container), props = FirstProp(container);
  int count = ChildCount(container);
  WriteParenthesizedChildren(container, first, props < count ? props : count);
  for (int i = props; i < count; ++i) TextObj(ChildAt(container, i), false);
}

}  // namespace zv
