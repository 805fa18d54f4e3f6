// The standard descriptors of a POSIX program, made safe before it opens
// anything.
#pragma once

namespace platform {

// Opens /dev/null on each of the standard descriptors 0 to 2 that is closed.
// Called first thing in main, before anything opens a file or a connection:
// a program started with standard output closed would otherwise get its X
// connection as descriptor 1 and write its progress report into the X
// socket (and its messages, with standard error closed). corvelle,
// objl-dump and corvelle-still call it.
void OpenClosedStandardDescriptors();

}  // namespace platform
