/* aged_clock.so: starts an unchanged screensaver's clock far out, from
 * outside (LD_PRELOAD), so that a soak run sees what days of running do.
 *
 * GLFW's clock (glfwGetTime) is CLOCK_MONOTONIC less the reading glfwInit
 * took. GLFW 3.3.8's glfwInit reads CLOCK_MONOTONIC twice from the program's
 * own code before anything else there does: once to learn that the clock
 * exists, once for the start it counts from. This library hands those two
 * readings back CORVELLE_SOAK_CLOCK_START seconds earlier; every later
 * reading is the true one, so glfwGetTime counts from that many seconds.
 * Readings made from other libraries (Mesa, Xlib) are never changed: only
 * calls whose return address lies in the main program count.
 *
 * CORVELLE_SOAK_CLOCK_REPORT, when set, names a file that gets a line
 * "clock SECONDS" with the program's clock as GLFW computes it (the time
 * since the moved start), at the first reading after the start and then at
 * most once a minute: the run can check that the clock really started far
 * out. Memory is fixed; the file grows by one short line a minute.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#define MAX_SEGMENTS 16

typedef int (*ClockGettimeFn)(clockid_t, struct timespec *);

static ClockGettimeFn realClockGettime;
static uintptr_t segmentStart[MAX_SEGMENTS], segmentEnd[MAX_SEGMENTS];
static int segments = -1; /* -1: the main program's segments not read yet */
static int64_t startShiftNs;
static int programReadings;
static int64_t movedStartNs, lastReportNs;

static int64_t Ns(const struct timespec *ts) { return (int64_t)ts->tv_sec * 1000000000 + ts->tv_nsec; }

/* The first object dl_iterate_phdr names is the main program. */
static int ReadMainProgram(struct dl_phdr_info *info, size_t size, void *data) {
    (void)size;
    (void)data;
    segments = 0;
    for (int i = 0; i < info->dlpi_phnum && segments < MAX_SEGMENTS; ++i) {
        if (info->dlpi_phdr[i].p_type != PT_LOAD) continue;
        segmentStart[segments] = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
        segmentEnd[segments] = segmentStart[segments] + info->dlpi_phdr[i].p_memsz;
        ++segments;
    }
    return 1; /* stop after the first */
}

static int FromMainProgram(const void *address) {
    if (segments < 0) dl_iterate_phdr(ReadMainProgram, NULL);
    for (int i = 0; i < segments; ++i)
        if ((uintptr_t)address >= segmentStart[i] && (uintptr_t)address < segmentEnd[i]) return 1;
    return 0;
}

static void Report(int64_t nowNs) {
    const char *path = getenv("CORVELLE_SOAK_CLOCK_REPORT");
    if (!path) return;
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    char line[64];
    int n = snprintf(line, sizeof line, "clock %.3f\n", (double)(nowNs - movedStartNs) / 1e9);
    if (n > 0) (void)!write(fd, line, (size_t)n);
    close(fd);
    lastReportNs = nowNs;
}

int clock_gettime(clockid_t clock, struct timespec *ts) {
    if (!realClockGettime) {
        /* dlvsym, not dlsym: gl_error_probe.so stands in for dlsym, and a
         * lookup through it would find this function again. */
        realClockGettime = (ClockGettimeFn)dlvsym(RTLD_NEXT, "clock_gettime", "GLIBC_2.17");
        const char *start = getenv("CORVELLE_SOAK_CLOCK_START");
        startShiftNs = start ? (int64_t)(strtod(start, NULL) * 1e9) : 0;
    }
    int result = realClockGettime(clock, ts);
    if (result != 0 || clock != CLOCK_MONOTONIC || !FromMainProgram(__builtin_return_address(0))) return result;
    int64_t now = Ns(ts);
    if (programReadings < 2) {
        ++programReadings;
        now -= startShiftNs;
        movedStartNs = now;
        ts->tv_sec = now / 1000000000;
        ts->tv_nsec = now % 1000000000;
        return result;
    }
    if (programReadings == 2 || now - lastReportNs >= (int64_t)60 * 1000000000) {
        programReadings = 3;
        Report(now);
    }
    return result;
}
