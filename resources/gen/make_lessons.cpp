// Turns resources/lessons.txt into the compiled lesson table (resources/lesson_script.h).
//
// Any line the reader does not understand is an error that names the line, so a mistyped action
// can never reach the program as a silent no-op.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Action {
  std::string op;
  int a = 0, b = 0;
};
struct Step {
  int dialog = 0;
  std::vector<std::string> pictures;  // "id, x, y"
  std::vector<Action> actions;
  std::string view = "0, 0, 0, 0", text = "0, 0, 0, 0";  // "x, y, width, height"
  int textItem = 101;  // the step text's control: its number in the dialog's block of ids
  std::string frame = "0, 0, 0, 0, 0, 0, 0";  // size, Continue's corner, Cancel's corner and width
  std::vector<std::string> labels;             // "id, {x, y, width, height}"
  bool ok = false;                             // the default button reads OK
};
struct Picture {
  int id = 0, width = 0, height = 0;
  std::string text;  // the key's label
};
struct Lesson {
  std::string code, frame;
  int menuId = 0;
  int settings = 0;
  std::vector<Step> steps;
};

const std::map<std::string, std::string> kPlainOps = {
    {"pause", "kPause"},           {"Calculate", "kCalculate"},
    {"Simplify", "kSimplify"},     {"Factor", "kFactor"},
    {"Collect", "kCollect"},       {"Apply", "kApply"},
    {"FinishApply", "kFinishApply"}, {"MoveOver", "kMoveOver"},
    {"Isolate", "kIsolate"},       {"Refresh", "kRefresh"},
    {"ClearSelection", "kClearSelection"}, {"SelectGraph", "kSelectGraph"},
    {"SelectLastPlot", "kSelectLastPlot"}, {"RuleServesSimplify", "kRuleServesSimplify"},
    {"ShowGraphHeader", "kShowGraphHeader"}, {"Restore", "kRestoreSettings"},
};
const std::map<std::string, int> kSettings = {
    {"simplify-off", 1}, {"simplify-on", 2}, {"casing-off", 4}, {"ripple-on", 8}, {"refresh", 16}};

[[noreturn]] void Die(int line, const std::string& why) {
  std::cerr << "lessons.txt:" << line << ": " << why << "\n";
  std::exit(1);
}

// "x,y,wxh" as "x, y, w, h".
std::string Rect(std::istream& words, int line) {
  std::string token;
  int x, y, w, h;
  char comma1, comma2, times;
  words >> token;
  std::istringstream r(token);
  if (!(r >> x >> comma1 >> y >> comma2 >> w >> times >> h) || comma1 != ',' || comma2 != ',' ||
      times != 'x' || w <= 0 || h <= 0)
    Die(line, "bad rectangle " + token);
  return std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + ", " + std::to_string(h);
}

// "WxH cx,cy kx,ky,kw" as "W, H, cx, cy, kx, ky, kw".
std::string StepFrame(std::istream& words, int line) {
  int w, h, cx, cy, kx, ky, kw;
  char times, c1, c2, c3;
  if (!(words >> w >> times >> h >> cx >> c1 >> cy >> kx >> c2 >> ky >> c3 >> kw) || times != 'x' ||
      c1 != ',' || c2 != ',' || c3 != ',' || w <= 0 || h <= 0 || kw <= 0)
    Die(line, "frame needs WxH, Continue's x,y and Cancel's x,y,width");
  std::ostringstream out;
  out << w << ", " << h << ", " << cx << ", " << cy << ", " << kx << ", " << ky << ", " << kw;
  return out.str();
}

// "R1" or "R2" as slot 0 or 1.
int Slot(const std::string& text, int line) {
  if (text == "R1") return 0;
  if (text == "R2") return 1;
  Die(line, "no such remembered object: " + text);
}

Action ParseAction(const std::string& token, int line) {
  if (auto plain = kPlainOps.find(token); plain != kPlainOps.end()) return {plain->second};
  if (token == "apostrophe") return {"kCode", '\''};
  if (token.size() == 3 && token.front() == '\'' && token.back() == '\'')
    return {"kCode", static_cast<unsigned char>(token[1])};
  if (token.find_first_not_of("0123456789") == std::string::npos) return {"kCode", std::stoi(token)};
  const size_t open = token.find('(');
  if (open == std::string::npos || token.back() != ')') Die(line, "unknown action " + token);
  const std::string name = token.substr(0, open);
  const std::string args = token.substr(open + 1, token.size() - open - 2);
  const size_t comma = args.find(',');
  const std::string first = args.substr(0, comma);
  const std::string second = comma == std::string::npos ? "" : args.substr(comma + 1);
  if (name == "Graph" && !second.empty()) return {"kNewGraph", std::stoi(first), std::stoi(second)};
  if (name == "Remember") return {"kRemember", Slot(first, line)};
  if (name == "Select") return {"kSelectRemembered", Slot(first, line)};
  if (name == "ColourRed") return {"kColourRed", Slot(first, line)};
  if (name == "Wildcard" && second.size() == 1)
    return {"kMakeWildcard", Slot(first, line), static_cast<unsigned char>(second[0])};
  Die(line, "unknown action " + token);
}

