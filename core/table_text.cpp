/*
 * Converts table cells to lines of text and back. Writing puts one point on a line, with a tab
 * between real and imaginary part and no domain column. Reading splits the stream into number
 * tokens, lets the first line with values fix the column layout, and appends points as later
 * values arrive. If there was a domain column, start and increment are worked out from it at the
 * end.
 */
#include "core/table_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "base/alerts.h"
#include "base/errors.h"
#include "base/float_values.h"
#include "base/interrupt_poll.h"
#include "base/status_message.h"
#include "core/input_streams.h"
#include "core/notebook_reader.h"
#include "core/number_text.h"
#include "core/streams.h"
#include "core/table_record.h"
#include "core/view_services.h"

namespace zv {
namespace {

constexpr int kShownTokenLength = 13;

// An 'e' counts only inside a token, as an exponent; elsewhere it separates like any other
// character.
bool IsTokenChar(int c, size_t length) {
  if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == '?' ||
      c == static_cast<unsigned char>(kInfinityChar))
    return true;
  return length > 0 && (c == 'e' || c == 'E');
}

// The token must not be empty. from_chars accepts no leading '+', so one is skipped. It stops at
// the first character that does not fit, so "1-2" reads as 1, and a token without a number, such
// as ".", reads as 0.
double TokenValue(const std::string& token) {
  if (token[0] == '?') return NotANumber;
  if (token[0] == kInfinityChar) return PlusInfinity;
  if (token.size() > 1 && token[1] == kInfinityChar) return -PlusInfinity;
  const char* first = token.c_str();
  const char* last = first + token.size();
  if (*first == '+') ++first;
  double value = 0;
  if (std::from_chars(first, last, value).ec != std::errc()) return 0;
  return value;
}

// A limit of 0 or more is the exact number of points a notebook record must supply; a negative one
// reads to the end of the stream. Values of the first line wait in first_ until the line ends,
// because only their number tells whether the first is a domain value. From then on columns_ is
// fixed and values are stored directly.
class TableReader {
 public:
  TableReader(ObjHandle table, int32_t limit, oIStream& in)
      : table_(table), limit_(limit), in_(in), complex_(IsComplexTable(table)) {}

  void Run();

 private:
  // Reads the next token into token_; false at the end of the stream. lineEnd tells whether a
  // line feed ended it (consumed).
  bool NextToken(bool& lineEnd);
  void Value(double x);
  void EndLine();
  void Store(double x);
  void FinishDomain();
  [[noreturn]] void LineError();
  // Within a notebook record any refusal means damaged data; the specific error is kept for text
  // read without a limit.
  [[noreturn]] void Refuse(int id) { Fail(limit_ >= 0 ? kErrDataError : id); }
  bool Done() const { return limit_ >= 0 && TableCount(table_) >= limit_; }

