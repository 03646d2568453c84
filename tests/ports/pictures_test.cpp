// Pictures: PNG data, picture records in text, metafile ports, expression pictures and the forms
// pictures are exchanged in. Everything read comes from outside: damaged data is refused with
// its message, never read past its end.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/status_message.h"
#include "core/input_streams.h"
#include "core/streams.h"
#include "platform/win/win.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "ports/pictures/picture_object.h"
#include "ports/pictures/picture_records.h"
#include "ports/pictures/png_pictures.h"
#include "ports/pictures/record_writing.h"
#include "ports/print_ports.h"
#include "tests/ports/drawing_fixture.h"
#include "tests/support/pdf_reader.h"

namespace zv {
namespace {

// Copies what passes through the stream into a string, so that a test can compare records as text.
// The base class write runs first, so its own handling of the bytes still takes place. The bytes
// are appended by length, not as a C string, so a zero byte does not cut the text short.
class StringStream : public stream {
 public:
  void write(const void* data, size_t length) override {
    stream::write(data, length);
    text.append(static_cast<const char*>(data), length);
  }
  std::string text;
};

// Makes rows of four bytes a pixel: the first byte is 0 and the other three come from a generator
// with a fixed seed, so a failure repeats. The first byte has to be 0 because a three-channel PNG
// has no room for it and the decoder gives it back as 0.
std::vector<uint8_t> RandomRows(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> rows(static_cast<size_t>(width * height * 4));
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = i % 4 == 0 ? 0 : static_cast<uint8_t>(random());
  return rows;
}

// A PNG of another format, written by the library itself.
std::vector<uint8_t> PngOfFormat(uint32_t format, int width, int height) {
  // libpng's simplified interface wants the structure zeroed and its version set before anything
  // else is filled in.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image), 0x80);
  png_alloc_size_t size = 0;
  // With a null buffer libpng just reports the size it needs; the second call then writes into a
  // buffer of that size. The row stride of 0 stands for tightly packed rows, and the 0 before the
  // pixels keeps linear formats at 16 bits a channel.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> png(size);
  png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr);
  png.resize(size);
  return png;
}

// The failure id and status message of decoding `png` as width x height.
std::pair<int, std::string> DecodeFailure(const std::vector<uint8_t>& png, int width, int height) {
  // Emptied first, so that a message left by an earlier decode cannot pass for this one's.
  SetStatusMessage("");
  std::vector<uint8_t> rows(static_cast<size_t>(width * height * 4));
  const int id = RunGuarded([&] { DecodePngRGB(rows.data(), width, height, 4 * width, png.data(), png.size()); });
  return {id, StatusMessage()};
}

// The sizes go from a single pixel through an odd width, where a row is 37 * 4 = 148 bytes in
// memory but 37 * 3 = 111 bytes of colour, to an image of 60000 pixels.
TEST(PngPictures, EncodeThenDecodeGivesThePixelsBack) {
  for (auto [width, height] : {std::pair{1, 1}, std::pair{37, 5}, std::pair{300, 200}}) {
    const std::vector<uint8_t> rows = RandomRows(width, height, static_cast<unsigned>(width));
    const std::vector<uint8_t> png = EncodePngRGB(rows.data(), width, height, 4 * width, "");
    // Filled with 0xEE, so that a first byte the decoder failed to set would show as a difference
    // from the 0 in the source rows.
    std::vector<uint8_t> back(rows.size(), 0xEE);
    DecodePngRGB(back.data(), width, height, 4 * width, png.data(), png.size());
    EXPECT_EQ(back, rows) << width << " x " << height;
  }
}

// The chunk is present even for an empty text, then as plain tEXt; a text with content goes into
// the compressed zTXt form. The search includes the zero byte that ends a PNG keyword, so a longer
// keyword with the same beginning would not match.
TEST(PngPictures, EncodingCarriesTheExprEncodingText) {
  const std::vector<uint8_t> rows = RandomRows(4, 4, 1);
  const std::vector<uint8_t> empty = EncodePngRGB(rows.data(), 4, 4, 16, "");
  const std::string plain(empty.begin(), empty.end());
  EXPECT_NE(plain.find(std::string("tEXtExprEncoding") + '\0'), std::string::npos);
  const std::vector<uint8_t> withText = EncodePngRGB(rows.data(), 4, 4, 16, "some exprcode text");
  EXPECT_NE(std::string(withText.begin(), withText.end()).find("zTXtExprEncoding"), std::string::npos);
  std::vector<uint8_t> back(rows.size());
  DecodePngRGB(back.data(), 4, 4, 16, withText.data(), withText.size());  // the library checks the chunk's CRC
  EXPECT_EQ(back, rows);
}

TEST(PngPictures, DamagedOrForeignPngIsRefusedWithItsReason) {
  const std::vector<uint8_t> rows = RandomRows(20, 10, 7);
  const std::vector<uint8_t> png = EncodePngRGB(rows.data(), 20, 10, 80, "");
  EXPECT_EQ(DecodeFailure(png, 21, 10), (std::pair<int, std::string>{kErrPng, "height or width don't conform to other clues"}));
  // These images have the right size, so what remains to refuse is the pixel format: an alpha
  // channel, a single grey channel, and 16 bits a channel.
  for (uint32_t format : {uint32_t{PNG_FORMAT_RGBA}, uint32_t{PNG_FORMAT_GRAY}, uint32_t{PNG_FORMAT_RGB | PNG_FORMAT_FLAG_LINEAR}})
    EXPECT_EQ(DecodeFailure(PngOfFormat(format, 20, 10), 20, 10),
              (std::pair<int, std::string>{kErrPng, "bit depth or color type unusable"}))
        << format;
  // The cuts fall at different stages of reading: no data, one byte short of the 8 byte signature,
  // and byte 40, which is past the signature and the 25 byte header chunk (8 + 25 = 33) but inside
  // the next chunk's length and type. The last one drops half the file. The wording may differ
  // between them, so the message just has to be there.
  for (size_t cut : {size_t{0}, size_t{7}, size_t{40}, png.size() / 2}) {
    const std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(cut));
    const auto [id, message] = DecodeFailure(truncated, 20, 10);
    EXPECT_EQ(id, kErrPng) << cut;
    EXPECT_FALSE(message.empty()) << cut;
  }
  std::vector<uint8_t> corrupt = png;
  // One changed byte is enough to be refused. The message is left open here, as it depends on what
  // the byte belongs to.
  corrupt[corrupt.size() / 2] ^= 0x55;
  EXPECT_EQ(DecodeFailure(corrupt, 20, 10).first, kErrPng);
}