struct Lessons {
  std::vector<Lesson> lessons;
  std::vector<Picture> pictures;
};

Lessons Read(std::istream& in) {
  Lessons all;
  std::vector<Lesson>& lessons = all.lessons;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::istringstream words(text);
    std::string keyword;
    if (!(words >> keyword) || keyword[0] == '#') continue;
    if (keyword == "lesson") {
      Lesson lesson;
      if (!(words >> lesson.code >> lesson.menuId >> lesson.frame)) Die(line, "lesson needs code, menu id, frame");
      if (lesson.frame != "wide" && lesson.frame != "narrow") Die(line, "no such frame " + lesson.frame);
      for (std::string setting; words >> setting;) {
        auto found = kSettings.find(setting);
        if (found == kSettings.end()) Die(line, "no such setting " + setting);
        lesson.settings |= found->second;
      }
      lessons.push_back(lesson);
    } else if (keyword == "step") {
      if (lessons.empty()) Die(line, "step before any lesson");
      Step step;
      if (!(words >> step.dialog)) Die(line, "step needs its dialog id");
      for (std::string picture; words >> picture;) {
        int id, x, y;
        char at, comma;
        // "id@x,y", or "id@x,y/clear" for a picture drawn white transparent without a frame.
        const bool clear = picture.ends_with("/clear");
        if (clear) picture.resize(picture.size() - 6);
        std::istringstream p(picture);
        if (!(p >> id >> at >> x >> comma >> y) || at != '@' || comma != ',' || !p.eof())
          Die(line, "bad picture " + picture);
        step.pictures.push_back(std::to_string(id) + ", " + std::to_string(x) + ", " + std::to_string(y) + ", " +
                                (clear ? "true" : "false"));
      }
      lessons.back().steps.push_back(step);
    } else if (keyword == "view") {
      if (lessons.empty() || lessons.back().steps.empty()) Die(line, "view before any step");
      lessons.back().steps.back().view = Rect(words, line);
    } else if (keyword == "text") {
      if (lessons.empty() || lessons.back().steps.empty()) Die(line, "text before any step");
      Step& step = lessons.back().steps.back();
      // "text x,y,wxh", or "text <id> x,y,wxh" for a step text that is not the dialog's first text.
      std::vector<std::string> fields;
      for (std::string field; words >> field;) fields.push_back(field);
      if (fields.size() == 2) {
        const int first = (step.dialog - 4097) * 256 + 101;
        const int id = fields[0].find_first_not_of("0123456789") == std::string::npos ? std::stoi(fields[0]) : 0;
        if (id < first || id > first + 20) Die(line, "the step text's id must be one of its dialog's");
        step.textItem = id - first + 101;
      } else if (fields.size() != 1) {
        Die(line, "text needs its place, after its id when it has one");
      }
      std::istringstream place(fields.back());
      step.text = Rect(place, line);
    } else if (keyword == "label") {
      if (lessons.empty() || lessons.back().steps.empty()) Die(line, "label before any step");
      int id = 0;
      if (!(words >> id) || id <= 0) Die(line, "label needs its text's id");
      lessons.back().steps.back().labels.push_back(std::to_string(id) + ", {" + Rect(words, line) + "}");
    } else if (keyword == "ok") {
      if (lessons.empty() || lessons.back().steps.empty()) Die(line, "ok before any step");
      lessons.back().steps.back().ok = true;
    } else if (keyword == "frame") {
      if (lessons.empty() || lessons.back().steps.empty()) Die(line, "frame before any step");
      lessons.back().steps.back().frame = StepFrame(words, line);
    } else if (keyword == "do") {
      if (lessons.empty() || lessons.back().steps.empty()) Die(line, "actions before any step");
      for (std::string token; words >> token;) lessons.back().steps.back().actions.push_back(ParseAction(token, line));
    } else if (keyword == "picture") {
      Picture picture;
      char times;
      std::string key;
      if (!(words >> picture.id >> picture.width >> times >> picture.height >> key) || times != 'x')
        Die(line, "picture needs its id and size");
      if (key != "key") Die(line, "a picture here is a key cap; other pictures are drawn in lesson_pictures.txt");
      std::getline(words >> std::ws, picture.text);
      if (picture.text.empty()) Die(line, "a key cap needs its label");
      all.pictures.push_back(picture);
    } else {
      Die(line, "unknown line " + keyword);
    }
  }
  return all;
}

