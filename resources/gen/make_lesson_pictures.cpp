// Turns resources/lesson_pictures.txt into the compiled table of drawn lesson pictures
// (resources/lesson_pictures.h).
//
// Any line the reader does not understand is an error that names the line, and so is a mark that
// leaves its picture, so a mistyped picture never reaches the program.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads lesson pictures written one mark per line and prints them as C++ constant tables, with a
// function that finds a picture by its id. Control runs from main through Read, which starts a
// Drawing at a picture line and hands other marks to ReadMark, and then to Write, which prints one
// array of marks per picture and a table over them. Die ends the process with status 1, so the
// parsing helpers report no errors to their callers and a value they return has already passed
// their checks. The line number is passed down through the calls for that message.
[[noreturn]] void Die(int line, const std::string& why) {
  std::cerr << "lesson_pictures.txt:" << line << ": " << why << "\n";
  std::exit(1);
}

// The whole text has to be the number: "12px" uses 2 of its 4 characters and is refused. A value
// outside int throws in stoi and ends the same way.
int Number(const std::string& text, int line, int base = 10) {
  size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used, base);
  } catch (...) {
    used = 0;
  }
  // For empty text stoi throws and used becomes 0, which equals the text's size, so emptiness
  // needs its own test.
  if (text.empty() || used != text.size()) Die(line, "not a number: " + text);
  return value;
}

struct Point {
  int x = 0, y = 0;
};
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Splits at the first comma, so in "3,4,5" the second part is "4,5", which Number refuses.
Point ReadPoint(const std::string& text, int line) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) Die(line, "expected x,y: " + text);
  return {Number(text.substr(0, comma), line), Number(text.substr(comma + 1), line)};
}

// "x,y,wxh"
Rect ReadRect(const std::string& text, int line) {
  // For "10,20,30x40" second is 5 and times is 8, giving the point "10,20", width 30 and height
  // 40. With no comma at all, npos + 1 wraps to 0 and the second search fails too, so the test
  // below catches it.
  const size_t second = text.find(',', text.find(',') + 1);
  const size_t times = text.find('x', second == std::string::npos ? 0 : second);
  if (second == std::string::npos || times == std::string::npos)
    Die(line, "expected x,y,wxh: " + text);
  const Point at = ReadPoint(text.substr(0, second), line);
  const Rect rect{at.x, at.y, Number(text.substr(second + 1, times - second - 1), line),
                  Number(text.substr(times + 1), line)};
  if (rect.width <= 0 || rect.height <= 0) Die(line, "an empty rectangle: " + text);
  return rect;
}

// Maps the words of the input to the enumerator names that Write prints after LessonInk::, so each
// value here must exist in that enum for the generated code to compile.
const std::map<std::string, std::string> kInks = {
    {"black", "kBlack"}, {"white", "kWhite"},        {"red", "kRed"},   {"orange", "kOrange"},
    {"grey", "kGrey"},   {"dark", "kDark"},          {"face", "kFace"}, {"navy", "kNavy"},
    {"note", "kNote"},   {"highlight", "kHighlight"}};
const std::map<std::string, std::string> kFonts = {
    {"maths", "kMaths"},   {"italic", "kItalic"},
    {"script", "kScript"}, {"symbol", "kSymbol"},
    {"small", "kSmall"},   {"menu", "kMenu"},
    {"bold", "kBold"},     {"symbolscript", "kSymbolScript"}};
const std::map<std::string, int> kIcons = {{"assumption", 0}, {"conclusion", 1}, {"working", 2}};

std::string Lookup(const std::map<std::string, std::string>& names, const std::string& name,
                   int line) {
  auto found = names.find(name);
  if (found == names.end()) Die(line, "unknown name " + name);
  return found->second;
}

