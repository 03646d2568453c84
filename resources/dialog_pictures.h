// The pictures the dialogs show (scalable SVG, each drawn at its own size), compiled in from
// resources/pictures: the named ones below, those whose file name starts with their id, and the
// key caps listed in keycaps.txt.
#pragma once

namespace zv {

constexpr unsigned kAboutPicture = 24224;             // 500 x 215
constexpr unsigned kAcknowledgementsPicture = 24288;  // 500 x 300

// The SVG text of picture id; null when there is no such picture.
const char* DialogPictureSvg(unsigned id);

}  // namespace zv
