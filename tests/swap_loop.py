#!/usr/bin/env python3
"""Swaps two paths in one step (renameat2's RENAME_EXCHANGE), over and over,
until stopped by SIGTERM: another user's attack on whatever is checked at one
of the paths before it is used. On SIGTERM, prints how many swaps were made.

    swap_loop.py PATH OTHER
"""
import ctypes
import signal
import sys

AT_FDCWD = -100
RENAME_EXCHANGE = 2
SYS_RENAMEAT2 = 316  # x86-64, where the C library has no renameat2()

libc = ctypes.CDLL(None, use_errno=True)
first, second = (path.encode() for path in sys.argv[1:3])
swaps = 0


def stop(signum, frame):
    print(swaps, flush=True)
    sys.exit(0)


signal.signal(signal.SIGTERM, stop)
if hasattr(libc, "renameat2"):
    def exchange():
        return libc.renameat2(AT_FDCWD, first, AT_FDCWD, second, RENAME_EXCHANGE)
else:
    def exchange():
        return libc.syscall(SYS_RENAMEAT2, AT_FDCWD, first, AT_FDCWD, second,
                            RENAME_EXCHANGE)
while True:
    if exchange() == 0:
        swaps += 1
