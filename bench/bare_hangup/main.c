/* The least any program can take to notice a hang-up and end: the bench's
 * yardstick for the door's. Built static, as the door is, it says it is
 * there with one byte on the caller's connection (descriptor 3), then
 * sleeps in poll on it until the caller hangs up, and exits. */
#include <errno.h>
#include <poll.h>
#include <unistd.h>

int main(void) {
  const int line = 3;
  if (write(line, "+", 1) != 1) return 1;
  char buf[4096];
  for (;;) {
    struct pollfd p = {line, POLLIN, 0};
    if (poll(&p, 1, -1) < 0) {
      if (errno == EINTR) continue;
      return 1;
    }
    const ssize_t r = read(line, buf, sizeof buf);
    if (r == 0) return 0;
    if (r < 0 && errno != EINTR && errno != EAGAIN) return 0;
  }
}
