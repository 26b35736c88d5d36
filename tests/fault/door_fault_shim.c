/* A failing disk under one file of a door, loaded into the door with
 * LD_PRELOAD. The door carries the C++ runtime in itself but calls the C
 * library's open, write, fsync, ftruncate and rename through the dynamic
 * linker, so those calls can be answered here: passed on as they are for
 * every file but one, and failed, cut short or slowed for that one.
 *
 * Configured by the environment (read once, when the library is loaded):
 *
 *   DOOR_FAULT_PATH   The file, as a Linux path (absolute, or relative to the
 *                     working directory the program starts in). A file
 *                     matches when it lies in the same directory (compared
 *                     after symlinks are resolved) and its name, leading dots
 *                     skipped, begins with this file's name, letter case
 *                     ignored. So a fault on .../EXITINFO.BBS also hits the
 *                     new copy a door writes beside it to rename it over the
 *                     old one (EXITINFO.BBS.4711.new, .EXITINFO.BBS.a1B2c3),
 *                     and an unnamed file opened in that directory with
 *                     O_TMPFILE; the log, the activity file and every other
 *                     file are never touched.
 *   DOOR_FAULT        What goes wrong:
 *                       eio, enospc   the operation fails with EIO / ENOSPC;
 *                       erofs, eacces the operation fails with EROFS / EACCES
 *                                     (meant for opens: a read-only disk, a
 *                                     directory the door may not write to);
 *                       short         a write stores half its bytes and says
 *                                     so, and every later write on a
 *                                     matching file fails with ENOSPC, as a
 *                                     disk that fills up mid-write does;
 *                       slowtrunc     a truncate waits DOOR_FAULT_DELAY_MS
 *                                     (200) before it is done, which opens
 *                                     the window between a door's look at a
 *                                     file and its cut;
 *                       stall         a write stores half its bytes, then
 *                                     waits DOOR_FAULT_DELAY_MS (30000)
 *                                     before it says so: a test kills the
 *                                     door in the middle of its write.
 *   DOOR_FAULT_OP     Which operation fails: write (write, pwrite, writev,
 *                     pwritev), fsync (fsync, fdatasync), truncate
 *                     (ftruncate, truncate), rename (rename, renameat,
 *                     renameat2 and linkat, from or onto a matching name),
 *                     create (an open with O_CREAT or O_TMPFILE, creat, the
 *                     mkstemp family), open (any open that asks to write),
 *                     close (the descriptor is closed, then the close
 *                     fails, as a delayed write error shows). By default:
 *                     write, for slowtrunc truncate, for erofs and eacces
 *                     create. short and stall act on writes only.
 *   DOOR_FAULT_AFTER  The first matching operation of that kind that goes
 *                     wrong (1, the default, is the first). The ones after
 *                     it go wrong as well (a failed disk stays failed);
 *                     stall stalls only that one.
 *   DOOR_FAULT_REPORT A file to which each fault done appends a line
 *                     "<op> <fault> <linux path>", so a test can tell a
 *                     fault that hit from one the program never reached.
 *
 * Nothing is done unless DOOR_FAULT_PATH and DOOR_FAULT are both set.
 */
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#define DOOR_FAULT_EXPORT __attribute__((visibility("default")))

enum FaultKind { FaultNone, FaultEio, FaultEnospc, FaultErofs, FaultEacces, FaultShort, FaultSlowTrunc, FaultStall };
enum FaultOp { OpWrite, OpFsync, OpTruncate, OpRename, OpCreate, OpOpen, OpClose };

static const char* const OpNames[] = {"write", "fsync", "truncate", "rename", "create", "open", "close"};
static const char* const KindNames[] = {"none", "eio", "enospc", "erofs", "eacces", "short", "slowtrunc", "stall"};

static struct {
  int Ready;
  enum FaultKind Kind;
  enum FaultOp Op;
  long After;
  long DelayMs;
  char Dir[PATH_MAX];
  char Name[NAME_MAX + 1];
  char Report[PATH_MAX];
  long Seen; /* matching operations of the configured kind so far */
} Fault;

