// Shared set-up for the drawing tests: the display initialised once, a scripted host that turns
// program stops into exceptions, and readers of an offscreen port's pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "ports/fonts.h"
#include "tests/support/scripted_host.h"

namespace zv::test {

class DrawingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool initialised = false;
    if (!initialised) InitDisplayColors();
    initialised = true;
  }
  void TearDown() override {
    if (LineIsOpen()) port_->endLine();
  }

  // A white offscreen port of the screen's depth for the zone.
  BitmapPort& Port(const Zone& zone = Zone{0, 0, 16, 16, 0, 0}, int depth = kScreenDepth) {
    port_.reset(NewBitmapPort(zone, ScreenTextScale(), depth));
    return *port_;
  }

  // The pixel at (x, y) of the port's bitmap as 0x00RRGGBB.
  static uint32_t Pixel(BitmapPort& port, int x, int y) {
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::HGDIOBJ previous = win::SelectObject(dc, port.bitmap());
    const win::COLORREF c = win::GetPixel(dc, x, y);
    win::SelectObject(dc, previous);
    win::DeleteDC(dc);
    return (win::GetRValue(c) << 16) | (win::GetGValue(c) << 8) | win::GetBValue(c);
  }

  // The image as rows of '#' (not white) and '.' (white), joined by '/'.
  static std::string Ink(BitmapPort& port) {
    std::string map;
    for (int y = 0; y < port.height; ++y) {
      if (y > 0) map += '/';
      for (int x = 0; x < port.width; ++x) map += Pixel(port, x, y) == 0xFFFFFF ? '.' : '#';
    }
    return map;
  }

  static int InkCount(BitmapPort& port) {
    int count = 0;
    for (char c : Ink(port)) count += c == '#';
    return count;
  }

  // Every pixel, for comparing images.
  static std::string Snapshot(BitmapPort& port) {
    std::string all;
    for (int y = 0; y < port.height; ++y)
      for (int x = 0; x < port.width; ++x) all += std::to_string(Pixel(port, x, y)) + ",";
    return all;
  }

  ScriptedHost host_;
  std::unique_ptr<BitmapPort> port_;
};

}  // namespace zv::test
