/*
 * Draws a laid-out box into a metafile and stores beside the drawing what is needed to edit it
 * again. RenderExprToPicture lays out, measures, draws, writes the comments and closes the port,
 * in that order, because each step uses the result of the one before. ExprFromPicture goes the
 * other way, from the metafile's comments to an expression. The work on the objects themselves
 * goes through the installed services, which must be in place before a picture is rendered or read
 * back.
 */
#include "ports/pictures/expr_pictures.h"

#include <cstring>
#include <vector>

#include "base/alerts.h"
#include "base/errors.h"
#include "ports/pictures/picture_object.h"
#include "ports/print_ports.h"

namespace zv {
namespace {

// Only the pointer is kept and nothing here deletes it, so the installed object must outlive its
// use.
ExprPictureServices* gServices = nullptr;

ExprPictureServices& Services() {
  if (gServices == nullptr) AssertionFailure("ExprPictureServices");
  return *gServices;
}

}  // namespace

void InstallExprPictureServices(ExprPictureServices* services) { gServices = services; }
ExprPictureServices* CurrentExprPictureServices() { return gServices; }

int& PictResolution() {
  static int resolution = 72;
  return resolution;
}

// The part of the zone below the axis, less a quarter of the size value (integer division). With
// top 0, bottom 40, axis 25 and size value 14 it is 40 - 0 - 25 - 3 = 12. The box must already be
// laid out.
int ExprPictDescent(ObjHandle box, const Zone& zone) {
  return zone.bottom - zone.top - zone.axis - Services().sizeValue(box) / 4;
}

std::unique_ptr<PictureObject> NewExprPicture(ObjHandle root, ObjHandle box, const RGBColour& background,
                                              bool noErase) {
  // The setting is shared and stays at this value afterwards; RenderExprToPicture called directly
  // uses whatever value stands.
  PictResolution() = kPictHighResolution;
  auto picture = std::make_unique<PictureObject>();
  RenderExprToPicture(*picture, root, box, background, noErase);
  return picture;
}

void RenderExprToPicture(PictureObject& picture, ObjHandle root, ObjHandle box, const RGBColour& background,
                         bool noErase) {
  ExprPictureServices& services = Services();
  const int r = PictResolution();
  {
    // The size is 2r/9 rounded to the nearest whole number: 1204 / 9 = 133 at 600 units, 148 / 9 =
    // 16 at 72. Layout has to come before the zone and the descent are read below.
    std::unique_ptr<oMeasurePort> measure(NewMeasurePort((2 * r + 4) / 9, false));
    services.size(box, *measure);
  }
  const Zone zone = services.zone(box);
  const int descent = ExprPictDescent(box, zone);
  std::unique_ptr<MetafilePort> port(NewMetafilePort(zone, 0, 1, descent, r));
  if (port == nullptr) Fail(kErrCrash);
  port->setColors(nullptr, &background);
  if (!noErase) port->eraseZone(port->bounds);
  services.draw(box, *port);
  // The comments are records of the same metafile, so they have to be written before the port is
  // closed.
  WriteExprComments(*port, root, box, zone, background, noErase);
  picture.setMetafilePict(port->closeToMetafilePict());
}

void WriteExprComments(MetafilePort& port, ObjHandle root, ObjHandle box, const Zone& zone,
                       const RGBColour& background, bool noErase) {
  uint8_t descent[12] = {};
  std::memcpy(descent, kDescentCommentTag, sizeof kDescentCommentTag);
  const int value = ExprPictDescent(box, zone);
  // The descent goes in low byte first: 300 (0x012C) is stored as 0x2C, 0x01.
  descent[10] = static_cast<uint8_t>(value & 0xFF);
  descent[11] = static_cast<uint8_t>((value >> 8) & 0xFF);
  port.writeComment(sizeof descent, descent);
  const std::string text = Services().exprcode(root, background, noErase);
  // The NUL is written too, so the longest text kept, 32749 characters, makes a comment of 32750
  // bytes. A longer one is dropped silently and the picture keeps only its drawing.
  if (text.size() < kMaxExprcodeComment) port.writeComment(static_cast<int>(text.size() + 1), text.c_str());
}

// The exprcode texts of the picture's comments, without their NUL, in recorded order.
std::vector<std::string> ExprcodeComments(const PictureObject* picture) {
  std::vector<std::string> texts;
  if (picture == nullptr || picture->metafilePict() == nullptr) return texts;
  win::EnumMetaFileComments(
      picture->metafilePict()->hMF,
      [](const uint8_t* data, uint32_t size, intptr_t param) {
        constexpr size_t kStart = sizeof kExprcodeStart - 1;
        // Other comments, such as the descent, fail this prefix test and are passed over; the
        // prefix is compared without its NUL.
        if (size < kStart || std::memcmp(data, kExprcodeStart, kStart) != 0) return 1;
        uint32_t length = size;
        while (length > 0 && data[length - 1] == 0) --length;
        reinterpret_cast<std::vector<std::string>*>(param)->emplace_back(reinterpret_cast<const char*>(data), length);
        return 1;
      },
      reinterpret_cast<intptr_t>(&texts));
  return texts;
}

std::string ExprcodeOfPicture(const PictureObject* picture) {
  const std::vector<std::string> texts = ExprcodeComments(picture);
  return texts.empty() ? std::string() : texts.front();
}

ObjHandle ExprFromPicture(const PictureObject* picture) {
  ExprPictureServices& services = Services();
  // Comments that do not parse are passed over for later ones.
  for (const std::string& text : ExprcodeComments(picture))
    if (ObjHandle expr = services.readExprcode(text.data(), text.size())) return expr;
  return services.emptyRow();
}

}  // namespace zv