/* Descriptors opened here on a matching file, with the file's identity, so
 * that an unnamed O_TMPFILE file is known and a number reused for another
 * file is not taken for it. */
#define KnownFds 1024
static struct {
  int Known;
  dev_t Dev;
  ino_t Ino;
} Known[KnownFds];

static int (*real_openat)(int, const char*, int, ...);
static int (*real_mkostemps)(char*, int, int);
static ssize_t (*real_write)(int, const void*, size_t);
static ssize_t (*real_writev)(int, const struct iovec*, int);
static ssize_t (*real_pwritev)(int, const struct iovec*, int, off_t);
static int (*real_fsync)(int);
static int (*real_fdatasync)(int);
static int (*real_ftruncate)(int, off_t);
static int (*real_truncate)(const char*, off_t);
static int (*real_rename)(const char*, const char*);
static int (*real_renameat)(int, const char*, int, const char*);
static int (*real_renameat2)(int, const char*, int, const char*, unsigned int);
static int (*real_linkat)(int, const char*, int, const char*, int);
static int (*real_close)(int);

static void* Next(const char* name) { return dlsym(RTLD_NEXT, name); }

static enum FaultKind KindOf(const char* text) {
  for (int k = FaultEio; k <= FaultStall; ++k)
    if (strcasecmp(text, KindNames[k]) == 0) return (enum FaultKind)k;
  return FaultNone;
}

static int OpOf(const char* text, enum FaultOp* op) {
  for (int o = OpWrite; o <= OpClose; ++o)
    if (strcasecmp(text, OpNames[o]) == 0) {
      *op = (enum FaultOp)o;
      return 1;
    }
  return 0;
}

static void Configure(void) {
  const char* path = getenv("DOOR_FAULT_PATH");
  const char* kind = getenv("DOOR_FAULT");
  if (!path || !*path || !kind) return;
  Fault.Kind = KindOf(kind);
  if (Fault.Kind == FaultNone) return;
  Fault.Op = Fault.Kind == FaultSlowTrunc                            ? OpTruncate
             : Fault.Kind == FaultErofs || Fault.Kind == FaultEacces ? OpCreate
                                                                     : OpWrite;
  const char* op = getenv("DOOR_FAULT_OP");
  if (op && *op && !OpOf(op, &Fault.Op)) return;
  if (Fault.Kind == FaultShort || Fault.Kind == FaultStall) Fault.Op = OpWrite;
  const char* after = getenv("DOOR_FAULT_AFTER");
  Fault.After = after && atol(after) > 0 ? atol(after) : 1;
  const char* delay = getenv("DOOR_FAULT_DELAY_MS");
  Fault.DelayMs = delay && atol(delay) >= 0 ? atol(delay) : Fault.Kind == FaultStall ? 30000 : 200;
  const char* report = getenv("DOOR_FAULT_REPORT");
  if (report && strlen(report) < sizeof Fault.Report) strcpy(Fault.Report, report);

  const char* slash = strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  if (!*name || strlen(name) > NAME_MAX) return;
  strcpy(Fault.Name, name);
  char dir[PATH_MAX];
  if (!slash) {
    strcpy(dir, ".");
  } else if (slash == path) {
    strcpy(dir, "/");
  } else {
    if ((size_t)(slash - path) >= sizeof dir) return;
    memcpy(dir, path, (size_t)(slash - path));
    dir[slash - path] = '\0';
  }
  if (!realpath(dir, Fault.Dir)) return;
  Fault.Ready = 1;
}

__attribute__((constructor)) static void Load(void) {
  real_openat = Next("openat");
  real_mkostemps = Next("mkostemps");
  real_write = Next("write");
  real_writev = Next("writev");
  real_pwritev = Next("pwritev");
  real_fsync = Next("fsync");
  real_fdatasync = Next("fdatasync");
  real_ftruncate = Next("ftruncate");
  real_truncate = Next("truncate");
  real_rename = Next("rename");
  real_renameat = Next("renameat");
  real_renameat2 = Next("renameat2");
  real_linkat = Next("linkat");
  real_close = Next("close");
  Configure();
}

