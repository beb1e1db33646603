// The command interpreter that the programs hand their command lines to.
//
// It knows the few commands they use and runs them itself, on DOS names
// through the drive layer (platform/dos.h); no line ever reaches a host
// shell, so nothing in it (a typed directory name with ; $ ` or the like)
// can run anything:
//   CLS                   blanks the screen in light grey on black, cursor
//                         to the top left;
//   ECHO text > file      writes the text and CR LF to a new or emptied file;
//   ECHO text >> file     appends that line (the file is made if missing);
//                         blanks around the text are dropped, no text writes
//                         "ECHO is on";
//   COPY source [target]  copies every file the source names (a file, a
//                         pattern with ? and *, or a directory) into the
//                         target directory (default: the current one), or
//                         one file to a target name, replacing files of the
//                         same name; it stops at the first file that fails.
// Pipes ("|") and input redirection ("<") are not available: such a line is
// refused whole, as is any other command.
#pragma once

#include <string_view>

namespace pn {

// True when the command was understood and did all it was asked to.
bool RunCommandLine(std::string_view line);

}  // namespace pn
