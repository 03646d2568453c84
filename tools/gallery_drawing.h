// The layout gallery: expressions laid out at the three size levels, one row each with its label,
// drawn on any port (an offscreen image, a PostScript file).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/notebook_settings.h"
#include "core/objects.h"
#include "ports/port.h"

namespace zv {

struct GalleryEntry {
  std::string label;
  ObjHandle expr;  // owned by the picture made from the entries
};

// Every operator type of the layout.
std::vector<GalleryEntry> DefaultGalleryEntries();

constexpr int kGalleryWidth = 790;

class GalleryPicture {
 public:
  // Lays the entries out, measuring on `measure` (whose scale the drawing ports must share).
  GalleryPicture(std::vector<GalleryEntry> entries, const NotebookSettings& settings, oMeasurePort& measure);
  ~GalleryPicture();
  GalleryPicture(const GalleryPicture&) = delete;
  GalleryPicture& operator=(const GalleryPicture&) = delete;

  int height() const { return height_; }
  // Each entry's box tree at the normal level, as text.
  std::string dump() const;
  // Draws the gallery in the zone (0, 0, kGalleryWidth, height()).
  void draw(oGr& port);

 private:
  std::vector<GalleryEntry> entries_;
  const NotebookSettings& settings_;
  std::vector<std::array<ObjHandle, 3>> rows_;
  std::vector<int> heights_;
  int height_ = 0;
};

}  // namespace zv