/* The name matches the file's: leading dots skipped, it begins with it. */
static int NameMatches(const char* name) {
  while (*name == '.') ++name;
  return strncasecmp(name, Fault.Name, strlen(Fault.Name)) == 0;
}

/* Splits an absolute path into its directory, resolved, and its name. */
static int Resolve(const char* full, char* dir, const char** name) {
  const char* slash = strrchr(full, '/');
  if (!slash) return 0;
  char parent[PATH_MAX];
  size_t n = (size_t)(slash - full);
  if (n == 0) {
    strcpy(parent, "/");
  } else {
    if (n >= sizeof parent) return 0;
    memcpy(parent, full, n);
    parent[n] = '\0';
  }
  if (!realpath(parent, dir)) return 0;
  *name = slash + 1;
  return 1;
}

/* Where a directory descriptor (or the working directory) is. */
static int DirOf(int dirfd, char* out, size_t size) {
  if (dirfd == AT_FDCWD) return getcwd(out, size) != NULL;
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
  ssize_t n = readlink(link, out, size - 1);
  if (n <= 0) return 0;
  out[n] = '\0';
  return 1;
}

/* Whether a path (relative to dirfd) names a matching file; its Linux path
 * goes to `full` for the report. */
static int PathMatches(int dirfd, const char* path, char* full, size_t size) {
  if (!Fault.Ready || !path || !*path) return 0;
  if (path[0] == '/') {
    if (strlen(path) >= size) return 0;
    strcpy(full, path);
  } else {
    char base[PATH_MAX];
    if (!DirOf(dirfd, base, sizeof base)) return 0;
    if ((size_t)snprintf(full, size, "%s/%s", base, path) >= size) return 0;
  }
  char dir[PATH_MAX];
  const char* name;
  if (!Resolve(full, dir, &name)) return 0;
  return strcmp(dir, Fault.Dir) == 0 && NameMatches(name);
}

/* An O_TMPFILE open names the directory itself; `full` holds PATH_MAX. */
static int DirMatches(int dirfd, const char* path, char* full) {
  if (!Fault.Ready || !path) return 0;
  char base[PATH_MAX];
  if (path[0] == '/') {
    if (strlen(path) >= sizeof base) return 0;
    strcpy(base, path);
  } else {
    char cwd[PATH_MAX];
    if (!DirOf(dirfd, cwd, sizeof cwd)) return 0;
    if ((size_t)snprintf(base, sizeof base, "%s/%s", cwd, path) >= sizeof base) return 0;
  }
  return realpath(base, full) && strcmp(full, Fault.Dir) == 0;
}

static void Remember(int fd) {
  struct stat st;
  if (fd < 0 || fd >= KnownFds || fstat(fd, &st) != 0) return;
  Known[fd].Known = 1;
  Known[fd].Dev = st.st_dev;
  Known[fd].Ino = st.st_ino;
}

static void Forget(int fd) {
  if (fd >= 0 && fd < KnownFds) Known[fd].Known = 0;
}

/* Whether a descriptor is open on a matching file. */
static int FdMatches(int fd, char* full, size_t size) {
  if (!Fault.Ready || fd < 0) return 0;
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, full, size - 1);
  if (n <= 0) return 0;
  full[n] = '\0';
  if (fd < KnownFds && Known[fd].Known) {
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_dev == Known[fd].Dev && st.st_ino == Known[fd].Ino) return 1;
    Known[fd].Known = 0;
  }
  if (full[0] != '/') return 0; /* a socket, a pipe */
  char dir[PATH_MAX];
  const char* name;
  return Resolve(full, dir, &name) && strcmp(dir, Fault.Dir) == 0 && NameMatches(name);
}

