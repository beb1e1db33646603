// The colour count of the terminal from terminfo, kept apart because the
// terminfo header defines macros with common names.
#include "platform/terminal_colors.h"

#include <cstdlib>

#ifdef PONDERA_HAVE_TERMINFO
#include <curses.h>
#include <term.h>
#endif

namespace pn {

int TerminfoColorCount(int fd) {
#ifdef PONDERA_HAVE_TERMINFO
  const char* name = std::getenv("TERM");
  if (name == nullptr || *name == '\0') return 0;
  int error = 0;
  if (setupterm(name, fd, &error) != OK) return 0;
  const int colors = tigetnum(const_cast<char*>("colors"));
  del_curterm(cur_term);
  return colors > 0 ? colors : 0;
#else
  (void)fd;
  return 0;
#endif
}

namespace {

// PC colour numbers have blue in bit 0 and red in bit 2; ANSI the reverse.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The PC colour drawn instead of the bright form of each background colour:
// dark grey on black as blue, light blue on blue as cyan, yellow on brown as
// blue, white on light grey as blue, the others as light grey or black.
constexpr std::uint8_t kStandInOnOwnBase[8] = {1, 3, 7, 7, 0, 7, 1, 1};

}  // namespace

EightColors EightColorsOf(std::uint8_t attribute) {
  int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  if (foreground == background + 8) foreground = kStandInOnOwnBase[background];
  return EightColors{kAnsiOfPc[foreground & 7], foreground >= 8, kAnsiOfPc[background]};
}

}  // namespace pn