// Fixture for pictures built from a small drawing. Written and Read are the two directions of the
// record text, and both depend on the shared PictureRecords() switches, so a test sets these
// before it calls them. SetUp puts the switches back to their defaults, or the choice of one test
// would leak into the next.
class PictureTest : public test::DrawingTest {
 protected:
  void SetUp() override {
    PictureRecords() = PictureRecordContext{};
    SetStatusMessage("");
  }
  // A picture from a small drawing with a few colours.
  std::unique_ptr<PictureObject> Drawing(int width = 30, int height = 20) {
    BitmapPort& port = Port(Zone{0, 0, width, height, 0, 0}, kRgbDepth);
    port.paintZone(Zone{2, 2, 12, 9, 0, 0}, RGBColour{200, 30, 40, 255});
    // Overlaps the first zone in columns 10 and 11 of row 8, where this later colour wins.
    port.paintZone(Zone{10, 8, width - 1, height - 2, 0, 0}, RGBColour{10, 90, 220, 255});
    return NewPictureFromPort(port, 2);
  }
  static std::string Written(PictureObject& picture, const char* prefix) {
    StringStream out;
    WritePictureRecords(out, prefix, picture);
    return out.text;
  }
  // The length is passed along, so the text may hold zero bytes. The stream lives just for this
  // call, while the caller's text is still there.
  static std::unique_ptr<PictureObject> Read(const std::string& text) {
    auto in = NewMemoryInStream(text.data(), text.size());
    return ReadPictureRecords(*in);
  }
  static int ReadFailure(const std::string& text) {
    return RunGuarded([&] { Read(text); });
  }
};