static void Note(enum FaultOp op, const char* path) {
  if (!Fault.Report[0]) return;
  char line[PATH_MAX + 64];
  int n = snprintf(line, sizeof line, "%s %s %s\n", OpNames[op], KindNames[Fault.Kind], path);
  if (n <= 0) return;
  if ((size_t)n > sizeof line) n = (int)sizeof line;
  int saved = errno;
  int fd = real_openat(AT_FDCWD, Fault.Report, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) {
    ssize_t w = real_write(fd, line, (size_t)n);
    (void)w;
    real_close(fd);
  }
  errno = saved;
}

static void Pause(long ms) {
  struct timespec left = {ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

/* Counts a matching operation of the kind asked for: 0 when this one goes
 * through, else how many have gone wrong with it (1 for the first). */
static long Strikes(enum FaultOp op) {
  if (op != Fault.Op) return 0;
  long seen = __atomic_add_fetch(&Fault.Seen, 1, __ATOMIC_SEQ_CST);
  return seen >= Fault.After ? seen - Fault.After + 1 : 0;
}

static int ErrnoOf(enum FaultKind kind) {
  switch (kind) {
    case FaultEio: return EIO;
    case FaultEnospc: return ENOSPC;
    case FaultErofs: return EROFS;
    case FaultEacces: return EACCES;
    default: return ENOSPC;
  }
}

/* The verdict on an operation that is failed outright: -1 with errno set,
 * or 0 when it goes through. Slow truncates wait here and go through. */
static int FailOutright(enum FaultOp op, const char* path) {
  if (!Strikes(op)) return 0;
  Note(op, path);
  if (Fault.Kind == FaultSlowTrunc) {
    Pause(Fault.DelayMs);
    return 0;
  }
  if (Fault.Kind == FaultStall) return 0;
  errno = ErrnoOf(Fault.Kind);
  return -1;
}

/* ---- opens ---- */

static int WantsWrite(int flags) { return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)); }
static int Creates(int flags) { return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE; }

/* Decides an open: -1 (errno set) when it fails here, else 0, with *matches
 * telling whether the descriptor is to be remembered. */
static int BeforeOpen(int dirfd, const char* path, int flags, int* matches) {
  char full[PATH_MAX];
  *matches = 0;
  if (!Fault.Ready) return 0;
  const int tmpfile = (flags & O_TMPFILE) == O_TMPFILE;
  if (!(tmpfile ? DirMatches(dirfd, path, full) : PathMatches(dirfd, path, full, sizeof full))) return 0;
  *matches = 1;
  if (Creates(flags) && FailOutright(OpCreate, full)) return -1;
  if (WantsWrite(flags) && FailOutright(OpOpen, full)) return -1;
  return 0;
}

static int Opened(int fd, int matches) {
  if (fd >= 0 && matches) Remember(fd);
  return fd;
}

static mode_t ModeOf(int flags, va_list ap) { return Creates(flags) ? (mode_t)va_arg(ap, int) : 0; }

/* Every open comes here; an open relative to the working directory is one
 * relative to AT_FDCWD. */
static int OpenIn(int dirfd, const char* path, int flags, mode_t mode) {
  int matches;
  if (BeforeOpen(dirfd, path, flags, &matches) < 0) return -1;
  return Opened(real_openat(dirfd, path, flags, mode), matches);
}

DOOR_FAULT_EXPORT int open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = ModeOf(flags, ap);
  va_end(ap);
  return OpenIn(AT_FDCWD, path, flags, mode);
}

DOOR_FAULT_EXPORT int openat(int dirfd, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = ModeOf(flags, ap);
  va_end(ap);
  return OpenIn(dirfd, path, flags, mode);
}

/* On a 64-bit system the large-file forms are the same calls; the fortified
 * forms are what a program built with _FORTIFY_SOURCE calls. */
