// The paragraph image cache: a paragraph drawn through its image shows the same pixels as one
// drawn directly, on its first draw and when the image is copied again (also after moving);
// an edit drops the image, so the change shows; printers, recorded pictures, PostScript, caching
// switched off and images over the size limit draw directly.
#include "richtext/paragraph_image.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/memory.h"
#include "core/streams.h"
#include "ports/postscript/ps_port.h"
#include "ports/print_ports.h"
#include "richtext/paragraph.h"
#include "tests/richtext/richtext_fixture.h"

namespace zv::test {
namespace {

constexpr Zone kPage{0, 0, 360, 240, 0, 0};
constexpr ZonePoint kAt{24, 16};

class ParagraphImageTest : public RichTextTest {
 protected:
  void TearDown() override {
    RichTextTest::TearDown();
    Layout().imageCaching = true;
    ParagraphImages().maxImagePixels = ParagraphImageBudget{}.maxImagePixels;
    ParagraphImages().maxTotalPixels = ParagraphImageBudget{}.maxTotalPixels;
  }
  // A paragraph 150 points wide of the text in large italics, so that slanted letters reach past
  // its zone at the lines' ends, laid out on the screen's scale.
  eParagraph& ItalicParagraph(std::string_view text) {
    NodeOwner row(RowOf(text));
    auto* paragraph = NewParagraph(row->childCount, nullptr);
    for (int32_t i = 0; i < row->childCount; ++i) paragraph->setChild(i, row->detachChild(i));
    paragraph->width = 150;
    InitEditorState(state_, paragraph);
    BindEditor(&state_);
    Caret(Root(), 0, Root()->childCount);
    TextStyle italic = StyleRecord(kNaturalStyle);
    italic.italic = 1;
    italic.size = 30;
    SetPendingStyle(italic);
    RunEditorFrame(kAnyEdit, [](const EditRange& range) { ApplyStyleOverRange(range); });
    ResetPendingStyle();
    EXPECT_EQ(CheckEditor(state_), "");
    return P();
  }
  eParagraph& P() { return static_cast<eParagraph&>(*Root()); }
  // The paragraph drawn at `at` into a new white page with a grey band just left of it (a
  // neighbour's pixels, which overhanging ink lands on and a copy must leave alone): every pixel.
  std::vector<uint32_t> Drawn(bool caching, ZonePoint at = kAt, const Zone& page = kPage) {
    SizeEObjectInPort(*Root(), Port(page), false, false, false);
    port_->paintZone(Zone{at.x - 6, 0, at.x, page.bottom, 0, 0}, RGBColour{200, 200, 200, 255});
    Layout().imageCaching = caching;
    DrawEObjectInPort(*Root(), *port_, false, false, false, at.x, at.y);
    Layout().imageCaching = true;
    std::vector<uint32_t> pixels;
    for (int y = 0; y < port_->height; ++y)
      for (int x = 0; x < port_->width; ++x) pixels.push_back(Pixel(*port_, x, y));
    return pixels;
  }
  // How many pixels of two drawings into pages like the last differ, and where the first lies.
  std::string Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int count = 0;
    size_t first = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
      if (a[i] != b[i] && count++ == 0) first = i;
    if (count == 0) return "none";
    const size_t width = static_cast<size_t>(port_->width);
    return std::to_string(count) + " from (" + std::to_string(first % width) + ", " +
           std::to_string(first / width) + ")";
  }
};

// The bearings of the first letters overhang the paragraph's zone on the left: the copies show
// them as drawing directly does, over the neighbour's pixels there.
TEST_F(ParagraphImageTest, CopiesShowWhatDrawingDirectlyShows) {
  ItalicParagraph("fjord waltzf jiff halfw fyf");
  const std::vector<uint32_t> direct = Drawn(false);
  EXPECT_EQ(P().imageCache, nullptr);
  const int64_t made = ParagraphImages().imagesMade;
  EXPECT_EQ(Differences(Drawn(true), direct), "none") << "first draw, into the image";
  ASSERT_NE(P().imageCache, nullptr);
  EXPECT_TRUE(P().imageCache->leftInk) << "no letter reaches past the left side";
  EXPECT_FALSE(P().imageCache->rightInk) << "the right margin holds every slant";
  EXPECT_EQ(ParagraphImages().imagesMade, made + 1);
  EXPECT_EQ(Differences(Drawn(true), direct), "none") << "second draw, copied";
  EXPECT_EQ(ParagraphImages().imagesMade, made + 1) << "the image was drawn again";
  const ZonePoint moved{kAt.x + 40, kAt.y + 30};
  const std::vector<uint32_t> directMoved = Drawn(false, moved);
  EXPECT_EQ(Differences(Drawn(true, moved), directMoved), "none") << "copied after moving";
}

// A port shorter than the paragraph: the image holds what the port shows; scrolled so that
// more of the paragraph shows, it is made again, and each draw equals drawing directly.
TEST_F(ParagraphImageTest, APortShowingPartOfTheParagraph) {
  ItalicParagraph("fjord waltzf jiff halfw fyf jolly fjords of fifty jiffy waltzes");
  const Zone page{0, 0, 300, 120, 0, 0};
  const std::vector<uint32_t> direct = Drawn(false, kAt, page);
  ASSERT_GT(P().height(), page.bottom);
  const int64_t made = ParagraphImages().imagesMade;
  EXPECT_EQ(Differences(Drawn(true, kAt, page), direct), "none");
  ASSERT_NE(P().imageCache, nullptr);
  EXPECT_EQ(P().imageCache->image().height, page.bottom - kAt.y);
  EXPECT_EQ(Differences(Drawn(true, kAt, page), direct), "none");
  EXPECT_EQ(ParagraphImages().imagesMade, made + 1);
  const ZonePoint scrolled{kAt.x, kAt.y - 60};
  const std::vector<uint32_t> scrolledDirect = Drawn(false, scrolled, page);
  EXPECT_EQ(Differences(Drawn(true, scrolled, page), scrolledDirect), "none");
  EXPECT_EQ(ParagraphImages().imagesMade, made + 2);
}

// Typing into the paragraph lays it out again: the next draw shows the new letters, pixel for
// pixel as drawing directly does, and the image's pixels are given back when it goes.
TEST_F(ParagraphImageTest, AnEditDropsTheImage) {
  ItalicParagraph("some text");
  const int64_t heldBefore = ParagraphImages().pixelsHeld;
  const std::vector<uint32_t> before = Drawn(true);
  ASSERT_NE(P().imageCache, nullptr);
  EXPECT_GT(ParagraphImages().pixelsHeld, heldBefore);
  Caret(Root()->child(2), 4);
  Type("ure");
  EXPECT_EQ(P().imageCache, nullptr);
  EXPECT_EQ(ParagraphImages().pixelsHeld, heldBefore);
  const std::vector<uint32_t> after = Drawn(true);
  EXPECT_NE(Differences(after, before), "none");
  EXPECT_EQ(Differences(after, Drawn(false)), "none");
  UnmarkTree(*Root());
  EXPECT_EQ(P().imageCache, nullptr);
}

// A drawing that pending input cuts short leaves an unfinished image, which is not copied later:
// the next draw makes it again and shows the whole paragraph.
TEST_F(ParagraphImageTest, AnImageCutShortByInputIsNotKept) {
  ItalicParagraph("cut short");
  const std::vector<uint32_t> direct = Drawn(false);
  const int64_t made = ParagraphImages().imagesMade;
  Layout().interruptible = true;
  host_.QueueKey('A');
  Drawn(true);
  Layout().interruptible = false;
  EXPECT_EQ(ParagraphImages().imagesMade, made + 1);
  EXPECT_EQ(Differences(Drawn(true), direct), "none");
  EXPECT_EQ(ParagraphImages().imagesMade, made + 2);
}

// Where no image is made: the caller switched caching off, the image would pass the limit of one
// image or of all images, a 24-bit image, a recorded picture, PostScript (which keeps the words
// as text).
TEST_F(ParagraphImageTest, DirectDrawingWhereNoImageIsMade) {
  ItalicParagraph("vector words");
  const std::vector<uint32_t> direct = Drawn(false);
  struct Case {
    const char* what;
    std::function<void()> draw;
  };
  std::unique_ptr<oOMemoryStream> out = NewMemoryOutStream(256);
  const Case cases[] = {
      {"caching off", [&] { Drawn(false); }},
      {"one image's limit",
       [&] {
         ParagraphImages().maxImagePixels = 100;
         EXPECT_EQ(Differences(Drawn(true), direct), "none");
       }},
      {"all images' limit",
       [&] {
         ParagraphImages().maxTotalPixels = ParagraphImages().pixelsHeld + 100;
         EXPECT_EQ(Differences(Drawn(true), direct), "none");
       }},
      {"24-bit image",
       [&] {
         SizeEObjectInPort(*Root(), Port(kPage, kRgbDepth), false, false, false);
         DrawEObjectInPort(*Root(), *port_, false, false, false, kAt.x, kAt.y);
       }},
      {"recorded picture",
       [&] {
         std::unique_ptr<MetafilePort> picture(NewMetafilePort(kPage, 0, 0, 0, 0));
         ASSERT_NE(picture, nullptr);
         DrawEObjectInPort(*Root(), *picture, false, false, false, kAt.x, kAt.y);
       }},
      {"PostScript",
       [&] {
         std::unique_ptr<oPostScriptPort> ps(
             NewPostScriptPort(*out, kPage, nullptr, nullptr, 16, 0, true, true));
         DrawEObjectInPort(*Root(), *ps, false, false, false, kAt.x, kAt.y);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t made = ParagraphImages().imagesMade;
    c.draw();
    EXPECT_EQ(P().imageCache, nullptr);
    EXPECT_EQ(ParagraphImages().imagesMade, made);
  }
  size_t length = 0;
  char* data = out->detach(length);
  const std::string text(data, length);
  FreePtr(data);
  EXPECT_NE(text.find("(vector)"), std::string::npos) << "the words as text";
}

}  // namespace
}  // namespace zv::test