// Compares text with text: a picture is written, read back and written again under the same
// switches and prefix, and the second text must equal the first. This catches a loss in the writer
// or the reader without comparing pixels. The cases cover either form alone and both together,
// with a null, an empty and two line-breaking prefixes.
TEST_F(PictureTest, RecordTextReadsBackToTheSameText) {
  std::unique_ptr<PictureObject> picture = Drawing();
  struct Case {
    bool native, png;
    const char* prefix;
  };
  for (const Case& c : {Case{true, false, nullptr}, Case{true, true, "\n  "}, Case{false, true, "\n"},
                        Case{true, true, ""}}) {
    PictureRecords().nativeSwitch = c.native;
    PictureRecords().pngSwitch = c.png;
    const std::string text = Written(*picture, c.prefix);
    std::unique_ptr<PictureObject> back = Read(text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Written(*back, c.prefix), text) << c.native << c.png;
  }
}

TEST_F(PictureTest, SizeRecordAndGroupsAreLaidOutAsTheFormatSays) {
  StringStream out;
  const uint8_t five[5] = {1, 2, 3, 4, 5};
  WriteAscii85Record(out, "||", 'D', five, 5, false);
  EXPECT_EQ(out.text.substr(0, 5), "||D*%");  // count A 10, count B 5
  // Five header characters, the two of the prefix, then ten of data. Five bytes make one group of
  // four and one byte over, and that byte still takes a full group of five characters; count B
  // tells how many decoded bytes are real.
  EXPECT_EQ(out.text.size(), 5u + 2u + 10u);
  StringStream size;
  for (int32_t v : {100, 50, -1, -1, -1}) size.putCompactInt(v);
  // A small number is one character, its value plus 32, as with 10 written as '*' above. Larger
  // ones start with 'b' and two base 64 digits: 100 = 1 * 64 + 36 gives "b!D" and 50 = 0 * 64 + 50
  // gives "b R". Each -1 becomes '_'.
  EXPECT_EQ(size.text, "b!Db R___");
  // 48 bytes: twelve groups, then a prefix pair after the last.
  StringStream twelve;
  std::vector<uint8_t> bytes(48, 7);
  WriteAscii85Record(twelve, "||", '3', bytes.data(), bytes.size(), true);
  EXPECT_EQ(twelve.text.substr(twelve.text.size() - 2), "||");
}

TEST_F(PictureTest, DamagedRecordsRaiseTheDataError) {
  std::unique_ptr<PictureObject> picture = Drawing();
  PictureRecords().nativeSwitch = true;
  const std::string text = Written(*picture, nullptr);
  EXPECT_EQ(ReadFailure(text.substr(0, text.size() / 2)), kErrPictureData);  // ends inside the data
  EXPECT_EQ(ReadFailure("||1%%||b!Db R___||9"), kErrPictureData);  // a size alone is no picture
  EXPECT_EQ(ReadFailure("||Dfooooo!||9"), kErrPictureData);        // count B beyond any picture
  // ')' stands for 9 and '%' for 5.
  EXPECT_EQ(ReadFailure("||1)%||b!Db R||9"), kErrPictureData);     // raw count A above count B
  // '%' announces five characters and '$' four bytes; "!!!!!" decodes to four zero bytes, while a
  // bitmap info header takes 40.
  EXPECT_EQ(ReadFailure("||D%$||!!!!!||9"), kErrPictureData);      // a DIB too short to hold its header
}

TEST_F(PictureTest, UnknownRecordsAreSkipped) {
  std::unique_ptr<PictureObject> picture = Drawing();
  PictureRecords().nativeSwitch = true;
  const std::string text = Written(*picture, nullptr);
  // The letter Q is no known record. Its first count, '$', is 4, the number of characters in its
  // data when the blanks and the line end are left out. Skipping must stop right before the real
  // records, or the picture after it would be lost.
  std::unique_ptr<PictureObject> back = Read("||Q$ ||a b\nc d||" + text);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->box, picture->box);
}

TEST_F(PictureTest, PngRecordMustMatchTheSizeRecord) {
  std::unique_ptr<PictureObject> picture = Drawing();
  PictureRecords().pngSwitch = true;
  std::string text = Written(*picture, nullptr);
  const size_t size = text.find("||1");
  ASSERT_NE(size, std::string::npos);
  text[size + 8] = static_cast<char>(text[size + 8] + 1);  // the width one larger
  // The PNG itself is intact and just disagrees with the size record, so the failure is the PNG
  // one and not kErrPictureData.
  EXPECT_EQ(ReadFailure(text), kErrPng);
  EXPECT_STREQ(StatusMessage(), "height or width don't conform to other clues");
}