DOOR_FAULT_EXPORT int open64(const char* path, int flags, ...) __attribute__((alias("open")));
DOOR_FAULT_EXPORT int openat64(int dirfd, const char* path, int flags, ...) __attribute__((alias("openat")));
DOOR_FAULT_EXPORT int __open_2(const char* path, int flags) { return OpenIn(AT_FDCWD, path, flags, 0); }
DOOR_FAULT_EXPORT int __open64_2(const char* path, int flags) { return OpenIn(AT_FDCWD, path, flags, 0); }
DOOR_FAULT_EXPORT int __openat_2(int dirfd, const char* path, int flags) { return OpenIn(dirfd, path, flags, 0); }
DOOR_FAULT_EXPORT int __openat64_2(int dirfd, const char* path, int flags) { return OpenIn(dirfd, path, flags, 0); }

DOOR_FAULT_EXPORT int creat(const char* path, mode_t mode) {
  return OpenIn(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}
DOOR_FAULT_EXPORT int creat64(const char* path, mode_t mode) __attribute__((alias("creat")));

/* The mkstemp family opens inside the C library, out of reach of open()
 * above: the template is judged before the name is made. */
DOOR_FAULT_EXPORT int mkostemps(char* tmpl, int suffix, int flags) {
  int matches;
  if (BeforeOpen(AT_FDCWD, tmpl, O_CREAT | O_RDWR | O_EXCL, &matches) < 0) return -1;
  return Opened(real_mkostemps(tmpl, suffix, flags), matches);
}
DOOR_FAULT_EXPORT int mkstemp(char* tmpl) { return mkostemps(tmpl, 0, 0); }
DOOR_FAULT_EXPORT int mkostemp(char* tmpl, int flags) { return mkostemps(tmpl, 0, flags); }
DOOR_FAULT_EXPORT int mkstemps(char* tmpl, int suffix) { return mkostemps(tmpl, suffix, 0); }

/* ---- writes ---- */

/* What a write of n bytes on fd does here: -1 when it fails (errno set),
 * 1 when it goes through as asked, 2 when only *part bytes are to go, after
 * which the caller returns; stall's wait comes after those bytes. */
static int BeforeWrite(int fd, size_t n, size_t* part, int* stall) {
  char full[PATH_MAX];
  *stall = 0;
  if (Fault.Op != OpWrite || !FdMatches(fd, full, sizeof full)) return 1;
  const long strike = Strikes(OpWrite);
  if (strike == 0) return 1;
  if (Fault.Kind == FaultStall) {
    if (strike > 1) return 1;
    Note(OpWrite, full);
    *part = n / 2;
    *stall = 1;
    return 2;
  }
  if (Fault.Kind == FaultShort && strike == 1) {
    Note(OpWrite, full);
    *part = n / 2;
    return 2;
  }
  Note(OpWrite, full);
  errno = ErrnoOf(Fault.Kind);
  return -1;
}

/* The vector cut to its first `part` bytes. */
static int CutVector(const struct iovec* iov, int count, size_t part, struct iovec* out, int max) {
  int used = 0;
  for (int i = 0; i < count && part > 0 && used < max; ++i) {
    out[used] = iov[i];
    if (out[used].iov_len > part) out[used].iov_len = part;
    part -= out[used].iov_len;
    ++used;
  }
  return used;
}

static size_t VectorSize(const struct iovec* iov, int count) {
  size_t n = 0;
  for (int i = 0; i < count; ++i) n += iov[i].iov_len;
  return n;
}

/* Every write comes here, as a vector, at the file's position or at `at`. */
static ssize_t WriteVector(int fd, const struct iovec* iov, int count, int positioned, off_t at) {
  size_t part = 0;
  int stall;
  const int verdict = BeforeWrite(fd, VectorSize(iov, count), &part, &stall);
  if (verdict < 0) return -1;
  struct iovec cut[64];
  if (verdict == 2) {
    count = CutVector(iov, count, part, cut, 64);
    iov = cut;
  }
  ssize_t written = 0;
  if (count > 0) written = positioned ? real_pwritev(fd, iov, count, at) : real_writev(fd, iov, count);
  if (verdict == 2 && stall) Pause(Fault.DelayMs);
  return written;
}

DOOR_FAULT_EXPORT ssize_t write(int fd, const void* buf, size_t n) {
  const struct iovec one = {(void*)buf, n};
  return WriteVector(fd, &one, 1, 0, 0);
}

DOOR_FAULT_EXPORT ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  const struct iovec one = {(void*)buf, n};
  return WriteVector(fd, &one, 1, 1, at);
}

