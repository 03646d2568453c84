// Metafiles in memory: a metafile context records its drawing into a picture (Qt's recording of
// painter commands) and keeps the comments written with the MFCOMMENT escape; the byte form
// holds both and is checked whole before anything is taken from it.
#include <QBuffer>
#include <QPaintEngine>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <cmath>
#include <cstring>

#include "platform/gdi/device_jobs.h"

namespace win {
namespace {

// These four bytes open the byte form; SetMetaFileBitsEx turns away data that does not start with
// them before it reads a single field.
constexpr char kMagic[4] = {'Z', 'V', 'M', 'P'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kMaxComments = 4096;

// Appends the value low byte first whatever the machine's byte order, so 0x1234 goes out as 34 12
// 00 00; BitsReader::word reads the same order back.
void Put32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Reads little-endian words and byte runs from a bounded buffer; any overrun makes it fail.
class BitsReader {
 public:
  // The data is borrowed, not copied, and must outlive the reader. A failure sticks: every later
  // read gives 0 or an empty string, so a caller may read several fields and test ok() once.
  BitsReader(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}
  bool ok() const { return ok_; }
  uint32_t word() {
    // at_ never passes size_, so the subtraction cannot wrap. Comparing at_ + n with size_ instead
    // could: at 8, a claimed length of 0xFFFFFFFF would add up to 7 and seem to fit.
    if (!ok_ || size_ - at_ < 4) return fail();
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | data_[at_ + static_cast<uint32_t>(i)];
    at_ += 4;
    return value;
  }
  std::string bytes(uint32_t n) {
    if (!ok_ || size_ - at_ < n) {
      fail();
      return {};
    }
    std::string run(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return run;
  }
  bool atEnd() const { return at_ == size_; }

 private:
  uint32_t fail() {
    ok_ = false;
    return 0;
  }
  const uint8_t* data_;
  uint32_t size_;
  uint32_t at_ = 0;
  bool ok_ = true;
};

// Layout: magic, version, map mode, four extents and the comment count make 32 bytes; then each
// comment and last the picture, each behind its length. With no comments and no picture that is 36
// bytes, and a 3-byte comment adds 7. SetMetaFileBitsEx reads the fields in this order, so a
// change here needs the same change there and a new kVersion.
std::string Bits(const MetafileData& metafile) {
  std::string out(kMagic, sizeof kMagic);
  Put32(out, kVersion);
  Put32(out, static_cast<uint32_t>(metafile.mapMode));
  for (int32_t v : {metafile.windowExt.cx, metafile.windowExt.cy, metafile.viewportExt.cx, metafile.viewportExt.cy})
    Put32(out, static_cast<uint32_t>(v));
  Put32(out, static_cast<uint32_t>(metafile.comments.size()));
  for (const std::string& comment : metafile.comments) {
    Put32(out, static_cast<uint32_t>(comment.size()));
    out += comment;
  }
  const QByteArray picture(metafile.picture.data(), static_cast<qsizetype>(metafile.picture.size()));
  Put32(out, static_cast<uint32_t>(picture.size()));
  out.append(picture.constData(), static_cast<size_t>(picture.size()));
  return out;
}

// Plays the recording scaled from its window extent onto the rectangle.
void Play(QPainter& painter, const MetafileData& metafile, const QRect& rect) {
  // Only the window extent sets the scale; the map mode and viewport extent are carried along but
  // not applied. Moving before scaling keeps the offset in the target's own units. A 200 by 100
  // window played onto a 400 by 300 rectangle is scaled by 2 across and 3 down; if either extent
  // is not positive the picture is played unscaled.
  painter.save();
  painter.translate(rect.left(), rect.top());
  if (metafile.windowExt.cx > 0 && metafile.windowExt.cy > 0)
    painter.scale(static_cast<double>(rect.width()) / metafile.windowExt.cx,
                  static_cast<double>(rect.height()) / metafile.windowExt.cy);
  painter.drawPicture(0, 0, metafile.picture);
  painter.restore();
}

}  // namespace

DeviceContext::DeviceContext() = default;
// Defined here rather than in the header, where the recorder and printer types are only declared
// and their unique_ptr members could not be destroyed. Painters still open are ended first, while
// what they draw into exists.
DeviceContext::~DeviceContext() {
  if (recorder != nullptr && recorder->painter.isActive()) recorder->painter.end();
  if (printer != nullptr && printer->painter.isActive()) printer->painter.end();
}

// Recording goes to memory only, so a path is refused. The returned context draws through the
// recorder's painter until CloseMetaFile.
HDC CreateMetaFile(const char* path) {
  if (path != nullptr) return nullptr;
  HDC dc = CreateDC("DISPLAY");
  dc->recorder = std::make_unique<MetafileRecorder>();
  if (!dc->recorder->painter.begin(&dc->recorder->data.picture)) {
    DeleteDC(dc);
    return nullptr;
  }
  dc->devicePainter = &dc->recorder->painter;
  return dc;
}

HMETAFILE CloseMetaFile(HDC dc) {
  if (dc == nullptr || dc->recorder == nullptr) return nullptr;
  // Ending the painter completes the recording, so it comes before the data is moved out.
  // devicePainter points into the recorder and is cleared before the recorder goes.
  dc->recorder->painter.end();
  dc->devicePainter = nullptr;
  auto* metafile = new MetafileData(std::move(dc->recorder->data));
  dc->recorder.reset();
  // The context is used up by a successful close; the caller now owns the metafile and frees it
  // with DeleteMetaFile. A context that was not recording is left alone.
  DeleteDC(dc);
  return metafile;
}

BOOL DeleteMetaFile(HMETAFILE metafile) {
  delete metafile;
  return metafile != nullptr;
}

HMETAFILE CopyMetaFile(HMETAFILE metafile, const char* path) {
  if (metafile == nullptr || path != nullptr) return nullptr;
  return new MetafileData(*metafile);
}

uint32_t GetMetaFileBitsEx(HMETAFILE metafile, uint32_t size, void* data) {
  if (metafile == nullptr) return 0;
  const std::string bits = Bits(*metafile);
  // Null data asks for the size needed. A buffer that is too small gets nothing written and the
  // answer 0.
  if (data == nullptr) return static_cast<uint32_t>(bits.size());
  if (size < bits.size()) return 0;
  std::memcpy(data, bits.data(), bits.size());
  return static_cast<uint32_t>(bits.size());
}

HMETAFILE SetMetaFileBitsEx(uint32_t size, const uint8_t* data) {
  if (data == nullptr || size < sizeof kMagic || size > kMaxMetafileBits ||
      std::memcmp(data, kMagic, sizeof kMagic) != 0)
    return nullptr;
  BitsReader in(data + sizeof kMagic, size - static_cast<uint32_t>(sizeof kMagic));
  // Data that ends before the version reads as 0 and is refused here too.
  if (in.word() != kVersion) return nullptr;
  auto metafile = std::make_unique<MetafileData>();
  metafile->mapMode = static_cast<int32_t>(in.word());
  // Braced initialisers are evaluated left to right, so cx is read before cy, as Bits wrote them.
  metafile->windowExt = {static_cast<int32_t>(in.word()), static_cast<int32_t>(in.word())};
  metafile->viewportExt = {static_cast<int32_t>(in.word()), static_cast<int32_t>(in.word())};
  const uint32_t comments = in.word();
  if (!in.ok() || comments > kMaxComments) return nullptr;
  // A length larger than what is left fails the reader before anything is allocated for it, and
  // the loop ends there.
  for (uint32_t i = 0; i < comments && in.ok(); ++i) metafile->comments.push_back(in.bytes(in.word()));
  const std::string picture = in.bytes(in.word());
  // Bytes left over after the picture make the whole input invalid.
  if (!in.ok() || !in.atEnd()) return nullptr;
  // An empty picture is accepted, so a metafile that holds only comments survives the round trip.
  if (!picture.empty()) {
    // A recording that does not load (a wrong header or checksum) leaves the picture null.
    metafile->picture.setData(picture.data(), static_cast<uint32_t>(picture.size()));
    if (metafile->picture.isNull()) return nullptr;
  }
  return metafile.release();
}

int SetMapMode(HDC dc, int mode) {
  if (dc == nullptr || dc->recorder == nullptr) return 0;
  return std::exchange(dc->recorder->data.mapMode, mode);
}

BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous) {
  if (dc == nullptr || dc->recorder == nullptr) return 0;
  if (previous != nullptr) *previous = dc->recorder->data.windowExt;
  dc->recorder->data.windowExt = {x, y};
  return 1;
}

BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous) {
  if (dc == nullptr || dc->recorder == nullptr) return 0;
  if (previous != nullptr) *previous = dc->recorder->data.viewportExt;
  dc->recorder->data.viewportExt = {x, y};
  return 1;
}

int Escape(HDC dc, int escape, int size, const void* in, void*) {
  if (dc == nullptr || dc->recorder == nullptr || escape != MFCOMMENT || size < 0 || (size > 0 && in == nullptr))
    return 0;
  dc->recorder->data.comments.emplace_back(static_cast<const char*>(in), static_cast<size_t>(size));
  return 1;
}

int EnumMetaFileComments(HMETAFILE metafile, MFCOMMENTPROC proc, intptr_t param) {
  if (metafile == nullptr || proc == nullptr) return 0;
  // Stays 1 when there are no comments; otherwise the last answer of proc is returned, and 0 stops
  // the walk. The bytes passed are the stored ones, and proc must not append to this metafile,
  // which could move the comments under the loop.
  int answer = 1;
  for (const std::string& comment : metafile->comments) {
    answer = proc(reinterpret_cast<const uint8_t*>(comment.data()), static_cast<uint32_t>(comment.size()), param);
    if (answer == 0) break;
  }
  return answer;
}

BOOL AppendMetaFileComment(HMETAFILE metafile, const void* data, uint32_t size) {
  // Stops at the number of comments SetMetaFileBitsEx accepts.
  if (metafile == nullptr || (size > 0 && data == nullptr) || metafile->comments.size() >= kMaxComments) return 0;
  metafile->comments.emplace_back(static_cast<const char*>(data), size);
  return 1;
}

BOOL PlayMetaFileInRect(HDC dc, HMETAFILE metafile, const RECT* rect) {
  if (dc == nullptr || metafile == nullptr || rect == nullptr) return 0;
  // Play changes the transform and the recorded commands change further state, so a shared painter
  // must be restored afterwards.
  SurfacePainter painter(*dc, R2_COPYPEN, SurfacePainter::kOwnState);
  if (!painter.active()) return 0;
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  Play(*painter, *metafile, QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
  return 1;
}

BOOL PlayMetaFile(HDC dc, HMETAFILE metafile) {
  if (metafile == nullptr) return 0;
  // The rectangle equals the window extent, so a positive extent plays at scale 1 from the origin.
  const RECT rect{0, 0, metafile->windowExt.cx, metafile->windowExt.cy};
  return PlayMetaFileInRect(dc, metafile, &rect);
}

namespace {

// The length of an SVG width or height attribute in inches; 0 for a length relative to something
// else (a percentage) or one that does not read.
double SvgLengthInches(QStringView text) {
  struct Unit {
    const char* name;
    double inches;
  };
  static constexpr Unit kUnits[] = {{"mm", 1 / 25.4}, {"cm", 1 / 2.54}, {"in", 1.0},
                                    {"pt", 1 / 72.0}, {"pc", 1 / 6.0},  {"px", 1 / 96.0}};
  QStringView number = text.trimmed();
  double inches = 1 / 96.0;  // no unit: CSS pixels
  for (const Unit& unit : kUnits)
    if (number.endsWith(QLatin1String(unit.name))) {
      // Every unit name in the table has two letters. "210mm" leaves 210 and gives about 8.27
      // inches; "50%" matches no unit, fails as a number and gives 0.
      number.chop(2);
      inches = unit.inches;
      break;
    }
  bool ok = false;
  const double value = number.toDouble(&ok);  // the C locale's number form
  return ok && value > 0 ? value * inches : 0;
}

// The document's size in pixels at dpi: its width and height, or without them its view box in
// CSS pixels.
QSize SvgPixelSize(const QByteArray& document, QSvgRenderer& renderer, int dpi) {
  // Only the root element's attributes are wanted, so reading stops at the first start element.
  QXmlStreamReader xml(document);
  while (!xml.atEnd() && !xml.isStartElement()) xml.readNext();
  const double width = SvgLengthInches(xml.attributes().value(QLatin1String("width")));
  const double height = SvgLengthInches(xml.attributes().value(QLatin1String("height")));
  // Both lengths must be usable, else the view box decides. A width of 210mm at 96 dpi becomes 794
  // pixels.
  if (width > 0 && height > 0 && width < 1e4 && height < 1e4)
    return QSize(static_cast<int>(std::lround(width * dpi)),
                 static_cast<int>(std::lround(height * dpi)));
  const QSizeF box = renderer.viewBoxF().size();
  // Written as a negation so that a NaN size is refused as well.
  if (!(box.width() > 0 && box.height() > 0 && box.width() < 1e6 && box.height() < 1e6))
    return QSize();
  // A view box 192 wide at 300 dpi gives 600 pixels.
  return QSize(static_cast<int>(std::lround(box.width() * dpi / 96)),
               static_cast<int>(std::lround(box.height() * dpi / 96)));
}

}  // namespace

std::string MetaFileToSvg(HMETAFILE metafile, int width, int height, int dpi, const char* title,
                          const char* description) {
  if (metafile == nullptr || width <= 0 || height <= 0 || dpi <= 0) return {};
  EnsureGuiApplication();
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  // The generator states the document's size from pixels and resolution: 300 pixels at 300 dpi
  // come out as 25.4 mm.
  generator.setResolution(dpi);
  generator.setSize(QSize(width, height));
  generator.setViewBox(QRect(0, 0, width, height));
  generator.setTitle(QString::fromLatin1(title != nullptr ? title : ""));
  generator.setDescription(QString::fromLatin1(description != nullptr ? description : ""));
  QPainter painter;
  if (!painter.begin(&generator)) return {};
  Play(painter, *metafile, QRect(0, 0, width, height));
  // The generator writes the document to the buffer when painting ends, so the buffer is read only
  // after this.
  painter.end();
  return buffer.data().toStdString();
}

HMETAFILE MetaFileFromSvg(const std::string& svg, int dpi, SIZE* size) {
  EnsureGuiApplication();
  const QByteArray document(svg.data(), static_cast<qsizetype>(svg.size()));
  QSvgRenderer renderer(document);
  if (!renderer.isValid() || dpi <= 0) return nullptr;
  const QSize extent = SvgPixelSize(document, renderer, dpi);
  if (extent.width() <= 0 || extent.height() <= 0 || extent.width() > 1 << 16 || extent.height() > 1 << 16)
    return nullptr;
  auto metafile = std::make_unique<MetafileData>();
  metafile->mapMode = MM_ANISOTROPIC;
  // The extent matches the size rendered below, which lets Play scale the drawing to any
  // rectangle.
  metafile->windowExt = {extent.width(), extent.height()};
  QPainter painter;
  if (!painter.begin(&metafile->picture)) return nullptr;
  renderer.render(&painter, QRectF(0, 0, extent.width(), extent.height()));
  painter.end();
  // Written only on success; a failed call leaves the caller's size as it was.
  if (size != nullptr) *size = metafile->windowExt;
  return metafile.release();
}

}  // namespace win