  ObjHandle table_;
  int32_t limit_;
  oIStream& in_;
  bool complex_;
  std::string token_;
  int values_ = 0;    // on the current line
  int columns_ = 0;   // fixed by the first line with values
  bool domain_ = false;
  double first_[3] = {};
  double firstDomain_ = 0, previousDomain_ = 0;
  double smallestStep_ = PlusInfinity, largestStep_ = -PlusInfinity;
  bool held_ = false;  // the real part of a complex point waits for its imaginary part
  double heldValue_ = 0;
};

bool TableReader::NextToken(bool& lineEnd) {
  lineEnd = false;
  token_.clear();
  for (;;) {
    int c = in_.getc();
    if (c == kEndOfStream) return !token_.empty();
    if (IsTokenChar(c, token_.size())) {
      if (token_.size() >= static_cast<size_t>(kMaxTableToken)) Refuse(kErrTooLargeOrStrangeCount);
      token_ += static_cast<char>(c);
      continue;
    }
    if (c == '\n') {
      lineEnd = true;
      // Reached for a blank line, and for a line whose last number was followed by a separator, as
      // in "1 \n", where the number was returned before the line feed was seen.
      if (token_.empty()) EndLine();
      // Ending the first line may have stored the last point wanted, so nothing more is taken from
      // the stream.
      if (token_.empty() && Done()) return false;
    }
    if (!token_.empty()) return true;
  }
}

void TableReader::Run() {
  TableOf(table_).editIndex = kTableNoEdit;
  // The old cells are given up before the first token is read. Start and increment change only in
  // FinishDomain, so a failed read leaves them alone.
  ResizeTable(table_, 0, false);
  if (limit_ == 0) return;
  bool lineEnd = false;
  while (!Done() && NextToken(lineEnd)) {
    Value(TokenValue(token_));
    if (lineEnd) EndLine();
  }
  // The last line may lack a line feed. If it is also the first, its values are stored only here.
  if (!Done() && values_ > 0) EndLine();
  // A notebook record that ends before its points were all read is damaged.
  if (limit_ >= 0 && !Done()) Fail(kErrDataError);
  FinishDomain();
}

void TableReader::Value(double x) {
  ++values_;
  if (columns_ == 0) {
    // A real table takes a value, or domain and value; a complex one takes two parts, or domain
    // and two parts. These checks also keep the index into first_ below 3.
    if (values_ == 3 && !complex_) Refuse(kErrThreeColumnsReal);
    if (values_ > 3) Refuse(kErrTooManyColumns);
    first_[values_ - 1] = x;
    if ((values_ == 2 && !complex_) || values_ == 3) domain_ = true;
    return;
  }
  if (values_ > columns_) LineError();
  if (values_ == 1 && domain_) {
    double step = x - previousDomain_;
    smallestStep_ = std::fmin(smallestStep_, step);
    largestStep_ = std::fmax(largestStep_, step);
    previousDomain_ = x;
    return;
  }
  Store(x);
}

void TableReader::EndLine() {
  int values = values_;
  values_ = 0;
  if (values == 0) return;  // blank lines carry nothing
  if (columns_ == 0) {
    if (complex_ && values == 1) Refuse(kErrTooManyColumns);
    firstDomain_ = previousDomain_ = first_[0];
    if (domain_) {
      columns_ = complex_ ? 3 : 2;
      // Starts at 1 because first_[0] is the domain value, which is not a cell.
      for (int i = 1; i < columns_; ++i) Store(first_[i]);
    } else {
      columns_ = complex_ ? 2 : 1;
      for (int i = 0; i < columns_; ++i) Store(first_[i]);
    }
    return;
  }
  // Catches lines that are too short; surplus values were already refused in Value.
  if (values != columns_) LineError();
}

void TableReader::Store(double x) {
  if (!complex_) return AppendRealCell(table_, x);
  if (!held_) {
    held_ = true;
    heldValue_ = x;
    return;
  }
  held_ = false;
  AppendComplexCell(table_, heldValue_, x);
}

void TableReader::LineError() {
  if (limit_ >= 0) Fail(kErrDataError);
  std::string shown = "\"" + token_.substr(0, kShownTokenLength);
  if (token_.size() > static_cast<size_t>(kShownTokenLength)) shown += "...";
  shown += "\"";
  SetStatusMessage(shown.c_str());
  Fail(kErrUnevenLines);
}

void TableReader::FinishDomain() {
  if (!domain_) return;
  TableData& data = TableOf(table_);
  int32_t points = data.count;
  if (points < 2) {
    data.start = firstDomain_;
    return;
  }
  // Steps may differ by less than 0.1 percent, which allows for rounded text: 0.333, 0.334 differ
  // by 0.3 percent and fail, 0.3333, 0.3334 pass. The zero test avoids dividing by a zero step.
  if (smallestStep_ != 0 && std::fabs((largestStep_ - smallestStep_) / smallestStep_) < 0.001) {
    data.start = firstDomain_;
    // The whole span is averaged, so rounding in single steps does not add up: 0 to 0.3 over 4
    // points gives 0.3 / 3 = 0.1.
    data.increment = (previousDomain_ - firstDomain_) / (points - 1);
    return;
  }
  // An uneven domain is not a failure: the values stay, numbered from 1 in steps of 1, and the
  // user is told.
  data.start = data.increment = 1;
  AlertById(kErrUnevenDomain);
}

}  // namespace

void WriteTableCells(ObjHandle table, stream& out) {
  // Comes before the count and cells are read, so the text reflects the table as the commit leaves
  // it.
  View().CommitTableEdit(table);
  char re[kNumberBufferSize], im[kNumberBufferSize];
  for (int32_t k = 0, n = TableCount(table); k < n; ++k) {
    const double* cell = PointCells(table, k);
    FormatReal(cell[0], re, true, 1);
    out.puts(re);
    if (IsComplexTable(table)) {
      FormatReal(cell[1], im, true, 1);
      out.putc('\t');
      out.puts(im);
    }
    out.putc('\n');
    PollInterrupt();
  }
}

// The memory stream stores line ends as CR LF. Reading the text back works, since a CR merely
// separates tokens.
std::string TableDataText(ObjHandle table) {
  oOMemoryStream out(1000);
  WriteTableCells(table, out);
  return std::string(out.text());
}

void ReadTableData(ObjHandle table, int32_t limit, oIStream& in) {
  TableReader(table, limit, in).Run();
}

}  // namespace zv