TEST_F(PictureTest, MetafilePortSizesFollowTheResolution) {
  struct Case {
    int resolution, scale, whole, xExt, yExt;
  };
  // Extents are in hundredths of a millimetre, rounded down: 100 pixels at 96 dpi are 100 * 2540 /
  // 96 = 2645, and at 300 dpi 846. Resolution 0 gives the 96 dpi figures. The text scale is 16 *
  // dpi / 72 rounded, 21 and 67, and the whole scale is that divided by 16 without the remainder,
  // 1 and 4.
  for (const Case& c : {Case{0, 21, 1, 2645, 1322}, Case{300, 67, 4, 846, 423}}) {
    std::unique_ptr<MetafilePort> port(NewMetafilePort(Zone{0, 0, 100, 50, 0, 0}, 0, 0, 0, c.resolution));
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->textScale, c.scale);
    EXPECT_EQ(port->wholeScale, c.whole);
    EXPECT_EQ(port->width, 101);
    EXPECT_EQ(port->height, 51);
    std::unique_ptr<PictureObject> picture = port->makePicture();
    ASSERT_NE(picture->metafilePict(), nullptr);
    EXPECT_EQ(picture->metafilePict()->xExt, c.xExt);
    EXPECT_EQ(picture->metafilePict()->yExt, c.yExt);
    EXPECT_EQ(picture->box, (Zone{0, 0, 100, 50, 0, 0}));
  }
}

TEST_F(PictureTest, RecordedPictureDrawsWhatWasDrawn) {
  // Recorded at the display's own resolution, so that playback is one to one and the 10 by 10 zone
  // covers exactly 100 pixels.
  std::unique_ptr<MetafilePort> port(NewMetafilePort(Zone{0, 0, 20, 10, 0, 0}, 0, 0, 0, Display().physicalDpi));
  port->paintZone(Zone{0, 0, 10, 10, 0, 0}, kBlackColour);
  std::unique_ptr<PictureObject> picture = port->makePicture();
  BitmapPort& target = Port(Zone{0, 0, 20, 10, 0, 0}, kRgbDepth);
  picture->draw(target, 0, 0);
  EXPECT_EQ(Pixel(target, 2, 2), 0u);
  EXPECT_EQ(Pixel(target, 15, 2), 0xFFFFFFu);
  EXPECT_EQ(InkCount(target), 100);
}

// A smooth polyline recorded in a picture keeps its shades wherever the picture is played, while
// a crisp line recorded beside it stays black and white.
TEST_F(PictureTest, ARecordedSmoothPolylineIsPlayedBackShaded) {
  std::unique_ptr<MetafilePort> port(NewMetafilePort(Zone{0, 0, 40, 20, 0, 0}, 0, 0, 0, Display().physicalDpi));
  port->startLine(1);
  // The bracket stays in columns 1 to 8 and the straight line in 23 to 30, so each half of the
  // target can be judged alone.
  const ZonePoint bracket[] = {{8, 1}, {4, 5}, {1, 10}, {4, 15}, {8, 18}};
  port->smoothPolyline(5, bracket);
  port->moveTo(30, 1);
  port->lineTo(23, 18);
  port->endLine();
  std::unique_ptr<PictureObject> picture = port->makePicture();
  BitmapPort& target = Port(Zone{0, 0, 40, 20, 0, 0}, kRgbDepth);
  picture->draw(target, 0, 0);
  // Counts the different colours in columns left to right - 1. Black and white alone make two;
  // more than two means that grey shades survived the recording.
  auto shades = [&](int left, int right) {
    std::set<uint32_t> colours;
    for (int y = 0; y < 20; ++y)
      for (int x = left; x < right; ++x) colours.insert(Pixel(target, x, y));
    return colours.size();
  };
  EXPECT_GT(shades(0, 20), 2u);
  EXPECT_EQ(shades(20, 40), 2u);
}

