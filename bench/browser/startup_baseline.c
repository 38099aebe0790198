/* What the door's start-up is held against: a C program that reads the
 * same 113 KB list (VELDRIX.IDX in the current directory) and writes 4 KB
 * to its standard output, then exits. */
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

int main(void) {
  static char list[256 * 1024];
  char screen[4096];
  size_t have = 0;
  ssize_t n;
  int fd = open("VELDRIX.IDX", O_RDONLY);
  if (fd < 0) return 1;
  while ((n = read(fd, list + have, sizeof list - have)) > 0) have += (size_t)n;
  close(fd);
  for (size_t i = 0; i < sizeof screen; ++i) screen[i] = have > 0 ? list[i % have] : ' ';
  return write(1, screen, sizeof screen) == (ssize_t)sizeof screen ? 0 : 1;
}