std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A key cap: a raised grey key with its label.
std::string Svg(const Picture& picture) {
  std::ostringstream svg;
  const int w = picture.width, h = picture.height;
  std::string label = picture.text;
  if (label.size() == 1 && label[0] >= 'a' && label[0] <= 'z') label[0] = static_cast<char>(label[0] - 'a' + 'A');
  svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h << "'>"
      << "<rect x='1' y='1' width='" << w - 2 << "' height='" << h - 2
      << "' rx='3' fill='#d8d8d8' stroke='#606060'/><rect x='4' y='3' width='" << w - 8 << "' height='" << h - 9
      << "' rx='2' fill='#f0f0f0'/><text x='" << w / 2 << "' y='" << h / 2 + 2
      << "' font-family='Liberation Sans' font-size='" << (label.size() > 1 ? 8 : 12)
      << "' font-weight='bold' text-anchor='middle'>" << XmlEscaped(label) << "</text></svg>";
  return svg.str();
}

void Write(const Lessons& all, std::ostream& out) {
  const std::vector<Lesson>& lessons = all.lessons;
  out << "// Generated from resources/lessons.txt by zv_make_lessons; do not edit.\n"
         "#include \"resources/lesson_script.h\"\n\nnamespace zv {\nnamespace {\n\n"
         "using enum LessonOp;\n\n";
  for (const Lesson& lesson : lessons) {
    for (const Step& step : lesson.steps) {
      const std::string name = std::to_string(step.dialog);
      if (!step.pictures.empty()) {
        out << "constexpr LessonPicture kPictures" << name << "[] = {";
        for (const std::string& picture : step.pictures) out << "{" << picture << "}, ";
        out << "};\n";
      }
      if (!step.labels.empty()) {
        out << "constexpr LessonLabel kLabels" << name << "[] = {";
        for (const std::string& label : step.labels) out << "{" << label << "}, ";
        out << "};\n";
      }
      out << "constexpr LessonAction kActions" << name << "[] = {";
      for (const Action& action : step.actions)
        out << "{" << action.op << ", " << action.a << ", " << action.b << "}, ";
      out << "};\n";
    }
    out << "constexpr LessonStep kSteps" << lesson.code << "[] = {\n";
    for (const Step& step : lesson.steps) {
      const std::string name = std::to_string(step.dialog);
      out << "    {" << step.dialog << ", "
          << (step.pictures.empty() ? std::string("{}") : "kPictures" + name) << ", kActions" << name
          << ", {" << step.view << "}, {" << step.text << "}, " << step.textItem << ", {" << step.frame << "}, "
          << (step.labels.empty() ? std::string("{}") : "kLabels" + name) << ", "
          << (step.ok ? "true" : "false") << "},\n";
    }
    out << "};\n\n";
  }
  out << "constexpr LessonScript kLessons[] = {\n";
  for (const Lesson& lesson : lessons)
    out << "    {\"" << lesson.code << "\", " << lesson.menuId << ", LessonFrame::"
        << (lesson.frame == "wide" ? "kWide" : "kNarrow") << ", " << lesson.settings << ", kSteps"
        << lesson.code << "},\n";
  out << "};\n\n}  // namespace\n\nstd::span<const LessonScript> LessonScripts() { return kLessons; }\n\n"
         "const char* LessonPictureSvg(unsigned id) {\n  switch (id) {\n";
  for (const Picture& picture : all.pictures)
    out << "    case " << picture.id << ":\n      return R\"zvpicture(" << Svg(picture) << ")zvpicture\";\n";
  out << "    default:\n      return nullptr;\n  }\n}\n\n}  // namespace zv\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zv_make_lessons lessons.txt out.cpp\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  const Lessons all = Read(in);
  std::ostringstream text;
  Write(all, text);
  std::ofstream out(argv[2], std::ios::binary);
  out << text.str();
  return out.good() ? 0 : 1;
}
