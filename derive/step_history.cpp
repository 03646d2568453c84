#include "derive/step_history.h"

#include <memory>
#include <vector>

#include "base/errors.h"
#include "core/input_streams.h"
#include "core/statement_record.h"
#include "core/streams.h"
#include "derive/conclusions.h"
#include "derive/step_nodes.h"

namespace zv {
namespace {

constexpr int32_t kEndOfHistory = -1;
constexpr int32_t kStateMark = -2;
constexpr int32_t kOldAnswers = 0x5555;

// One number of a step; a step that ends (its "}", a line end or the end of the data) before
// the numbers it announced is a data error. Each number read consumes input, so a list grows
// only as far as the data goes.
int32_t ReadNumber(oIStream& in) {
  int c = in.getc();
  if (c == '}' || c == '\n' || c == 0 || c == kEndOfStream) Fail(kErrDataError);
  in.ungetc(c);
  return in.getCompactInt();
}

uint8_t ReadSetting(oIStream& in) {
  int32_t value = ReadNumber(in);
  if (value < 0 || value > 255) Fail(kErrDataError);
  return static_cast<uint8_t>(value);
}

// Whether the step's numbers end here (its "}", a line end or the end of the data).
bool AtStepEnd(oIStream& in) {
  int c = in.getc();
  in.ungetc(c);
  return c == '}' || c == '\n' || c == 0 || c == kEndOfStream;
}

// Steps of four or more words from files before version 162: paths without type codes, as
// 2 * count - 1 words (zero where the record stops early).
void ReadOldPath(oIStream& in, StepNode& node, int32_t count) {
  if (count > kMaxOldStepWords) Fail(kErrDataError);
  std::vector<int32_t> words(static_cast<size_t>(2 * count - 1), 0);
  int32_t i = 0;
  for (; i < count - 2 && !AtStepEnd(in); ++i) {
    words[static_cast<size_t>(2 * i)] = -1;
    int32_t number = in.getCompactInt();
    words[static_cast<size_t>(2 * i + 1)] = number;
    if (number < 0) break;
  }
  for (int32_t j = 2 * i + 2; j < 2 * count - 2 && !AtStepEnd(in); ++j)
    words[static_cast<size_t>(j)] = in.getCompactInt();
  node.words = std::move(words);
}

}  // namespace

void WriteStepHistory(stream& out, ObjHandle conclusion) {
  for (const StepNode* node = StepsOf(conclusion); node != nullptr; node = node->next) {
    out.putCompactInt(node->op);
    out.putCompactInt(static_cast<int32_t>(node->words.size()));
    out.putCompactInt(node->autoSimplify);
    out.putCompactInt(node->autoCasing);
    out.putCompactInt(node->answers);
    for (int32_t word : node->words) out.putCompactInt(word);
    out.putCompactInt(node->flag);
    out.puts("}\n");
  }
  int32_t flags = HasStatementFlag(conclusion, kStatementDirty) ? 1 : 0;
  if (StatementError(conclusion) != 0) flags |= 2;
  out.putCompactInt(kStateMark);
  out.putCompactInt(flags);
  out.putCompactInt(kEndOfHistory);
}

void ReadStepHistory(ObjHandle conclusion, oIStream& in, int version) {
  // The steps attach only when the whole history has been read: a history cut short or damaged
  // leaves the conclusion as it was.
  std::vector<std::unique_ptr<StepNode>> read;
  const auto attach = [&] {
    for (std::unique_ptr<StepNode>& node : read) AppendStep(conclusion, node.release());
  };
  for (;;) {
    int32_t op = in.getCompactInt();
    if (op == kEndOfHistory) return attach();
    if (op == kStateMark) {
      int32_t flags = in.getCompactInt();
      in.getCompactInt();
      attach();
      SetStatementFlag(conclusion, kStatementDirty, (flags & 1) != 0);
      if (flags & 2) SetStatementError(conclusion, kErrSavedWithError);
      return;
    }
    auto node = std::make_unique<StepNode>();
    node->op = op;
    int32_t count = ReadNumber(in);
    if (count < 0) Fail(kErrDataError);
    node->autoSimplify = ReadSetting(in);
    if (version <= 160) {
      node->answers = kOldAnswers;
    } else {
      node->autoCasing = ReadSetting(in);
      node->answers = ReadNumber(in);
    }
    if (version <= 161 && count >= 4) {
      ReadOldPath(in, *node, count);
    } else {
      for (int32_t i = 0; i < count; ++i) node->words.push_back(ReadNumber(in));
      if (version >= 162) node->flag = ReadNumber(in);
    }
    in.skipTo('\n');
    read.push_back(std::move(node));
  }
}

}  // namespace zv
