#!/usr/bin/env python3
"""Gives a macOS program an identity derived from its content, so that two
builds of one commit give the same bytes: the linker's LC_UUID depends on
what it linked from (object files, their paths and times), so it becomes
the first 16 bytes of the SHA-256 of the program with its UUID zeroed and
its code signature left out, marked as a UUID of version 8 (RFC 9562). An
ad-hoc signature, whose page hashes cover the UUID, has them computed anew.

    macho_identity.py PROGRAM      rewrite PROGRAM in place
    macho_identity.py --uuid PROGRAM
                                   print the UUID PROGRAM should have
"""
import hashlib
import struct
import sys

LC_UUID = 0x1B
LC_CODE_SIGNATURE = 0x1D
CODE_DIRECTORY = 0xFADE0C02
EMBEDDED_SIGNATURE = 0xFADE0CC0
CMS_SIGNATURE = 0xFADE0B01
CS_ADHOC = 0x2
# Code directory hash types: their functions and the bytes kept of each.
HASHES = {1: (hashlib.sha1, 20), 2: (hashlib.sha256, 32), 3: (hashlib.sha256, 20),
          4: (hashlib.sha384, 48)}


class Fault(Exception):
    pass


def commands(data):
    """Returns the offsets of the UUID's 16 bytes and of the signature's
    (offset, size) in `data`, None where there is none."""
    magic, _, _, _, ncmds, _, _, _ = struct.unpack_from("<IiiIIIII", data)
    if magic != 0xFEEDFACF:
        raise Fault("not a 64-bit Mach-O file")
    uuid_at, signature, at = None, None, 32
    for _ in range(ncmds):
        command, size = struct.unpack_from("<II", data, at)
        if command == LC_UUID:
            uuid_at = at + 8
        elif command == LC_CODE_SIGNATURE:
            signature = struct.unpack_from("<II", data, at + 8)
        at += size
    if uuid_at is None:
        raise Fault("no LC_UUID")
    return uuid_at, signature


def derived_uuid(data):
    """Returns the UUID that the content of `data` gives."""
    uuid_at, signature = commands(data)
    end = signature[0] if signature else len(data)
    content = bytearray(data[:end])
    content[uuid_at:uuid_at + 16] = bytes(16)
    uuid = bytearray(hashlib.sha256(content).digest()[:16])
    uuid[6] = (uuid[6] & 0x0F) | 0x80  # version 8
    uuid[8] = (uuid[8] & 0x3F) | 0x80  # the variant of RFC 9562
    return bytes(uuid)


def resign(data, signature):
    """Computes the page hashes of each code directory of the ad-hoc
    signature at `signature` in `data` anew."""
    offset, _ = signature
    magic, _, count = struct.unpack_from(">III", data, offset)
    if magic != EMBEDDED_SIGNATURE:
        raise Fault("a code signature of magic %#x" % magic)
    directories = 0
    for i in range(count):
        _, blob = struct.unpack_from(">II", data, offset + 12 + 8 * i)
        at = offset + blob
        blob_magic = struct.unpack_from(">I", data, at)[0]
        if blob_magic == CMS_SIGNATURE and struct.unpack_from(">I", data, at + 4)[0] > 8:
            raise Fault("signed with a certificate, which only its key can sign again")
        if blob_magic != CODE_DIRECTORY:
            continue
        (flags, hash_offset, _, _, code_slots, code_limit, hash_size, hash_type, _,
         page_shift) = struct.unpack_from(">IIIIIIBBBB", data, at + 12)
        if not flags & CS_ADHOC:
            raise Fault("a code signature that is not ad hoc")
        if hash_type not in HASHES or HASHES[hash_type][1] != hash_size:
            raise Fault("a code directory of hash type %d" % hash_type)
        function, size = HASHES[hash_type]
        page = 1 << page_shift if page_shift else code_limit
        for slot in range(code_slots):
            start = slot * page
            digest = function(bytes(data[start:min(start + page, code_limit)])).digest()[:size]
            slot_at = at + hash_offset + size * slot
            data[slot_at:slot_at + size] = digest
        directories += 1
    if directories == 0:
        raise Fault("a code signature without a code directory")


def main():
    args = sys.argv[1:]
    only_print = args[:1] == ["--uuid"]
    if only_print:
        args = args[1:]
    if len(args) != 1:
        sys.exit("usage: macho_identity.py [--uuid] PROGRAM")
    path = args[0]
    with open(path, "rb") as program:
        data = bytearray(program.read())
    try:
        uuid = derived_uuid(data)
        if only_print:
            print(uuid.hex())
            return
        uuid_at, signature = commands(data)
        data[uuid_at:uuid_at + 16] = uuid
        if signature:
            resign(data, signature)
    except (Fault, struct.error) as fault:
        sys.exit("macho_identity.py: %s: %s" % (path, fault))
    with open(path, "r+b") as program:
        program.write(data)


if __name__ == "__main__":
    main()
