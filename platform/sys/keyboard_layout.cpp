/*
 * Translates between virtual keys and characters by arithmetic and small constant tables, with no
 * state kept between calls. Letters and digits need no table, because their key codes equal the
 * capital letter or digit in ASCII; both directions share kPunctuation for the rest.
 */
#include "platform/sys/keyboard_layout.h"

namespace win {
namespace {

// The US layout's character keys: virtual key, unshifted and shifted character.
struct LayoutKey {
  uint8_t vk;
  char plain;
  char shifted;
};
constexpr LayoutKey kPunctuation[] = {
    {0x20, ' ', ' '}, {0xBA, ';', ':'},  {0xBB, '=', '+'}, {0xBC, ',', '<'},
    {0xBD, '-', '_'}, {0xBE, '.', '>'},  {0xBF, '/', '?'}, {0xC0, '`', '~'},
    {0xDB, '[', '{'}, {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'},
};
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

}  // namespace

unsigned MapVirtualKeyA(unsigned code, unsigned mapType) {
  if (mapType != MAPVK_VK_TO_CHAR) return 0;
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return code;
  // The blank in the literal only fills the place of 0x6C, which the condition shuts out, so that
  // 0x6D takes index 3 and gives '-'.
  if (code >= 0x6A && code <= 0x6F && code != 0x6C) return static_cast<unsigned char>("*+ -./"[code - 0x6A]);
  switch (code) {
    case 0x08:
    case 0x09:
    case 0x0D:
    case 0x1B:
      return code;
  }
  for (const LayoutKey& key : kPunctuation)
    if (key.vk == code) return static_cast<unsigned char>(key.plain);
  return 0;
}

int16_t VkKeyScanA(char ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<int16_t>(ch - 'a' + 'A');
  if (ch >= 'A' && ch <= 'Z') return static_cast<int16_t>(0x100 | ch);
  if (ch >= '0' && ch <= '9') return ch;
  // The index is the digit: '!' stands at 1, which gives 0x100 | 0x31 = 0x131. '*' is found here
  // as Shift+8, so the keypad key 0x6A is never the answer.
  for (int d = 0; d < 10; ++d)
    if (kShiftedDigits[d] == ch) return static_cast<int16_t>(0x100 | ('0' + d));
  for (const LayoutKey& key : kPunctuation) {
    if (key.plain == ch) return key.vk;
    if (key.shifted == ch) return static_cast<int16_t>(0x100 | key.vk);
  }
  switch (ch) {
    case '\b':
      return 0x08;
    case '\t':
      return 0x09;
    case '\r':
      return 0x0D;
    case 0x1B:
      return 0x1B;
  }
  return -1;
}

}  // namespace win