DOOR_FAULT_EXPORT ssize_t pwrite64(int fd, const void* buf, size_t n, off_t at) __attribute__((alias("pwrite")));

DOOR_FAULT_EXPORT ssize_t writev(int fd, const struct iovec* iov, int count) {
  return WriteVector(fd, iov, count, 0, 0);
}

DOOR_FAULT_EXPORT ssize_t pwritev(int fd, const struct iovec* iov, int count, off_t at) {
  return WriteVector(fd, iov, count, 1, at);
}

/* ---- syncs, truncates, renames, closes ---- */

static int FdFails(int fd, enum FaultOp op) {
  char full[PATH_MAX];
  if (op != Fault.Op || !FdMatches(fd, full, sizeof full)) return 0;
  return FailOutright(op, full);
}

DOOR_FAULT_EXPORT int fsync(int fd) { return FdFails(fd, OpFsync) < 0 ? -1 : real_fsync(fd); }
DOOR_FAULT_EXPORT int fdatasync(int fd) { return FdFails(fd, OpFsync) < 0 ? -1 : real_fdatasync(fd); }
DOOR_FAULT_EXPORT int ftruncate(int fd, off_t size) {
  return FdFails(fd, OpTruncate) < 0 ? -1 : real_ftruncate(fd, size);
}
DOOR_FAULT_EXPORT int ftruncate64(int fd, off_t size) __attribute__((alias("ftruncate")));

DOOR_FAULT_EXPORT int truncate(const char* path, off_t size) {
  char full[PATH_MAX];
  if (Fault.Op == OpTruncate && PathMatches(AT_FDCWD, path, full, sizeof full) && FailOutright(OpTruncate, full) < 0)
    return -1;
  return real_truncate(path, size);
}

/* A rename fails when it moves a matching file or puts one in place. */
static int RenameFails(int fromDir, const char* from, int toDir, const char* to) {
  char full[PATH_MAX];
  if (Fault.Op != OpRename) return 0;
  if (PathMatches(toDir, to, full, sizeof full) || PathMatches(fromDir, from, full, sizeof full))
    return FailOutright(OpRename, full);
  return 0;
}

DOOR_FAULT_EXPORT int rename(const char* from, const char* to) {
  return RenameFails(AT_FDCWD, from, AT_FDCWD, to) < 0 ? -1 : real_rename(from, to);
}

DOOR_FAULT_EXPORT int renameat(int fromDir, const char* from, int toDir, const char* to) {
  return RenameFails(fromDir, from, toDir, to) < 0 ? -1 : real_renameat(fromDir, from, toDir, to);
}

DOOR_FAULT_EXPORT int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
  return RenameFails(fromDir, from, toDir, to) < 0 ? -1 : real_renameat2(fromDir, from, toDir, to, flags);
}

DOOR_FAULT_EXPORT int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
  char full[PATH_MAX];
  if (Fault.Op == OpRename && PathMatches(toDir, to, full, sizeof full) && FailOutright(OpRename, full) < 0) return -1;
  return real_linkat(fromDir, from, toDir, to, flags);
}

DOOR_FAULT_EXPORT int close(int fd) {
  char full[PATH_MAX];
  const int fails = Fault.Op == OpClose && FdMatches(fd, full, sizeof full) && Strikes(OpClose) > 0;
  Forget(fd);
  const int rc = real_close(fd);
  if (rc != 0 || !fails) return rc;
  Note(OpClose, full);
  errno = ErrnoOf(Fault.Kind);
  return -1;
}