TEST_F(PictureTest, DescentCommentGivesTheBaseline) {
  std::unique_ptr<MetafilePort> port(NewMetafilePort(Zone{0, 0, 30, 40, 0, 0}, 0, 0, 0, 96));
  // Eight letters as a signature, then four bytes of which the last two hold the descent, low byte
  // first: 7. The baseline is the height less the descent, 40 - 7 = 33.
  const uint8_t descent[12] = {'W', 'o', 'r', 'd', 'D', 'e', 's', 'c', 0, 0, 7, 0};
  port->writeComment(sizeof descent, descent);
  std::unique_ptr<PictureObject> picture = port->makePicture();
  EXPECT_EQ(picture->hasWordDesc(), 7);
  EXPECT_EQ(picture->baseline, 33);
}

TEST_F(PictureTest, PrinterPortWritesAPdfFile) {
  const std::string path = ::testing::TempDir() + "zv_printer_port.pdf";
  // Static, so that the lambda handed over as the source can use it without a capture.
  static win::HDC printer = nullptr;
  printer = win::CreatePrinterDC(path.c_str());
  SetPrinterDcSource([] { return printer; });
  {
    PrinterPort port;
    EXPECT_NEAR(port.subclassWord, 600, 3);  // from the page's whole millimetres
    // 16 * 600 / 72 = 133 at 600 dpi, and 133 / 16 = 8 as the whole scale.
    EXPECT_EQ(port.textScale, 133);
    EXPECT_EQ(port.wholeScale, 8);
    EXPECT_GT(PrintEnv::startDoc(win::DOCINFO{}), 0);
    EXPECT_GT(PrintEnv::startPage(), 0);
    port.paintZone(Zone{100, 100, 900, 400, 0, 0}, RGBColour{0, 0, 255, 255});
    // The bytes are Windows-1252: 0xE9 is e acute, 0x96 an en dash, 0x80 the euro sign. The
    // literal is split before the 5, which would otherwise be read as a further hex digit of the
    // escape.
    port.drawString(
        "Printed caf\xE9 \x96 \x80"
        "5",
        FontNumberForLetter('t'), 200, 700);
    EXPECT_GT(PrintEnv::endPage(), 0);
    EXPECT_GT(PrintEnv::startPage(), 0);
    port.drawString("(second)", FontNumberForLetter('t'), 200, 700);
    EXPECT_GT(PrintEnv::endPage(), 0);
    EXPECT_GT(PrintEnv::endDoc(), 0);
  }
  // The port is already gone at the end of its block. The source is withdrawn before the device
  // context is deleted, so that no later port can be handed a dead one.
  SetPrinterDcSource(nullptr);
  ReleasePortDcs();
  win::DeleteDC(printer);
  // A PDF reader sees both pages and the texts in the characters they were typed in.
  EXPECT_EQ(test::PdfPages(path), 2);
  EXPECT_EQ(test::PdfText(path, 1), "Printedcaf\u00E9\u2013\u20AC5");
  EXPECT_EQ(test::PdfText(path, 2), "(second)");
  EXPECT_EQ(RunGuarded([] { PrinterPort port; }), kErrNoPrinter);
}

TEST_F(PictureTest, PaletteTakesTheProgramColoursWhereTheSystemHasNone) {
  {
    DisplayContext display;
    BuildPalette(display.get(), 256);
  }
  ASSERT_NE(ProgramPalette(), nullptr);
  win::PALETTEENTRY entries[256];
  ASSERT_EQ(win::GetPaletteEntries(ProgramPalette(), 0, 256, entries), 256);
  EXPECT_EQ(entries[1].peRed, 128);
  EXPECT_EQ(entries[10].peBlue, 202);
  EXPECT_EQ(entries[10].peFlags, win::PC_NOCOLLAPSE);
  EXPECT_EQ(entries[255].peGreen, 255);
  // A true-colour display changes no entry when the palette is realised.
  EXPECT_EQ(PaletteChanged(nullptr, win::WM_PALETTECHANGED), 0);
  // Shutting down drops the palette, and a palette message that arrives afterwards must not bring
  // it back.
  ShutdownDisplay();
  EXPECT_EQ(ProgramPalette(), nullptr);
  EXPECT_EQ(PaletteChanged(nullptr, win::WM_QUERYNEWPALETTE), 0);
  EXPECT_EQ(ProgramPalette(), nullptr);  // not built again after shutdown
  // The display state is shared by the whole test program, so it is set up again for the tests
  // that follow.
  InitDisplayColors();
}

}  // namespace
}  // namespace zv
