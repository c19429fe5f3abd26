"""What tools/sbom and tools/check-sbom both need: architectures.md's
table, why an architecture links the cross toolchain's libraries, a release
file's architecture, and the upstream part of a Debian version."""

import os
import re
import subprocess


def arches(*columns, where=(), may_be_none=False):
    """architectures.md's columns, a tuple for each architecture, of the
    rows that each COLUMN=VALUE or COLUMN!=VALUE of `where` keeps; none
    only where `may_be_none` says so."""
    argv = [os.path.join(os.path.dirname(os.path.abspath(__file__)), "arches")] + (["-e"] if may_be_none else [])
    for w in where:
        argv += ["-w", w]
    out = subprocess.run(argv + list(columns), check=True, capture_output=True, text=True).stdout
    return [tuple(line.split("\t")) for line in out.splitlines()]


# Read once, when the module is loaded: each is asked for file by file.
RPM_ARCHES = dict(arches("rpm", "arch"))
# Why an architecture links the cross toolchain's copies, where it must:
# every architecture may link its own.
CROSS_ONLY = dict(arches("arch", "why", where=["libc=cross"], may_be_none=True))


def arch_of(file_name, version):
    """The architecture (Debian's name, or musl) that a release file of the
    version is for, by its name; None for a file of no architecture."""
    for pattern in (r"^gows-%s-linux-(.+)\.tar\.gz$", r"^gows_%s_(.+)\.deb$"):
        m = re.match(pattern % re.escape(version), file_name)
        if m:
            return "musl" if m.group(1) == "amd64-musl" else m.group(1)
    m = re.match(r"^gows-%s-1\.(.+)\.rpm$" % re.escape(version), file_name)
    return RPM_ARCHES.get(m.group(1)) if m else None


def upstream_of(version):
    """A Debian version's upstream part: no epoch, no Debian revision."""
    return re.sub(r"-[^-]*$", "", version.split(":", 1)[-1])
