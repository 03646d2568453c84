// The mouse work on a paragraph's ruler band: tab stops dragged out of the icon row, moved along
// the band or dropped off it, the right-margin bar dragged to a new width, and the alignment icons.
// While the button is held the dragged marker or bar is shown inverted at the pointer; the ruler
// changes once, on release, as one editor change.
#include <algorithm>
#include <functional>
#include <utility>

#include "base/host.h"
#include "ports/widget.h"
#include "richtext/editor.h"
#include "richtext/editor_selection.h"
#include "richtext/layout.h"
#include "richtext/paragraph.h"
#include "richtext/paragraph_ruler.h"

namespace zv {

using richtext::Layout;

namespace {

constexpr int32_t kFallbackStop = 36;   // the stop a ruler keeps when every other was removed
constexpr int32_t kNarrowestWidth = 1;  // points
constexpr int32_t kWidestWidth = kUnusedTabPosition - 1;

// The pointer's point when the button is released, `feedback` shown at each point meanwhile
// (inverted, so showing it twice takes it away). Without a press window the release is the press.
ZonePoint TrackRelease(ZonePoint press, const std::function<void(ZonePoint)>& feedback) {
  oWidget* window = Layout().pressWindow;
  if (window == nullptr) return press;
  ZonePoint shown = press;
  feedback(shown);
  auto follow = [&shown, &feedback](ZonePoint point) {
    feedback(shown);
    shown = point;
    feedback(shown);
  };
  ZonePoint released = press;
  window->trackMouse(
      follow,
      [&](ZonePoint point) {
        feedback(shown);
        released = point;
        return 1;
      },
      nullptr);
  return released;
}

void InvertZone(const Zone& zone) {
  if (oWidget* window = Layout().pressWindow) window->invertZone(zone);
}

// The selection becomes the caret at the paragraph's start.
void CaretToParagraphStart(eParagraph& paragraph) {
  if (EditorState* state = Editor().bound) state->ranges.clear();
  AddRange(&paragraph, 0, 0);
}

// The caret at the paragraph's start, the paragraph laid out again and the change reported.
void NoteRulerChanged(eParagraph& paragraph) {
  CaretToParagraphStart(paragraph);
  UnmarkTree(paragraph);
  NoteNodeChanged(paragraph);
}

// Keeps the stops ascending after the one in `slot` moved: it passes greater neighbours on its
// left and smaller ones on its right (removed stops count as the farthest).
void BubbleStop(eParagraph& paragraph, size_t slot) {
  auto& tabs = paragraph.tabs;
  while (slot > 0 && TabPosition(tabs[slot - 1]) > TabPosition(tabs[slot])) {
    std::swap(tabs[slot - 1], tabs[slot]);
    --slot;
  }
  while (slot + 1 < tabs.size() && TabPosition(tabs[slot + 1]) < TabPosition(tabs[slot])) {
    std::swap(tabs[slot + 1], tabs[slot]);
    ++slot;
  }
}

// A tab marker held by the pointer: its stop slot and kind, and where in the marker it was held.
struct HeldStop {
  size_t slot;
  uint16_t kind;
  ZonePoint grip;  // the press from the marker's top-left
  bool fresh;      // dragged out of the icon row: dropped off the band, it was never there
};

// Drags the marker from where it was pressed; on release the stop goes where the marker's hot
// spot is, or is removed when the marker was dropped above the band, on or below the icon row, or
// beside the paragraph (a new stop dropped there leaves the ruler as it was).
void DragStop(eParagraph& paragraph, const Zone& zone, const RulerMetrics& m, ZonePoint press,
              const HeldStop& held) {
  auto markerLeft = [&held](ZonePoint point) {
    return ZonePoint{point.x - held.grip.x, point.y - held.grip.y};
  };
  const ZonePoint release = TrackRelease(press, [&](ZonePoint point) {
    const ZonePoint corner = markerLeft(point);
    DrawTabMarker(InvertZone, corner.x + kRulerMarkerHalf, corner.y, held.kind);
  });
  const ZonePoint corner = markerLeft(release);
  const int32_t hotSpot = corner.x + kRulerMarkerHalf;
  const int32_t middle = corner.y + kRulerIconHeight / 2;
  const bool removed = middle < zone.top || middle >= zone.top + m.iconRowTop() ||
                       hotSpot < zone.left || hotSpot >= zone.right;
  if (removed && held.fresh) return;
  const int32_t position =
      std::min(kUnusedTabPosition - 1, ((hotSpot - zone.left) * 16 + m.scale / 2) / m.scale);
  BeginEditorChange(kAnyEdit);
  // A removed stop is the unused one, as a notebook stores it.
  paragraph.tabs[held.slot] = removed ? kUnusedTabStop : MakeTabStop(held.kind, position);
  BubbleStop(paragraph, held.slot);
  paragraph.horizontalAlign = 0;
  if (TabPosition(paragraph.tabs[0]) == kUnusedTabPosition)
    paragraph.tabs[0] = MakeTabStop(kTabLeft, kFallbackStop);
  NoteRulerChanged(paragraph);
}

// Drags the right-margin bar, standing at `bar`; on release the line width ends where the bar was
// let go (a release where it was pressed changes nothing).
void DragMarginBar(eParagraph& paragraph, const Zone& zone, const RulerMetrics& m, ZonePoint press,
                   int32_t bar) {
  const int32_t grip = press.x - bar;
  const int32_t bandBottom = zone.top + m.band;
  const ZonePoint release = TrackRelease(press, [&](ZonePoint point) {
    InvertZone(Zone{point.x - grip, zone.top, point.x - grip + 1, bandBottom, 0, 0});
  });
  if (release.x == press.x) return;
  const int32_t lineWidth = release.x - grip - kParagraphRightMargin - zone.left;
  BeginEditorChange(kAnyEdit);
  paragraph.width =
      std::clamp((lineWidth * 16 + m.scale / 2) / m.scale, kNarrowestWidth, kWidestWidth);
  NoteRulerChanged(paragraph);
}

// The slot a new stop takes: the first whose stop lies beyond the line width (an unused one lies
// farthest); none when every stop lies within it.
int FreeStopSlot(const eParagraph& paragraph) {
  for (size_t i = 0; i < paragraph.tabs.size(); ++i)
    if (TabPosition(paragraph.tabs[i]) > paragraph.width) return static_cast<int>(i);
  return -1;
}

// The stop whose marker the point lies on (left stops only show markers); -1 when none.
int StopAt(const eParagraph& paragraph, const RulerMetrics& m, int32_t dx) {
  if (paragraph.horizontalAlign != 0) return -1;
  for (size_t i = 0; i < paragraph.tabs.size(); ++i) {
    const uint16_t stop = paragraph.tabs[i];
    if (TabPosition(stop) == kUnusedTabPosition) continue;
    const int32_t left = m.stopOffset(stop) - kRulerMarkerHalf;
    if (dx >= left && dx < left + kRulerIconWidth) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

void SetParagraphAlignment(eParagraph& paragraph, uint8_t alignment) {
  BeginEditorChange(kAnyEdit);
  paragraph.horizontalAlign = alignment;
  NoteRulerChanged(paragraph);
}

void ParagraphRulerClick(eParagraph& paragraph, ZonePoint point) {
  const Zone zone = Layout().current;
  const RulerMetrics m = RulerMetricsOf(paragraph.layoutScale);
  const int32_t dx = point.x - zone.left;
  const int32_t dy = point.y - zone.top;
  if (dy >= m.band) return;
  if (dy > m.iconRowTop()) {
    const int32_t n = dx / m.iconPitch;
    if (n >= 1 && n <= kRulerTabKinds) {
      const int slot = FreeStopSlot(paragraph);
      if (slot < 0) {
        CurrentHost().Beep();
        return;
      }
      const ZonePoint icon{zone.left + n * m.iconPitch, zone.top + m.iconRowTop()};
      DragStop(paragraph, zone, m, point,
               HeldStop{static_cast<size_t>(slot),
                        static_cast<uint16_t>(n - 1),
                        {point.x - icon.x, point.y - icon.y},
                        true});
    } else if (n >= kRulerFirstAlignmentIcon &&
               n < kRulerFirstAlignmentIcon + kRulerAlignmentIcons) {
      SetParagraphAlignment(paragraph, static_cast<uint8_t>(n - kRulerFirstAlignmentIcon));
    }
    return;
  }
  const int32_t bar = std::min(m.marginBarOffset(paragraph), zone.right - zone.left);
  if (dx >= bar - kRulerMarkerHalf && dx <= bar) {
    DragMarginBar(paragraph, zone, m, point, zone.left + bar);
    return;
  }
  const int held = StopAt(paragraph, m, dx);
  if (held < 0) return;
  const uint16_t stop = paragraph.tabs[static_cast<size_t>(held)];
  const ZonePoint marker{zone.left + m.stopOffset(stop) - kRulerMarkerHalf,
                         zone.top + m.tickBase + 1};
  DragStop(paragraph, zone, m, point,
           HeldStop{static_cast<size_t>(held),
                    TabKindOf(stop),
                    {point.x - marker.x, point.y - marker.y},
                    false});
}

}  // namespace zv
