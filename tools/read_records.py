#!/usr/bin/python3
"""Reads the description records of a built tarvo module without loading it.

Each record is an exported data symbol TARVO_RECORD_0_<number> of two
pointer-sized words: the address of a JSON text and its length. The address
word is relocated when the module is loaded, so it is read through the
dynamic relocations (RELA with its addend on x86-64, REL with the addend in
place on armhf). Needs Debian's python3-pyelftools; run it with /usr/bin/python3.

Usage: read_records.py MODULE   prints one line per record: symbol, text.
"""

import json
import re
import struct
import sys
from dataclasses import dataclass

try:
    from elftools.elf.dynamic import DynamicSegment
    from elftools.elf.elffile import ELFFile
except ImportError:
    sys.exit("read_records.py needs Debian's python3-pyelftools (tools/deps.sh); run it with /usr/bin/python3")

PREFIX = "TARVO_RECORD_"
SYMBOL = re.compile(r"TARVO_RECORD_0_([0-9]+)\Z")

# The relocation that adds the load address to a constant.
RELATIVE = {"EM_X86_64": 8, "EM_ARM": 23}


class RecordError(Exception):
    pass


@dataclass
class Record:
    symbol: str
    number: int
    symbol_address: int
    symbol_size: int
    bind: str
    visibility: str
    text_address: int
    text: bytes

    def value(self):
        """The parsed JSON text."""
        return json.loads(self.text.decode("ascii"))


class Image:
    """The module's memory image as the loader would map it, at base 0."""

    def __init__(self, elf):
        self.elf = elf
        self.word = 8 if elf.elfclass == 64 else 4
        self.order = "<" if elf.little_endian else ">"
        self.loads = [s for s in elf.iter_segments() if s["p_type"] == "PT_LOAD"]
        self.read_only = [
            (s["p_vaddr"], s["p_vaddr"] + s["p_memsz"])
            for s in elf.iter_segments()
            if s["p_type"] == "PT_GNU_RELRO" or (s["p_type"] == "PT_LOAD" and not s["p_flags"] & 2)
        ]

    def read(self, address, size):
        for segment in self.loads:
            start = segment["p_vaddr"]
            if start <= address and address + size <= start + segment["p_filesz"]:
                self.elf.stream.seek(segment["p_offset"] + address - start)
                return self.elf.stream.read(size)
        raise RecordError("no file bytes at 0x%x (+%d)" % (address, size))

    def read_word(self, address):
        return struct.unpack(self.order + ("Q" if self.word == 8 else "I"), self.read(address, self.word))[0]

    def is_read_only(self, address, size):
        return any(start <= address and address + size <= end for start, end in self.read_only)


def dynamic_relocations(elf):
    """Offset -> relocation, from the tables the dynamic section names."""
    found = {}
    for segment in elf.iter_segments():
        if isinstance(segment, DynamicSegment):
            for kind, table in segment.get_relocation_tables().items():
                if kind == "JMPREL":
                    continue
                for relocation in table.iter_relocations():
                    found[relocation["r_offset"]] = relocation
    return found


def resolve_address(image, relocations, offset):
    """The loaded value of the pointer word at `offset`, for a load at 0."""
    relocation = relocations.get(offset)
    if relocation is None:
        raise RecordError("the address word at 0x%x has no relocation" % offset)
    if relocation["r_info_type"] != RELATIVE[image.elf["e_machine"]]:
        raise RecordError("the address word at 0x%x has relocation type %d" % (offset, relocation["r_info_type"]))
    if relocation.is_RELA():
        return relocation["r_addend"]
    return image.read_word(offset)


def read_records(path):
    """The records of the module file at `path`, in symbol order."""
    with open(path, "rb") as stream:
        elf = ELFFile(stream)
        image = Image(elf)
        relocations = dynamic_relocations(elf)
        records = []
        for symbol in elf.get_section_by_name(".dynsym").iter_symbols():
            if not symbol.name.startswith(PREFIX) or symbol["st_shndx"] == "SHN_UNDEF":
                continue
            match = SYMBOL.match(symbol.name)
            if match is None:
                raise RecordError("record symbol of an unknown form: " + symbol.name)
            address = symbol["st_value"]
            if address + image.word in relocations:
                raise RecordError("%s: its length word is relocated" % symbol.name)
            text_address = resolve_address(image, relocations, address)
            length = image.read_word(address + image.word)
            records.append(
                Record(
                    symbol=symbol.name,
                    number=int(match.group(1)),
                    symbol_address=address,
                    symbol_size=symbol["st_size"],
                    bind=symbol["st_info"]["bind"],
                    visibility=symbol["st_other"]["visibility"],
                    text_address=text_address,
                    text=image.read(text_address, length),
                )
            )
        return records


def main(arguments):
    if len(arguments) != 2:
        sys.stderr.write(__doc__)
        return 2
    for record in read_records(arguments[1]):
        print(record.symbol, record.text.decode("ascii", "backslashreplace"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
