// The colour count of the terminal from terminfo, kept apart because the
// terminfo header defines macros with common names.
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

}  // namespace pn
