#!/usr/bin/env python3
"""Checks a program built for macOS by its structure, as no Mac runs it here:
a Mach-O executable (position-independent) for the CPU it is named for,
linked to the system library alone, stating the oldest macOS it runs on, and
on ARM64 signed ad hoc, without which macOS runs no ARM64 program, and
with the identity its content gives (cmake/macho_identity.py), so that two
builds of one commit give the same bytes.

    check_macho.py PROGRAM arm64|x86_64
"""
import hashlib
import os
import struct
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cmake"))
import macho_identity  # noqa: E402

CPU = {"arm64": 0x0100000C, "x86_64": 0x01000007}
LC_REQ_DYLD = 0x80000000
DYLIB_COMMANDS = {0xC, 0x18 | LC_REQ_DYLD, 0x1F | LC_REQ_DYLD, 0x20, 0x23}
LC_CODE_SIGNATURE = 0x1D
LC_VERSION_MIN_MACOSX = 0x24
LC_BUILD_VERSION = 0x32
LC_MAIN = 0x28 | LC_REQ_DYLD
MH_EXECUTE = 2
MH_PIE = 0x200000
CS_ADHOC = 0x2
SYSTEM_LIBRARY = "/usr/lib/libSystem.B.dylib"


def version(packed):
    return "%d.%d.%d" % (packed >> 16, (packed >> 8) & 0xFF, packed & 0xFF)


def hashes_hold(data, directory):
    """Returns what is wrong with the hashes of the code directory at
    `directory`: each page of the program up to its limit must have the hash
    the directory holds for it, or macOS kills the program at its start."""
    (hash_offset, _, _, code_slots, code_limit, hash_size, hash_type, _,
     page_shift) = struct.unpack_from(">IIIIIBBBB", data, directory + 16)
    if hash_type != 2 or hash_size != 32:
        return ["a code signature of hash type %d, not SHA-256" % hash_type]
    page = 1 << page_shift
    for slot in range(code_slots):
        start = slot * page
        held = data[directory + hash_offset + 32 * slot:][:32]
        if hashlib.sha256(data[start:min(start + page, code_limit)]).digest() != held:
            return ["its code signature does not match page %d: changed after it was signed"
                    % slot]
    return []


def check(path, arch):
    with open(path, "rb") as program:
        data = program.read()
    faults = []
    magic, cputype, _, filetype, ncmds, _, flags, _ = struct.unpack_from("<IiiIIIII", data)
    if magic != 0xFEEDFACF:
        return ["not a 64-bit Mach-O file (magic %#x)" % magic]
    if cputype != CPU[arch]:
        faults.append("built for CPU %#x, not %s" % (cputype, arch))
    if filetype != MH_EXECUTE:
        faults.append("not an executable (file type %d)" % filetype)
    if not flags & MH_PIE:
        faults.append("not position-independent")
    libraries, minimum, signature, main = [], None, None, False
    at = 32
    for _ in range(ncmds):
        command, size = struct.unpack_from("<II", data, at)
        if command in DYLIB_COMMANDS:
            name_at = struct.unpack_from("<I", data, at + 8)[0]
            libraries.append(data[at + name_at:at + size].split(b"\0")[0].decode())
        elif command == LC_BUILD_VERSION:
            platform, minos = struct.unpack_from("<II", data, at + 8)
            minimum = ("macOS" if platform == 1 else "platform %d" % platform, version(minos))
        elif command == LC_VERSION_MIN_MACOSX:
            minimum = ("macOS", version(struct.unpack_from("<I", data, at + 8)[0]))
        elif command == LC_CODE_SIGNATURE:
            signature = struct.unpack_from("<II", data, at + 8)
        elif command == LC_MAIN:
            main = True
        at += size
    if libraries != [SYSTEM_LIBRARY]:
        faults.append("links %s, not the system library alone" % (libraries or "nothing"))
    if minimum is None or minimum[0] != "macOS":
        faults.append("states no oldest macOS to run on")
    if not main:
        faults.append("has no entry point")
    adhoc = False
    if signature is not None:
        offset, _ = signature
        blob_magic, _, count = struct.unpack_from(">III", data, offset)
        if blob_magic == 0xFADE0CC0:
            for i in range(count):
                _, blob = struct.unpack_from(">II", data, offset + 12 + 8 * i)
                blob_at = offset + blob
                if struct.unpack_from(">I", data, blob_at)[0] == 0xFADE0C02:
                    code_flags = struct.unpack_from(">I", data, blob_at + 12)[0]
                    if code_flags & CS_ADHOC:
                        faults += hashes_hold(data, blob_at)
                        adhoc = True
    uuid_at, _ = macho_identity.commands(data)
    if data[uuid_at:uuid_at + 16] != macho_identity.derived_uuid(data):
        faults.append("its LC_UUID %s is not the one its content gives: two builds would differ"
                      % data[uuid_at:uuid_at + 16].hex())
    if arch == "arm64" and not adhoc:
        faults.append("not signed ad hoc, which macOS needs of an ARM64 program")
    if not faults:
        print("%s: Mach-O executable for %s, links %s alone, runs on %s %s and later%s,"
              " identity %s from its content"
              % (path, arch, SYSTEM_LIBRARY, minimum[0], minimum[1],
                 ", signed ad hoc" if adhoc else "", data[uuid_at:uuid_at + 16].hex()))
    return faults


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in CPU:
        sys.exit("usage: check_macho.py PROGRAM arm64|x86_64")
    faults = check(sys.argv[1], sys.argv[2])
    for fault in faults:
        print("FAILED: %s: %s" % (sys.argv[1], fault))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
