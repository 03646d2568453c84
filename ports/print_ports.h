// Print and metafile ports: device ports whose device is not a window. PrinterPort draws on the
// printer's context at the printer's resolution; MetafilePort records into a metafile in memory
// that is closed into a metafile picture or a PictureObject. Both draw with the ordinary
// operations of the device port.
#pragma once

#include <memory>

#include "ports/dc_port.h"

namespace zv {

class PictureObject;
class oPostScriptPort;
class oOMemoryStream;

constexpr int kErrNoPrinter = 611;

class PrintPort : public DcPort {
 public:
  PrintPort();
  ~PrintPort() override;

  // A PostScript copy of the port's drawing into a memory stream (kept by the port).
  oPostScriptPort* makeShadowPS(const Zone& zone, int32_t scale);

  int colourMode = 0;     // what the output can show: 0, 1 or 2
  int32_t subclassWord = 0;  // the printer's resolution for a printer port

 protected:
  PrintPort(const PrintPort& other) = delete;
  std::unique_ptr<oOMemoryStream> shadowStream_;
  std::unique_ptr<oPostScriptPort> shadow_;
};

class MetafilePort : public PrintPort {
 public:
  MetafilePort() = default;
  ~MetafilePort() override;

  // Closes the recording into a metafile picture the caller owns (once; no drawing after it).
  std::unique_ptr<win::METAFILEPICT> closeToMetafilePict();
  // A picture holding the closed recording.
  std::unique_ptr<PictureObject> makePicture();
  // A metafile comment with the bytes; the escape's answer.
  int writeComment(int count, const void* data);
};

// While set, metafile ports set no viewport extent (copies of comments as pictures).
void SetNoViewportFlag(bool on);

// A metafile port for the zone at `resolution` units per inch (the screen's when 0); the bounds'
// baseline becomes the height less `baselineOffset`. Null when no metafile can be made.
MetafilePort* NewMetafilePort(const Zone& zone, int colourMode, int ignored, int baselineOffset, int resolution);

class PrinterPort : public PrintPort {
 public:
  // The port of the printer's context (SetPrinterDcSource); raises 611 without one.
  PrinterPort();
  ~PrinterPort() override;
};

}  // namespace zv