// The text with its \xNN escapes made bytes.
std::string Unescaped(const std::string& text, int line) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both hex digits must be there: a cut-off \x4 at the end, like a backslash before another
    // letter, stays as plain text. Skipping 3 here plus the loop's own step passes the four
    // characters of the escape.
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      out += static_cast<char>(Number(text.substr(i + 2, 2), line, 16));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A C string literal of 8-bit text: bytes outside printable ASCII as three-digit octal escapes,
// which no following character can extend.
std::string Literal(const std::string& text) {
  std::string out = "\"";
  // The unsigned type keeps bytes from 0x80 up positive, which the range test and the shifts below
  // rely on.
  for (unsigned char c : text) {
    if (c == '\\' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      // Byte 0xB1 is 177: 177 >> 6 is 2, the middle digit is 6 and the last is 1, giving \261.
      const char octal[5] = {'\\', static_cast<char>('0' + (c >> 6)),
                             static_cast<char>('0' + ((c >> 3) & 7)),
                             static_cast<char>('0' + (c & 7)), 0};
      out += octal;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// One flat record serves all kinds, so Write can print the same columns for each; a field that a
// kind does not set keeps its default.
struct Mark {
  std::string kind;
  Rect rect;  // x, y, and width and height where the mark has them
  // The far end of a line or arrow, or the second point of a paletteat mark.
  Point end;
  int code = 0;
  std::string ink = "kBlack", font = "kMaths";
  // Bit 1 is dark for a key and off for a button; bit 2 is ring for both.
  int flags = 0;
  std::string text, dark, ringed;
};

struct Drawing {
  int id = 0, width = 0, height = 0;
  std::vector<Mark> marks;
};

// The rest of the line after the words already read.
std::string Rest(std::istringstream& words) {
  // Leading blanks are dropped, but those inside and at the end stay. With nothing left on the
  // line the result is empty.
  std::string rest;
  std::getline(words >> std::ws, rest);
  return rest;
}

// Words missing from the line leave their strings empty, and ReadPoint, Number and Lookup then
// refuse the empty text, so required fields need no separate test for presence.
Mark ReadMark(const std::string& word, std::istringstream& words, int line) {
  Mark mark;
  std::string a, b, c;
  auto at = [&](const std::string& text) {
    const Point p = ReadPoint(text, line);
    mark.rect.x = p.x;
    mark.rect.y = p.y;
  };
  if (word == "fill" || word == "frame" || word == "dotted" || word == "ring") {
    words >> a;
    mark.rect = ReadRect(a, line);
    mark.kind = word == "fill"     ? "kFill"
                : word == "frame"  ? "kFrame"
                : word == "dotted" ? "kDotted"
                                   : "kRing";
    // The ink is optional: a ring without one is red, while the other three keep the black
    // default.
    if (words >> b)
      mark.ink = Lookup(kInks, b, line);
    else if (word == "ring")
      mark.ink = "kRed";
  } else if (word == "line" || word == "arrow") {
    words >> a >> b;
    at(a);
    const Point end = ReadPoint(b, line);
    mark.end = end;
    mark.kind = word == "line" ? "kLine" : "kArrow";
    mark.rect.width = 1;
    if (words >> c) mark.ink = Lookup(kInks, c, line);
    std::string width;
    if (words >> width) mark.rect.width = Number(width, line);
  } else if (word == "text") {
    words >> a >> b >> c;
    at(a);
    mark.kind = "kText";
    mark.font = Lookup(kFonts, b, line);
    mark.ink = Lookup(kInks, c, line);
    // Has to follow the reading of the three words before it, since it takes all that remains,
    // inner spaces included.
    mark.text = Unescaped(Rest(words), line);
    if (mark.text.empty()) Die(line, "a text mark needs its text");
  } else if (word == "keys") {
    words >> a >> b;
    at(a);
    mark.kind = "kKeys";
    // The keys are a single word, so a blank among them has to be written \x20.
    mark.text = Unescaped(b, line);
    for (std::string option; words >> option;) {
      if (option.rfind("dark=", 0) == 0)
        mark.dark = Unescaped(option.substr(5), line);
      else if (option.rfind("ring=", 0) == 0)
        mark.ringed = Unescaped(option.substr(5), line);
      else
        Die(line, "a row of keys takes dark= and ring=: " + option);
    }
    if (mark.text.empty()) Die(line, "a row of keys needs its keys");
  } else if (word == "key") {
    words >> a >> b >> c;
    // Position and size are separate words here; "10,20" and "30x40" are joined into the form
    // ReadRect takes. The kind is the same as for a keys row, but that row leaves width and height
    // at 0.
    mark.rect = ReadRect(a + "," + b, line);
    mark.kind = "kKeys";
    mark.text = c;
    for (std::string option; words >> option;) {
      if (option == "dark")
        mark.flags |= 1;
      else if (option == "ring")
        mark.flags |= 2;
      else
        Die(line, "a key takes dark and ring: " + option);
    }
  } else if (word == "button") {
    words >> a >> b;
    at(a);
    mark.kind = "kButton";
    mark.code = Number(b, line, 16);
    mark.rect.width = mark.rect.height = 24;
    for (std::string option; words >> option;) {
      if (option == "off")
        mark.flags |= 1;
      else if (option == "ring")
        mark.flags |= 2;
      else
        Die(line, "a button takes off and ring: " + option);
    }
  } else if (word == "palette") {
    words >> a;
    at(a);
    mark.kind = "kPalette";
  } else if (word == "paletteat") {
    words >> a >> b;
    at(a);
    mark.kind = "kPaletteAt";
    mark.end = ReadPoint(b, line);
  } else if (word == "sub") {
    words >> a >> b;
    at(a);
    mark.kind = "kSubPalette";
    mark.code = Number(b, line, 16);
  } else if (word == "pointer" || word == "hand" || word == "grab" || word == "mouse") {
    words >> a;
    at(a);
    mark.kind = word == "pointer" ? "kPointer"
                : word == "hand"  ? "kHand"
                : word == "grab"  ? "kGrab"
                                  : "kMouse";
  } else if (word == "icon") {
    words >> a >> b;
    at(a);
    mark.kind = "kIcon";
    auto found = kIcons.find(b);
    if (found == kIcons.end()) Die(line, "no such icon " + b);
    mark.code = found->second;
  } else if (word == "menu") {
    words >> a >> b;
    mark.rect = ReadRect(a, line);
    mark.kind = "kMenu";
    // Decimal, unlike the hexadecimal codes of button and sub.
    mark.code = Number(b, line);
    mark.text = Unescaped(Rest(words), line);
  } else if (word == "caret") {
    words >> a >> b;
    at(a);
    mark.kind = "kCaret";
    mark.rect.height = Number(b, line);
  } else {
    Die(line, "unknown mark " + word);
  }
  return mark;
}

// Marks belong to the latest picture line above them and keep their file order. Blank and comment
// lines are skipped but still counted, so reported numbers match the file.
std::vector<Drawing> Read(std::istream& in) {
  std::vector<Drawing> drawings;
  std::set<int> ids;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::istringstream words(text);
    std::string word;
    if (!(words >> word) || word[0] == '#') continue;
    if (word == "picture") {
      std::string id, size;
      words >> id >> size;
      const size_t times = size.find('x');
      if (times == std::string::npos) Die(line, "picture needs its id and WxH");
      Drawing drawing{Number(id, line),
                      Number(size.substr(0, times), line),
                      Number(size.substr(times + 1), line),
                      {}};
      // The id becomes part of the name of the generated array, so a repeat would define kMarks
      // twice.
      if (!ids.insert(drawing.id).second) Die(line, "a second picture " + id);
      drawings.push_back(drawing);
      continue;
    }
    if (drawings.empty()) Die(line, "a mark before any picture");
    Drawing& drawing = drawings.back();
    const Mark mark = ReadMark(word, words, line);
    // It is the start point that is tested: in a picture 320 wide, x 319 passes and 320 fails. A
    // picture of zero or negative size therefore accepts no mark, and Write then refuses it as
    // empty.
    if (mark.rect.x < 0 || mark.rect.y < 0 || mark.rect.x >= drawing.width ||
        mark.rect.y >= drawing.height)
      Die(line, "the mark starts outside its picture");
    drawing.marks.push_back(mark);
  }
  return drawings;
}

void Write(const std::vector<Drawing>& drawings, std::ostream& out) {
  out << "// Generated from resources/lesson_pictures.txt by zv_make_lesson_pictures; do not "
         "edit.\n"
         "#include \"resources/lesson_pictures.h\"\n\nnamespace zv {\nnamespace {\n\n";
  for (const Drawing& drawing : drawings) {
    // C++ has no arrays of zero length, so a picture without marks could not be compiled. Its
    // source line is no longer known here, hence the 0.
    if (drawing.marks.empty()) Die(0, "picture " + std::to_string(drawing.id) + " has no marks");
    out << "constexpr LessonMark kMarks" << drawing.id << "[] = {\n";
    // The values are positional, so their order must match the fields of LessonMark.
    for (const Mark& m : drawing.marks)
      out << "    {LessonMarkKind::" << m.kind << ", " << m.rect.x << ", " << m.rect.y << ", "
          << m.rect.width << ", " << m.rect.height << ", " << m.end.x << ", " << m.end.y << ", "
          << m.code << ", LessonInk::" << m.ink << ", LessonFont::" << m.font << ", " << m.flags
          << ", " << Literal(m.text) << ", " << Literal(m.dark) << ", " << Literal(m.ringed)
          << "},\n";
    out << "};\n";
  }
  out << "\nconstexpr LessonDrawing kDrawings[] = {\n";
  for (const Drawing& drawing : drawings)
    out << "    {" << drawing.id << ", " << drawing.width << ", " << drawing.height << ", kMarks"
        << drawing.id << "},\n";
  out << "};\n\n}  // namespace\n\nstd::span<const LessonDrawing> LessonDrawings() { return "
         "kDrawings; }\n\n"
         "const LessonDrawing* FindLessonDrawing(unsigned id) {\n"
         "  for (const LessonDrawing& drawing : kDrawings)\n"
         "    if (drawing.id == id) return &drawing;\n"
         "  return nullptr;\n}\n\n}  // namespace zv\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zv_make_lesson_pictures lesson_pictures.txt out.cpp\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  // The full text is built in memory before the output is opened, so input that ends in Die leaves
  // an existing output file untouched.
  std::ostringstream text;
  Write(Read(in), text);
  std::ofstream out(argv[2], std::ios::binary);
  out << text.str();
  return out.good() ? 0 : 1;
}
