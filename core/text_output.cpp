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

OpTable<void(ObjHandle)> MakeTextOps() {
  OpTable<void(ObjHandle)> table("UnText");
  RegisterExpressionTexts(table);
  RegisterPropositionTexts(table);
  RegisterGraphRecordTexts(table);
  return table;
}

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

OpTable<void(ObjHandle)>& TextOps() {
  static OpTable<void(ObjHandle)> table = MakeTextOps();
  return table;
}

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
